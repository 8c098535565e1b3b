/*
 * Builds the organ type catalogue as compile-time tables and answers every per-type lookup from
 * them. Each row bundles a type code with its names, default size, pool use, operand, dialog,
 * preview, check group, encoder, initial values and tool. The sixteen creatable rows lead in code
 * order, and rows for codes the editor does not create follow them. From the row array, constexpr
 * code derives a byte-indexed row index, row pointers for all 256 codes, the list of creatable
 * codes and each menu's tool rows in position order. static_asserts check the catalogue's
 * consistency when it is compiled, and the public functions only read these tables.
 */
#include "organs/organ_catalogue.h"

#include <algorithm>
#include <cstddef>

namespace atelion {
namespace {

using C = OrganColumn;
using S = InitialSource;

// Three builders for the catalogue's InitialValue entries: a literal number, a UTF-8 text with
// number 0, or a value from another source. For the last, the optional number is what
// TextFontFormat adds to the font times 256.
constexpr InitialValue initialNumber(OrganColumn c, std::uint32_t v)
{
    return {c, InitialSource::Number, v, {}};
}
constexpr InitialValue initialText(OrganColumn c, std::string_view utf8)
{
    return {c, InitialSource::Text, 0, utf8};
}
constexpr InitialValue initialFrom(OrganColumn c, InitialSource s, std::uint32_t v = 0)
{
    return {c, s, v, {}};
}

// The trend's 99 characters: 84 zeros, its full value 1000 as 8 upper-case hexadecimal digits,
// 0xFFFFFF as 6, and one more zero. OrganText1 takes characters 1..50, OrganText2 the rest.
constexpr std::uint32_t kTrendFullValue = 1000;
// Fills the array left to right with the write position n: 84 zeros, 8 digits, 6 digits, one zero,
// ending at n == 99. Changed counts must keep that sum, since a smaller sum leaves '\0' characters
// at the end.
constexpr std::array<char, 99> trendText()
{
    std::array<char, 99> t{};
    std::size_t n = 0;
    // Writes v as `digits` upper-case hex digits, most significant first. The shift starts at 4 *
    // (digits - 1), which is 28 for eight digits, and each step takes the next nibble, so 1000
    // becomes 000003E8.
    auto hex = [&](std::uint32_t v, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
            t[n++] = "0123456789ABCDEF"[(v >> shift) & 0xF];
        }
    };
    while (n < 84) {
        t[n++] = '0';
    }
    hex(kTrendFullValue, 8);
    hex(0xFFFFFF, 6);
    t[n++] = '0';
    return t;
}
constexpr std::array<char, 99> kTrendText = trendText();
constexpr std::size_t kTrendText1Length = 50;

// One initial value, one catalogue row field per line.
// clang-format off
// Every new organ first gets these; its position, size and type code come from the placement
// itself. The four text columns keep what the slot held unless the type sets them.
constexpr InitialValue kCommon[] = {
    initialNumber(C::Locked, 0),
    initialFrom(C::BackCol, S::PageBackground),
    initialNumber(C::FrontCol, 0),
    initialNumber(C::Address, 0),
    initialNumber(C::Operand, 0),
    initialNumber(C::OptionA, 0),
    initialNumber(C::OptionB, 0),
    initialNumber(C::OptionC, 0),
    initialNumber(C::ValueA, 65535),
    initialNumber(C::ValueB, 0),
    initialNumber(C::ParamA, 0x0400),
    initialNumber(C::Format, 0x2100),
    initialNumber(C::Flags, 0),
    initialNumber(C::ParamB, 0),
    initialNumber(C::OptionD, 0),
};

// Overrides kCommon's BackCol, FrontCol and Format with the settings defaults for new text organs.
// Format becomes the default text font times 256 plus 0x2000, instead of the page background and
// the fixed 0x2100.
constexpr InitialValue kText[] = {
    initialText(C::Text1, "文字串"),
    initialText(C::Text2, "Text"),
    initialFrom(C::BackCol, S::TextBackground),
    initialFrom(C::FrontCol, S::TextForeground),
    initialFrom(C::Format, S::TextFontFormat, 0x2000),
    initialNumber(C::ParamA, 1),
};
constexpr InitialValue kRegister[] = {
    initialText(C::Text1, "1234"),
    initialText(C::ShortText1, "修改"),
    initialText(C::ShortText2, "Amend"),
    initialNumber(C::BackCol, 0xFFFFFF),
};
constexpr InitialValue kLamp[] = {
    initialText(C::Text1, "OFF"),
    initialText(C::Text2, "ON"),
};
// ValueA takes the same kTrendFullValue that is spelled in hex inside the text, so the two always
// agree.
constexpr InitialValue kTrend[] = {
    initialNumber(C::BackCol, 0),
    initialNumber(C::FrontCol, 0x6C6C6C),
    initialNumber(C::ParamA, 0x0603),
    initialNumber(C::Format, 0x0100),
    initialNumber(C::ValueA, kTrendFullValue),
    initialNumber(C::Flags, 0x0300),
    initialNumber(C::OptionD, 0x30),
    initialText(C::Text1, std::string_view(kTrendText.data(), kTrendText1Length)),
    initialText(C::Text2, std::string_view(kTrendText.data() + kTrendText1Length,
                                           kTrendText.size() - kTrendText1Length)),
};
constexpr InitialValue kBar[] = {
    initialNumber(C::BackCol, 0x3A3A3A),
    initialNumber(C::FrontCol, 0x0000FF),
    initialNumber(C::Format, 0),
    initialNumber(C::ParamA, 0),
};
// The two empty texts replace whatever the slot's long text columns held, which kCommon alone
// would keep.
constexpr InitialValue kPicture[] = {
    initialText(C::Text1, ""),
    initialText(C::Text2, ""),
    initialNumber(C::BackCol, 0xFFFFFF),
    initialNumber(C::Operand, 1),
    initialNumber(C::ValueA, 0),
    initialNumber(C::ParamA, 0),
    initialNumber(C::Format, 0),
};
// Because the row sets resetsPool, Text1 and Text2 also become state 1 of the slot's two freshly
// emptied pool lists.
constexpr InitialValue kDynamicText[] = {
    initialNumber(C::Format, 0x2100),
    initialNumber(C::Operand, 1),
    initialText(C::Text1, "动态文字串0000"),
    initialText(C::Text2, "D.Text0000"),
    initialText(C::ShortText1, "修改"),
    initialText(C::ShortText2, "Amend"),
    initialNumber(C::BackCol, 0xFFFFFF),
};
constexpr InitialValue kFunctionKey[] = {
    initialText(C::Text1, "功能键"),
    initialText(C::Text2, "FunKey"),
    initialNumber(C::BackCol, 0x00FF00),
    initialNumber(C::Format, 0x2100),
    initialNumber(C::Flags, 0x0224),
    initialNumber(C::ValueA, 0),
};
constexpr InitialValue kAsciiChinese[] = {
    initialText(C::Text1, "ASCII中文"),
    initialNumber(C::BackCol, 0xFFFFFF),
    initialNumber(C::Operand, 10),
};
constexpr InitialValue kDate[] = {
    initialText(C::Text1, "YYYY年MM月DD日"),
    initialNumber(C::Flags, 1),
    initialNumber(C::Format, 0x0100),
    initialNumber(C::BackCol, 0xFFFFFF),
};
constexpr InitialValue kTime[] = {
    initialText(C::Text1, "HH时MM分SS秒"),
    initialNumber(C::Flags, 1),
    initialNumber(C::Format, 0x0100),
    initialNumber(C::BackCol, 0xFFFFFF),
};
constexpr InitialValue kRectangle[] = {
    initialNumber(C::Format, 0),
    initialNumber(C::BackCol, 0xD8E9EC),
    initialNumber(C::FrontCol, 0xFFFFFF),
};
// The only type whose Address is not the 0 that kCommon gives.
constexpr InitialValue kScale[] = {
    initialNumber(C::Address, 5),
    initialNumber(C::Operand, 2),
    initialNumber(C::ParamA, 2),
    initialNumber(C::Flags, 1),
};
constexpr InitialValue kEllipse[] = {
    initialNumber(C::Flags, 1),
    initialNumber(C::BackCol, 0xFFFFFF),
};
constexpr InitialValue kLine[] = {
    initialNumber(C::Format, 1),
};
constexpr InitialValue kBitSwitch[] = {
    initialNumber(C::BackCol, 0xD8E9EC),
    initialNumber(C::ValueA, 0x1EFF1E),
    initialText(C::Text1, "1 键"),
    initialText(C::Text2, "1 键"),
    initialText(C::ShortText1, "1 Key"),
    initialText(C::ShortText2, "1 Key"),
    initialNumber(C::ParamA, 13),
};

// A shape code the editor does not create: checked and edited like a rectangle.
constexpr OrganTypeRow foreignShape(int code)
{
    // Codes 21 to 24 get a Word operand kept in Flags together with the Shape check, the pairing
    // that operandsHaveAField and checksHaveTheirOperand demand. Names, size, initial values and
    // tool stay empty and creatable stays false, as creatableRowsAreComplete requires.
    return {.code = code, .operand = OperandKind::Word, .operandField = OperandField::Flags,
            .dialog = DialogFamily::Shape, .preview = PreviewKind::Rectangle,
            .check = CheckGroup::Shape, .fields = organ_fields::RectangleEllipse};
}

// Designated initialisers must follow OrganTypeRow's member order, and left-out members take the
// struct's defaults. FunctionKey, Date, Time, Scale and Line have no operand, and so no check
// group. Text's defaultSize is only kTextOrganSizes[1], because defaultOrganSize picks its size by
// font.
constexpr OrganTypeRow kOrganCatalogue[] = {
    // The sixteen types the editor creates, in code order.
    {.code = organ::Text, .creatable = true, .zh = "文本", .en = "Text",
     .defaultSize = kTextOrganSizes[1], // by the default font: defaultOrganSize
     // The bit that switches between its two texts (when OrganOptionB says so).
     .operand = OperandKind::Bit, .operandField = OperandField::OperandByte,
     .dialog = DialogFamily::Text, .preview = PreviewKind::TextAndRegister,
     .encoding = Encoding::Record, .initialValues = kText, .fields = organ_fields::Text,
     .tool = {"OrganTextItem", "文本(&T)", "文", ToolMenu::Organ, 0}},
    {.code = organ::Register, .creatable = true, .zh = "寄存器", .en = "Register",
     .defaultSize = {60, 26},
     .operand = OperandKind::Word, .operandField = OperandField::OperandByteFormat,
     .dialog = DialogFamily::Register, .preview = PreviewKind::TextAndRegister,
     .check = CheckGroup::Register, .encoding = Encoding::Record,
     .initialValues = kRegister, .fields = organ_fields::Register,
     .tool = {"OrganRegisterItem", "寄存器(&R)", "寄", ToolMenu::Organ, 1}},
    {.code = organ::Lamp, .creatable = true, .zh = "指示灯", .en = "Lamp",
     .defaultSize = {20, 20},
     .operand = OperandKind::Bit, .operandField = OperandField::OperandByte,
     .dialog = DialogFamily::Lamp, .preview = PreviewKind::Lamp,
     .check = CheckGroup::Bit, .encoding = Encoding::Record,
     .initialValues = kLamp, .fields = organ_fields::Lamp,
     .tool = {"OrganLampItem", "指示灯(&L)", "灯", ToolMenu::Organ, 2}},
    {.code = organ::Trend, .creatable = true, .zh = "趋势图", .en = "Tendency chart",
     .defaultSize = {200, 100},
     .operand = OperandKind::Word, .operandField = OperandField::OperandByte,
     .dialog = DialogFamily::Trend, .preview = PreviewKind::Trend,
     .encoding = Encoding::Record, .initialValues = kTrend, .fields = organ_fields::Trend,
     .tool = {"OrganTrendItem", "趋势图(&Q)", "趋", ToolMenu::Organ, 4}},
    {.code = organ::Bar, .creatable = true, .zh = "棒状图", .en = "Bar graph",
     .defaultSize = {20, 60},
     .operand = OperandKind::Word, .operandField = OperandField::OperandByte,
     .dialog = DialogFamily::Bar, .preview = PreviewKind::Bar,
     .check = CheckGroup::Bar, .encoding = Encoding::Record,
     .initialValues = kBar, .fields = organ_fields::Bar,
     .tool = {"OrganBarGraphItem", "棒状图(&S)", "棒", ToolMenu::Organ, 5}},
    {.code = organ::Picture, .creatable = true, .zh = "图片", .en = "BMP",
     .defaultSize = {16, 16},
     .operand = OperandKind::Bit, .operandField = OperandField::OperandByte,
     .dialog = DialogFamily::Picture, .preview = PreviewKind::Picture,
     .encoding = Encoding::Record, .initialValues = kPicture, .fields = organ_fields::Picture,
     .tool = {"OrganPictureItem", "图片(&P)", "图", ToolMenu::Organ, 6}},
    {.code = organ::DynamicText, .creatable = true, .zh = "动态文本", .en = "Dynamic text",
     .defaultSize = {132, 32}, .pool = PoolUse::AnyPoolSlot,
     .operand = OperandKind::Word, .operandField = OperandField::Flags,
     .dialog = DialogFamily::DynamicText, .preview = PreviewKind::TextAndRegister,
     .check = CheckGroup::TextList, .encoding = Encoding::DynamicText,
     .initialValues = kDynamicText, .fields = organ_fields::DynamicText, .resetsPool = true,
     .tool = {"OrganDynamicTextItem", "动态文本(&D)", "动", ToolMenu::Organ, 7}},
    {.code = organ::FunctionKey, .creatable = true, .zh = "功能键", .en = "Function key",
     .defaultSize = {80, 32},
     .dialog = DialogFamily::FunctionKey, .preview = PreviewKind::TextAndRegister,
     .encoding = Encoding::Record, .initialValues = kFunctionKey, .fields = organ_fields::FunctionKey,
     .tool = {"OrganFunctionKeyItem", "功能键(&F)", "键", ToolMenu::Organ, 8}},
    {.code = organ::AsciiChinese, .creatable = true, .zh = "ASCII中文", .en = "ASCII Chinese",
     .defaultSize = {132, 32},
     .operand = OperandKind::Word, .operandField = OperandField::Flags,
     .dialog = DialogFamily::AsciiChinese, .preview = PreviewKind::TextAndRegister,
     .check = CheckGroup::TextList, .encoding = Encoding::Record,
     .initialValues = kAsciiChinese, .fields = organ_fields::AsciiChinese,
     .tool = {"OrganAsciiItem", "ASCII中文(&A)", "A", ToolMenu::Organ, 9}},
    {.code = organ::Date, .creatable = true, .zh = "日期", .en = "Date",
     .defaultSize = {180, 28},
     .dialog = DialogFamily::DateTime, .preview = PreviewKind::TextAndRegister,
     .encoding = Encoding::DateExpansion, .initialValues = kDate, .fields = organ_fields::DateTime,
     .tool = {"OrganDateItem", "日期(&D)", "日", ToolMenu::Organ, 10}},
    {.code = organ::Time, .creatable = true, .zh = "时间", .en = "Time",
     .defaultSize = {158, 28},
     .dialog = DialogFamily::DateTime, .preview = PreviewKind::TextAndRegister,
     .encoding = Encoding::TimeExpansion, .initialValues = kTime, .fields = organ_fields::DateTime,
     .tool = {"OrganTimeItem", "时间(&T)", "时", ToolMenu::Organ, 11}},
    {.code = organ::Rectangle, .creatable = true, .zh = "长方形", .en = "Rectangle",
     .defaultSize = {100, 50},
     .operand = OperandKind::Word, .operandField = OperandField::Flags,
     .dialog = DialogFamily::Shape, .preview = PreviewKind::Rectangle,
     .check = CheckGroup::Shape, .encoding = Encoding::Record,
     .initialValues = kRectangle, .fields = organ_fields::RectangleEllipse,
     .tool = {"DrawRectangleItem", "长方形(&R)", "□", ToolMenu::Draw, 0}},
    {.code = organ::Scale, .creatable = true, .zh = "刻度", .en = "Scale",
     .defaultSize = {30, 100},
     .dialog = DialogFamily::Shape, .preview = PreviewKind::ScaleEllipseLine,
     .encoding = Encoding::Record, .initialValues = kScale, .fields = organ_fields::Scale,
     .tool = {"DrawScaleItem", "刻度(&G)", "刻", ToolMenu::Draw, 2}},
    {.code = organ::Ellipse, .creatable = true, .zh = "椭圆形", .en = "Ellipse",
     .defaultSize = {50, 50},
     .operand = OperandKind::Word, .operandField = OperandField::Flags,
     .dialog = DialogFamily::Shape, .preview = PreviewKind::ScaleEllipseLine,
     .check = CheckGroup::Shape, .encoding = Encoding::Record,
     .initialValues = kEllipse, .fields = organ_fields::RectangleEllipse,
     .tool = {"DrawEllipseItem", "椭圆(&E)", "○", ToolMenu::Draw, 1}},
    {.code = organ::Line, .creatable = true, .zh = "线", .en = "Line",
     .defaultSize = {50, 50},
     .dialog = DialogFamily::Shape, .preview = PreviewKind::ScaleEllipseLine,
     .encoding = Encoding::Record, .initialValues = kLine, .fields = organ_fields::Line,
     .tool = {"DrawLineItem", "线(&L)", "╲", ToolMenu::Draw, 3}},
    {.code = organ::BitSwitch, .creatable = true, .zh = "位操作开关", .en = "Bit Ope.Switch",
     .defaultSize = {80, 32},
     .operand = OperandKind::Bit, .operandField = OperandField::OperandByte,
     .dialog = DialogFamily::BitSwitch, .preview = PreviewKind::BitSwitch,
     .check = CheckGroup::Bit, .encoding = Encoding::Record,
     .initialValues = kBitSwitch, .fields = organ_fields::BitSwitch,
     .tool = {"OrganBitSwitchItem", "位操作开关(&B)", "位", ToolMenu::Organ, 3}},

    // Codes the editor does not create. A slot holding one is saved, loaded and copied like any
    // other; these rows keep what such a code still means to pool slots, the compile check and
    // the shape dialog.
    {.code = 12, .pool = PoolUse::LargeListsOnly},
    {.code = 13, .pool = PoolUse::LargeListsOnly},
    {.code = 14, .pool = PoolUse::LargeListsOnly},
    {.code = 15, .pool = PoolUse::LargeListsOnly},
    {.code = 17, .operand = OperandKind::Bit, .operandField = OperandField::OperandByte,
     .check = CheckGroup::Bit},
    {.code = 19, .pool = PoolUse::AnyPoolSlot},
    foreignShape(21),
    foreignShape(22),
    foreignShape(23),
    foreignShape(24),
    {.code = 31, .operand = OperandKind::Word, .operandField = OperandField::Flags,
     .check = CheckGroup::TextList},
    {.code = 33, .pool = PoolUse::AnyPoolSlot},
};

// clang-format on

// Row index of every byte value; -1 where the catalogue has no row.
constexpr std::array<std::int8_t, 256> rowIndex()
{
    // Every entry starts at -1 so that codes without a row are told apart from row 0. Row numbers
    // must stay below 128 to fit int8_t; there are 28 rows now.
    std::array<std::int8_t, 256> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kOrganCatalogue); ++i) {
        // With a repeated code only the later row would be kept, which is why codesAreUnique is
        // asserted below.
        index[static_cast<std::size_t>(kOrganCatalogue[i].code)] = static_cast<std::int8_t>(i);
    }
    return index;
}
constexpr std::array<std::int8_t, 256> kRowIndex = rowIndex();
// All defaults: no name, no pool, no operand, no dialog, no check and no tool. Every code without
// a row shares this one.
constexpr OrganTypeRow kNoRow{};

// Negative codes, codes above 255 and codes with no row all get kNoRow, so callers always receive
// a reference, never null.
constexpr const OrganTypeRow &rowOf(int code)
{
    if (code < 0 || code > 255 || kRowIndex[static_cast<std::size_t>(code)] < 0) {
        return kNoRow;
    }
    return kOrganCatalogue[static_cast<std::size_t>(kRowIndex[static_cast<std::size_t>(code)])];
}

// Each of the 256 entries points at its row or at kNoRow, so a loop over type bytes needs neither
// a range nor a null test.
constexpr std::array<const OrganTypeRow *, 256> kRowsByCode = [] {
    std::array<const OrganTypeRow *, 256> rows{};
    for (std::size_t code = 0; code < rows.size(); ++code) {
        rows[code] = &rowOf(static_cast<int>(code));
    }
    return rows;
}();

constexpr std::size_t creatableCount()
{
    std::size_t n = 0;
    for (const OrganTypeRow &row : kOrganCatalogue) {
        n += row.creatable ? 1 : 0;
    }
    return n;
}

// The count is taken first because the array length must be a constant. Codes are collected in
// catalogue order, which creatableRowsLeadInCodeOrder makes code order.
constexpr auto kCreatable = [] {
    std::array<int, creatableCount()> codes{};
    std::size_t n = 0;
    for (const OrganTypeRow &row : kOrganCatalogue) {
        if (row.creatable) {
            codes[n++] = row.code;
        }
    }
    return codes;
}();

constexpr std::size_t toolCount(ToolMenu menu)
{
    std::size_t n = 0;
    for (const OrganTypeRow &row : kOrganCatalogue) {
        n += row.tool.menu == menu ? 1 : 0;
    }
    return n;
}

// Each row is placed at its tool.position, not in catalogue order. In the Organ menu, BitSwitch
// (position 3) sits between Lamp and Trend, and in the Draw menu Ellipse (1) comes before Scale
// (2). Positions must be below the menu's row count.
template <ToolMenu menu> constexpr auto toolRows()
{
    std::array<const OrganTypeRow *, toolCount(menu)> rows{};
    for (const OrganTypeRow &row : kOrganCatalogue) {
        if (row.tool.menu == menu) {
            rows[static_cast<std::size_t>(row.tool.position)] = &row;
        }
    }
    return rows;
}
constexpr auto kDrawToolRows = toolRows<ToolMenu::Draw>();
constexpr auto kOrganToolRows = toolRows<ToolMenu::Organ>();

// The catalogue's own consistency, checked when it is compiled.
constexpr bool codesAreUnique()
{
    for (std::size_t i = 0; i < std::size(kOrganCatalogue); ++i) {
        for (std::size_t j = i + 1; j < std::size(kOrganCatalogue); ++j) {
            if (kOrganCatalogue[i].code == kOrganCatalogue[j].code) {
                return false;
            }
        }
    }
    return true;
}
// rowIndex keeps only the last row of a repeated code, so duplicates are refused here.
static_assert(codesAreUnique());

// Exactly the sixteen creatable types have a name, a size, a placement and a tool; the others
// have none of these.
constexpr bool creatableRowsAreComplete()
{
    // Both names must be non-empty and both dimensions positive. Every row, creatable or not, also
    // needs a code in 1..organ::MaxCode, so code 0 stays rowless and maps to kNoRow.
    int creatable = 0;
    for (const OrganTypeRow &row : kOrganCatalogue) {
        const bool named = row.zh[0] != '\0' && row.en[0] != '\0';
        const bool sized = row.defaultSize.width > 0 && row.defaultSize.height > 0;
        const bool placed = !row.initialValues.empty();
        const bool tool = row.tool.menu != ToolMenu::None && row.tool.objectName != nullptr;
        if (named != row.creatable || sized != row.creatable || placed != row.creatable ||
            tool != row.creatable || row.code < 1 || row.code > organ::MaxCode) {
            return false;
        }
        creatable += row.creatable ? 1 : 0;
    }
    return creatable == 16;
}
static_assert(creatableRowsAreComplete());

// The creatable types come first, in code order.
constexpr bool creatableRowsLeadInCodeOrder()
{
    // Only the first kCreatable.size() rows are checked: each must be creatable and have a larger
    // code than the row before it. creatableOrganRows depends on this when it takes that prefix.
    for (std::size_t i = 0; i < kCreatable.size(); ++i) {
        if (!kOrganCatalogue[i].creatable ||
            (i > 0 && kOrganCatalogue[i - 1].code >= kOrganCatalogue[i].code)) {
            return false;
        }
    }
    return true;
}
static_assert(creatableRowsLeadInCodeOrder());

// Each menu's positions are 0 .. n-1, each once.
template <std::size_t n>
constexpr bool toolPositionsAreDense(const std::array<const OrganTypeRow *, n> &rows)
{
    // toolRows fills n entries from exactly n rows, so the absence of a null entry means each
    // position from 0 to n-1 was used exactly once.
    for (const OrganTypeRow *row : rows) {
        if (row == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(toolPositionsAreDense(kDrawToolRows) && toolPositionsAreDense(kOrganToolRows));

// An operand has a place to keep its device and link, and only an operand has one.
constexpr bool operandsHaveAField()
{
    for (const OrganTypeRow &row : kOrganCatalogue) {
        // A row passes when both are None or neither is.
        if ((row.operand == OperandKind::None) != (row.operandField == OperandField::None)) {
            return false;
        }
    }
    return true;
}
static_assert(operandsHaveAField());

// The compile check's rules read a bit operand for the bit group and a word operand for all
// others.
constexpr bool checksHaveTheirOperand()
{
    for (const OrganTypeRow &row : kOrganCatalogue) {
        // A row without a check group may have any operand. For example, Picture (Bit, no group)
        // and Trend (Word, no group) both pass, while Register's Word operand is what its Register
        // group needs.
        const OperandKind needed = row.check == CheckGroup::None  ? row.operand
                                   : row.check == CheckGroup::Bit ? OperandKind::Bit
                                                                  : OperandKind::Word;
        if (row.operand != needed) {
            return false;
        }
    }
    return true;
}
static_assert(checksHaveTheirOperand());

// Pins the split and layout: character 49, the last one of OrganText1, is padding zero, and the
// two hex values start at character 84.
static_assert(kTrendText[49] == '0' && kTrendText[98] == '0');
static_assert(std::string_view(kTrendText.data() + 84, 14) == "000003E8FFFFFF");

} // namespace

std::span<const OrganTypeRow> organCatalogue()
{
    return kOrganCatalogue;
}

const OrganTypeRow &organRow(int code)
{
    return rowOf(code);
}

const std::array<const OrganTypeRow *, 256> &organRowsByCode()
{
    return kRowsByCode;
}

// Filters rowOf by creatable, so the non-created codes and kNoRow both give nullptr.
const OrganTypeRow *organTypeInfo(int code)
{
    const OrganTypeRow &row = rowOf(code);
    return row.creatable ? &row : nullptr;
}

std::span<const int> creatableOrganTypes()
{
    return kCreatable;
}

// This prefix is the creatable rows only because they are asserted to lead the catalogue.
std::span<const OrganTypeRow> creatableOrganRows()
{
    return std::span(kOrganCatalogue).first(kCreatable.size());
}

// ToolMenu::None, and any value outside the enum, falls through to an empty span.
std::span<const OrganTypeRow *const> organTools(ToolMenu menu)
{
    switch (menu) {
    case ToolMenu::None:
        break;
    case ToolMenu::Draw:
        return kDrawToolRows;
    case ToolMenu::Organ:
        return kOrganToolRows;
    }
    return {};
}

std::span<const InitialValue> commonInitialValues()
{
    return kCommon;
}

bool ownsPoolEntries(int organType)
{
    // True for AnyPoolSlot and LargeListsOnly rows, including codes 12..15, 19 and 33, which the
    // editor never creates.
    return rowOf(organType).ownsPoolEntries();
}

// Pool owners start at kFirstPoolSlot, and LargeListsOnly rows stop at kLastLargePoolSlot.
// PoolUse::None rows and rowless codes search from 0 up to kMaxOrganSlot.
SlotRange placementSlots(int organType)
{
    switch (rowOf(organType).pool) {
    case PoolUse::None:
        break;
    case PoolUse::AnyPoolSlot:
        return {kFirstPoolSlot, kMaxOrganSlot};
    case PoolUse::LargeListsOnly:
        return {kFirstPoolSlot, kLastLargePoolSlot};
    }
    return {0, kMaxOrganSlot};
}

// The store searches only the type's range, so a pool owner gets no slot when its range is full,
// even if lower slots are free.
std::optional<int> FindFreeSlot(const PageStore &store, int page, int organType)
{
    return store.FindFreeSlot(page, placementSlots(organType));
}

// Codes without a row get kNoRow's empty names in either language.
std::string_view organTypeName(int code, Language language)
{
    const OrganTypeRow &row = organRow(code);
    return language == Language::English ? row.en : row.zh;
}

// Chinese name first, English second.
Message organTypeNames(int code)
{
    return {std::string(organTypeName(code, Language::Chinese)),
            std::string(organTypeName(code, Language::English))};
}

// Text takes its size from the default font, clamped to the last entry: font 1 gives 76x26, and
// font 9 gives 288x96. Other codes take the row's size, which creatableRowsAreComplete keeps
// non-positive for rows the editor does not create.
Size defaultOrganSize(int code, std::uint32_t textFont)
{
    if (code == organ::Text) {
        return kTextOrganSizes[std::min<std::size_t>(textFont, kTextOrganSizes.size() - 1)];
    }
    return organRow(code).defaultSize;
}

} // namespace atelion
