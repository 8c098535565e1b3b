#pragma once

#include "model/message.h"
#include "model/page_store.h"
#include "organs/organ_fields.h"
#include "organs/organ_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The organ catalogue: one row per organ type code with everything that differs by type: names,
// default size, text-pool use, operand, dialog, preview, compile-check rules, encoder, the
// initial values of a placed organ and the editor's tool for it. Every per-type decision of the
// program reads the row instead of testing type numbers.
//
// Besides the sixteen types the editor creates, there are rows for codes it does not create but
// that still mean something (pool slots, compile check, shape dialog); those rows have no name,
// no tool and no placement.
namespace atelion {

// Which text-pool entries a type owns: none; two lists in any slot from 135 on; or two lists of
// the large size class only, so that only slots 135..149 take it.
enum class PoolUse : std::uint8_t { None, AnyPoolSlot, LargeListsOnly };

// The PLC operand the organ refers to: a register, a bit, or nothing.
enum class OperandKind : std::uint8_t { None, Word, Bit };

// Where the organ keeps the device index and the link of its operand.
enum class OperandField : std::uint8_t {
    None,
    OperandByte,       // OrganOperand: bits 4..6 device, bit 7 link (set: Link 2)
    OperandByteFormat, // OrganOperand: bits 4..6 device; bit 7 is the number format, Link 1 always
    Flags,             // OrganFlags: bits 8..10 device, bit 11 link
};

// The property dialog that edits the type.
enum class DialogFamily : std::uint8_t {
    None,
    Text,         // TGroupBoxText
    Register,     // TGroupBoxRegister
    Lamp,         // TGroupBoxLamp
    Trend,        // TGroupBoxCurrent
    Bar,          // TGroupBoxVirgate
    Picture,      // TGroupBoxBmp
    DynamicText,  // TGroupBoxDText
    FunctionKey,  // TGroupBoxFunKey
    AsciiChinese, // TGroupChangingLetter
    DateTime,     // TGroupBoxDate
    Shape,        // TGroupDrawPicture
    BitSwitch,    // TGroupBoxFunBut
};

// The page editor's drawing operation for the type.
enum class PreviewKind : std::uint8_t {
    None,
    TextAndRegister,  // TextAndRegisterRefresh
    Lamp,             // LampRefresh
    Trend,            // TrendRefresh
    Bar,              // VirgateRefresh
    Picture,          // BmpRefresh
    Rectangle,        // DrawPicture20Refresh
    ScaleEllipseLine, // DrawPicture25Refresh
    BitSwitch,        // BitManipulationRefresh
};

// The rules the compile check applies.
enum class CheckGroup : std::uint8_t {
    None,
    Register, // register, upper, lower, key register
    Bit,      // address and bit number of a bit device
    Bar,      // register, full, zero
    TextList, // register, key register
    Shape,    // horizontal, vertical, visibility
};

// How the compiler writes an organ of the type.
enum class Encoding : std::uint8_t {
    None,          // no bytes and no count
    Record,        // one record laid out by the compiler's table of the type
    DynamicText,   // the record with its state lists from the text pool
    DateExpansion, // frame, separator and clock registers
    TimeExpansion,
};

// The main window menu (and organ toolbar group) that offers the type.
enum class ToolMenu : std::uint8_t { None, Draw, Organ };

// Where an initial value comes from.
enum class InitialSource : std::uint8_t {
    Number,         // `number`, cut to the column's width
    Text,           // `text` (UTF-8, stored as GBK)
    PageBackground, // the page's background colour (PageAttr[5]; 0xFFFFFF when not a number)
    TextBackground, // default background of new text organs (SettingsRecord OrganValueA[52])
    TextForeground, // default foreground of new text organs (OrganValueA[53])
    TextFontFormat, // default text font (OrganValueA[51]) x 256 + `number`
};

struct InitialValue
{
    OrganColumn column;
    InitialSource source = InitialSource::Number;
    std::uint32_t number = 0;
    std::string_view text = {};
};

// The entry of a type in the organ menus and the organ toolbar.
struct OrganTool
{
    const char *objectName = nullptr; // of the menu item and the toolbar button
    const char *caption = nullptr;    // Chinese menu caption; the toolbar hint is it less "(&X)"
    const char *glyph = nullptr;      // toolbar icon text
    ToolMenu menu = ToolMenu::None;
    int position = 0; // place in its menu and toolbar group, from 0
};

struct OrganTypeRow
{
    int code = 0;
    bool creatable = false; // one of the sixteen types the editor creates
    const char *zh = "";    // OrganTypeNames, UTF-8; empty for the codes the editor does not create
    const char *en = "";
    Size defaultSize{}; // placement size; the text organ's follows the default font (below)
    PoolUse pool = PoolUse::None;
    OperandKind operand = OperandKind::None;
    OperandField operandField = OperandField::None;
    DialogFamily dialog = DialogFamily::None;
    PreviewKind preview = PreviewKind::None;
    CheckGroup check = CheckGroup::None;
    Encoding encoding = Encoding::None;
    // Placement: written over the common initial values.
    std::span<const InitialValue> initialValues = {};
    // The type-specific columns the type uses, as a reader sees them (organs/organ_fields.h).
    std::span<const OrganField> fields = organ_fields::Foreign;
    // Placement also empties both pool lists of the slot, then state 1 of list one takes
    // OrganText1 and state 1 of list two OrganText2 (cut to the 30 bytes of a pool entry).
    bool resetsPool = false;
    OrganTool tool = {};

    constexpr bool ownsPoolEntries() const { return pool != PoolUse::None; }
};

// Default size of a new text organ by the project's default text font (index 0..5).
inline constexpr std::array<Size, 6> kTextOrganSizes{
    {{52, 18}, {76, 26}, {98, 32}, {148, 48}, {196, 64}, {288, 96}}};

// Every row, the creatable types first in code order.
std::span<const OrganTypeRow> organCatalogue();
// The row of a type code; codes without a row (0 among them) get an empty row: no name, no pool,
// no operand, no dialog, no check, no encoder.
const OrganTypeRow &organRow(int code);
// The rows of all 256 codes a type byte can hold (organRow of each), for loops over whole pages.
const std::array<const OrganTypeRow *, 256> &organRowsByCode();
// The row of a type the editor creates, or nullptr for every other code.
const OrganTypeRow *organTypeInfo(int code);
// The codes of the sixteen types the editor creates, in code order.
std::span<const int> creatableOrganTypes();
// Their rows, in code order.
std::span<const OrganTypeRow> creatableOrganRows();
// The rows offered by one menu, in menu order.
std::span<const OrganTypeRow *const> organTools(ToolMenu menu);
// The values every new organ gets first; the type's own follow.
std::span<const InitialValue> commonInitialValues();

// OrganTypeNames: the name of a code in one language; empty for codes without a name
// (including codes outside 1..34).
std::string_view organTypeName(int code, Language language);
Message organTypeNames(int code);
// Placement size of a type; the text organ's follows the default font (out of range: last).
Size defaultOrganSize(int code, std::uint32_t textFont);

// Organ types that own text-pool entries; they are placed from slot 135 upwards.
bool ownsPoolEntries(int organType);
// The slots a new organ of the type may take: pool owners from 135, those of the large lists
// only up to 149; all other types from 0.
SlotRange placementSlots(int organType);
// FindFreeSlot by type: the first free slot for a new organ of the type, or nothing.
std::optional<int> FindFreeSlot(const PageStore &store, int page, int organType);

// The device index and link (1 or 2) of an organ's operand, by the row's operand field; device
// 0 and Link 1 for a type without an operand.
struct OperandRef
{
    int device = 0;
    int link = 1;
};
constexpr OperandRef operandOf(OperandField field, std::uint8_t operand, std::uint16_t flags)
{
    switch (field) {
    case OperandField::None:
        break;
    case OperandField::OperandByte:
        return {OrganOperand::device(operand), OrganOperand::highBit(operand) ? 2 : 1};
    case OperandField::OperandByteFormat:
        return {OrganOperand::device(operand), 1};
    case OperandField::Flags:
        return {OrganFlagsOperand::device(flags), OrganFlagsOperand::link2(flags) ? 2 : 1};
    }
    return {};
}

} // namespace atelion
