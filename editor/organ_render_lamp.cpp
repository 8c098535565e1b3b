// LampRefresh: a lamp in the state the main window shows, over a transparent key colour.
#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"

#include <QPainter>

namespace atelion::preview {
namespace {

enum LampShape : int { Ellipse = 0, Box = 1, BoxWithText = 2 };
constexpr std::uint32_t kNoKeyFrontColours[] = {0, 2};

// Prefers the complement of the front colour. Front colours 0 and 2 are not complemented: then a
// white back gives the back's complement, and any other back gives plain white. keyColourAvoiding
// then receives front and back as the colours the key must not equal.
std::uint32_t lampKeyColour(std::uint32_t front, std::uint32_t back)
{
    const bool frontUsable = front != kNoKeyFrontColours[0] && front != kNoKeyFrontColours[1];
    const std::uint32_t wanted = frontUsable      ? complement(front)
                                 : back == kWhite ? complement(back)
                                                  : kWhite;
    return keyColourAvoiding(wanted, {front, back});
}

} // namespace

QImage LampRefresh(const PreviewSlot &organ, const OrganDisplay &display)
{
    const std::uint32_t front = organ.get(col::OrganFrontCol);
    const std::uint32_t back = organ.get(col::OrganBackCol);
    const std::uint32_t key = lampKeyColour(front, back);
    // OptionB 1 inverts the state: with bitOn true and OptionB 1 the lamp draws off, and with
    // bitOn false it draws on.
    const bool on = display.bitOn != (organ.get(col::OrganOptionB) == 1); // negative logic
    // The on state swaps the roles of the two colours, so front fills and back outlines.
    const QColor outline = colourFromStore(on ? back : front);
    const QColor fill = colourFromStore(on ? front : back);

    QImage image = blankPreview(organ, key);
    QPainter painter(&image);
    painter.setPen(outline);
    painter.setBrush(fill);
    switch (organ.get(col::OrganOptionD)) {
    case Ellipse:
        ellipse(painter, 0, 0, organ.width, organ.height);
        break;
    case Box:
        rectangle(painter, 0, 0, organ.width, organ.height);
        break;
    case BoxWithText: {
        rectangle(painter, 0, 0, organ.width, organ.height);
        const int font = organ.height >= kLampLargeFontMinHeight ? 1 : 0;
        painter.setFont(previewFont(font, display.fontOptimisation));
        // Centres the font's pixel height vertically: a 30-pixel lamp with a 16-pixel font starts
        // its text at y = 7.
        const int y = (organ.height - FontPixelHeight[static_cast<std::size_t>(font)]) / 2;
        // The text stays inside the outline: a long or tall one must not cover its edges.
        painter.setClipRect(1, 1, organ.width - 2, organ.height - 2);
        drawCellText(painter, kLampTextLeft, y,
                     previewText(organ.text(on ? col::OrganText2 : col::OrganText1)), outline,
                     fill);
        break;
    }
    default:
        break; // an unknown shape leaves the lamp invisible
    }
    // The painter ends before the key is made transparent, so every stroke is already in the
    // image.
    painter.end();
    return withTransparentKey(image, key);
}

} // namespace atelion::preview
