// Organ previews pixel by pixel: each row an organ of one slot and the pixels that must hold.
#include "tests/editor/preview_checks.h"

#include "model/project_editor.h"
#include "organs/organ_types.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "tests/support/scratch_dir.h"

namespace atelion::test {
namespace {

// Renders single organs with renderOrgan and checks the resulting pixels against table rows. Each
// row names an organ, a display state (bit on or off, language one or two) and a list of Check
// functions from preview_checks.h. `run` places the organ alone on page kPage of a fresh
// PageStore, renders it at the organ's own size and applies each check. Small helpers pack the
// format word and convert Chinese literals to GBK before they enter an organ record. A fixture
// writes a 2 x 2 bitmap into a PictureLibrary for the picture organs. The last test covers
// preparePreview, the one preview step that writes to the store, and its effect on undo and
// observers.
struct PreviewCase
{
    const char *name;
    Organ organ;
    OrganDisplay display;
    std::vector<Check> checks;
};

// A failing ASSERT inside this helper returns only from `run`, so the caller's loop still tries
// the next row. The size assertion stops a row before its checks read pixels outside the image.
void run(const PreviewCase &c, const PictureLibrary *pictures = nullptr)
{
    SCOPED_TRACE(c.name);
    PageStore store;
    placeAlone(store, c.organ);
    // The organ's own slot is passed, so a row whose organ sits in a slot other than 0 still
    // renders the organ that placeAlone wrote.
    const QImage image = renderOrgan(store, kPage, c.organ.slot, c.display, pictures);
    ASSERT_EQ(image.size(), QSize(c.organ.width, c.organ.height));
    for (const Check &check : c.checks) {
        check(image);
    }
}

constexpr std::uint16_t format(int border, int font, int alignment)
{
    // Packs the border into bits 12-15, the font into bits 8-11 and the alignment into bits 4-7;
    // bits 0-3 stay 0. Shift binds tighter than |, so format(1, 0, 2) = 0x1000 | 0x20 = 0x1020.
    return static_cast<std::uint16_t>(border << 12 | font << 8 | alignment << 4);
}

std::string gbk(const char *utf8)
{
    // Organ texts that hold Chinese go through utf8ToGbk first, because the source literals are
    // UTF-8.
    return utf8ToGbk(utf8);
}

TEST(OrganPreview, textLikeOrgansFrameAndTextStartByBorder)
{
    const Organ text{.type = organ::Text,
                     .width = 80,
                     .height = 20,
                     .back = kWhite,
                     .front = kBlue,
                     .text1 = "H"};
    // Copies the 80 x 20 blue "H" on white and changes only its type and format, so each row
    // differs from the base in just those two fields.
    auto with = [](Organ o, int type, std::uint16_t f) {
        o.type = type;
        o.format = f;
        return o;
    };
    // The border value alone decides where the text starts: x = 3 with 1 or 2, and x = 1 with 0,
    // whatever the alignment. Value 2 draws no frame on a text organ, but a register and a
    // function key draw sunken and raised frames with it, and a date draws a sunken frame even
    // with value 1.
    const PreviewCase cases[] = {
        {"text, plain border: 1-pixel black frame, text from x = 3",
         with(text, organ::Text, format(1, 0, 0)),
         displayOf(),
         {pixel(0, 0, kBlack), pixel(79, 19, kBlack), pixel(79, 0, kBlack), pixel(1, 1, kWhite),
          textAt(3, "H", kBlue)}},
        {"text, no border: no frame, text from x = 1",
         with(text, organ::Text, format(0, 0, 0)),
         displayOf(),
         {pixel(0, 0, kWhite), pixel(79, 19, kWhite), textAt(1, "H", kBlue)}},
        {"text, 3-D border: still no frame, text from x = 3",
         with(text, organ::Text, format(2, 0, 0)),
         displayOf(),
         {pixel(0, 0, kWhite), pixel(79, 19, kWhite), pixel(1, 1, kWhite), textAt(3, "H", kBlue)}},
        {"text aligned right still starts at the left",
         with(text, organ::Text, format(0, 0, 2)),
         displayOf(),
         {textAt(1, "H", kBlue)}},
        {"register, 3-D border: sunken frame",
         with(text, organ::Register, format(2, 0, 0)),
         displayOf(),
         {shade(0, 0, Shade::ButtonShadow), shade(0, 10, Shade::ButtonShadow),
          shade(1, 1, Shade::DarkShadow), shade(10, 19, Shade::White), shade(79, 10, Shade::White),
          shade(10, 18, Shade::ScrollBar), shade(78, 10, Shade::ScrollBar), textAt(3, "H", kBlue)}},
        {"function key, 3-D border: raised frame",
         with(text, organ::FunctionKey, format(2, 0, 0)),
         displayOf(),
         {shade(10, 0, Shade::ScrollBar), shade(10, 1, Shade::White),
          shade(79, 10, Shade::DarkShadow), shade(78, 10, Shade::ButtonShadow)}},
        {"date, plain border: sunken frame",
         with(text, organ::Date, format(1, 0, 0)),
         displayOf(),
         {shade(10, 0, Shade::ButtonShadow), shade(10, 19, Shade::White)}},
    };
    for (const PreviewCase &c : cases) {
        run(c);
    }
}

TEST(OrganPreview, textsFollowTheLanguageSelection)
{
    // text1 is empty and text2 is "H", so blue ink appears only when the selected language takes
    // text2.
    const Organ text{.type = organ::Text,
                     .width = 60,
                     .height = 20,
                     .back = kWhite,
                     .front = kBlue,
                     .text1 = "",
                     .text2 = "H"};
    Organ reg = text;
    reg.type = organ::Register;
    // The bit switch carries its "H" only in shortText1, so ink here shows that the short text was
    // chosen under language two.
    const Organ sw{.type = organ::BitSwitch,
                   .width = 60,
                   .height = 20,
                   .back = kWhite,
                   .front = kBlue,
                   .text1 = "",
                   .shortText1 = "H"};
    // English selects language two; displayOf's default, Chinese, is language one.
    const OrganDisplay two = displayOf(false, Language::English);
    // noInk(kBlue) proves that the empty text1 was drawn, since text2 would have put blue "H" ink
    // on the image.
    const PreviewCase cases[] = {
        {"text, language two: OrganText2", text, two, {textAt(1, "H", kBlue)}},
        {"text, language one: OrganText1", text, displayOf(), {noInk(kBlue)}},
        {"register, language two: still OrganText1", reg, two, {noInk(kBlue)}},
        {"bit switch, language two: the short text", sw, two, {textAt(2, "H", kBlue)}},
    };
    for (const PreviewCase &c : cases) {
        run(c);
    }
}

TEST(OrganPreview, bitSwitchAlignsItsText)
{
    // "ON" is 2 bytes: 16 pixels wide in font 0.
    const Organ sw{.type = organ::BitSwitch,
                   .width = 100,
                   .height = 20,
                   .back = kWhite,
                   .front = kBlue,
                   .text1 = "ON"};
    // Varies only the alignment and the width of the 100-pixel "ON" switch; `width` narrows it for
    // the overflow row.
    auto aligned = [&](int alignment, int width = 100) {
        Organ o = sw;
        o.format = format(0, 0, alignment);
        o.width = static_cast<std::uint16_t>(width);
        return o;
    };
    // optionB = 1 marks the switch as invisible on the panel; the preview still draws it, in grey
    // and with a partial outline.
    Organ invisible = aligned(0);
    invisible.optionB = 1;
    // Worked numbers: centred x = (100 - 16) / 2 = 42. Right x = 100 - 16 - 3 = 81. At width 12
    // the right rule would give 12 - 16 - 3 = -7, and the row expects x = 3 instead. In the
    // invisible row, (0, 0) black and (3, 0) white show the dots on the top edge, while the right
    // and bottom edges stay white.
    const PreviewCase cases[] = {
        {"left: x = 2", aligned(0), displayOf(), {textAt(2, "ON", kBlue)}},
        {"centre: x = (100 - 16) / 2", aligned(1), displayOf(), {textAt(42, "ON", kBlue)}},
        {"right: x = 100 - 16 - 3", aligned(2), displayOf(), {textAt(81, "ON", kBlue)}},
        {"right, text wider than the switch: x = 3",
         aligned(2, 12),
         displayOf(),
         {textAt(3, "ON", kBlue)}},
        {"invisible on the panel: grey text, dotted outline top and left only",
         invisible,
         displayOf(),
         {textAt(2, "ON", 0xB9B9B9), pixel(0, 0, kBlack), pixel(3, 0, kWhite),
          pixel(99, 10, kWhite), pixel(50, 19, kWhite)}},
    };
    for (const PreviewCase &c : cases) {
        run(c);
    }
}

TEST(OrganPreview, lampsShowTheirStateShapeAndFont)
{
    // Grey back and green front, with the same one-character GBK text for both states. optionD
    // holds the shape and is overwritten by `with`.
    const Organ lamp{.type = organ::Lamp,
                     .width = 20,
                     .height = 20,
                     .back = kGrey,
                     .front = kGreen,
                     .optionD = 1,
                     .text1 = gbk("田"),
                     .text2 = gbk("田")};
    // Puts negative logic in optionB and the shape in optionD, and widens the lamp to 40 so that
    // the text and outline checks have room.
    auto with = [&](std::uint8_t negative, std::uint8_t shape, int height = 20) {
        Organ o = lamp;
        o.optionB = negative;
        o.optionD = shape;
        o.width = 40;
        o.height = static_cast<std::uint16_t>(height);
        return o;
    };
    // A state text longer and taller than the lamp must not cover the rectangle's edges.
    Organ longText = with(0, 2, 24);
    // Five characters, ten GBK bytes, make the text wider than the 40-pixel lamp.
    longText.text1 = gbk("田田田田田");
    Organ tallText = longText;
    tallText.height = 25;
    // Checks every corner and each edge's midpoint in the outline colour. For 40 x 24 these are
    // (0,0), (20,0), (39,0), (39,12), (39,23), (20,23), (0,23) and (0,12).
    const auto wholeOutline = [](int w, int h) {
        return std::vector<Check>{pixel(0, 0, kGreen),         pixel(w / 2, 0, kGreen),
                                  pixel(w - 1, 0, kGreen),     pixel(w - 1, h / 2, kGreen),
                                  pixel(w - 1, h - 1, kGreen), pixel(w / 2, h - 1, kGreen),
                                  pixel(0, h - 1, kGreen),     pixel(0, h / 2, kGreen)};
    };
    Organ blackOn = with(0, 1);
    blackOn.front = kBlack;
    blackOn.back = kWhite;
    // Negative logic swaps the states: with OFF shown it paints the ON colours, and with ON shown
    // the OFF colours. Both text rows fit (height - font) / 2: (24 - 16) / 2 = 4 and (25 - 24) / 2
    // = 0. The clear() checks on the ellipse and on unknown shape 7 require transparent pixels
    // where nothing is drawn.
    const PreviewCase cases[] = {
        {"OFF: outline in the front colour, fill in the back colour",
         with(0, 1),
         displayOf(),
         {pixel(0, 0, kGreen), pixel(10, 10, kGrey)}},
        {"negative logic shows ON while OFF is shown: outline back, fill front",
         with(1, 1),
         displayOf(false),
         {pixel(0, 0, kGrey), pixel(10, 10, kGreen)}},
        {"negative logic with ON shown: OFF colours",
         with(1, 1),
         displayOf(true),
         {pixel(0, 0, kGreen), pixel(10, 10, kGrey)}},
        {"ellipse: corners show the page",
         with(0, 0),
         displayOf(),
         {clear(0, 0), clear(39, 19), pixel(20, 10, kGrey)}},
        // The text is in the outline colour: look inside the outline.
        {"shape 2, height 24: 16-pixel font from y = 4",
         with(0, 2, 24),
         displayOf(),
         {inkRows(QRect(1, 1, 38, 22), 4, 19, 10, 16, kGreen)}},
        {"shape 2, height 25: 24-pixel font from y = 0",
         with(0, 2, 25),
         displayOf(),
         {inkRows(QRect(1, 1, 38, 23), 1, 23, 18, 23, kGreen)}},
        {"shape 2: the whole rectangle round a long text", longText, displayOf(),
         wholeOutline(40, 24)},
        {"shape 2: the whole rectangle round a text as tall as the lamp", tallText, displayOf(),
         wholeOutline(40, 25)},
        {"unknown shape: nothing over the key colour",
         with(0, 7),
         displayOf(),
         {clear(0, 0), clear(20, 10)}},
        // The specified key (complement of white = black) is the ON fill here; it must not vanish.
        {"black ON fill on a white lamp stays visible",
         blackOn,
         displayOf(true),
         {pixel(10, 10, kBlack), pixel(0, 0, kWhite)}},
    };
    for (const PreviewCase &c : cases) {
        run(c);
    }
}

TEST(OrganPreview, barsFillHalfTheirRange)
{
    const Organ bar{.type = organ::Bar, .width = 20, .height = 60, .back = kWhite, .front = kRed};
    // The direction goes into bits 8 and up and the pattern into the low byte; this layout differs
    // from `format` above.
    auto with = [&](int direction, int pattern) {
        Organ o = bar;
        o.format = static_cast<std::uint16_t>(direction << 8 | pattern);
        return o;
    };
    // The bar is 60 high and filled to half its range. Upwards, the fill lies below row 30 (y = 45
    // red, y = 15 white); downwards it is the upper half; rightwards and leftwards split the
    // 20-pixel width at x = 10. The black pixels at (0, 0) and (0, 45) are the 1-pixel frame.
    // Direction 4 draws no bar at all.
    const PreviewCase cases[] = {
        {"pattern 1 is solid, upwards",
         with(0, 1),
         displayOf(),
         {pixel(0, 0, kBlack), pixel(10, 15, kWhite), pixel(10, 45, kRed), pixel(5, 50, kRed),
          pixel(0, 45, kBlack)}},
        {"pattern 0, downwards: the upper half",
         with(1, 0),
         displayOf(),
         {pixel(10, 15, kRed), pixel(10, 45, kWhite)}},
        {"rightwards: the left half",
         with(2, 0),
         displayOf(),
         {pixel(5, 30, kRed), pixel(15, 30, kWhite)}},
        {"leftwards: the right half",
         with(3, 0),
         displayOf(),
         {pixel(5, 30, kWhite), pixel(15, 30, kRed)}},
        {"unknown direction: no bar",
         with(4, 0),
         displayOf(),
         {pixel(5, 30, kWhite), pixel(15, 45, kWhite)}},
    };
    for (const PreviewCase &c : cases) {
        run(c);
    }
}

TEST(OrganPreview, barHatchLeavesTheGapsInTheBackColour)
{
    PageStore store;
    // Format 2 is pattern 2 with direction 0, so the bar fills the lower half upwards.
    placeAlone(store, {.type = organ::Bar,
                       .width = 20,
                       .height = 60,
                       .back = kWhite,
                       .front = kRed,
                       .format = 2});
    const QImage image = renderOrgan(store, kPage, 0, displayOf(), nullptr);
    // The areas lie inside the 1-pixel frame: columns 1..18, with rows 31..58 for the lower half
    // and rows 1..28 for the upper.
    const QRect lowerHalf(1, 31, 18, 28);
    // A hatch is shown by both colours present in the filled half and no red at all in the empty
    // half.
    EXPECT_TRUE(inkOf(image, kRed, lowerHalf).any());
    EXPECT_TRUE(inkOf(image, kWhite, lowerHalf).any());
    EXPECT_FALSE(inkOf(image, kRed, QRect(1, 1, 18, 28)).any());
}

TEST(OrganPreview, trendLabelsPlotAndGrid)
{
    // 5 divisions, "HH:MM:SS" in font 0 (tw = 64) on a 200-pixel trend: W' = 199.
    const Organ trend{.type = organ::Trend,
                      .width = 200,
                      .height = 100,
                      .back = kBlack,
                      .front = kYellow,
                      .optionA = 1,
                      .optionD = 2,
                      .paramA = 0x0205};
    Organ grid = trend;
    grid.optionA = 0;
    grid.optionC = 1;
    Organ oneDivision = trend;
    oneDivision.paramA = 1;
    const int labelTop = 99 - 18 + 2; // H' - b + 2, b = 16 + 2
    // The five label starts match i * (199 - 64) / 4 for i = 0..4: 0, 33, 67, 101, 135. Each later
    // label must be a pixel copy of the first label's 30 columns across the label band, rows
    // 83..99.
    const PreviewCase cases[] = {
        {"labels at x = 0, 33, 67, 101, 135",
         trend,
         displayOf(),
         {inkRows(QRect(0, labelTop, 200, 100 - labelTop), labelTop, 99, 8, 16, kYellow),
          sameColumnsAsStart(33, 30, labelTop, 99), sameColumnsAsStart(67, 30, labelTop, 99),
          sameColumnsAsStart(101, 30, labelTop, 99), sameColumnsAsStart(135, 30, labelTop, 99)}},
        // P = H' - b = 81: the plot rectangle (0,0)-(199,81) ends on row 80.
        {"plot above the label band",
         trend,
         displayOf(),
         {pixel(100, 0, kYellow), pixel(198, 40, kYellow), pixel(199, 40, kBlack),
          pixel(150, 80, kYellow), pixel(150, 81, kBlack)}},
        // Without labels P = 99; grid lines in the complement of black at x = i * 199 / 5 and
        // y = i * 99 / 2.
        {"grid in the complement of the back colour",
         grid,
         displayOf(),
         {pixel(39, 20, kWhite), pixel(79, 20, kWhite), pixel(20, 49, kWhite),
          pixel(40, 20, kBlack)}},
        {"one division: no labels, the plot still drawn",
         oneDivision,
         displayOf(),
         {pixel(100, 0, kYellow)}},
    };
    for (const PreviewCase &c : cases) {
        run(c);
    }
    // A second render checks what no table row can: the band where labels would stand, rows
    // 83..98, holds no yellow at all when paramA gives one division.
    PageStore store;
    placeAlone(store, oneDivision);
    const QImage image = renderOrgan(store, kPage, 0, displayOf(), nullptr);
    EXPECT_FALSE(inkOf(image, kYellow, QRect(0, labelTop, 200, 99 - labelTop)).any());
}

TEST(OrganPreview, shapes)
{
    // optionB = 1 reverses the line's direction. flags bit 0 fills the rectangle, and paramB = 1
    // gives it a sunken frame.
    const Organ line{.type = organ::Line, .width = 20, .height = 10, .front = kRed, .format = 1};
    Organ rising = line;
    rising.optionB = 1;
    const Organ rectangle{.type = organ::Rectangle, .width = 30, .height = 20, .front = kBlue};
    Organ filled = rectangle;
    filled.flags = 1;
    Organ deviceOnly = rectangle; // device index 1 in bits 8..10, fill box not ticked
    deviceOnly.flags = 0x0100;
    Organ sunken = rectangle;
    sunken.paramB = 1;
    const Organ scale{.type = organ::Scale,
                      .width = 21,
                      .height = 11,
                      .front = kRed,
                      .address = 2,
                      .operand = 1,
                      .paramA = 0,
                      .flags = 0x0101};
    Organ noAxis = scale;
    noAxis.flags = 0x0100;
    Organ noTicks = scale; // a record the dialog would not write: no major ticks at all
    noTicks.address = 0;
    noTicks.operand = 0;
    noTicks.flags = 0;
    const Organ ellipse{
        .type = organ::Ellipse, .width = 20, .height = 20, .front = kBlack, .flags = 1};
    // clear() at a point proves the shape left that pixel transparent, so the page would show
    // there.
    const PreviewCase cases[] = {
        {"line, direction 0: top-left to bottom-right",
         line,
         displayOf(),
         {pixel(1, 1, kRed), clear(1, 9), clear(19, 9)}},
        {"line, direction 1: bottom-left to top-right",
         rising,
         displayOf(),
         {pixel(1, 9, kRed), clear(1, 1), clear(19, 1), clear(18, 9)}},
        {"rectangle outline only: inside shows the page",
         rectangle,
         displayOf(),
         {pixel(0, 0, kBlue), pixel(29, 19, kBlue), clear(15, 10)}},
        {"rectangle filled", filled, displayOf(), {pixel(15, 10, kBlue)}},
        {"a device index alone does not fill the rectangle",
         deviceOnly,
         displayOf(),
         {clear(15, 10)}},
        {"rectangle, outline 1: sunken rectangle frame",
         sunken,
         displayOf(),
         {shade(10, 0, Shade::ButtonShadow), shade(10, 1, Shade::DarkShadow),
          shade(10, 19, Shade::ScrollBar), shade(10, 18, Shade::White)}},
        // Ticks at x = 0, 10, 20 (F = 20, t = 3); the axis runs along y = 0.
        {"scale upwards with its axis",
         scale,
         displayOf(),
         {pixel(5, 0, kRed), pixel(10, 4, kRed), pixel(20, 9, kRed), clear(5, 5)}},
        {"scale whose axis box is not ticked",
         noAxis,
         displayOf(),
         {clear(5, 0), pixel(10, 4, kRed)}},
        {"scale without major ticks draws none",
         noTicks,
         displayOf(),
         {clear(0, 0), clear(10, 4), clear(20, 9)}},
        {"ellipse with front colour 0 is drawn in colour 1",
         ellipse,
         displayOf(),
         {pixel(10, 10, 0x000001), clear(0, 0)}},
    };
    for (const PreviewCase &c : cases) {
        run(c);
    }
}

TEST(OrganPreview, fontIndexesBeyondTheTablesTakeTheLargestFont)
{
    // The ASCII/Chinese dialog offers ten fonts; the tables hold eight.
    PageStore store;
    // Font index 9 goes into the format word through the font nibble, at format(0, 9, 0).
    placeAlone(store, {.type = organ::AsciiChinese,
                       .width = 300,
                       .height = 150,
                       .back = kWhite,
                       .front = kBlue,
                       .format = format(0, 9, 0),
                       .text1 = gbk("田")});
    const QImage image = renderOrgan(store, kPage, 0, displayOf(), nullptr);
    // A glyph taller than 96 rows is taken as proof that the index fell back to the largest font
    // rather than to a small one.
    EXPECT_GT(inkOf(image, kBlue).height(), 96);
}

TEST(OrganPreview, freeSlotsAndZeroSizes)
{
    PageStore store;
    placeAlone(store, {.type = organ::Text, .width = 0, .height = 0, .back = kWhite});
    // A 0 x 0 organ still renders, at 16 x 16, the same repair that the page geometry applies to a
    // size of 0.
    EXPECT_EQ(renderOrgan(store, kPage, 0, displayOf(), nullptr).size(), QSize(16, 16));
    // Slot 1 holds no organ, so renderOrgan returns a null image rather than throwing.
    EXPECT_TRUE(renderOrgan(store, kPage, 1, displayOf(), nullptr).isNull());
}

// A picture organ's picture comes from the project's library.
class PicturePreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 2 x 2: red, green / blue, white.
        const RgbImage picture{2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}};
        // The bitmap goes into the scratch directory with writeFileAtomic. The library is bound to
        // a project path there before add, and the number add returns is what picture organs store
        // in paramB.
        const auto file = m_dir / "four.bmp";
        writeFileAtomic(file, encodeBmp(picture));
        m_library.ADOConnected(m_dir / "p.QV3");
        m_number = static_cast<std::uint16_t>(m_library.add(file));
    }

    // The flags choose how the picture is drawn; the rows below use 0 for natural size, 2 for
    // stretched and 3 for transparent with `back` as key.
    Organ pictureOrgan(std::uint16_t flags, std::uint32_t back = kBlack) const
    {
        return {.type = organ::Picture,
                .width = 20,
                .height = 20,
                .back = back,
                .flags = flags,
                .paramB = m_number};
    }

    ScratchDir m_dir;
    PictureLibrary m_library;
    std::uint16_t m_number = 0;
};

TEST_F(PicturePreview, stretchedClippedTransparentAndMissing)
{
    Organ missing = pictureOrgan(0);
    missing.paramB = 99;
    // Stretching 2 x 2 to 20 x 20 gives each source pixel a 10 x 10 quadrant, so (5,5) is red,
    // (15,5) green, (5,15) blue and (15,15) through (19,19) white. Number 99 was never added, so
    // the placeholder's black frame with white inside is drawn.
    const PreviewCase cases[] = {
        {"stretched to the preview",
         pictureOrgan(2),
         displayOf(),
         {pixel(5, 5, kRed), pixel(15, 5, kGreen), pixel(5, 15, kBlue), pixel(15, 15, kWhite),
          pixel(19, 19, kWhite)}},
        {"natural size from the top-left, the rest shows the page",
         pictureOrgan(0),
         displayOf(),
         {pixel(0, 0, kRed), pixel(1, 0, kGreen), pixel(0, 1, kBlue), clear(5, 5)}},
        {"transparent with the back colour as key",
         pictureOrgan(3, kGreen),
         displayOf(),
         {pixel(5, 5, kRed), clear(15, 5), pixel(5, 15, kBlue)}},
        {"a number not in the library shows the placeholder",
         missing,
         displayOf(),
         {pixel(0, 0, kBlack), pixel(19, 19, kBlack), pixel(18, 18, kWhite)}},
    };
    for (const PreviewCase &c : cases) {
        run(c, &m_library);
    }
}

// The one write of the previews: a scale, ellipse or line with front colour 0 gets 1.
TEST(PreparePreview, writesTheFrontColourOnceWithoutAnUndoStep)
{
    struct Watcher : ProjectObserver
    {
        // Records the flags of every pageChanged call, so the test can count notifications and
        // check which part of the page changed.
        void pageChanged(int, unsigned flags) override { changes.push_back(flags); }
        std::vector<unsigned> changes;
    };
    PageStore store;
    freshPage(store, kPage);
    // Slot 0 is an ellipse with front colour 0, the only organ preparePreview should change. The
    // rectangle in slot 1 and the line in slot 2 with colour 5 must be left alone.
    place(store, kPage, {.type = organ::Ellipse, .slot = 0, .width = 20, .height = 20});
    place(store, kPage, {.type = organ::Rectangle, .slot = 1, .width = 20, .height = 20});
    place(store, kPage, {.type = organ::Line, .slot = 2, .width = 20, .height = 20, .front = 5});
    ProjectEditor project(store);
    Watcher watcher;
    project.addObserver(&watcher);

    preparePreview(project, kPage, 1); // a rectangle keeps its black
    preparePreview(project, kPage, 2); // a line with a colour keeps it
    // Neither untouched organ marks the project modified or sends a notification.
    EXPECT_FALSE(project.modified());
    EXPECT_TRUE(watcher.changes.empty());

    // Rewriting 0 to 1 marks the project modified and sends one Organs change, but adds no undo
    // step and leaves the undo ring on page 0.
    preparePreview(project, kPage, 0);
    EXPECT_EQ(store.get(kPage, col::OrganFrontCol, 0), 1u);
    EXPECT_TRUE(project.modified());
    EXPECT_EQ(watcher.changes, std::vector<unsigned>{page_change::Organs});
    EXPECT_FALSE(project.canUndo(kPage));
    EXPECT_EQ(project.undoRing().page(), 0);

    // The ellipse's colour is already 1, so a second call writes nothing and sends no second
    // notification; the rectangle's 0 is still there.
    preparePreview(project, kPage, 0); // nothing left to change
    EXPECT_EQ(watcher.changes.size(), 1u);
    EXPECT_EQ(store.get(kPage, col::OrganFrontCol, 1), 0u);
    // watcher is declared after project and so is destroyed first; removing it here keeps project
    // from holding a pointer to a dead observer.
    project.removeObserver(&watcher);
}

} // namespace
} // namespace atelion::test
