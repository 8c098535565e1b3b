/*
 * Fills the project header of the device image from the project's settings through a single table,
 * kHeader. Each entry gives an offset, a width, a function that computes the value from the
 * PageStore, and a name. writeProjectHeader walks the table and patches each value into an image
 * that already reaches past the header, and projectHeaderLayout reports the same entries as
 * offset, size and name. A compile-time check requires the entries to cover the header range back
 * to back, so a misplaced or resized field stops the build. imageAlarmCount caps the alarm setting
 * at image::MaxAlarms.
 */
#include "compiler/project_header.h"

#include "compiler/device_image.h"
#include "model/settings_record.h"

#include <algorithm>

namespace atelion {
namespace {

// Describes how a field occupies the header. ByteThenZero takes two bytes, although only the first
// of them is written.
enum class Width : std::uint8_t {
    ByteThenZero, // the byte of the setting followed by a zero byte
    Byte,
    Word,
};

// ByteThenZero and Word both count as two bytes, so the tiling check and projectHeaderLayout treat
// the zero byte as part of the field.
constexpr std::size_t sizeOf(Width w)
{
    return w == Width::Byte ? 1 : 2;
}

using Value = std::uint32_t (*)(const PageStore &);

// One header entry. The name is only reported through projectHeaderLayout, and the value function
// is only called by writeProjectHeader.
struct HeaderField
{
    std::size_t offset;
    Width width;
    Value value;
    const char *name;
};

// The setting is a template parameter, so each instantiation is a plain function that fits the
// Value pointer type used in kHeader.
template <auto S>
std::uint32_t setting(const PageStore &store)
{
    return get(store, S);
}

// Adds a fixed amount to the stored setting; for example, plus<Link1DataBits, 6> turns a stored 2
// into 8.
template <auto S, std::uint32_t Add>
std::uint32_t plus(const PageStore &store)
{
    return get(store, S) + Add;
}

// Converts a stored colour setting to its 16-bit form through Rgb565 before it goes into a Word
// field.
template <auto S>
std::uint32_t colour(const PageStore &store)
{
    return Rgb565(get(store, S));
}

// Keeps only the low six bits of the setting: a stored 0x45 becomes 0x05.
std::uint32_t model(const PageStore &s) { return get(s, settings::PanelModel) & 0x3F; }
// The panel drives protocols 9 and 10 with the same driver.
std::uint32_t protocol(const PageStore &s)
{
    // Protocol 10 is written as 9; every other number is written as stored.
    const std::uint32_t p = get(s, settings::Link1Protocol);
    return p == 10 ? 9 : p;
}
// Offset 38 always carries 0x0F, whatever the settings hold.
std::uint32_t fixed0F(const PageStore &) { return 0x0F; }
std::uint32_t password(const PageStore &s)
{
    // The password is kept as decimal text. Text that does not parse is written as 0.
    const auto v = parseDecimal(s.text(0, col::OrganText1, settings::PasswordText));
    return v ? static_cast<std::uint32_t>(*v) : 0;
}
std::uint32_t alarmCount(const PageStore &s) { return static_cast<std::uint32_t>(imageAlarmCount(s)); }
std::uint32_t extensions(const PageStore &s)
{
    // Bit 0 is set when the key extension setting is non-zero and bit 1 when the LED extension
    // setting is, so both together give 3.
    return (get(s, settings::KeyExtension) != 0 ? 1u : 0u) | (get(s, settings::LedExtension) != 0 ? 2u : 0u);
}

using namespace settings;
using W = Width;

// Entries must stay in offset order with no gaps, because tilesHeader compares each offset with
// the end of the previous entry.
constexpr HeaderField kHeader[] = {
    {4, W::ByteThenZero, model, "PanelModel"},
    {6, W::ByteThenZero, setting<PanelLanguage>, "PanelLanguage"},
    {8, W::ByteThenZero, setting<Link1Id>, "Link1Id"},
    {10, W::ByteThenZero, setting<Link1Baud>, "Link1Baud"},
    {12, W::ByteThenZero, setting<Link1Timeout>, "Link1Timeout"},
    {14, W::ByteThenZero, setting<Link1Parity>, "Link1Parity"},
    {16, W::ByteThenZero, plus<Link1DataBits, 6>, "Link1DataBits"},
    {18, W::ByteThenZero, plus<Link1StopBits, 1>, "Link1StopBits"},
    {20, W::ByteThenZero, protocol, "Link1Protocol"},
    {22, W::ByteThenZero, setting<InitialPage>, "InitialPage"},
    {24, W::ByteThenZero, setting<ScreenSaver>, "ScreenSaver"},
    {26, W::ByteThenZero, setting<HeaderReserved>, "HeaderReserved"},
    {28, W::ByteThenZero, setting<Link1FailAlarm>, "Link1FailAlarm"},
    {30, W::Word, colour<FocusColour>, "FocusColour"},
    {32, W::ByteThenZero, setting<PageFromPlc>, "PageFromPlc"},
    {34, W::ByteThenZero, setting<PageToPlc>, "PageToPlc"},
    {36, W::ByteThenZero, setting<PasswordPage>, "PasswordPage"},
    {38, W::Byte, fixed0F, "HeaderConstant"},
    {39, W::Byte, setting<DigitKeysRemoved>, "DigitKeysRemoved"},
    {40, W::Word, password, "SuperPassword"},
    {42, W::Word, setting<PageRequestRegister>, "PageRequestRegister"},
    {44, W::Word, setting<CurrentPageRegister>, "CurrentPageRegister"},
    {46, W::Word, setting<KeyRegister>, "KeyRegister"},
    {48, W::Word, setting<LedRegister>, "LedRegister"},
    {50, W::Word, setting<FastWriteStart>, "FastWriteStart"},
    {52, W::Word, setting<FastWriteLength>, "FastWriteLength"},
    {54, W::Word, setting<FastReadStart>, "FastReadStart"},
    {56, W::Word, setting<FastReadLength>, "FastReadLength"},
    {58, W::ByteThenZero, setting<Link1Port>, "Link1Port"},
    {60, W::ByteThenZero, setting<FastReadDevice>, "FastReadDevice"},
    {62, W::ByteThenZero, setting<Link2Id>, "Link2Id"},
    {64, W::ByteThenZero, setting<Link2Baud>, "Link2Baud"},
    {66, W::ByteThenZero, setting<Link2Timeout>, "Link2Timeout"},
    {68, W::ByteThenZero, setting<Link2Parity>, "Link2Parity"},
    {70, W::ByteThenZero, plus<Link2DataBits, 6>, "Link2DataBits"},
    {72, W::ByteThenZero, plus<Link2StopBits, 1>, "Link2StopBits"},
    {74, W::ByteThenZero, setting<IdMode>, "IdMode"},
    {76, W::ByteThenZero, setting<RegistersPerId>, "RegistersPerId"},
    {78, W::ByteThenZero, setting<AlarmKind>, "AlarmKind"},
    {80, W::Word, setting<AlarmStart>, "AlarmStart"},
    {82, W::ByteThenZero, alarmCount, "AlarmCount"},
    {84, W::ByteThenZero, setting<AlarmCapacity>, "AlarmCapacity"},
    {86, W::ByteThenZero, setting<CanBaud>, "CanBaud"},
    {88, W::ByteThenZero, setting<CanFrameFormat>, "CanFrameFormat"},
    {90, W::ByteThenZero, setting<CanFrameType>, "CanFrameType"},
    {92, W::ByteThenZero, setting<CanNodeId>, "CanNodeId"},
    {94, W::Byte, setting<CanNodeStart>, "CanNodeStart"},
    {95, W::Byte, setting<CanFunction>, "CanFunction"},
    {96, W::Word, setting<CanTpdoInhibit>, "CanTpdoInhibit"},
    {98, W::Word, setting<ShareOwnId>, "ShareOwnId"},
    {100, W::Word, setting<ShareCode3>, "ShareCode3"},
    {102, W::Word, setting<ShareCode4>, "ShareCode4"},
    {104, W::Word, setting<ShareCode5>, "ShareCode5"},
    {106, W::Word, setting<SlaveOwnId>, "SlaveOwnId"},
    {108, W::Word, setting<SlaveCode6>, "SlaveCode6"},
    {110, W::ByteThenZero, setting<AnalogInKind>, "AnalogInKind"},
    {112, W::Byte, setting<AnalogOutKind>, "AnalogOutKind"},
    {113, W::Byte, extensions, "Extensions"},
    {114, W::Word, setting<AnalogInRegister>, "AnalogInRegister"},
    {116, W::Word, setting<AnalogOutRegister>, "AnalogOutRegister"},
};

// The fields tile offsets 4..117 without gap or overlap.
constexpr bool tilesHeader()
{
    // Starts at image::HeaderFirst and adds each width. The first entry sits at 4 and is
    // ByteThenZero, so the next one must sit at 6.
    std::size_t next = image::HeaderFirst;
    for (const HeaderField &f : kHeader) {
        if (f.offset != next) {
            return false;
        }
        next += sizeOf(f.width);
    }
    // The last entry must end exactly at image::HeaderEnd, so the table cannot stop short of the
    // header's end.
    return next == image::HeaderEnd;
}
// Evaluated at compile time, so a misplaced entry fails the build instead of producing a shifted
// header.
static_assert(tilesHeader());

} // namespace

std::vector<HeaderFieldLayout> projectHeaderLayout()
{
    std::vector<HeaderFieldLayout> fields;
    for (const HeaderField &f : kHeader) {
        // The size comes from sizeOf, so ByteThenZero fields are reported as two bytes.
        fields.push_back({f.offset, sizeOf(f.width), f.name});
    }
    return fields;
}

int imageAlarmCount(const PageStore &store)
{
    // Clamps the stored count: a setting above image::MaxAlarms is carried as image::MaxAlarms,
    // and a smaller one is carried as it is.
    return std::min<int>(get(store, settings::AlarmCount), image::MaxAlarms);
}

void writeProjectHeader(ImageWriter &out, const PageStore &store)
{
    for (const HeaderField &f : kHeader) {
        // Values are computed from the store in table order, and none of them depends on what was
        // patched before it.
        const std::uint32_t v = f.value(store);
        if (f.width == Width::Word) {
            // Patching writes at fixed offsets, so the image must already reach the end of the
            // header.
            out.patchU16(f.offset, v);
        } else {
            out.patchU8(f.offset, v); // the zero byte of ByteThenZero is already there
        }
    }
}

} // namespace atelion
