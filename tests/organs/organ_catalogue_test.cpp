// The organ catalogue against the type tables of the behaviour (names, sizes, pool slots, dialogs,
// previews, operands, compile check, encoders, tools), and the placement of a new organ of
// every type.
#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_placement.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace atelion {
namespace {

// Probes every code a type byte can hold, 0 to 255. The tests then compare whole sets, so an extra
// or missing code fails as clearly as a wrong one. Each call to organRow here takes a code outside
// the known types, so it must return a row rather than fail.
std::set<int> codesWhere(bool (*pred)(const OrganTypeRow &))
{
    std::set<int> codes;
    for (int code = 0; code <= 255; ++code) {
        if (pred(organRow(code))) {
            codes.insert(code);
        }
    }
    return codes;
}

TEST(OrganCatalogue, theSixteenCreatableTypesWithTheirNamesAndSizes)
{
    // One row per creatable type: its code, its Chinese and English names, and its default frame
    // at text font 1.
    struct Row
    {
        int code;
        const char *zh;
        const char *en;
        Size size;
    };
    const Row expected[] = {
        {1, "文本", "Text", {76, 26}},
        {2, "寄存器", "Register", {60, 26}},
        {3, "指示灯", "Lamp", {20, 20}},
        {4, "趋势图", "Tendency chart", {200, 100}},
        {5, "棒状图", "Bar graph", {20, 60}},
        {6, "图片", "BMP", {16, 16}},
        {7, "动态文本", "Dynamic text", {132, 32}},
        {8, "功能键", "Function key", {80, 32}},
        {9, "ASCII中文", "ASCII Chinese", {132, 32}},
        {10, "日期", "Date", {180, 28}},
        {11, "时间", "Time", {158, 28}},
        {20, "长方形", "Rectangle", {100, 50}},
        {25, "刻度", "Scale", {30, 100}},
        {26, "椭圆形", "Ellipse", {50, 50}},
        {27, "线", "Line", {50, 50}},
        {34, "位操作开关", "Bit Ope.Switch", {80, 32}},
    };
    // Collects the codes in table order. The two list comparisons below therefore also check that
    // both catalogue lists give the types in ascending code order.
    std::vector<int> codes;
    for (const Row &r : expected) {
        SCOPED_TRACE(r.code);
        codes.push_back(r.code);
        ASSERT_NE(organTypeInfo(r.code), nullptr);
        EXPECT_EQ(organTypeName(r.code, Language::Chinese), r.zh);
        EXPECT_EQ(organTypeName(r.code, Language::English), r.en);
        EXPECT_EQ(organTypeNames(r.code).en, r.en);
        // Font 1 is passed on purpose: only the text organ's size depends on the font, and font 1
        // gives its {76, 26} frame.
        EXPECT_EQ(defaultOrganSize(r.code, 1), r.size);
    }
    EXPECT_EQ(std::vector<int>(creatableOrganTypes().begin(), creatableOrganTypes().end()), codes);
    std::vector<int> rowCodes;
    for (const OrganTypeRow &row : creatableOrganRows()) {
        rowCodes.push_back(row.code);
    }
    EXPECT_EQ(rowCodes, codes);
    // Several of these codes appear in other tables: 12, 31 and 33 in the pool, check or encoder
    // tables, and 21 and 24 in the dialog table. They still have no type info, no name and an
    // empty size. -1 and 300 lie outside a byte.
    for (const int code : {0, 12, 17, 21, 24, 31, 33, 35, 200, -1, 300}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(organTypeInfo(code), nullptr);
        EXPECT_EQ(organTypeName(code, Language::English), "");
        EXPECT_EQ(defaultOrganSize(code, 1), Size{});
    }
}

TEST(OrganCatalogue, textOrganSizeFollowsTheDefaultFont)
{
    // Indexed by the project's text font, 0 to 5.
    const Size sizes[] = {{52, 18}, {76, 26}, {98, 32}, {148, 48}, {196, 64}, {288, 96}};
    for (std::uint32_t font = 0; font < 6; ++font) {
        EXPECT_EQ(defaultOrganSize(organ::Text, font), sizes[font]);
    }
    // A font past the table, 99 here, gets the largest frame rather than an empty one.
    EXPECT_EQ(defaultOrganSize(organ::Text, 99), sizes[5]);
}

TEST(OrganCatalogue, poolOwnersAndTheirSlots)
{
    // Codes 12 to 15, 19 and 33 own pool entries even though they cannot be created. Of the
    // creatable types, only dynamic text (7) does.
    EXPECT_EQ(codesWhere([](const OrganTypeRow &r) { return r.ownsPoolEntries(); }),
              (std::set<int>{7, 12, 13, 14, 15, 19, 33}));
    EXPECT_TRUE(ownsPoolEntries(organ::DynamicText));
    EXPECT_FALSE(ownsPoolEntries(organ::Text));
    EXPECT_FALSE(ownsPoolEntries(0));
    // Types 12 to 15 are limited to the slots with the long state lists, 135 to 149.
    for (const int code : {12, 13, 14, 15}) {
        EXPECT_EQ(placementSlots(code).first, 135);
        EXPECT_EQ(placementSlots(code).last, 149);
    }
    // Types 7, 19 and 33 may use any pool slot, 135 to 199. Non-owners such as the bit switch may
    // use every slot from 0.
    for (const int code : {7, 19, 33}) {
        EXPECT_EQ(placementSlots(code).first, 135);
        EXPECT_EQ(placementSlots(code).last, 199);
    }
    EXPECT_EQ(placementSlots(organ::BitSwitch).first, 0);
    EXPECT_EQ(placementSlots(organ::BitSwitch).last, 199);
}

// The free-slot cases by type.
TEST(OrganCatalogue, findFreeSlotByType)
{
    struct Case
    {
        const char *name;
        // A negative firstTaken skips filling, which keeps the loop condition below false from the
        // start.
        int firstTaken, lastTaken; // slots filled before the search (-1: none)
        int type;
        std::optional<int> expected;
    };
    // Non-owners search upward from 0 and may spill into the pool range, as text taking 135 shows.
    // Owners start at 135. Slot 200 is never handed out, even on a full page.
    const Case cases[] = {
        {"text on empty page", -1, -1, 1, 0},
        {"dynamic text starts at 135", -1, -1, 7, 135},
        {"text takes 135 when 0..134 are taken", 0, 134, 1, 135},
        {"dynamic text fails when 135..199 are taken", 135, 199, 7, std::nullopt},
        {"type 12 fails when 135..149 are taken", 135, 149, 12, std::nullopt},
        {"type 19 may use 150 when 135..149 are taken", 135, 149, 19, 150},
        {"full page never uses slot 200", 0, 199, 1, std::nullopt},
        {"type 15 takes 149", 135, 148, 15, 149},
    };
    // The same store serves every case, so ClearStore must reset page 1 before each case's slots
    // are filled.
    auto store = std::make_unique<PageStore>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->ClearStore(1, 1);
        for (int s = c.firstTaken; c.firstTaken >= 0 && s <= c.lastTaken; ++s) {
            // Any non-zero type byte marks a slot as taken; type 1 is used here.
            store->set(1, col::OrganType, s, std::uint8_t{1});
        }
        EXPECT_EQ(FindFreeSlot(*store, 1, c.type), c.expected);
    }
}

TEST(OrganCatalogue, dialogAndPreviewByType)
{
    using D = DialogFamily;
    using P = PreviewKind;
    // Codes 21 to 24 have a shape dialog and a preview without being creatable. Every code not
    // listed must map to None for both.
    const std::map<int, std::pair<D, P>> expected{
        {1, {D::Text, P::TextAndRegister}},
        {2, {D::Register, P::TextAndRegister}},
        {3, {D::Lamp, P::Lamp}},
        {4, {D::Trend, P::Trend}},
        {5, {D::Bar, P::Bar}},
        {6, {D::Picture, P::Picture}},
        {7, {D::DynamicText, P::TextAndRegister}},
        {8, {D::FunctionKey, P::TextAndRegister}},
        {9, {D::AsciiChinese, P::TextAndRegister}},
        {10, {D::DateTime, P::TextAndRegister}},
        {11, {D::DateTime, P::TextAndRegister}},
        {20, {D::Shape, P::Rectangle}},
        {21, {D::Shape, P::Rectangle}},
        {22, {D::Shape, P::Rectangle}},
        {23, {D::Shape, P::Rectangle}},
        {24, {D::Shape, P::Rectangle}},
        {25, {D::Shape, P::ScaleEllipseLine}},
        {26, {D::Shape, P::ScaleEllipseLine}},
        {27, {D::Shape, P::ScaleEllipseLine}},
        {34, {D::BitSwitch, P::BitSwitch}},
    };
    // The full code range is checked, so a stray dialog or preview on an unlisted code fails the
    // test.
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const auto it = expected.find(code);
        const std::pair<D, P> want =
            it == expected.end() ? std::pair{D::None, P::None} : it->second;
        EXPECT_EQ(organRow(code).dialog, want.first);
        EXPECT_EQ(organRow(code).preview, want.second);
    }
}

TEST(OrganCatalogue, compileCheckGroupsByType)
{
    using K = CheckGroup;
    // Codes 17 and 31 take part in the compile check, although neither can be created.
    const std::map<int, K> expected{
        {2, K::Register}, {3, K::Bit},      {34, K::Bit},      {17, K::Bit},   {5, K::Bar},
        {7, K::TextList}, {9, K::TextList}, {31, K::TextList}, {20, K::Shape}, {21, K::Shape},
        {22, K::Shape},   {23, K::Shape},   {24, K::Shape},    {26, K::Shape},
    };
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const auto it = expected.find(code);
        EXPECT_EQ(organRow(code).check, it == expected.end() ? K::None : it->second);
    }
}

TEST(OrganCatalogue, operandKindAndPlaceByType)
{
    using O = OperandKind;
    using F = OperandField;
    const std::map<int, std::pair<O, F>> expected{
        {1, {O::Bit, F::OperandByte}},
        {2, {O::Word, F::OperandByteFormat}},
        {3, {O::Bit, F::OperandByte}},
        {4, {O::Word, F::OperandByte}},
        {5, {O::Word, F::OperandByte}},
        {6, {O::Bit, F::OperandByte}},
        {7, {O::Word, F::Flags}},
        {9, {O::Word, F::Flags}},
        {20, {O::Word, F::Flags}},
        {26, {O::Word, F::Flags}},
        {34, {O::Bit, F::OperandByte}},
    };
    // Only creatable types are checked here. A creatable type missing from the map must have no
    // operand and no operand field.
    for (const int code : creatableOrganTypes()) {
        SCOPED_TRACE(code);
        const auto it = expected.find(code);
        const auto want = it == expected.end() ? std::pair{O::None, F::None} : it->second;
        EXPECT_EQ(organRow(code).operand, want.first);
        EXPECT_EQ(organRow(code).operandField, want.second);
    }
    // Device 5 on Link 2 in each place; the register organ's bit 7 is its number format.
    EXPECT_EQ(operandOf(F::OperandByte, 0xD3, 0).device, 5);
    EXPECT_EQ(operandOf(F::OperandByte, 0xD3, 0).link, 2);
    EXPECT_EQ(operandOf(F::OperandByteFormat, 0xD3, 0).link, 1);
    EXPECT_EQ(operandOf(F::Flags, 0, 0x0D01).device, 5);
    EXPECT_EQ(operandOf(F::Flags, 0, 0x0D01).link, 2);
}

// Together with the three special encoders below, this set covers all sixteen creatable types, so
// none of them is left without an encoder.
TEST(OrganCatalogue, encoderByType)
{
    using E = Encoding;
    EXPECT_EQ(codesWhere([](const OrganTypeRow &r) { return r.encoding == Encoding::Record; }),
              (std::set<int>{1, 2, 3, 4, 5, 6, 8, 9, 20, 25, 26, 27, 34}));
    EXPECT_EQ(organRow(organ::DynamicText).encoding, E::DynamicText);
    EXPECT_EQ(organRow(organ::Date).encoding, E::DateExpansion);
    EXPECT_EQ(organRow(organ::Time).encoding, E::TimeExpansion);
    // These codes cover non-creatable codes, including pool owners, and the ends of the byte
    // range.
    for (const int code : {0, 12, 17, 19, 21, 24, 28, 33, 35, 255}) {
        EXPECT_EQ(organRow(code).encoding, E::None) << code;
    }
}

TEST(OrganCatalogue, toolsInMenuOrder)
{
    // The draw menu lists its shapes in the order rectangle, ellipse, scale, line, which is not
    // ascending code order.
    std::vector<std::pair<int, std::string>> draw;
    for (const OrganTypeRow *row : organTools(ToolMenu::Draw)) {
        draw.emplace_back(row->code, row->tool.objectName);
    }
    EXPECT_EQ(draw, (std::vector<std::pair<int, std::string>>{{20, "DrawRectangleItem"},
                                                              {26, "DrawEllipseItem"},
                                                              {25, "DrawScaleItem"},
                                                              {27, "DrawLineItem"}}));
    // Each caption must begin with the type's Chinese name.
    std::vector<int> organs;
    for (const OrganTypeRow *row : organTools(ToolMenu::Organ)) {
        organs.push_back(row->code);
        EXPECT_TRUE(std::string(row->tool.caption).starts_with(row->zh)) << row->code;
    }
    // The bit switch (34) follows the lamp in the organ menu. Together with the four draw tools,
    // this list holds each of the sixteen creatable types exactly once.
    EXPECT_EQ(organs, (std::vector<int>{1, 2, 3, 34, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Placement on a page whose slots hold old values of earlier organs.
class Placement : public ::testing::Test
{
protected:
    // The project settings give placement its defaults, such as the text font and colours. The
    // record is then filled with a non-zero, varying pattern, so any column placeOrgan leaves
    // unwritten holds a value no default would produce. The test calls this again between cases to
    // start from the same state each time.
    void SetUp() override
    {
        applyNewProjectSettings(*m_store, "1234");
        const auto r = m_store->record(1);
        for (std::size_t i = 0; i < r.size(); ++i) {
            r[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 7));
        }
        m_store->InitPage(1, "P");
    }
    PageStore &store() { return *m_store; }
    // Page texts are stored in GBK and are converted to UTF-8 so they can be compared with the
    // literals.
    std::string text(TextColumn c, int slot) { return gbkToUtf8(store().text(1, c, slot)); }

    std::unique_ptr<PageStore> m_store = std::make_unique<PageStore>();
};

// The expected columns of each type, written out from the table of initial values.
struct Expected
{
    // The first ten fields are positional in the cases below. Trailing text fields that a case
    // omits stay nullptr, which means the column must keep what SetUp left there.
    int type;
    std::uint32_t back, front;
    std::uint16_t address;
    std::uint8_t operand;
    std::uint32_t valueA;
    std::uint16_t paramA, format, flags;
    std::uint8_t optionD;
    const char *text1 = nullptr, *text2 = nullptr, *short1 = nullptr,
               *short2 = nullptr; // nullptr: kept
};

TEST_F(Placement, everyTypeGetsTheCommonValuesThenItsOwn)
{
    // Types 3, 25 and 27 take this page background as their back colour.
    constexpr std::uint32_t page = 0xFFFF00; // a new page's background
    const std::string trend1(50, '0');
    const std::string trend2 = std::string(34, '0') + "000003E8FFFFFF0";
    // Type 1's colours come from the project's text defaults rather than from the page. Type 6
    // clears both texts to "", while types 5, 20, 25, 26 and 27 keep all four.
    const Expected cases[] = {
        {1, 0xFFFF00, 0, 0, 0, 65535, 1, 0x2100, 0, 0, "文字串", "Text"},
        {2, 0xFFFFFF, 0, 0, 0, 65535, 0x0400, 0x2100, 0, 0, "1234", nullptr, "修改", "Amend"},
        {3, page, 0, 0, 0, 65535, 0x0400, 0x2100, 0, 0, "OFF", "ON"},
        {4, 0, 0x6C6C6C, 0, 0, 1000, 0x0603, 0x0100, 0x0300, 0x30, trend1.c_str(), trend2.c_str()},
        {5, 0x3A3A3A, 0x0000FF, 0, 0, 65535, 0, 0, 0, 0},
        {6, 0xFFFFFF, 0, 0, 1, 0, 0, 0, 0, 0, "", ""},
        {7, 0xFFFFFF, 0, 0, 1, 65535, 0x0400, 0x2100, 0, 0, "动态文字串0000", "D.Text0000", "修改",
         "Amend"},
        {8, 0x00FF00, 0, 0, 0, 0, 0x0400, 0x2100, 0x0224, 0, "功能键", "FunKey"},
        {9, 0xFFFFFF, 0, 0, 10, 65535, 0x0400, 0x2100, 0, 0, "ASCII中文"},
        {10, 0xFFFFFF, 0, 0, 0, 65535, 0x0400, 0x0100, 1, 0, "YYYY年MM月DD日"},
        {11, 0xFFFFFF, 0, 0, 0, 65535, 0x0400, 0x0100, 1, 0, "HH时MM分SS秒"},
        {20, 0xD8E9EC, 0xFFFFFF, 0, 0, 65535, 0x0400, 0, 0, 0},
        {25, page, 0, 5, 2, 65535, 2, 0x2100, 1, 0},
        {26, 0xFFFFFF, 0, 0, 0, 65535, 0x0400, 0x2100, 1, 0},
        {27, page, 0, 0, 0, 65535, 0x0400, 1, 0, 0},
        {34, 0xD8E9EC, 0, 0, 0, 0x1EFF1E, 13, 0x2100, 0, 0, "1 键", "1 键", "1 Key", "1 Key"},
    };
    // Ties the case list to the catalogue, so a newly creatable type must get a case here.
    ASSERT_EQ(std::size(cases), creatableOrganTypes().size());
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.type);
        // Resets the store, so each type lands on an empty page in its first allowed slot.
        SetUp();
        // Pool owners land on the first pool slot, and every other type lands on slot 0.
        const int firstSlot = ownsPoolEntries(c.type) ? kFirstPoolSlot : 0;
        // The old texts are read before placement so that kept columns can be compared afterwards.
        const std::string oldText1 = text(col::OrganText1, firstSlot);
        const std::string oldText2 = text(col::OrganText2, firstSlot);
        const std::string oldShort1 = text(col::OrganShortText1, firstSlot);
        const std::string oldShort2 = text(col::OrganShortText2, firstSlot);
        const std::optional<int> slot = placeOrgan(store(), 1, c.type, {30, 40});
        ASSERT_EQ(slot, firstSlot);
        const int s = *slot;
        // The size follows the project's text font, so for type 1 the expected frame matches
        // whatever font the settings hold.
        const Size size = defaultOrganSize(c.type, get(store(), settings::TextFont));
        EXPECT_EQ(store().organType(1, s), c.type);
        EXPECT_EQ(store().get(1, col::OrganLeft, s), 30);
        EXPECT_EQ(store().get(1, col::OrganTop, s), 40);
        EXPECT_EQ(store().get(1, col::OrganLocked, s), 0);
        EXPECT_EQ(store().get(1, col::OrganWidth, s), size.width);
        EXPECT_EQ(store().get(1, col::OrganHeight, s), size.height);
        EXPECT_EQ(store().get(1, col::OrganBackCol, s), c.back);
        EXPECT_EQ(store().get(1, col::OrganFrontCol, s), c.front);
        EXPECT_EQ(store().get(1, col::OrganAddress, s), c.address);
        EXPECT_EQ(store().get(1, col::OrganOperand, s), c.operand);
        EXPECT_EQ(store().get(1, col::OrganOptionA, s), 0);
        EXPECT_EQ(store().get(1, col::OrganOptionB, s), 0);
        EXPECT_EQ(store().get(1, col::OrganOptionC, s), 0);
        EXPECT_EQ(store().get(1, col::OrganOptionD, s), c.optionD);
        EXPECT_EQ(store().get(1, col::OrganValueA, s), c.valueA);
        // Columns whose expected value is fixed at zero, such as the three options, ValueB and
        // ParamB, must be overwritten for every type despite the fill pattern.
        EXPECT_EQ(store().get(1, col::OrganValueB, s), 0u);
        EXPECT_EQ(store().get(1, col::OrganParamA, s), c.paramA);
        EXPECT_EQ(store().get(1, col::OrganFormat, s), c.format);
        EXPECT_EQ(store().get(1, col::OrganFlags, s), c.flags);
        EXPECT_EQ(store().get(1, col::OrganParamB, s), 0);
        EXPECT_EQ(text(col::OrganText1, s), c.text1 ? c.text1 : oldText1);
        EXPECT_EQ(text(col::OrganText2, s), c.text2 ? c.text2 : oldText2);
        EXPECT_EQ(text(col::OrganShortText1, s), c.short1 ? c.short1 : oldShort1);
        EXPECT_EQ(text(col::OrganShortText2, s), c.short2 ? c.short2 : oldShort2);
    }
}

TEST_F(Placement, textOrganFollowsTheProjectsTextDefaults)
{
    set(store(), settings::TextFont, 0u);
    set(store(), settings::TextBackground, 0x112233u);
    set(store(), settings::TextForeground, 0x445566u);
    // Only the text organ is placed, so it lands in slot 0.
    const int s = *placeOrgan(store(), 1, organ::Text, {5, 5});
    // Font 0 gives the {52, 18} frame.
    EXPECT_EQ(store().get(1, col::OrganWidth, s), 52);
    EXPECT_EQ(store().get(1, col::OrganHeight, s), 18);
    // The format drops from the 0x2100 it has at the default font to 0x2000, so the format holds
    // the font.
    EXPECT_EQ(store().get(1, col::OrganFormat, s), 0x2000);
    EXPECT_EQ(store().get(1, col::OrganBackCol, s), 0x112233u);
    EXPECT_EQ(store().get(1, col::OrganFrontCol, s), 0x445566u);
}

TEST_F(Placement, backgroundOfThePageAndItsFallback)
{
    // The background attribute is a decimal number in text. "255" gives back colour 255.
    store().setText(1, col::PageAttr, attr::Background, "255");
    EXPECT_EQ(store().get(1, col::OrganBackCol, *placeOrgan(store(), 1, organ::Lamp, {5, 5})),
              255u);
    // Text that does not parse falls back to white rather than failing the placement. The second
    // lamp takes the next free slot.
    store().setText(1, col::PageAttr, attr::Background, "red");
    EXPECT_EQ(store().get(1, col::OrganBackCol, *placeOrgan(store(), 1, organ::Lamp, {5, 5})),
              0xFFFFFFu);
}

TEST_F(Placement, dynamicTextEmptiesItsListsAndStartsStateOneFromItsTexts)
{
    // 135 is a slot with 100-entry lists and 150 one with 20-entry lists, so both list sizes are
    // checked.
    for (const int slot : {135, 150}) {
        SCOPED_TRACE(slot);
        SetUp();
        // Filling every lower slot with text organs forces the dynamic text into the chosen slot.
        for (int s = 0; s < slot; ++s) {
            store().set(1, col::OrganType, s, std::uint8_t{1});
        }
        const int size = poolListSize(slot);
        // Neighbour entries of the slots before and after stay.
        const int before = *PoolIndex(slot, 1, 1) - 1;
        const int after = *PoolIndex(slot, 2, size) + 1;
        store().setText(1, col::OrganTextPool, before, "keep");
        store().setText(1, col::OrganTextPool, after, "keep");
        ASSERT_EQ(placeOrgan(store(), 1, organ::DynamicText, {5, 5}), slot);
        for (int list = 1; list <= 2; ++list) {
            // Entry 1 of each list gets a default state text; entries 2 up to the list size must
            // be emptied.
            for (int j = 2; j <= size; ++j) {
                EXPECT_EQ(store().text(1, col::OrganTextPool, *PoolIndex(slot, list, j)), "")
                    << list << " " << j;
            }
        }
        EXPECT_EQ(gbkToUtf8(store().text(1, col::OrganTextPool, *PoolIndex(slot, 1, 1))),
                  "动态文字串0000");
        EXPECT_EQ(store().text(1, col::OrganTextPool, *PoolIndex(slot, 2, 1)), "D.Text0000");
        EXPECT_EQ(store().text(1, col::OrganTextPool, before), "keep");
        EXPECT_EQ(store().text(1, col::OrganTextPool, after), "keep");
    }
}

TEST_F(Placement, noFreeSlotWritesNothing)
{
    // Only the pool range is filled, so a dynamic text has no slot while slots 0 to 134 stay free.
    for (int s = kFirstPoolSlot; s <= kMaxOrganSlot; ++s) {
        store().set(1, col::OrganType, s, std::uint8_t{organ::Lamp});
    }
    const auto r = store().record(1);
    const std::vector<std::uint8_t> before(r.begin(), r.end());
    EXPECT_EQ(placeOrgan(store(), 1, organ::DynamicText, {5, 5}), std::nullopt);
    // Compared byte by byte: a failed placement writes nothing at all to the record.
    EXPECT_TRUE(std::equal(r.begin(), r.end(), before.begin()));
    EXPECT_EQ(placeOrgan(store(), 1, organ::Text, {5, 5}), 0); // lower slots are free for others
}

TEST_F(Placement, onlyTheSixteenTypesArePlaced)
{
    // Type 12 has pool slots but is not creatable, so it is refused like the empty type 0.
    EXPECT_THROW(placeOrgan(store(), 1, 12, {5, 5}), std::invalid_argument);
    EXPECT_THROW(placeOrgan(store(), 1, 0, {5, 5}), std::invalid_argument);
    // The organ count stays zero, so neither refused call wrote a type byte before throwing.
    EXPECT_EQ(store().organCount(1), 0);
}

TEST_F(Placement, aFrameOfItsOwnSize)
{
    // An explicit size replaces the type's default frame; the position is still taken as given.
    const int s = *placeOrgan(store(), 1, organ::Register, {10, 20}, Size{33, 44});
    EXPECT_EQ(store().get(1, col::OrganWidth, s), 33);
    EXPECT_EQ(store().get(1, col::OrganHeight, s), 44);
}

} // namespace
} // namespace atelion
