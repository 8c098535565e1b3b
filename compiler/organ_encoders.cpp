#include "compiler/organ_encoders.h"

#include "compiler/date_time_expansion.h"
#include "compiler/device_image.h"
#include "compiler/dynamic_text_encoder.h"
#include "organs/organ_catalogue.h"

#include <algorithm>
#include <array>
#include <span>

namespace atelion {
namespace {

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
constexpr std::uint32_t All = 0xFFFFFFFF;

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
    std::span<const Term> terms{};
    const char *defaultText = nullptr; // GBK; replaces an empty text
};

// GBK texts of the defaults.
constexpr const char *kZhong = "\xD6\xD0"; // 中
constexpr const char *kJian = "\xBC\xFC";  // 键

constexpr Term kRegisterPacked[] = {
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
constexpr Term kLampPacked[] = {
    {Src::BitAddress, 0, All, 1},
    {Src::Operand, 0, 0x0F, 0x10000},
    {Src::Operand, 7, All, 0x100000},
    {Src::Operand, 4, 7, 0x200000},
    {Src::OptionB, 0, All, 0x800000},
    {Src::OptionD, 0, All, 0x1000000},
};
constexpr Term kTrendPacked[] = {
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
constexpr Term kBarPacked[] = {
    {Src::Address, 0, All, 1},
    {Src::Operand, 0, All, 0x10000},
    {Src::OptionA, 0, All, 0x20000},
    {Src::OptionC, 0, All, 0x40000},
    {Src::Format, 8, All, 0x80000},
    {Src::SlotId, 0, All, 0x1000000},
};
constexpr Term kPicturePacked[] = {
    {Src::BitAddress, 0, All, 1},
    {Src::Operand, 0, 0x0F, 0x10000},
    {Src::Operand, 7, All, 0x100000},
    {Src::Operand, 4, 7, 0x200000},
    {Src::OptionB, 0, All, 0x800000},
    {Src::SlotId, 0, All, 0x1000000},
};
constexpr Term kShapePacked[] = {
    {Src::OptionA, 0, All, 1},
    {Src::OptionB, 0, All, 0x2},
    {Src::OptionC, 0, All, 0x4},
    {Src::Flags, 0, All, 0x8},
    {Src::ValueA, 0, All, 0x10},
    {Src::SlotId, 0, All, 0x100000},
    {Src::IsRectangle, 0, All, 0x10000000},
    {Src::ParamB, 0, All, 0x20000000},
};
constexpr Term kScalePacked[] = {
    {Src::ParamA, 0, All, 1},
    {Src::Address, 0, All, 0x10},
    {Src::Operand, 0, All, 0x1000},
    {Src::Flags, 0, All, 0x100000},
    {Src::SlotId, 0, All, 0x200000},
};
constexpr Term kBitSwitchPacked[] = {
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
constexpr Field kText[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                           {K::FrontColour}, {K::Text1, {}, kZhong}, {K::Text2, {}, "EN"}};
constexpr Field kRegister[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                               {K::FrontColour}, {K::Address}, {K::Packed, kRegisterPacked},
                               {K::ValueA}, {K::ValueB}, {K::SlotId}};
constexpr Field kLamp[] = {{K::TypeCode}, {K::Geometry}, {K::BackColour}, {K::FrontColour},
                           {K::Packed, kLampPacked}, {K::SlotId}, {K::Text1}, {K::Text2}};
constexpr Field kTrend[] = {{K::TypeCode}, {K::Geometry}, {K::BackColour}, {K::FrontColour},
                            {K::Address}, {K::Packed, kTrendPacked}, {K::ValueA}, {K::ValueB},
                            {K::Flags}};
constexpr Field kBar[] = {{K::TypeCode}, {K::Geometry}, {K::BackColour}, {K::FrontColour},
                          {K::Packed, kBarPacked}, {K::ValueA}, {K::ValueB}, {K::ParamA},
                          {K::Flags}};
constexpr Field kPicture[] = {{K::TypeCode}, {K::Geometry}, {K::ParamBLowByte},
                              {K::Packed, kPicturePacked}};
constexpr Field kFunctionKey[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                                  {K::FrontColour}, {K::FlagsLowByte}, {K::ValueBLowByte},
                                  {K::ParamBLowByte}, {K::SlotId}, {K::Text1, {}, kJian},
                                  {K::Text2, {}, "K"}};
constexpr Field kAsciiChinese[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                                   {K::FrontColour}, {K::Address}, {K::OperandByte},
                                   {K::FlagsDevice}, {K::SlotId}};
constexpr Field kShape[] = {{K::TypeCode}, {K::Geometry}, {K::FrontColour},
                            {K::Packed, kShapePacked}, {K::ValueBTruncated}, {K::Address}};
constexpr Field kScale[] = {{K::TypeCode}, {K::Geometry}, {K::FrontColour},
                            {K::Packed, kScalePacked}};
constexpr Field kLine[] = {{K::TypeCode}, {K::LineEnds}, {K::FormatLowByte}, {K::FrontColour}};
constexpr Field kBitSwitch[] = {{K::TypeCode}, {K::Geometry}, {K::Format}, {K::BackColour},
                                {K::FrontColour}, {K::Text1, {}, "F"}, {K::ShortText1, {}, "K"},
                                {K::Packed, kBitSwitchPacked}, {K::SlotId}};

struct Layout
{
    int type;
    std::span<const Field> fields;
};
constexpr Layout kLayouts[] = {
    {organ::Text, kText},           {organ::Register, kRegister},
    {organ::Lamp, kLamp},           {organ::Trend, kTrend},
    {organ::Bar, kBar},             {organ::Picture, kPicture},
    {organ::FunctionKey, kFunctionKey}, {organ::AsciiChinese, kAsciiChinese},
    {organ::Rectangle, kShape},     {organ::Ellipse, kShape},
    {organ::Scale, kScale},         {organ::Line, kLine},
    {organ::BitSwitch, kBitSwitch},
};

// The layout of each type code, found by indexing instead of searching.
constexpr std::array<std::span<const Field>, organ::MaxCode + 1> layoutsByType()
{
    std::array<std::span<const Field>, organ::MaxCode + 1> byType{};
    for (const Layout &l : kLayouts) {
        byType[static_cast<std::size_t>(l.type)] = l.fields;
    }
    return byType;
}
constexpr auto kLayoutByType = layoutsByType();

constexpr std::uint32_t kTrendSamplesMin = 2;
constexpr std::uint32_t kTrendSamplesMax = 63;
constexpr std::uint32_t kTrendMarkFormatMax = 2;

std::uint32_t source(const OrganContext &c, int type, Src s)
{
    switch (s) {
    case Src::Address: return c.get(col::OrganAddress);
    case Src::Operand: return c.get(col::OrganOperand);
    case Src::OptionA: return c.get(col::OrganOptionA);
    case Src::OptionB: return c.get(col::OrganOptionB);
    case Src::OptionC: return c.get(col::OrganOptionC);
    case Src::OptionD: return c.get(col::OrganOptionD);
    case Src::ValueA: return c.get(col::OrganValueA);
    case Src::ParamA: return c.get(col::OrganParamA);
    case Src::ParamB: return c.get(col::OrganParamB);
    case Src::Format: return c.get(col::OrganFormat);
    case Src::Flags: return c.get(col::OrganFlags);
    case Src::SlotId: return c.slotId();
    case Src::BitAddress:
        return bitAddress(c.protocol, c.get(col::OrganAddress), c.get(col::OrganOperand));
    case Src::IsRectangle: return type == organ::Rectangle ? 1 : 0;
    case Src::TrendSamples:
        return std::clamp<std::uint32_t>(c.get(col::OrganFormat), kTrendSamplesMin, kTrendSamplesMax);
    case Src::TrendMarkFormat:
        return std::min<std::uint32_t>(c.get(col::OrganOptionD), kTrendMarkFormatMax);
    }
    return 0;
}

std::uint32_t packed(const OrganContext &c, int type, std::span<const Term> terms)
{
    std::uint32_t sum = 0; // unsigned arithmetic: the sum wraps modulo 2^32
    for (const Term &t : terms) {
        sum += ((source(c, type, t.src) >> t.shift) & t.mask) * t.factor;
    }
    return sum;
}

void textField(const OrganContext &c, TextColumn column, const char *defaultText)
{
    const std::string_view stored = c.text(column);
    c.out.text(stored.empty() && defaultText != nullptr ? std::string_view(defaultText) : stored);
}

// Line end points: the line's direction flag decides which diagonal it is.
void lineEnds(const OrganContext &c)
{
    const long x = static_cast<long>(c.get(col::OrganLeft)) - 5;
    const long y = static_cast<long>(c.get(col::OrganTop)) - 5;
    const long w = c.get(col::OrganWidth);
    const long h = c.get(col::OrganHeight);
    const bool rising = c.get(col::OrganOptionB) != 0;
    const long ends[4] = {x + 1, rising ? y + h : y + 2, x + w, rising ? y + 1 : y + h};
    for (const long v : ends) {
        c.out.u16(static_cast<std::uint32_t>(v));
    }
}

void writeField(const OrganContext &c, int type, const Field &f)
{
    ImageWriter &out = c.out;
    switch (f.kind) {
    case K::TypeCode: out.u8(static_cast<std::uint32_t>(type)); break;
    case K::Geometry: writeGeometry(c); break;
    case K::Format: out.u16(c.get(col::OrganFormat)); break;
    case K::BackColour: out.u16(Rgb565(c.get(col::OrganBackCol))); break;
    case K::FrontColour: out.u16(Rgb565(c.get(col::OrganFrontCol))); break;
    case K::Address: out.u16(c.get(col::OrganAddress)); break;
    case K::ValueA: out.u32(c.get(col::OrganValueA)); break;
    case K::ValueB: out.u32(c.get(col::OrganValueB)); break;
    case K::ValueBTruncated:
        out.truncatedWord(c.get(col::OrganValueB)); // as stored, 0..2^32-1
        break;
    case K::ParamA: out.u16(c.get(col::OrganParamA)); break;
    case K::Flags: out.u16(c.get(col::OrganFlags)); break;
    case K::SlotId: out.u8(c.slotId()); break;
    case K::OperandByte: out.u8(c.get(col::OrganOperand)); break;
    case K::FlagsLowByte: out.u8(c.get(col::OrganFlags)); break;
    case K::ValueBLowByte: out.u8(c.get(col::OrganValueB)); break;
    case K::ParamBLowByte: out.u8(c.get(col::OrganParamB)); break;
    case K::FlagsDevice: out.u8((c.get(col::OrganFlags) >> 8) & 0x0F); break;
    case K::FormatLowByte: out.u8(c.get(col::OrganFormat)); break;
    case K::LineEnds: lineEnds(c); break;
    case K::Text1: textField(c, col::OrganText1, f.defaultText); break;
    case K::Text2: textField(c, col::OrganText2, f.defaultText); break;
    case K::ShortText1: textField(c, col::OrganShortText1, f.defaultText); break;
    case K::Packed: out.u32(packed(c, type, f.terms)); break;
    }
}

} // namespace

bool hasRecordLayout(int type)
{
    return type > 0 && type <= organ::MaxCode &&
           !kLayoutByType[static_cast<std::size_t>(type)].empty();
}

std::uint32_t bitAddress(int protocol, std::uint16_t address, std::uint8_t operand)
{
    const int d = OrganOperand::device(operand);
    const std::uint32_t a = address;
    if ((protocol == 4 && d != 0) || (protocol == 6 && (d == 1 || d == 2))) {
        return a * 16 + OrganOperand::low(operand);
    }
    if (protocol == 7 && d != 0) {
        return a * 8 + (operand & 7u);
    }
    return a;
}

void applyLampDefaults(PageStore &store, int page)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (store.organType(page, slot) != organ::Lamp) {
            continue;
        }
        if (store.text(page, col::OrganText1, slot).empty()) {
            store.setText(page, col::OrganText1, slot, "0");
        }
        if (store.text(page, col::OrganText2, slot).empty()) {
            store.setText(page, col::OrganText2, slot, "1");
        }
    }
}

void encodeOrgan(OrganContext &c, int type)
{
    switch (organRow(type).encoding) {
    case Encoding::None:
        return; // no encoder: no bytes, no count
    case Encoding::DynamicText:
        encodeDynamicText(c);
        return;
    case Encoding::DateExpansion:
        expandDate(c);
        return;
    case Encoding::TimeExpansion:
        expandTime(c);
        return;
    case Encoding::Record:
        break;
    }
    c.counts.add(type);
    for (const Field &f : kLayoutByType[static_cast<std::size_t>(type)]) {
        writeField(c, type, f);
    }
}

} // namespace atelion
