// BitManipulationRefresh: a bit switch in the state the main window shows.
#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"
#include "organs/organ_types.h"

#include <QPainter>

namespace atelion::preview {
namespace {

enum Alignment : int { Left = 0, Centre = 1, Right = 2 };
constexpr int kBorderPlain = 1;
constexpr int kBorder3D = 2;

// Centred text starts left of 0 when it is wider than the switch. With width 60 and text width 40,
// centre gives 10 and right gives 60 - 40 - kSwitchTextRightMargin. A right-aligned text wider
// than the switch starts at kSwitchTextOverflowLeft instead.
int textLeft(int alignment, int width, int textWidth)
{
    switch (alignment) {
    case Centre:
        return (width - textWidth) / 2;
    case Right:
        return textWidth > width ? kSwitchTextOverflowLeft
                                 : width - textWidth - kSwitchTextRightMargin;
    default:
        return kSwitchTextLeft;
    }
}

} // namespace

QImage BitManipulationRefresh(const PreviewSlot &organ, const OrganDisplay &display)
{
    // Unlike a lamp, bitOn is used as it stands, with no inverting option.
    const bool on = display.bitOn;
    const bool languageTwo = display.language == Language::English;
    // Language two takes the short texts and language one the full ones, each in its on or off
    // variant.
    const std::string_view text =
        on ? organ.text(languageTwo ? col::OrganShortText2 : col::OrganText2)
           : organ.text(languageTwo ? col::OrganShortText1 : col::OrganText1);
    // The on state fills with OrganValueA and writes with OrganValueB; the off state uses the back
    // and front colours.
    const std::uint32_t fillColour =
        on ? organ.get(col::OrganValueA) : organ.get(col::OrganBackCol);
    const QColor fill = colourFromStore(fillColour);
    // A nonzero OrganOptionB marks a switch the panel hides: its text turns grey and its outlines
    // are dotted.
    const bool invisible = organ.get(col::OrganOptionB) != 0;
    const QColor textColour = colourFromStore(invisible ? kInvisibleTextGrey
                                              : on      ? organ.get(col::OrganValueB)
                                                        : organ.get(col::OrganFrontCol));
    const QColor black = colourFromStore(kBlack);
    const OrganFormat format = OrganFormat::decode(organ.get(col::OrganFormat));
    const int font = fontIndex(format.font);
    const int w = organ.width;
    const int h = organ.height;

    QImage image = blankPreview(organ, fillColour); // what the gaps of a dotted outline show
    QPainter painter(&image);
    // One pixel larger than the preview: only the top and left of an outline show.
    painter.setPen(invisible ? dottedPen(black) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    rectangle(painter, 0, 0, w + 1, h + 1);
    painter.setFont(previewFont(font, display.fontOptimisation));
    // The position comes from the panel width of the text in the chosen font, not from the preview
    // font's own metrics.
    const int x = textLeft(format.alignment, w, panelTextWidth(text, font));
    const int y = (h - FontPixelHeight[static_cast<std::size_t>(font)]) / 2;
    drawCellText(painter, x, y, previewText(text), textColour, fill);
    // The plain border is drawn last at the preview's size, over the fill and the text.
    if (format.border == kBorderPlain) {
        painter.setPen(invisible ? dottedPen(black) : QPen(black));
        painter.setBrush(Qt::NoBrush);
        rectangle(painter, 0, 0, w, h);
    } else if (format.border == kBorder3D) {
        drawFrame(painter, w, h, Frame::Raised, invisible);
    }
    return image;
}

} // namespace atelion::preview
