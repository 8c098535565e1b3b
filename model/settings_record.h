/*
 * Names every project setting as a typed slot of record 0 in the page store. A Setting pairs an
 * organ column with an index, and get and set read or write that one slot. The B, W and D aliases
 * fix the width at 8, 16 or 32 bits. Text settings are plain indices into OrganText1, used through
 * the store's text calls.
 */
#pragma once

#include "model/page_store.h"

#include <string>
#include <string_view>

// Record 0 of the page store carries the project-wide settings inside the organ columns.
// Each setting is named here once; everything else reads and writes it through these names.
namespace atelion {

// A Setting is a slot, not a value: {OrganAddress, 12} means index 12 of column OrganAddress in
// record 0.
template <typename T>
struct Setting
{
    Column<T> column;
    int index;
};

template <typename T>
T get(const PageStore &store, Setting<T> s)
{
    return store.get(0, s.column, s.index);
}

// T is deduced from both the setting and the value, so a plain int literal such as 2 does not
// match a W setting; pass a std::uint16_t.
template <typename T>
void set(PageStore &store, Setting<T> s, T value)
{
    store.set(0, s.column, s.index, value);
}

namespace settings {
using B = Setting<std::uint8_t>;
using W = Setting<std::uint16_t>;
using D = Setting<std::uint32_t>;

inline constexpr B ReservedByte{col::OrganType, 1};
inline constexpr B CheckByte{col::OrganType, kCheckSlot};
inline constexpr int PasswordText = 0;      // OrganText1[0]
inline constexpr int ReservedText = 1;      // OrganText1[1]
// Alarm texts start well above the password and reserved texts in the same column, so the two
// ranges do not overlap.
inline constexpr int FirstAlarmText = 100;  // OrganText1/2[100..179]
inline constexpr int MaxAlarms = 80;
// applyNewProjectSettings cuts the password to this many characters.
inline constexpr int MaxPasswordLength = 4;

// Link 1 and link 2 share a column here, at index 0 and 1, as in the pairs below.
inline constexpr W Link1Parity{col::OrganLeft, 0};
inline constexpr W Link2Parity{col::OrganLeft, 1};
inline constexpr W Link1DataBits{col::OrganTop, 0};
inline constexpr W Link2DataBits{col::OrganTop, 1};
inline constexpr W Link1StopBits{col::OrganWidth, 0};
inline constexpr W Link2StopBits{col::OrganWidth, 1};
inline constexpr W Link1Protocol{col::OrganHeight, 0};
inline constexpr W Link2Protocol{col::OrganHeight, 1};
// Word settings sit at scattered indices of OrganAddress: 0, 10, 12, 15 to 21 and 100 to 103, with
// CheckWord at kCheckSlot.
inline constexpr W PanelModel{col::OrganAddress, 0};
inline constexpr W KeyRegister{col::OrganAddress, 10};
inline constexpr W LedRegister{col::OrganAddress, 12};
inline constexpr W FastWriteOn{col::OrganAddress, 15};
inline constexpr W FastWriteStart{col::OrganAddress, 16};
inline constexpr W FastWriteLength{col::OrganAddress, 17};
inline constexpr W AnalogInKind{col::OrganAddress, 18};
inline constexpr W AnalogOutKind{col::OrganAddress, 19};
inline constexpr W AnalogInRegister{col::OrganAddress, 20};
inline constexpr W AnalogOutRegister{col::OrganAddress, 21};
inline constexpr W AlarmKind{col::OrganAddress, 100};
inline constexpr W AlarmStart{col::OrganAddress, 101};
inline constexpr W AlarmCount{col::OrganAddress, 102};
inline constexpr W AlarmCapacity{col::OrganAddress, 103};
inline constexpr W CheckWord{col::OrganAddress, kCheckSlot};
inline constexpr B PanelLanguage{col::OrganOperand, 0};
inline constexpr B PageFromPlc{col::OrganOptionA, 0};
inline constexpr B PageToPlc{col::OrganOptionA, 1};
inline constexpr B ReservedOptionA2{col::OrganOptionA, 2};
inline constexpr B Link1FailAlarm{col::OrganOptionA, 3};
inline constexpr B LedExtension{col::OrganOptionA, 4};
inline constexpr B Link2ForOrgans{col::OrganOptionA, 5};
inline constexpr B ClockMacroOn{col::OrganOptionB, 0};
inline constexpr B KeyExtension{col::OrganOptionB, 1};
inline constexpr B DigitKeysRemoved{col::OrganOptionB, 2};
// Link 2's values sit 20 indices above link 1's (Id 0 and 20, Baud 1 and 21, Timeout 2 and 22),
// while the ports pair at 30 and 31.
inline constexpr D Link1Id{col::OrganValueA, 0};
inline constexpr D Link1Baud{col::OrganValueA, 1};
inline constexpr D Link1Timeout{col::OrganValueA, 2};
inline constexpr D InitialPage{col::OrganValueA, 3};
inline constexpr D ScreenSaver{col::OrganValueA, 4};
inline constexpr D HeaderReserved{col::OrganValueA, 5};
inline constexpr D FocusColour{col::OrganValueA, 6};
inline constexpr D PasswordPage{col::OrganValueA, 7};
inline constexpr D PageRequestRegister{col::OrganValueA, 10};
inline constexpr D CurrentPageRegister{col::OrganValueA, 11};
inline constexpr D IdMode{col::OrganValueA, 12};
inline constexpr D RegistersPerId{col::OrganValueA, 13};
inline constexpr D ReservedValue14{col::OrganValueA, 14};
inline constexpr D Link2Id{col::OrganValueA, 20};
inline constexpr D Link2Baud{col::OrganValueA, 21};
inline constexpr D Link2Timeout{col::OrganValueA, 22};
inline constexpr D Link1Port{col::OrganValueA, 30};
inline constexpr D Link2Port{col::OrganValueA, 31};
inline constexpr D PageBackground{col::OrganValueA, 50};
inline constexpr D TextFont{col::OrganValueA, 51};
inline constexpr D TextBackground{col::OrganValueA, 52};
inline constexpr D TextForeground{col::OrganValueA, 53};
// A stored 0 becomes device 8 through repairSettings; a new project starts at 8.
inline constexpr D FastReadDevice{col::OrganValueA, 60};
inline constexpr D FastReadStart{col::OrganValueA, 61};
inline constexpr D FastReadLength{col::OrganValueA, 62};
inline constexpr D ReservedDevice{col::OrganValueA, 63};
// The CAN and data-sharing settings fill OrganValueB from index 0 to 12.
inline constexpr D CanFunction{col::OrganValueB, 0};
inline constexpr D CanBaud{col::OrganValueB, 1};
inline constexpr D CanFrameFormat{col::OrganValueB, 2};
inline constexpr D CanFrameType{col::OrganValueB, 3};
inline constexpr D CanNodeId{col::OrganValueB, 4};
inline constexpr D CanNodeStart{col::OrganValueB, 5};
inline constexpr D CanTpdoInhibit{col::OrganValueB, 6};
inline constexpr D ShareOwnId{col::OrganValueB, 7};
inline constexpr D ShareCode3{col::OrganValueB, 8};
inline constexpr D ShareCode4{col::OrganValueB, 9};
inline constexpr D ShareCode5{col::OrganValueB, 10};
inline constexpr D SlaveOwnId{col::OrganValueB, 11};
inline constexpr D SlaveCode6{col::OrganValueB, 12};

// A fast-read device of 0 (older projects) means word device 8.
inline constexpr std::uint32_t kDefaultFastReadDevice = 8;
} // namespace settings

// The two record-0 entries that pass through from open to save unchanged.
struct ReservedEntries
{
    // Holds the ReservedByte slot, OrganType index 1.
    std::uint8_t byte = 0;
    std::string text; // GBK bytes
};

// Writes the new-project settings into record 0 (cleared first); `password` is the four-digit
// system super password.
void applyNewProjectSettings(PageStore &store, std::string_view password);

// Old projects stored 0 where device 8 is meant.
void repairSettings(PageStore &store);

// The text is copied into a std::string, so the result keeps its value when the store changes
// afterwards.
ReservedEntries readReservedEntries(const PageStore &store);
void writeReservedEntries(PageStore &store, const ReservedEntries &entries);

} // namespace atelion
