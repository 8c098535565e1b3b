// DrawPicture20Refresh (rectangle) and DrawPicture25Refresh (scale, ellipse, line).
#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"
#include "organs/organ_types.h"
#include "organs/shape_rules.h"

#include <QPainter>

#include <algorithm>

namespace atelion::preview {
namespace {

// The fill (rectangle, ellipse) or axis (scale) box, as the shape dialog reads it.
bool fillOrAxisTicked(const PreviewSlot &organ)
{
    return atelion::fillOrAxisTicked(organ.get(col::OrganFlags));
}

enum RectangleOutline : int { Flat = 0, Raised = 2 }; // any other value: sunken
// The side of the scale the ticks hang from, read from OrganParamA; any other value draws nothing.
enum ScaleOrientation : int { Up = 0, Down = 1, LeftSide = 2, RightSide = 3 };
// The OrganOptionB value that draws the line rising to the right; any other value draws it
// falling.
constexpr int kLineDirectionRising = 1;

// Ticks at `count` even positions along a side of length `length`, each from `from` to `to`
// across it; nothing with fewer than two positions (a record the dialog did not write).
void ticks(QPainter &painter, bool vertical, int count, int length, int from, int to)
{
    // More positions than pixels hit every pixel once already: the same picture, bounded work.
    count = std::min(count, length + 1);
    // This check also keeps the divisor below from being zero.
    if (count < 2) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Spreads the positions over 0..length inclusive: length 99 and count 4 give 0, 33, 66 and
        // 99.
        const int at = length * i / (count - 1);
        if (vertical) {
            line(painter, {from, at}, {to, at});
        } else {
            line(painter, {at, from}, {at, to});
        }
    }
}

void drawScale(QPainter &painter, const PreviewSlot &organ)
{
    // e and f are the last row and the last column, so ticks and axes land inside the image.
    const int e = organ.height - 1;
    const int f = organ.width - 1;
    const int n = organ.get(col::OrganAddress);
    const int k = organ.get(col::OrganOperand);
    // OrganOperand minor steps sit between each pair of the OrganAddress major ticks: 5 major
    // ticks with 4 steps each give 5 + 4 x 4 = 21 positions. Major ticks cross the whole depth,
    // while the combined set crosses only half of it, so the majors stand out as the longer ticks.
    const int all = k * (n - 1) + n;
    const bool axis = fillOrAxisTicked(organ);
    switch (organ.get(col::OrganParamA)) {
    case Up:
        if (axis) {
            line(painter, {0, 0}, {f, 0});
        }
        ticks(painter, false, n, f, 0, e);
        // For Up, the half-length ticks start at the top edge, beside the axis.
        ticks(painter, false, all, f, 0, e / 2);
        break;
    case Down:
        if (axis) {
            line(painter, {0, e}, {f, e});
        }
        ticks(painter, false, n, f, 0, e);
        ticks(painter, false, all, f, e / 2, e);
        break;
    case LeftSide:
        if (axis) {
            line(painter, {0, 0}, {0, e});
        }
        ticks(painter, true, n, e, 0, f);
        ticks(painter, true, all, e, 0, f / 2);
        break;
    case RightSide:
        if (axis) {
            line(painter, {f, 0}, {f, e});
        }
        ticks(painter, true, n, e, 0, f);
        ticks(painter, true, all, e, f / 2, f);
        break;
    default:
        break;
    }
}

void drawLine(QPainter &painter, const PreviewSlot &organ)
{
    QPen pen = painter.pen();
    // The stored width is clamped to kLineWidthRange before it becomes the pen width.
    pen.setWidth(static_cast<int>(kLineWidthRange.clamp(organ.get(col::OrganFormat))));
    painter.setPen(pen);
    const int w = organ.width;
    const int h = organ.height;
    if (organ.get(col::OrganOptionB) == kLineDirectionRising) {
        // The rising line runs from bottom left to top right, with both ends one pixel in from the
        // edges.
        line(painter, {1, h - 1}, {w - 1, 1});
    } else {
        line(painter, {1, 1}, {w - 1, h - 1});
    }
}

} // namespace

QImage DrawPicture20Refresh(const PreviewSlot &organ)
{
    const std::uint32_t front = organ.get(col::OrganFrontCol);
    const bool filled = fillOrAxisTicked(organ);
    const int outline = organ.get(col::OrganParamB);
    const FrameShades shades = frameShades();
    // The key starts from the front's complement and must differ from front, white and the three
    // frame shades, so no outline, frame or blank pixel turns transparent along with it.
    const std::uint32_t key = keyColourAvoiding(
        complement(front), {front, kWhite, colourToStore(shades.scrollBar),
                            colourToStore(shades.buttonShadow), colourToStore(shades.darkShadow)});

    QImage image = blankPreview(organ);
    QPainter painter(&image);
    painter.setPen(colourFromStore(front));
    // Without the fill box the inside is painted in the key colour, which later becomes
    // transparent.
    painter.setBrush(colourFromStore(filled ? front : key));
    rectangle(painter, 0, 0, organ.width, organ.height);
    if (outline == Raised) {
        drawFrame(painter, organ.width, organ.height, Frame::Raised);
    } else if (outline != Flat) {
        drawFrame(painter, organ.width, organ.height, Frame::SunkenRectangle);
    }
    painter.end();
    // A filled rectangle covers every pixel and stays opaque.
    return filled ? image : withTransparentKey(image, key);
}

QImage DrawPicture25Refresh(const PreviewSlot &organ)
{
    // preparePreview writes 1 for a front colour of 0; a record drawn without it reads the same.
    const std::uint32_t stored = organ.get(col::OrganFrontCol);
    const std::uint32_t front = stored == kBlack ? 1 : stored;
    const std::uint32_t key = complement(front);
    const QColor colour = colourFromStore(front);

    QImage image = blankPreview(organ, key);
    QPainter painter(&image);
    painter.setPen(colour);
    painter.setBrush(colour);
    // One kind covers three types, so the organ type picks the shape. Any other type leaves only
    // key pixels, which all turn transparent.
    switch (organ.get(col::OrganType)) {
    case organ::Scale:
        drawScale(painter, organ);
        break;
    case organ::Ellipse:
        if (!fillOrAxisTicked(organ)) {
            painter.setBrush(Qt::NoBrush);
        }
        ellipse(painter, 0, 0, organ.width, organ.height);
        break;
    case organ::Line:
        drawLine(painter, organ);
        break;
    default:
        break;
    }
    painter.end();
    return withTransparentKey(image, key);
}

} // namespace atelion::preview
