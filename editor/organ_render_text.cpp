// TextAndRegisterRefresh: texts, registers, dynamic texts, function keys, ASCII/Chinese texts,
// date and time.
#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"
#include "organs/organ_catalogue.h"

#include <QPainter>

namespace atelion::preview {
namespace {

// How the border field becomes a three-dimensional frame for each family.
enum class FrameRule {
    None,               // never a three-dimensional frame
    SunkenWhen3D,       // sunken with the border field 2
    SunkenWhenBordered, // sunken with any border
    RaisedWhen3D,       // raised with the border field 2
};

// What differs between the members of the family, by the type's dialog.
struct TextLikeRule
{
    DialogFamily family;
    bool textFollowsLanguage; // OrganText2 with language two; otherwise always OrganText1
    FrameRule frame;
};

// Families not in this table get the fallback from ruleFor: OrganText1 only, and no frame.
constexpr TextLikeRule kRules[] = {
    {DialogFamily::Text, true, FrameRule::None},
    {DialogFamily::Register, false, FrameRule::SunkenWhen3D},
    {DialogFamily::DynamicText, true, FrameRule::SunkenWhen3D},
    {DialogFamily::FunctionKey, true, FrameRule::RaisedWhen3D},
    {DialogFamily::AsciiChinese, false, FrameRule::SunkenWhen3D},
    {DialogFamily::DateTime, false, FrameRule::SunkenWhenBordered},
};

constexpr int kBorderNone = 0;
constexpr int kBorderPlain = 1;
constexpr int kBorder3D = 2;

// Finds the rule by the dialog family in the type's catalogue row, searching the table in order.
TextLikeRule ruleFor(int type)
{
    const DialogFamily family = organRow(type).dialog;
    for (const TextLikeRule &rule : kRules) {
        if (rule.family == family) {
            return rule;
        }
    }
    return {family, false, FrameRule::None};
}

void drawThreeDimensionalFrame(QPainter &painter, const PreviewSlot &organ, FrameRule rule,
                               int border)
{
    // SunkenWhenBordered frames any nonzero border, while SunkenWhen3D frames only border 2. A
    // date and time field with a plain border is therefore sunken, while a register with one is
    // not.
    const bool sunken = (rule == FrameRule::SunkenWhen3D && border == kBorder3D) ||
                        (rule == FrameRule::SunkenWhenBordered && border != kBorderNone);
    if (sunken) {
        drawFrame(painter, organ.width, organ.height, Frame::SunkenText);
    } else if (rule == FrameRule::RaisedWhen3D && border == kBorder3D) {
        drawFrame(painter, organ.width, organ.height, Frame::Raised);
    }
}

} // namespace

QImage TextAndRegisterRefresh(const PreviewSlot &organ, const OrganDisplay &display)
{
    const TextLikeRule rule = ruleFor(organ.get(col::OrganType));
    const OrganFormat format = OrganFormat::decode(organ.get(col::OrganFormat));
    const int font = fontIndex(format.font);
    const std::uint32_t back = organ.get(col::OrganBackCol);
    const std::uint32_t front = organ.get(col::OrganFrontCol);
    // Any border other than plain draws the outline in the back colour, where it vanishes into the
    // fill.
    const QColor outline = colourFromStore(format.border == kBorderPlain ? kBlack : back);

    QImage image = blankPreview(organ);
    {
        // The painter lives in this block so that it is finished before thinColours works on the
        // pixels.
        QPainter painter(&image);
        painter.setPen(outline);
        painter.setBrush(colourFromStore(back));
        rectangle(painter, 0, 0, organ.width, organ.height);
        // Families whose text does not follow the language always show OrganText1, even with
        // language two selected.
        const bool languageTwo = rule.textFollowsLanguage && display.language == Language::English;
        const std::string_view text = organ.text(languageTwo ? col::OrganText2 : col::OrganText1);
        painter.setFont(previewFont(font, display.fontOptimisation));
        // The alignment field is not shown here: the text always starts at the left.
        const int x = format.border == kBorderNone ? kTextLeftUnframed : kTextLeftFramed;
        // The text is centred vertically by the font's pixel height.
        const int y = (organ.height - FontPixelHeight[static_cast<std::size_t>(font)]) / 2;
        drawCellText(painter, x, y, previewText(text), colourFromStore(front),
                     colourFromStore(back));
    }
    // The text colours pass through thinColours only without font optimisation, and always before
    // any outline or frame is drawn.
    if (!display.fontOptimisation) {
        thinColours(image, front, back);
    }
    QPainter painter(&image);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn again after thinColours, so it keeps its plain colour whatever that
    // step changed.
    rectangle(painter, 0, 0, organ.width, organ.height);
    drawThreeDimensionalFrame(painter, organ, rule.frame, format.border);
    return image;
}

} // namespace atelion::preview
