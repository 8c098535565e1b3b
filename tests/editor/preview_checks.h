#pragma once

#include "editor/organ_paint.h"
#include "editor/organ_render.h"
#include "editor/page_background.h"
#include "model/page_store.h"
#include "tests/compiler/image_test_support.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

// Pixel checks on organ previews: each a small function of the image, so that a table row
// lists the pixels that must hold for its organ.
namespace atelion::test {

inline constexpr int kPage = 1;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0x0000FF; // 0x00BBGGRR
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kBlue = 0xFF0000;
inline constexpr std::uint32_t kGrey = 0x808080;
inline constexpr std::uint32_t kYellow = 0x00FFFF;

using Check = std::function<void(const QImage &)>;

enum class Shade { White, ScrollBar, ButtonShadow, DarkShadow };

inline std::string where(int x, int y)
{
    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// An opaque pixel of a stored colour.
inline Check pixel(int x, int y, std::uint32_t colour)
{
    return [=](const QImage &image) {
        SCOPED_TRACE(where(x, y));
        EXPECT_EQ(QColor(image.pixel(x, y)).rgba(), colourFromStore(colour).rgba());
    };
}

// A pixel through which the page shows.
inline Check clear(int x, int y)
{
    return [=](const QImage &image) {
        SCOPED_TRACE(where(x, y));
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0);
    };
}

inline Check shade(int x, int y, Shade s)
{
    return [=](const QImage &image) {
        const preview::FrameShades shades = preview::frameShades();
        const QColor wanted = s == Shade::White          ? shades.white
                              : s == Shade::ScrollBar    ? shades.scrollBar
                              : s == Shade::ButtonShadow ? shades.buttonShadow
                                                         : shades.darkShadow;
        SCOPED_TRACE(where(x, y));
        EXPECT_EQ(QColor(image.pixel(x, y)).rgba(), wanted.rgba());
    };
}

// Columns and rows of the image that hold `colour`.
struct Ink
{
    int left = -1, top = -1, right = -1, bottom = -1;
    bool any() const { return left >= 0; }
    int height() const { return bottom - top + 1; }
};

inline Ink inkOf(const QImage &image, std::uint32_t colour, QRect area = {})
{
    const QRect r = area.isNull() ? image.rect() : area;
    const QRgb wanted = colourFromStore(colour).rgb();
    Ink ink;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) != wanted) {
                continue;
            }
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Where the ink of `text` begins when its cell starts at x = 0: the glyph's own bearing in the
// installed font, measured once per font and text.
inline int bearingOf(const QString &text, int fontIndex)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(preview::previewFont(fontIndex, false));
        painter.setPen(Qt::black);
        painter.drawText(0, QFontMetrics(painter.font()).ascent(), text);
    }
    return inkOf(image, kBlack).left;
}

// The text (drawn in `colour`, font index `font`) has its cell starting at x.
inline Check textAt(int x, const char *text, std::uint32_t colour, int font = 0)
{
    return [=](const QImage &image) {
        const Ink ink = inkOf(image, colour);
        ASSERT_TRUE(ink.any()) << "no text ink";
        EXPECT_EQ(ink.left - bearingOf(QString::fromUtf8(text), font), x) << "text start";
    };
}

// Within `area`, the ink of `colour` lies within rows top..bottom and is minHeight..maxHeight
// rows high.
inline Check inkRows(QRect area, int top, int bottom, int minHeight, int maxHeight,
                     std::uint32_t colour)
{
    return [=](const QImage &image) {
        const Ink ink = inkOf(image, colour, area);
        ASSERT_TRUE(ink.any()) << "no ink";
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, bottom);
        EXPECT_GE(ink.height(), minHeight);
        EXPECT_LE(ink.height(), maxHeight);
    };
}

inline Check noInk(std::uint32_t colour)
{
    return [=](const QImage &image) { EXPECT_FALSE(inkOf(image, colour).any()); };
}

// Columns from..from+width-1 look exactly like columns 0..width-1 within rows top..bottom.
inline Check sameColumnsAsStart(int from, int width, int top, int bottom)
{
    return [=](const QImage &image) {
        SCOPED_TRACE("columns from " + std::to_string(from));
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(image.pixel(from + x, y), image.pixel(x, y)) << where(from + x, y);
            }
        }
    };
}

inline OrganDisplay displayOf(bool on = false, Language language = Language::Chinese)
{
    OrganDisplay d;
    d.bitOn = on;
    d.language = language;
    return d;
}

// A page with one organ in slot 0 (or the organ's slot).
inline void placeAlone(PageStore &store, const Organ &organ)
{
    freshPage(store, kPage);
    place(store, kPage, organ);
}

} // namespace atelion::test
