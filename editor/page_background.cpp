/*
 * Converts between stored 0x00BBGGRR colours and QColor, and paints the page backdrop. The page
 * colour is parsed from its text attribute, with a fallback. Then the image is filled, framed with
 * a dotted border in the grid colour, and optionally dotted at the grid spacing.
 */
#include "editor/page_background.h"

#include "model/page_store.h"

#include <QPainter>

namespace atelion {

QColor colourFromStore(std::uint32_t bgr)
{
    // Red is the low byte. Example: stored 0x0000FF gives red 255, green 0, blue 0.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t colourToStore(const QColor &colour)
{
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

QColor pageBackgroundColour(std::string_view attrText, const QColor &fallback)
{
    const std::optional<long long> v = parseDecimal(attrText);
    // Text that does not parse, negative values and values above 24 bits all give the fallback.
    if (!v || *v < 0 || *v > 0xFFFFFF) {
        return fallback;
    }
    return colourFromStore(static_cast<std::uint32_t>(*v));
}

QImage paintPageBackground(QSize pageSize, const QColor &background, const GridAttributes &grid)
{
    QImage image(pageSize, QImage::Format_RGB32);
    // A null image, for example from a size Qt cannot allocate, is returned as is. Callers test
    // for this with isNull.
    if (image.isNull()) {
        return image;
    }
    const QColor gridColour = colourFromStore(grid.colour);
    image.fill(background); // the gaps of the dotted border show the page colour
    {
        QPainter painter(&image);
        painter.setPen(QPen(gridColour, 1, Qt::DotLine));
        painter.setBrush(background);
        painter.drawRect(0, 0, pageSize.width() - 1, pageSize.height() - 1);
    }
    if (!grid.shown || grid.griX <= 0 || grid.griY <= 0) {
        return image;
    }
    const QRgb dot = gridColour.rgb();
    // griX spaces the rows and griY the columns. Example: width 100 and griY 10 give x = 10 ..
    // 100, and x = 100 fails the bounds test. No dot is placed on row or column 0.
    const int rows = pageSize.height() / grid.griX;
    const int columns = pageSize.width() / grid.griY;
    for (int r = 1; r <= rows; ++r) {
        const int y = r * grid.griX;
        for (int c = 1; c <= columns; ++c) {
            const int x = c * grid.griY;
            if (x < pageSize.width() && y < pageSize.height()) {
                image.setPixel(x, y, dot);
            }
        }
    }
    return image;
}

} // namespace atelion
