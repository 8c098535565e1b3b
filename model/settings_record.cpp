/*
 * Fills record 0 with the settings of a new project and keeps two small helpers around it.
 * repairSettings puts device 8 back where old projects stored 0, and the reserved-entry pair
 * copies one byte and one text out of record 0 and back in. Every write goes through the Setting
 * names and the generic set, so each default lands in the column and index its name fixes.
 */
#include "model/settings_record.h"

#include <cstring>

namespace atelion {
namespace {

using namespace settings;

// Pairs a setting with its starting value; one table per width keeps T matching the setting's
// column type.
template <typename T>
struct Default
{
    Setting<T> setting;
    T value;
};

// The settings of a new project. Entries not listed start at 0.
constexpr Default<std::uint16_t> kWordDefaults[] = {
    {Link1Parity, 2},   {Link1DataBits, 1}, {Link2DataBits, 2},  {Link1Protocol, 10},
    {Link2Protocol, 1}, {PanelModel, 1},    {LedRegister, 2100}, {AlarmKind, 1},
    {AlarmStart, 100},
};

constexpr Default<std::uint8_t> kByteDefaults[] = {
    {ReservedOptionA2, 1},
};

constexpr Default<std::uint32_t> kDwordDefaults[] = {
    {Link1Id, 1},
    {Link1Timeout, 200},
    {InitialPage, 1},
    {ScreenSaver, 6},
    {HeaderReserved, 1},
    {FocusColour, 255},
    {PageRequestRegister, 2180},
    {CurrentPageRegister, 1180},
    {Link2Id, 2},
    {Link2Baud, 3},
    {Link2Timeout, 100},
    {Link2Port, 1},
    {PageBackground, 0xFFFF00},
    {TextFont, 1},
    {TextBackground, 0xFFFF00},
    {FastReadDevice, kDefaultFastReadDevice},
    {ReservedDevice, kDefaultFastReadDevice},
    {CanBaud, 3},
    {CanNodeId, 1},
    {CanTpdoInhibit, 100},
    {ShareOwnId, 100},
    {ShareCode3, 101},
    {ShareCode4, 102},
    {ShareCode5, 103},
    {SlaveOwnId, 201},
    {SlaveCode6, 200},
};

template <typename T, std::size_t N>
void apply(PageStore &store, const Default<T> (&table)[N])
{
    for (const auto &d : table) {
        set(store, d.setting, d.value);
    }
}

} // namespace

void applyNewProjectSettings(PageStore &store, std::string_view password)
{
    auto r0 = store.record(0);
    // Record 0 is zeroed first, so every slot missing from the tables starts at 0, whatever the
    // store held before.
    std::memset(r0.data(), 0, r0.size());
    apply(store, kWordDefaults);
    apply(store, kByteDefaults);
    apply(store, kDwordDefaults);
    set(store, CheckByte, kCheckByte);
    set(store, CheckWord, kCheckWord);
    // A longer password is cut to four characters: "123456" is stored as "1234", and a shorter one
    // stays as given.
    store.setText(0, col::OrganText1, PasswordText, password.substr(0, MaxPasswordLength));
}

void repairSettings(PageStore &store)
{
    for (auto s : {FastReadDevice, ReservedDevice}) {
        if (get(store, s) == 0) {
            set(store, s, kDefaultFastReadDevice);
        }
    }
}

ReservedEntries readReservedEntries(const PageStore &store)
{
    return {get(store, ReservedByte), std::string(store.text(0, col::OrganText1, ReservedText))};
}

void writeReservedEntries(PageStore &store, const ReservedEntries &entries)
{
    set(store, ReservedByte, entries.byte);
    store.setText(0, col::OrganText1, ReservedText, entries.text);
}

} // namespace atelion
