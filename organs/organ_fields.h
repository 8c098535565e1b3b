#pragma once

#include "model/page_store.h"

#include <cstdint>
#include <optional>

// The type-specific columns each organ type uses, with the name and the form in which a reader
// (a project dump, a review) sees them. The catalogue row of a type points at its list.
namespace atelion {

// The type-specific slot columns: what a placement writes from its initial values, and what
// the field lists below name.
enum class OrganColumn : std::uint8_t {
    Locked,
    BackCol,
    FrontCol,
    Address,
    Operand,
    OptionA,
    OptionB,
    OptionC,
    OptionD,
    ValueA,
    ValueB,
    ParamA,
    Format,
    Flags,
    ParamB,
    Text1,
    Text2,
    ShortText1,
    ShortText2,
};

// How a field's value reads.
enum class FieldForm : std::uint8_t {
    Number,    // decimal
    Hex,       // flag bits, 0x and four digits
    Colour,    // 0x00BBGGRR as 0xBBGGRR
    Text,      // the GBK text, quoted: a text a translator works on
    Sample,    // a text the dialog builds for the preview (a sample value, a date format)
    Operand,   // the organ's PLC operand as the engineer writes it: device, address, ".bit"
    Register,  // a further register number on the operand's word device
    Format,    // OrganFormat: border, font, alignment, level
    LowNibble, // bits 0..3
    HighBit,   // bit 7
    TwoBytes,  // high byte / low byte
};

// A pair of fields named "X one" and "X two" holds the two languages of one text "X".
struct OrganField
{
    OrganColumn column;
    const char *name;
    FieldForm form;
};

// The text column behind a text field; nothing for a number column.
std::optional<TextColumn> textColumnOf(OrganColumn column);
// The value of a number column of one slot (0 for a text column).
std::uint32_t columnNumber(const PageStore &store, int page, int slot, OrganColumn column);

namespace organ_fields {
using C = OrganColumn;
using F = FieldForm;
// clang-format off
inline constexpr OrganField Text[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Text1, "text one", F::Text}, {C::Text2, "text two", F::Text},
    {C::Format, "format", F::Format},
    {C::OptionB, "switched by bit", F::Number}, {C::Address, "bit", F::Operand},
};
inline constexpr OrganField Register[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Text1, "sample", F::Sample},
    {C::Address, "register", F::Operand}, {C::Operand, "data type", F::LowNibble},
    {C::Operand, "float", F::HighBit},
    {C::OptionA, "entry permitted", F::Number}, {C::OptionB, "signed", F::Number},
    {C::OptionC, "upper limit indirect", F::Number},
    {C::ValueA, "upper limit", F::Number}, {C::ValueB, "lower limit", F::Number},
    {C::ParamA, "digits/decimals", F::TwoBytes}, {C::Format, "format", F::Format},
    {C::Flags, "flags", F::Hex}, {C::ParamB, "key register", F::Register},
    {C::OptionD, "key condition/action", F::Hex},
};
inline constexpr OrganField Lamp[] = {
    {C::BackCol, "off colour", F::Colour}, {C::FrontCol, "on colour", F::Colour},
    {C::Text1, "off text", F::Text}, {C::Text2, "on text", F::Text},
    {C::Address, "bit", F::Operand}, {C::OptionB, "negative logic", F::Number},
    {C::OptionD, "shape", F::Number},
};
inline constexpr OrganField Trend[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Address, "register", F::Operand}, {C::Operand, "data type", F::LowNibble},
    {C::OptionA, "time marks", F::Number}, {C::OptionC, "grid", F::Number},
    {C::OptionD, "time format", F::Number},
    {C::ValueA, "full value", F::Number}, {C::ValueB, "zero value", F::Number},
    {C::ParamA, "grid rows/columns", F::TwoBytes}, {C::Format, "sample points", F::Number},
    {C::Flags, "sample interval", F::Number}, {C::ParamB, "label font", F::Number},
};
inline constexpr OrganField Bar[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Address, "register", F::Operand}, {C::Operand, "data type", F::LowNibble},
    {C::OptionA, "full indirect", F::Number}, {C::OptionC, "zero indirect", F::Number},
    {C::ValueA, "full value", F::Number}, {C::ValueB, "zero value", F::Number},
    {C::ParamA, "full register", F::Register},
    {C::Format, "direction/pattern", F::TwoBytes}, {C::Flags, "zero register", F::Register},
};
inline constexpr OrganField Picture[] = {
    {C::ParamB, "picture", F::Number}, {C::OptionB, "visibility by bit", F::Number},
    {C::Address, "bit", F::Operand}, {C::Flags, "flags", F::Hex},
    {C::BackCol, "transparent colour", F::Colour},
};
inline constexpr OrganField DynamicText[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Address, "register", F::Operand}, {C::Operand, "states", F::Number},
    {C::OptionA, "entry permitted", F::Number}, {C::OptionB, "zero on leave", F::Number},
    {C::Format, "format", F::Format}, {C::Flags, "flags", F::Hex},
    {C::Text1, "text one", F::Text}, {C::Text2, "text two", F::Text},
};
inline constexpr OrganField FunctionKey[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Text1, "text one", F::Text}, {C::Text2, "text two", F::Text},
    {C::Format, "format", F::Format}, {C::Flags, "kind", F::Hex},
    {C::ValueA, "page id", F::Number}, {C::ValueB, "jump target", F::Number},
    {C::ParamB, "function", F::Number},
};
inline constexpr OrganField AsciiChinese[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Address, "register", F::Operand}, {C::Operand, "length", F::Number},
    {C::Format, "format", F::Format}, {C::Flags, "flags", F::Hex},
};
inline constexpr OrganField DateTime[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::Text1, "sample", F::Sample}, {C::Operand, "layout", F::Number},
    {C::OptionA, "entry permitted", F::Number}, {C::Format, "format", F::Format},
};
inline constexpr OrganField RectangleEllipse[] = {
    {C::FrontCol, "colour", F::Colour}, {C::Flags, "flags", F::Hex},
    {C::OptionA, "horizontal move", F::Number}, {C::ValueA, "horizontal register", F::Register},
    {C::OptionB, "vertical move", F::Number}, {C::ValueB, "vertical register", F::Register},
    {C::OptionC, "visibility", F::Number}, {C::Address, "visibility register", F::Register},
    {C::ParamB, "outline", F::Number},
};
inline constexpr OrganField Scale[] = {
    {C::FrontCol, "colour", F::Colour}, {C::Address, "major ticks", F::Number},
    {C::Operand, "minor ticks", F::Number}, {C::ParamA, "direction", F::Number},
    {C::Flags, "flags", F::Hex},
};
// A line's ends come from its geometry and its direction flag (1: rising).
inline constexpr OrganField Line[] = {
    {C::FrontCol, "colour", F::Colour}, {C::Format, "line width", F::Number},
    {C::OptionB, "line direction", F::Number},
};
inline constexpr OrganField BitSwitch[] = {
    {C::BackCol, "background", F::Colour}, {C::FrontCol, "foreground", F::Colour},
    {C::ValueA, "on background", F::Colour}, {C::ValueB, "on foreground", F::Colour},
    {C::Text1, "text one", F::Text}, {C::ShortText1, "text two", F::Text},
    {C::Address, "bit", F::Operand}, {C::ParamB, "operation", F::Number},
    {C::ParamA, "panel key", F::Number}, {C::OptionA, "password", F::Number},
    {C::OptionB, "invisible", F::Number}, {C::Format, "format", F::Format},
};
// A code the editor does not create: every type-specific column, unnamed by use.
inline constexpr OrganField Foreign[] = {
    {C::BackCol, "back colour", F::Colour}, {C::FrontCol, "front colour", F::Colour},
    {C::Text1, "text 1", F::Sample}, {C::Text2, "text 2", F::Sample},
    {C::ShortText1, "short text 1", F::Sample}, {C::ShortText2, "short text 2", F::Sample},
    {C::Address, "address", F::Number}, {C::Operand, "operand", F::Hex},
    {C::OptionA, "option a", F::Number}, {C::OptionB, "option b", F::Number},
    {C::OptionC, "option c", F::Number}, {C::OptionD, "option d", F::Number},
    {C::ValueA, "value a", F::Number}, {C::ValueB, "value b", F::Number},
    {C::ParamA, "param a", F::Number}, {C::Format, "format word", F::Hex},
    {C::Flags, "flags", F::Hex}, {C::ParamB, "param b", F::Number},
};
// clang-format on
} // namespace organ_fields

} // namespace atelion
