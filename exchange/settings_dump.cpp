/*
 * Builds the settings and alarm sections from page 0 of the store. Each setting is read through a
 * table that pairs a name with a function pointer, so the dump lists every setting of the table in
 * the table's order, followed by two texts. The alarm section covers the alarms in use, widened to
 * the highest alarm that still holds text, and writes both texts of each alarm.
 */
#include "exchange/dump_sections.h"
#include "model/settings_record.h"

#include <algorithm>

namespace atelion::dump {
namespace {

// One row of kSettings: the field's name in the dump and the function that reads its value.
struct NamedSetting
{
    const char *name;
    std::uint32_t (*read)(const PageStore &);
};

// One instantiation per setting key, so that each key can stand in a constexpr table as a plain
// function pointer.
template <auto S> std::uint32_t read(const PageStore &store)
{
    return get(store, S);
}

// Every setting of record 0 by name, in the order of the working-parameter dialogs. The check
// values are left out: every save writes them anew.
namespace s = settings;
// Names and order here become the field names and order of every settings section, so renaming,
// adding or moving a row changes the rendered dump of every project.
constexpr NamedSetting kSettings[] = {
    {"panel model", read<s::PanelModel>},
    {"panel language", read<s::PanelLanguage>},
    {"initial page", read<s::InitialPage>},
    {"screen saver minutes", read<s::ScreenSaver>},
    {"focus colour", read<s::FocusColour>},
    {"password page", read<s::PasswordPage>},
    {"link1 protocol", read<s::Link1Protocol>},
    {"link1 port", read<s::Link1Port>},
    {"link1 id", read<s::Link1Id>},
    {"link1 baud", read<s::Link1Baud>},
    {"link1 parity", read<s::Link1Parity>},
    {"link1 data bits", read<s::Link1DataBits>},
    {"link1 stop bits", read<s::Link1StopBits>},
    {"link1 timeout", read<s::Link1Timeout>},
    {"link1 fail alarm", read<s::Link1FailAlarm>},
    {"link2 protocol", read<s::Link2Protocol>},
    {"link2 port", read<s::Link2Port>},
    {"link2 id", read<s::Link2Id>},
    {"link2 baud", read<s::Link2Baud>},
    {"link2 parity", read<s::Link2Parity>},
    {"link2 data bits", read<s::Link2DataBits>},
    {"link2 stop bits", read<s::Link2StopBits>},
    {"link2 timeout", read<s::Link2Timeout>},
    {"link2 for organs", read<s::Link2ForOrgans>},
    {"id mode", read<s::IdMode>},
    {"registers per id", read<s::RegistersPerId>},
    {"page from plc", read<s::PageFromPlc>},
    {"page to plc", read<s::PageToPlc>},
    {"page request register", read<s::PageRequestRegister>},
    {"current page register", read<s::CurrentPageRegister>},
    {"fast write on", read<s::FastWriteOn>},
    {"fast write start", read<s::FastWriteStart>},
    {"fast write length", read<s::FastWriteLength>},
    {"fast read device", read<s::FastReadDevice>},
    {"fast read start", read<s::FastReadStart>},
    {"fast read length", read<s::FastReadLength>},
    {"key register", read<s::KeyRegister>},
    {"led register", read<s::LedRegister>},
    {"key extension", read<s::KeyExtension>},
    {"led extension", read<s::LedExtension>},
    {"digit keys removed", read<s::DigitKeysRemoved>},
    {"clock macro on", read<s::ClockMacroOn>},
    {"analog in kind", read<s::AnalogInKind>},
    {"analog in register", read<s::AnalogInRegister>},
    {"analog out kind", read<s::AnalogOutKind>},
    {"analog out register", read<s::AnalogOutRegister>},
    {"alarm kind", read<s::AlarmKind>},
    {"alarm start", read<s::AlarmStart>},
    {"alarm count", read<s::AlarmCount>},
    {"alarm capacity", read<s::AlarmCapacity>},
    {"page background", read<s::PageBackground>},
    {"text font", read<s::TextFont>},
    {"text background", read<s::TextBackground>},
    {"text foreground", read<s::TextForeground>},
    {"can function", read<s::CanFunction>},
    {"can baud", read<s::CanBaud>},
    {"can frame format", read<s::CanFrameFormat>},
    {"can frame type", read<s::CanFrameType>},
    {"can node id", read<s::CanNodeId>},
    {"can node start", read<s::CanNodeStart>},
    {"can tpdo inhibit", read<s::CanTpdoInhibit>},
    {"share own id", read<s::ShareOwnId>},
    {"share code 3", read<s::ShareCode3>},
    {"share code 4", read<s::ShareCode4>},
    {"share code 5", read<s::ShareCode5>},
    {"slave own id", read<s::SlaveOwnId>},
    {"slave code 6", read<s::SlaveCode6>},
    {"reserved byte", read<s::ReservedByte>},
    {"reserved option a2", read<s::ReservedOptionA2>},
    {"reserved header value", read<s::HeaderReserved>},
    {"reserved value 14", read<s::ReservedValue14>},
    {"reserved device", read<s::ReservedDevice>},
};

} // namespace

DumpSection settingsSection(const PageStore &store)
{
    // Order {0,0,-1} puts settings first in every dump.
    DumpSection section{"settings", {}, {0, 0, -1}};
    for (const NamedSetting &setting : kSettings) {
        // Every value is written as an unsigned decimal number, whatever it means.
        add(section, setting.name, std::to_string(setting.read(store)));
    }
    // Page 0's text columns also hold these project-wide texts, addressed by settings entry
    // numbers.
    add(section, "super password", quoteText(store.text(0, col::OrganText1, s::PasswordText)));
    add(section, "reserved text", quoteText(store.text(0, col::OrganText1, s::ReservedText)));
    return section;
}

DumpSection alarmSection(const PageStore &store)
{
    // The alarms in use, and any text kept beyond them.
    int last = std::min<int>(get(store, s::AlarmCount), s::MaxAlarms);
    // Scanning down from the last possible alarm, the first one with either text sets the end.
    // With AlarmCount 3 and text kept at alarm 10 (when MaxAlarms is at least 10), alarms 1 to 10
    // are written. If none has text, last stays at the clamped count, so a count of 0 gives a
    // section without fields.
    for (int k = s::MaxAlarms; k > last; --k) {
        // Alarm k's texts sit at entry FirstAlarmText + k - 1, so alarm 1 is at FirstAlarmText
        // itself.
        const int entry = s::FirstAlarmText + k - 1;
        if (!store.text(0, col::OrganText1, entry).empty() ||
            !store.text(0, col::OrganText2, entry).empty()) {
            last = k;
            break;
        }
    }
    // Order {1,0,-1} places alarms right after settings.
    DumpSection section{"alarms", {}, {1, 0, -1}};
    for (int k = 1; k <= last; ++k) {
        const int entry = s::FirstAlarmText + k - 1;
        const std::string n = "alarm " + std::to_string(k);
        // Each alarm gives two fields, taken from text columns 1 and 2 of its entry.
        add(section, n + " one", quoteText(store.text(0, col::OrganText1, entry)));
        add(section, n + " two", quoteText(store.text(0, col::OrganText2, entry)));
    }
    return section;
}

} // namespace atelion::dump
