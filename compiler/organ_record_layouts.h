/*
 * Describes the record of each plain organ type as a constexpr table of fields, listed in the
 * order their bytes are written. Most fields copy one column at a fixed width, text fields carry
 * the stored text or a default, and Packed fields build one 32-bit word from a list of terms.
 * fixedSize gives the byte count of each non-text kind, which the encoder's room bound depends on.
 * recordLayout finds a type's table by a linear search over kRecordLayouts.
 */
#pragma once

#include "organs/organ_types.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The organ record layouts of the download image, as tables of fields per type: the encoder
// writes them, the image decoder reads them back.
namespace atelion::organ_record {

// Sources of the packed-word terms.
enum class Src : std::uint8_t {
    Address,
    Operand,
    OptionA,
    OptionB,
    OptionC,
    OptionD,
    ValueA,
    ParamA,
    ParamB,
    Format,
    Flags,
    SlotId,
    BitAddress,
    IsRectangle,      // 1 for type 20, 0 for type 26
    TrendSamples,     // OrganFormat pulled into the trend dialog's range 2..63
    TrendMarkFormat,  // OrganOptionD pulled into 0..2
};

// One term of a packed word: ((source >> shift) & mask) x factor, summed modulo 2^32.
struct Term
{
    Src src;
    std::uint8_t shift;
    std::uint32_t mask;
    std::uint32_t factor;
};
// With All as the mask, the whole source value is kept and only the factor places it. An OptionA
// of 3 with factor 0x2 would therefore also set bit 2, which is OptionC's bit in the register
// word.
inline constexpr std::uint32_t All = 0xFFFFFFFF;

enum class Kind : std::uint8_t {
    TypeCode,
    Geometry,
    Format,
    BackColour,
    FrontColour,
    Address,
    ValueA,
    ValueB,
    ValueBTruncated,
    ParamA,
    Flags,
    SlotId,
    OperandByte,
    FlagsLowByte,
    ValueBLowByte,
    ParamBLowByte,
    FlagsDevice, // (OrganFlags >> 8) & 0x0F
    FormatLowByte,
    LineEnds,
    Text1,
    Text2,
    ShortText1,
    Packed,
};

struct Field
{
    Kind kind;
    // Only Packed fields set terms; every other kind leaves them empty.
    std::span<const Term> terms{};
    const char *defaultText = nullptr; // GBK; replaces an empty text
};

// GBK texts of the defaults.
inline constexpr const char *kZhong = "\xD6\xD0"; // 中
inline constexpr const char *kJian = "\xBC\xFC";  // 键

// For example, ParamA 0x0305 contributes 3 * 0x10 = 0x30 and 5 * 0x100 = 0x500. A Flags bit 1
// contributes 2 * 0x40000000, which is bit 31, the same bit that operand bit 5 reaches through its
// shift by 4.
inline constexpr Term kRegisterPacked[] = {
    {Src::Operand, 0, 0x0F, 1},
    {Src::OptionA, 0, All, 0x2},
    {Src::OptionC, 0, All, 0x4},
    {Src::OptionB, 0, All, 0x8},
    {Src::ParamA, 8, All, 0x10},
    {Src::ParamA, 0, 0x0F, 0x100},
    {Src::OptionD, 4, All, 0x1000},
    {Src::OptionD, 0, 0x0F, 0x4000},
    {Src::Flags, 0, 1, 0x8000},
    {Src::ParamB, 0, All, 0x10000},
    {Src::Operand, 7, All, 0x20000000},
    {Src::Operand, 4, All, 0x40000000},
    {Src::Flags, 0, 2, 0x40000000},
};
// The bit address fills bits 0..15, and the next term starts at bit 16, so a bit address above
// 0xFFFF adds into the operand bits.
inline constexpr Term kLampPacked[] = {
    {Src::BitAddress, 0, All, 1},
    {Src::Operand, 0, 0x0F, 0x10000},
    {Src::Operand, 7, All, 0x100000},
    {Src::Operand, 4, 7, 0x200000},
    {Src::OptionB, 0, All, 0x800000},
    {Src::OptionD, 0, All, 0x1000000},
};
// The clamped sample count of at most 63, times 0x800, gives 0x1F800, which stays below OptionC's
// bit 17.
inline constexpr Term kTrendPacked[] = {
    {Src::Operand, 0, All, 1},
    {Src::ParamA, 8, All, 0x2},
    {Src::ParamA, 0, 0x1F, 0x40},
    {Src::TrendSamples, 0, All, 0x800},
    {Src::OptionC, 0, All, 0x20000},
    {Src::OptionA, 0, All, 0x40000},
    {Src::ParamB, 0, All, 0x80000},
    {Src::TrendMarkFormat, 0, All, 0x200000},
    {Src::SlotId, 0, All, 0x1000000},
};
// The address sits at bit 0, the high byte of Format at bit 19, and the slot id at bit 24.
inline constexpr Term kBarPacked[] = {
    {Src::Address, 0, All, 1},
    {Src::Operand, 0, All, 0x10000},
    {Src::OptionA, 0, All, 0x20000},
    {Src::OptionC, 0, All, 0x40000},
    {Src::Format, 8, All, 0x80000},
    {Src::SlotId, 0, All, 0x1000000},
};
// This matches the lamp word, except that bits 24 and up hold the slot id instead of OptionD.
inline constexpr Term kPicturePacked[] = {
    {Src::BitAddress, 0, All, 1},
    {Src::Operand, 0, 0x0F, 0x10000},
    {Src::Operand, 7, All, 0x100000},
    {Src::Operand, 4, 7, 0x200000},
    {Src::OptionB, 0, All, 0x800000},
    {Src::SlotId, 0, All, 0x1000000},
};
// The slot id lands at bit 20 and IsRectangle at bit 28.
inline constexpr Term kShapePacked[] = {
    {Src::OptionA, 0, All, 1},
    {Src::OptionB, 0, All, 0x2},
    {Src::OptionC, 0, All, 0x4},
    {Src::Flags, 0, All, 0x8},
    {Src::ValueA, 0, All, 0x10},
    {Src::SlotId, 0, All, 0x100000},
    {Src::IsRectangle, 0, All, 0x10000000},
    {Src::ParamB, 0, All, 0x20000000},
};
inline constexpr Term kScalePacked[] = {
    {Src::ParamA, 0, All, 1},
    {Src::Address, 0, All, 0x10},
    {Src::Operand, 0, All, 0x1000},
    {Src::Flags, 0, All, 0x100000},
    {Src::SlotId, 0, All, 0x200000},
};
// With factor 0x80000000, only the lowest bit of OptionA survives the modulo 2^32 sum.
inline constexpr Term kBitSwitchPacked[] = {
    {Src::BitAddress, 0, All, 1},
    {Src::Operand, 0, 0x0F, 0x10000},
    {Src::ParamB, 0, All, 0x100000},
    {Src::OptionB, 0, All, 0x400000},
    {Src::ParamA, 0, All, 0x800000},
    {Src::Operand, 7, All, 0x10000000},
    {Src::Operand, 4, All, 0x20000000},
    {Src::OptionA, 0, All, 0x80000000},
};

using K = Kind;
// An empty Text1 or Text2 is replaced by its default, so a text organ's record always carries
// non-empty texts.
inline constexpr Field kText[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                           {K::FrontColour}, {K::Text1, {}, kZhong}, {K::Text2, {}, "EN"}};
inline constexpr Field kRegister[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                               {K::FrontColour}, {K::Address}, {K::Packed, kRegisterPacked},
                               {K::ValueA}, {K::ValueB}, {K::SlotId}};
// The lamp texts have no default here; applyLampDefaults stores "0" and "1" in the page before
// encoding.
inline constexpr Field kLamp[] = {{K::TypeCode}, {K::Geometry}, {K::BackColour}, {K::FrontColour},
                           {K::Packed, kLampPacked}, {K::SlotId}, {K::Text1}, {K::Text2}};
inline constexpr Field kTrend[] = {{K::TypeCode}, {K::Geometry}, {K::BackColour}, {K::FrontColour},
                            {K::Address}, {K::Packed, kTrendPacked}, {K::ValueA}, {K::ValueB},
                            {K::Flags}};
inline constexpr Field kBar[] = {{K::TypeCode}, {K::Geometry}, {K::BackColour}, {K::FrontColour},
                          {K::Packed, kBarPacked}, {K::ValueA}, {K::ValueB}, {K::ParamA},
                          {K::Flags}};
// The picture record is the only one with no colour fields.
inline constexpr Field kPicture[] = {{K::TypeCode}, {K::Geometry}, {K::ParamBLowByte},
                              {K::Packed, kPicturePacked}};
inline constexpr Field kFunctionKey[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                                  {K::FrontColour}, {K::FlagsLowByte}, {K::ValueBLowByte},
                                  {K::ParamBLowByte}, {K::SlotId}, {K::Text1, {}, kJian},
                                  {K::Text2, {}, "K"}};
inline constexpr Field kAsciiChinese[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                                   {K::FrontColour}, {K::Address}, {K::OperandByte},
                                   {K::FlagsDevice}, {K::SlotId}};
// Both rectangle and ellipse use this layout.
inline constexpr Field kShape[] = {{K::TypeCode}, {K::Geometry}, {K::FrontColour},
                            {K::Packed, kShapePacked}, {K::ValueBTruncated}, {K::Address}};
inline constexpr Field kScale[] = {{K::TypeCode}, {K::Geometry}, {K::FrontColour},
                            {K::Packed, kScalePacked}};
// LineEnds takes the place of Geometry; both take 8 bytes.
inline constexpr Field kLine[] = {{K::TypeCode}, {K::LineEnds}, {K::FormatLowByte}, {K::FrontColour}};
inline constexpr Field kBitSwitch[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                                {K::FrontColour}, {K::Text1, {}, "F"}, {K::ShortText1, {}, "K"},
                                {K::Packed, kBitSwitchPacked}, {K::SlotId}};


// recordBound uses this to choose between a column capacity and fixedSize.
inline constexpr bool isText(Kind k)
{
    return k == K::Text1 || k == K::Text2 || k == K::ShortText1;
}

// Bytes of a field other than a text.
inline constexpr std::size_t fixedSize(Kind k)
{
    // Each size must equal what writeField emits for the kind; for example, LineEnds writes four
    // u16 values.
    switch (k) {
    case K::TypeCode:
    case K::SlotId:
    case K::OperandByte:
    case K::FlagsLowByte:
    case K::ValueBLowByte:
    case K::ParamBLowByte:
    case K::FlagsDevice:
    case K::FormatLowByte:
        return 1;
    case K::Format:
    case K::BackColour:
    case K::FrontColour:
    case K::Address:
    case K::ValueBTruncated:
    case K::ParamA:
    case K::Flags:
        return 2;
    case K::ValueA:
    case K::ValueB:
    case K::Packed:
        return 4;
    case K::Geometry:
    case K::LineEnds:
        return 8;
    case K::Text1:
    case K::Text2:
    case K::ShortText1:
        // The length of a text depends on what is stored, so recordBound counts text fields
        // separately.
        return 0;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

// The layout of each type code that has a plain record (not dynamic texts, dates or times).
struct RecordLayout
{
    int type;
    std::span<const Field> fields;
};
inline constexpr RecordLayout kRecordLayouts[] = {
    {organ::Text, kText},
    {organ::Register, kRegister},
    {organ::Lamp, kLamp},
    {organ::Trend, kTrend},
    {organ::Bar, kBar},
    {organ::Picture, kPicture},
    {organ::FunctionKey, kFunctionKey},
    {organ::AsciiChinese, kAsciiChinese},
    {organ::Rectangle, kShape},
    {organ::Ellipse, kShape},
    {organ::Scale, kScale},
    {organ::Line, kLine},
    {organ::BitSwitch, kBitSwitch},
};

// The fields of `type`'s record, empty when the type has no plain record.
constexpr std::span<const Field> recordLayout(int type)
{
    // The first matching entry wins, and a miss scans all thirteen entries.
    for (const RecordLayout &l : kRecordLayouts) {
        if (l.type == type) {
            return l.fields;
        }
    }
    // An empty span means the type has no plain record, as for dynamic texts, dates and times.
    return {};
}

} // namespace atelion::organ_record
