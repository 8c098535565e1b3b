#pragma once

#include "model/message.h"
#include "model/page_store.h"
#include "sim/core/alarm_list.h"
#include "sim/core/bit_operand.h"
#include "sim/core/macro_program.h"
#include "sim/core/register_organ.h"
#include "sim/core/sim_memory.h"

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The panel running a compiled project: the page on show, the organs' live state on the
// simulated memory, the operator's touches and keys, and the 100 ms clock (macro, page
// exchange registers, alarms, trend samples).
namespace atelion::sim {

inline constexpr int kTickMs = 100;

// What a touch or key did, for the window to show.
struct TouchResult
{
    bool pageChanged = false;
    bool languageChanged = false;
    std::optional<Message> notice; // a refusal or a function the simulator does not have
};

class PanelSimulator
{
public:
    using Clock = std::function<std::time_t()>;

    // `store` holds the project as the image carries it (settings in record 0) and stays the
    // simulator's: live texts are written into its slots before drawing.
    PanelSimulator(PageStore &store, std::vector<MacroInstruction> macro, BitDeviceShape shape,
                   Clock clock = {});

    SimMemory &memory() { return m_memory; }
    const SimMemory &memory() const { return m_memory; }
    const PageStore &store() const { return m_store; }
    const BitDeviceShape &shape() const { return m_shape; }
    std::span<const MacroInstruction> macro() const { return m_macro; }

    int currentPage() const { return m_page; } // record index, 0 when no page exists
    Language language() const { return m_language; }
    void setLanguage(Language language) { m_language = language; }
    // The record of the page numbered `number` (PageAttr[1]), or nothing.
    std::optional<int> pageByNumber(int number) const;
    // Shows the page numbered `number`; a message when there is none.
    std::optional<Message> showPage(int number);

    // One clock period: the clock registers, the macro, the page-change and page-report
    // registers, alarms, trends.
    MacroRun tick();
    long long elapsedMs() const { return m_elapsedMs; }

    // Organs of the page on show.
    // Pictures shown by their bit, rectangles and ellipses by their register (non-zero).
    bool organVisible(int slot) const;
    bool lampOn(int slot) const;
    bool bitSwitchOn(int slot) const;
    RegisterView registerView(int slot) const;
    std::optional<Message> enterRegister(int slot, std::string_view typed);
    // The state shown by a dynamic text (index into its states), or nothing when no state has
    // the register's value.
    std::optional<int> dynamicTextState(int slot) const;
    // An operator touch on a dynamic text that takes entries: the next state's value is written.
    void pressDynamicText(int slot);
    // The characters an ASCII/Chinese organ reads from its registers (two bytes a register,
    // low byte first), up to its length or the first zero byte.
    std::string asciiText(int slot) const;
    TouchResult pressFunctionKey(int slot);
    // A bit switch touched (down) and released (up).
    void pressBitSwitch(int slot, bool down);
    // A panel key by its row (F1 = 0 ... as the page's key table numbers them), down or up:
    // the page's key jump, the bit switches bound to it and the key register.
    TouchResult pressPanelKey(int row, bool down);
    // The fill of a bar from 0 to 1.
    double barFill(int slot) const;
    // Trend samples (0..1 of the range), oldest first, at most the organ's sample count.
    const std::deque<double> &trendSamples(int slot) const;

    const AlarmList &alarms() const { return m_alarms; }

private:
    void enterPage(int record);
    void writeClock();
    // A jump-list target: 0 the page on show, 1..240 a page number, above that system pages.
    TouchResult jumpTo(int target);
    void samplePageTrends();
    void followPageRegisters();
    // The device code and value of a trend's or bar's register (16 or 32 bit by its data type).
    int wordDevice(int slot) const;
    std::uint32_t wordValue(int slot, std::uint32_t address) const;

    PageStore &m_store;
    std::vector<MacroInstruction> m_macro;
    BitDeviceShape m_shape;
    Clock m_clock;
    SimMemory m_memory;
    AlarmList m_alarms;
    int m_page = 0;
    Language m_language = Language::Chinese;
    long long m_elapsedMs = 0;
    std::map<int, std::deque<double>> m_trends; // by slot, for the page on show
    std::map<int, long long> m_nextSample;
    std::optional<std::uint16_t> m_lastPageRequest;
};

} // namespace atelion::sim
