/*
 * Draws the pieces shared by organ previews with QPainter while keeping the platform's pixel
 * rules: exclusive right and bottom edges, exclusive line ends, and Bresenham pixels on diagonals.
 * Frame shades and the window colour come from the QApplication palette when a widget application
 * runs, and from fixed stored colours otherwise. Preview fonts are resolved once and cached per
 * index and smoothing. The colour helpers pick and clear a transparency key, and reduce a preview
 * to two colours by passing it through an RgbImage for pThinColor.
 */
#include "editor/organ_paint.h"

#include "editor/organ_render_constants.h"
#include "editor/page_background.h"
#include "platform/image_ops.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace atelion::preview {
namespace {

// The palette of a widget application; nothing for a renderer without one (the page renderer of
// the command line, benchmarks), which then keeps to the fixed values.
std::optional<QPalette> applicationPalette()
{
    // qobject_cast yields null for a QCoreApplication or QGuiApplication instance and for no
    // instance, so only a widget application supplies a palette.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    return QApplication::palette();
}

int pixelSizeOf(int points)
{
    // Adding half the divisor rounds non-negative sizes to the nearest pixel instead of
    // truncating.
    return (points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The pixels of a line from a to b without b, as the platform's line drawing sets them.
QPolygon linePixels(QPoint a, QPoint b)
{
    QPolygon points;
    const int dx = std::abs(b.x() - a.x());
    // Bresenham with dy kept negative and error = dx + dy; each step moves x, y or both. From (0,
    // 0) to (3, 1) it yields (0, 0), (1, 0), (2, 1) and stops on reaching b without adding it.
    const int dy = -std::abs(b.y() - a.y());
    const int sx = sign(b.x() - a.x());
    const int sy = sign(b.y() - a.y());
    int error = dx + dy;
    QPoint p = a;
    while (p != b) {
        points << p;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    return points;
}

} // namespace

FrameShades frameShades()
{
    if (const std::optional<QPalette> palette = applicationPalette()) {
        // White stays the stored white in both branches; only the other three shades follow the
        // palette.
        return {colourFromStore(kWhite), palette->color(QPalette::Midlight),
                palette->color(QPalette::Dark), palette->color(QPalette::Shadow)};
    }
    return {colourFromStore(kWhite), colourFromStore(kClassicScrollBar),
            colourFromStore(kClassicButtonShadow), colourFromStore(kClassicDarkShadow)};
}

QColor systemWindowColour()
{
    if (const std::optional<QPalette> palette = applicationPalette()) {
        return palette->color(QPalette::Window);
    }
    return colourFromStore(kClassicWindow);
}

void drawFrame(QPainter &painter, int width, int height, Frame frame, bool dotted)
{
    const FrameShades s = frameShades();
    struct Colours
    {
        QColor outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
    };
    // Raised lights the top-left and shadows the bottom-right; both sunken kinds reverse that and
    // differ only in which of white and scroll-bar takes the outer and inner bottom-right lines.
    const Colours c =
        frame == Frame::Raised       ? Colours{s.scrollBar, s.white, s.darkShadow, s.buttonShadow}
        : frame == Frame::SunkenText ? Colours{s.buttonShadow, s.darkShadow, s.white, s.scrollBar}
                                     : Colours{s.buttonShadow, s.darkShadow, s.scrollBar, s.white};
    const int w = width;
    const int h = height;
    const auto piece = [&](const QColor &colour, QPoint a, QPoint b) {
        painter.setPen(dotted ? dottedPen(colour) : QPen(colour));
        line(painter, a, b);
    };
    piece(c.outerTopLeft, {0, 0}, {w - 1, 0});
    piece(c.outerTopLeft, {0, 0}, {0, h - 1});
    piece(c.innerTopLeft, {1, 1}, {w - 2, 1});
    piece(c.innerTopLeft, {1, 1}, {1, h - 2});
    // Bottom-right lines run one pixel further and top-left lines stop short of their far corner,
    // so each ring's top-right and bottom-left corner pixels take the bottom-right shade.
    piece(c.outerBottomRight, {0, h - 1}, {w, h - 1});
    piece(c.outerBottomRight, {w - 1, 0}, {w - 1, h - 1});
    piece(c.innerBottomRight, {1, h - 2}, {w - 1, h - 2});
    piece(c.innerBottomRight, {w - 2, 1}, {w - 2, h - 2});
}

void rectangle(QPainter &painter, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top) {
        return;
    }
    // With no pen the brush fills the full right - left by bottom - top area.
    if (painter.pen().style() == Qt::NoPen) {
        painter.fillRect(left, top, right - left, bottom - top, painter.brush());
        return;
    }
    if (painter.pen().style() != Qt::SolidLine) {
        // Each edge starts its dots at the top-left corner, as the platform's dotted frames do.
        painter.fillRect(left, top, right - left, bottom - top, painter.brush());
        line(painter, {left, top}, {right, top});
        line(painter, {left, top}, {left, bottom});
        line(painter, {left, bottom - 1}, {right, bottom - 1});
        line(painter, {right - 1, top}, {right - 1, bottom});
        return;
    }
    // With a one-pixel aliased pen QPainter's outline covers width + 1 by height + 1 pixels, so
    // one is subtracted to end on right - 1 and bottom - 1.
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

void ellipse(QPainter &painter, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top) {
        return;
    }
    // The same reduction bounds the ellipse to left..right-1 by top..bottom-1.
    painter.drawEllipse(left, top, right - left - 1, bottom - top - 1);
}

void line(QPainter &painter, QPoint a, QPoint b)
{
    if (a == b) {
        return;
    }
    if (a.x() == b.x() || a.y() == b.y()) {
        // QPainter includes both ends of an axis-aligned line, so the end is pulled back one pixel
        // toward a.
        const QPoint last = b - QPoint(sign(b.x() - a.x()), sign(b.y() - a.y()));
        painter.drawLine(a, last);
        return;
    }
    // Diagonals are set pixel by pixel so their pixels match the platform's choice exactly.
    painter.drawPoints(linePixels(a, b));
}

QPen dottedPen(const QColor &colour)
{
    QPen pen(colour);
    // Dash and gap lengths are in units of the pen width.
    pen.setDashPattern({double(kDotLength), double(kDotLength)});
    return pen;
}

int fontIndex(int stored)
{
    return std::clamp(stored, 0, kFontCount - 1);
}

QString previewFontFamily()
{
    // Resolved once per process: kPreviewFontFamily if installed, else the first installed
    // fallback in list order, else the default QFont family.
    static const QString family = [] {
        const QString wanted = QString::fromUtf8(kPreviewFontFamily);
        if (QFontDatabase::hasFamily(wanted)) {
            return wanted;
        }
        for (const char *fallback : kFallbackFontFamilies) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(fallback))) {
                return QString::fromLatin1(fallback);
            }
        }
        return QFont().family();
    }();
    return family;
}

const QFont &previewFont(int index, bool smooth)
{
    // Filled on first use: the first kFontCount entries hold aliased fonts and the next kFontCount
    // smooth ones; the storage is static, so the returned reference stays valid.
    static std::array<std::optional<QFont>, 2 * kFontCount> fonts;
    const int i = fontIndex(index);
    std::optional<QFont> &font = fonts[static_cast<std::size_t>(i + (smooth ? kFontCount : 0))];
    if (!font) {
        font.emplace(previewFontFamily());
        font->setPixelSize(pixelSizeOf(FontPointSize[static_cast<std::size_t>(i)]));
        font->setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    }
    return *font;
}

void drawCellText(QPainter &painter, int x, int y, const QString &text, const QColor &colour,
                  const QColor &fill)
{
    // An empty text draws no background either.
    if (text.isEmpty()) {
        return;
    }
    const QFontMetrics metrics(painter.font());
    // The fill spans the text's advance and the font's full height, so the cell stays opaque
    // between glyphs.
    painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), fill);
    painter.setPen(colour);
    // drawText takes a baseline, so adding the ascent puts the cell's top at y.
    painter.drawText(x, y + metrics.ascent(), text);
}

std::uint32_t complement(std::uint32_t colour)
{
    return ~colour & kColourMask;
}

std::uint32_t keyColourAvoiding(std::uint32_t wanted, std::initializer_list<std::uint32_t> drawn)
{
    const auto unused = [&](std::uint32_t c) {
        // Candidates are masked to 24 bits before comparison, while drawn colours are compared as
        // given.
        return std::find(drawn.begin(), drawn.end(), c & kColourMask) == drawn.end();
    };
    // Tries wanted, then white, black, magenta, green, yellow and blue; if all seven are drawn,
    // wanted is returned anyway.
    for (const std::uint32_t candidate :
         {wanted & kColourMask, kWhite, kBlack, 0xFF00FFu, 0x00FF00u, 0xFFFF00u, 0x0000FFu}) {
        if (unused(candidate)) {
            return candidate;
        }
    }
    return wanted & kColourMask;
}

QImage withTransparentKey(const QImage &image, std::uint32_t key)
{
    // ARGB32 makes each pixel one QRgb word; keyPixel carries full alpha, so only opaque pixels of
    // the key colour match, and each becomes fully transparent 0.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyPixel = colourFromStore(key).rgb();
    const int width = out.width();
    const int height = out.height();
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (row[x] == keyPixel) {
                row[x] = 0;
            }
        }
    }
    return out;
}

void thinColours(QImage &image, std::uint32_t front, std::uint32_t back)
{
    const int width = image.width();
    const int height = image.height();
    RgbImage rgb{width, height, {}};
    rgb.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint8_t *out = rgb.rgb.data();
    for (int y = 0; y < height; ++y) {
        // Rows are read as QRgb words, so the image must be 32 bits per pixel.
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<std::uint8_t>(qRed(row[x]));
            *out++ = static_cast<std::uint8_t>(qGreen(row[x]));
            *out++ = static_cast<std::uint8_t>(qBlue(row[x]));
        }
    }
    pThinColor(rgb, front, back);
    const std::uint8_t *in = rgb.rgb.data();
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3) {
            // qRgb sets alpha to 255, so any transparency in the image is lost.
            row[x] = qRgb(in[0], in[1], in[2]);
        }
    }
}

} // namespace atelion::preview
