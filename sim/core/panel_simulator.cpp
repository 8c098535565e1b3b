/*
 * Runs a compiled panel project on simulated memory. The constructor shows a first page, and each
 * tick writes the wall clock into fixed registers, runs the macro once, follows a page request
 * from the PLC, scans alarms and takes trend samples. Every page change goes through enterPage,
 * which drops the previous page's trend history and can report the new page number to a register.
 * Organ queries and touches read their columns from the store for the page on show and read or
 * write m_memory, so the macro and the operator act on the same memory.
 */
#include "sim/core/panel_simulator.h"

#include "model/panel_text_language.h"
#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"
#include "organs/panel_keys.h"
#include "sim/core/dynamic_text_states.h"

#include <algorithm>

namespace atelion::sim {
namespace {

// Page records run from 1 to this count, and pageByNumber scans all of them.
constexpr int kPagesPerProject = 240;
constexpr int kAlarmRecordStep = 100;
// Function key flags and functions.
constexpr std::uint16_t kJumpFlag = 0x0004;
constexpr std::uint16_t kFunctionFlag = 0x0008;
constexpr int kLanguageFunction = 3;
// Bit switch operations.
constexpr int kSetOn = 0;
constexpr int kSetOff = 1;
constexpr int kHold = 2;
constexpr int kAlternate = 3;
// Trend limits of the dialog.
constexpr int kMinTrendSamples = 2;
constexpr int kMaxTrendSamples = 63;
constexpr long long kMsPerSecond = 1000;
constexpr int kFirstKeyRow = 10; // PageAttr[10 + row]
constexpr int kKeyRows = 22;
constexpr int kKeysPerRegister = 16;

const std::deque<double> kNoSamples;

// The panel's own clock registers, read by the date and time organs' registers.
constexpr std::uint32_t kSecondRegister = 5010;
constexpr std::uint32_t kMinuteRegister = 5011;
constexpr std::uint32_t kHourRegister = 5012;
constexpr std::uint32_t kDayRegister = 5013;
constexpr std::uint32_t kMonthRegister = 5015;
constexpr std::uint32_t kYearRegister = 5016;

Message noSuchPage(int number)
{
    return {"画面 " + std::to_string(number) + " 不存在 ！",
            "Page " + std::to_string(number) + " does not exist!"};
}

} // namespace

// The clock defaults to the system time when none is given. The alarm list holds (AlarmCapacity +
// 1) × 100 records, so a capacity setting of 2 gives 300.
PanelSimulator::PanelSimulator(PageStore &store, std::vector<MacroInstruction> macro,
                               BitDeviceShape shape, Clock clock)
    : m_store(store), m_macro(std::move(macro)), m_shape(shape),
      m_clock(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })),
      m_alarms(alarmSources(store, shape),
               static_cast<std::size_t>(get(store, settings::AlarmCapacity) + 1) * kAlarmRecordStep)
{
    m_language = panelTextLanguage(store);
    // InitialPage is a page number (PageAttr[1]), not a record, so it is looked up. With no match
    // the lowest used record is shown, and with no used page m_page stays 0, which trends and
    // panel keys treat as nothing on show.
    const auto initial = pageByNumber(static_cast<int>(get(store, settings::InitialPage)));
    // The clock registers are filled before the first page is entered, so the first trend samples
    // already see them.
    writeClock();
    if (initial) {
        enterPage(*initial);
    } else if (const auto lowest = store.lowestUsedPage()) {
        enterPage(*lowest);
    }
}

std::optional<int> PanelSimulator::pageByNumber(int number) const
{
    // This is a linear search over used records comparing the decimal text of attribute 1, so the
    // first record with a matching number wins when numbers repeat.
    for (int r = 1; r <= kPagesPerProject; ++r) {
        if (m_store.IsPageUsed(r) && parseDecimal(m_store.pageAttr(r, 1)) == number) {
            return r;
        }
    }
    return std::nullopt;
}

std::optional<Message> PanelSimulator::showPage(int number)
{
    const std::optional<int> record = pageByNumber(number);
    if (!record) {
        return noSuchPage(number);
    }
    enterPage(*record);
    return std::nullopt;
}

void PanelSimulator::enterPage(int record)
{
    m_page = record;
    // Clearing both maps makes every trend on the new page sample at once, because try_emplace
    // seeds a missing slot's next time with the current elapsed time.
    m_trends.clear();
    m_nextSample.clear();
    samplePageTrends();
    // With PageToPlc set, the page's number goes to CurrentPageRegister, or 0 when its text does
    // not parse.
    if (get(m_store, settings::PageToPlc) != 0) {
        m_memory.setWord(kMacroDevice, get(m_store, settings::CurrentPageRegister),
                         static_cast<std::uint16_t>(parseDecimal(m_store.pageAttr(record, 1)).value_or(0)));
    }
}

void PanelSimulator::writeClock()
{
    // The clock is called once, so all six registers come from the same instant.
    const std::time_t now = m_clock();
    std::tm t{};
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900 below. Each value is cut
    // to 16 bits.
    localtime_r(&now, &t);
    const auto put = [&](std::uint32_t reg, int v) { m_memory.setWord(kMacroDevice, reg, static_cast<std::uint16_t>(v)); };
    put(kSecondRegister, t.tm_sec);
    put(kMinuteRegister, t.tm_min);
    put(kHourRegister, t.tm_hour);
    put(kDayRegister, t.tm_mday);
    put(kMonthRegister, t.tm_mon + 1);
    put(kYearRegister, t.tm_year + 1900);
}

MacroRun PanelSimulator::tick()
{
    // The order is needed: the macro sees this tick's clock, page requests are read after the
    // macro may have written them, and alarms and trends see memory as the macro left it.
    writeClock();
    const MacroRun run = runMacro(m_macro, m_memory);
    // Elapsed time grows by kTickMs per call whatever the real time, and trend intervals are
    // measured against it.
    m_elapsedMs += kTickMs;
    followPageRegisters();
    m_alarms.scan(m_memory, m_clock());
    samplePageTrends();
    return run;
}

void PanelSimulator::followPageRegisters()
{
    if (get(m_store, settings::PageFromPlc) == 0) {
        return;
    }
    // The PLC asks for a page by writing its number; a request is followed once, so that the
    // operator can leave the page again.
    const std::uint16_t request = m_memory.word(kMacroDevice, get(m_store, settings::PageRequestRegister));
    // m_lastPageRequest starts empty, so the first tick always acts on the register.
    if (m_lastPageRequest == request) {
        return;
    }
    m_lastPageRequest = request;
    // Writing 0 clears the request without moving. A number with no page, or the page on show, is
    // recorded but ignored, so the PLC must write another value before the same number acts again.
    if (request != 0) {
        if (const auto record = pageByNumber(request); record && *record != m_page) {
            enterPage(*record);
        }
    }
}

int PanelSimulator::wordDevice(int slot) const
{
    const std::uint8_t op = m_store.get(m_page, col::OrganOperand, slot);
    // deviceCode gets 2 when the operand's high bit is set, otherwise 1.
    return deviceCode(OrganOperand::device(op), OrganOperand::highBit(op) ? 2 : 1);
}

std::uint32_t PanelSimulator::wordValue(int slot, std::uint32_t address) const
{
    // A low part of 1 marks a 32-bit register, read as a double word at the same address.
    const bool is32 = OrganOperand::low(m_store.get(m_page, col::OrganOperand, slot)) == 1;
    const int device = wordDevice(slot);
    return is32 ? m_memory.dword(device, address) : m_memory.word(device, address);
}

namespace {
double fraction(double value, double zero, double full)
{
    // This maps a value to 0..1 of zero..full and clamps outside it. For example, zero 0, full 200
    // and value 50 give 0.25, while value 250 gives 1. An empty range would divide by zero, so it
    // becomes a step: 1 at or above full, else 0.
    if (full == zero) {
        return value >= full ? 1.0 : 0.0;
    }
    return std::clamp((value - zero) / (full - zero), 0.0, 1.0);
}
} // namespace

void PanelSimulator::samplePageTrends()
{
    // Record 0 means no page is on show, so there is nothing to sample.
    if (m_page == 0) {
        return;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (m_store.organType(m_page, slot) != organ::Trend) {
            continue;
        }
        // For a trend, OrganFlags is the interval in seconds, and 0 is raised to 1. A value of 5
        // samples every 5000 ms of simulated time.
        const long long interval =
            std::max<long long>(1, m_store.get(m_page, col::OrganFlags, slot)) * kMsPerSecond;
        auto [next, added] = m_nextSample.try_emplace(slot, m_elapsedMs);
        if (m_elapsedMs < next->second) {
            continue;
        }
        // The next time counts from now rather than from the missed due time, so late ticks do not
        // pile up samples.
        next->second = m_elapsedMs + interval;
        const double value = wordValue(slot, m_store.get(m_page, col::OrganAddress, slot));
        std::deque<double> &samples = m_trends[slot];
        // ValueB is the range's zero and ValueA its full scale.
        samples.push_back(fraction(value, m_store.get(m_page, col::OrganValueB, slot),
                                   m_store.get(m_page, col::OrganValueA, slot)));
        // OrganFormat is the sample count, kept within 2..63, so a count of 100 keeps 63. The
        // oldest samples fall off the front.
        const auto keep = static_cast<std::size_t>(std::clamp<int>(
            m_store.get(m_page, col::OrganFormat, slot), kMinTrendSamples, kMaxTrendSamples));
        while (samples.size() > keep) {
            samples.pop_front();
        }
    }
}

const std::deque<double> &PanelSimulator::trendSamples(int slot) const
{
    const auto it = m_trends.find(slot);
    // The reference into m_trends lasts only until the next page change clears the map. Slots
    // without samples get the shared empty deque.
    return it == m_trends.end() ? kNoSamples : it->second;
}

double PanelSimulator::barFill(int slot) const
{
    const auto reg = [&](std::uint32_t address) { return static_cast<double>(wordValue(slot, address)); };
    // With OptionA set, full scale is read from the register at ParamA instead of the constant
    // ValueA. OptionC likewise takes the zero from the register at OrganFlags instead of ValueB.
    // All of these registers use the bar's own device and width.
    const double full = m_store.get(m_page, col::OrganOptionA, slot) != 0
                            ? reg(m_store.get(m_page, col::OrganParamA, slot))
                            : m_store.get(m_page, col::OrganValueA, slot);
    const double zero = m_store.get(m_page, col::OrganOptionC, slot) != 0
                            ? reg(m_store.get(m_page, col::OrganFlags, slot))
                            : m_store.get(m_page, col::OrganValueB, slot);
    return fraction(reg(m_store.get(m_page, col::OrganAddress, slot)), zero, full);
}

bool PanelSimulator::organVisible(int slot) const
{
    switch (m_store.organType(m_page, slot)) {
    case organ::Picture:
        // A picture without OptionB is always shown; with it, its bit decides.
        return m_store.get(m_page, col::OrganOptionB, slot) == 0 || bitSwitchOn(slot);
    case organ::Rectangle:
    case organ::Ellipse: {
        // With OptionC off the shape is always shown. With it on, the word at OrganAddress, on the
        // device the flags name, must be nonzero.
        if (m_store.get(m_page, col::OrganOptionC, slot) == 0) {
            return true;
        }
        const std::uint16_t flags = m_store.get(m_page, col::OrganFlags, slot);
        const int device = deviceCode(OrganFlagsOperand::device(flags), OrganFlagsOperand::link2(flags) ? 2 : 1);
        return m_memory.word(device, m_store.get(m_page, col::OrganAddress, slot)) != 0;
    }
    default:
        return true;
    }
}

bool PanelSimulator::lampOn(int slot) const
{
    const Location bit = organBit(m_store, m_page, slot, m_shape);
    // An OptionB of 1 inverts the lamp, so it is lit while the bit is off.
    const bool negative = m_store.get(m_page, col::OrganOptionB, slot) == 1;
    return m_memory.bit(bit.device, bit.address) != negative;
}

bool PanelSimulator::bitSwitchOn(int slot) const
{
    const Location bit = organBit(m_store, m_page, slot, m_shape);
    return m_memory.bit(bit.device, bit.address);
}

RegisterView PanelSimulator::registerView(int slot) const
{
    // The organ's settings are decoded from the store on each call.
    return viewRegister(RegisterOrgan::fromSlot(m_store, m_page, slot), m_memory);
}

std::optional<Message> PanelSimulator::enterRegister(int slot, std::string_view typed)
{
    return enterRegisterValue(RegisterOrgan::fromSlot(m_store, m_page, slot), typed, m_memory);
}

std::optional<int> PanelSimulator::dynamicTextState(int slot) const
{
    const std::uint16_t flags = m_store.get(m_page, col::OrganFlags, slot);
    const int device = deviceCode(OrganFlagsOperand::device(flags), OrganFlagsOperand::link2(flags) ? 2 : 1);
    const std::uint16_t value = m_memory.word(device, m_store.get(m_page, col::OrganAddress, slot));
    // The first state whose value equals the register wins, so a repeated value always shows the
    // earlier state.
    const std::vector<DynamicTextState> states = dynamicTextStates(m_store, m_page, slot);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].value == value) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void PanelSimulator::pressDynamicText(int slot)
{
    // With OptionA off, the text is display only and ignores touches.
    if (m_store.get(m_page, col::OrganOptionA, slot) == 0) {
        return;
    }
    const std::vector<DynamicTextState> states = dynamicTextStates(m_store, m_page, slot);
    if (states.empty()) {
        return;
    }
    const std::optional<int> now = dynamicTextState(slot);
    // From state i the next state is i+1, wrapping: with 3 states, state 2 goes to 0. A register
    // that matches no state starts at state 0.
    const std::size_t next = now ? (static_cast<std::size_t>(*now) + 1) % states.size() : 0;
    const std::uint16_t flags = m_store.get(m_page, col::OrganFlags, slot);
    const int device = deviceCode(OrganFlagsOperand::device(flags), OrganFlagsOperand::link2(flags) ? 2 : 1);
    m_memory.setWord(device, m_store.get(m_page, col::OrganAddress, slot), states[next].value);
}

std::string PanelSimulator::asciiText(int slot) const
{
    const std::uint16_t flags = m_store.get(m_page, col::OrganFlags, slot);
    const int device = deviceCode(OrganFlagsOperand::device(flags), OrganFlagsOperand::link2(flags) ? 2 : 1);
    const std::uint32_t first = m_store.get(m_page, col::OrganAddress, slot);
    // For this organ, OrganOperand holds the character count.
    const int length = m_store.get(m_page, col::OrganOperand, slot);
    std::string text;
    for (int i = 0; i < length; ++i) {
        // Character i is in register first + i/2, the low byte for even i and the high byte for
        // odd i. A length of 5 reads three registers, the last one only for its low byte.
        const std::uint16_t w = m_memory.word(device, first + static_cast<std::uint32_t>(i / 2));
        const char c = static_cast<char>(i % 2 == 0 ? (w & 0xFF) : (w >> 8));
        if (c == 0) {
            break;
        }
        text.push_back(c);
    }
    return text;
}

TouchResult PanelSimulator::jumpTo(int target)
{
    TouchResult result;
    if (target == 0) {
        return result; // the page on show
    }
    // Targets above 240 are system pages, which are reported instead of shown.
    if (target > kPagesPerProject) {
        result.notice = Message{"系统画面 " + std::to_string(target) + " 不在模拟范围内。",
                                "System page " + std::to_string(target) + " is not simulated."};
        return result;
    }
    result.notice = showPage(target);
    // pageChanged is set only when the page was entered. Jumping to the page on show also enters
    // it again and resets its trends.
    result.pageChanged = !result.notice;
    return result;
}

TouchResult PanelSimulator::pressFunctionKey(int slot)
{
    TouchResult result;
    const std::uint16_t flags = m_store.get(m_page, col::OrganFlags, slot);
    // The jump flag is tested first, so a key with both flags only jumps. The target is the low
    // byte of ValueB.
    if ((flags & kJumpFlag) != 0) {
        return jumpTo(m_store.get(m_page, col::OrganValueB, slot) & 0xFF);
    }
    if ((flags & kFunctionFlag) != 0) {
        const int function = m_store.get(m_page, col::OrganParamB, slot) & 0xFF;
        // Function 3 toggles between the two languages, and any other function number gets a
        // notice.
        if (function == kLanguageFunction) {
            m_language = m_language == Language::Chinese ? Language::English : Language::Chinese;
            result.languageChanged = true;
        } else {
            result.notice = Message{"模拟器不执行此功能 (" + std::to_string(function) + ")。",
                                    "The simulator does not run this function (" + std::to_string(function) + ")."};
        }
    }
    return result;
}

void PanelSimulator::pressBitSwitch(int slot, bool down)
{
    const Location bit = organBit(m_store, m_page, slot, m_shape);
    // ParamB picks the operation. Set-on and set-off act only on press, hold keeps the bit on
    // while pressed, alternate toggles on each press, and other values do nothing.
    switch (m_store.get(m_page, col::OrganParamB, slot)) {
    case kSetOn:
        if (down) {
            m_memory.setBit(bit.device, bit.address, true);
        }
        break;
    case kSetOff:
        if (down) {
            m_memory.setBit(bit.device, bit.address, false);
        }
        break;
    case kHold:
        m_memory.setBit(bit.device, bit.address, down);
        break;
    case kAlternate:
        if (down) {
            m_memory.setBit(bit.device, bit.address, !m_memory.bit(bit.device, bit.address));
        }
        break;
    default:
        break;
    }
}

TouchResult PanelSimulator::pressPanelKey(int row, bool down)
{
    TouchResult result;
    // Rows outside 0..21, or no page on show, change nothing, not even the key register.
    if (row < 0 || row >= kKeyRows || m_page == 0) {
        return result;
    }
    // The key register mirrors the keys held down.
    const std::uint32_t keyRegister = get(m_store, settings::KeyRegister) + static_cast<std::uint32_t>(row / kKeysPerRegister);
    const auto mask = static_cast<std::uint16_t>(1u << (row % kKeysPerRegister));
    const std::uint16_t keys = m_memory.word(kMacroDevice, keyRegister);
    m_memory.setWord(kMacroDevice, keyRegister, static_cast<std::uint16_t>(down ? keys | mask : keys & ~mask));

    // Every bit switch bound to this row through ParamA follows the key, on press and on release.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (m_store.organType(m_page, slot) == organ::BitSwitch
            && m_store.get(m_page, col::OrganParamA, slot) == row) {
            pressBitSwitch(slot, down);
        }
    }
    // Jumps happen only on press.
    if (!down) {
        return result;
    }
    // Protocols with a page register offset keep it in the last two rows of the table.
    if (row >= keyRowCount(get(m_store, settings::Link1Protocol))) {
        return result;
    }
    // Row r's target is the decimal in PageAttr[10 + r], and only its low byte is used. Text that
    // does not parse becomes 0, which keeps the page on show.
    return jumpTo(static_cast<int>(parseDecimal(m_store.pageAttr(m_page, kFirstKeyRow + row)).value_or(0) & 0xFF));
    return result;
}

} // namespace atelion::sim
