/*
 * Tests PanelSimulator against a small PageStore: the fixture builds pages 1 and 2, makes page 1
 * the initial page, and marks bit device 0 as numbered inside words. Each test places organs with
 * test::place and changes settings on the store first. It then takes the simulator from panel(),
 * which is built lazily on first use with a clock that returns the fixture's now. Tests press
 * function keys, panel keys, bit switches and dynamic texts, write SimMemory directly, advance
 * time with tick(), and read back views such as the current page, lamps, visibility, alarms,
 * trends, bars and the clock registers.
 */
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "sim/core/panel_simulator.h"
#include "tests/compiler/image_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion::sim {
namespace {

using test::Organ;
using test::place;

constexpr int kPageOne = 1;
constexpr int kPageTwo = 2;

// Two pages numbered 1 and 2, the first the initial one; M is the plain bit device 1, the
// word-bit device 0 numbers its bits inside words.
class PanelFixture : public testing::Test
{
protected:
    PanelFixture()
    {
        test::freshPage(*store, kPageOne, "One");
        store->setText(kPageOne, col::PageAttr, 1, "1");
        test::freshPage(*store, kPageTwo, "Two");
        store->setText(kPageTwo, col::PageAttr, 1, "2");
        set(*store, settings::InitialPage, std::uint32_t{1});
        // On the numbered device a bit address is word * 16 + bit, so word 3 bit 4 is bit 52.
        shape.numbered[0] = true;
    }

    // Built on first call only, so settings changed after that do not reach it. The clock lambda
    // reads now at each call, so a test moves time by assigning now.
    PanelSimulator &panel()
    {
        if (!sim) {
            sim = std::make_unique<PanelSimulator>(*store, std::vector<MacroInstruction>{}, shape,
                                                   [this] { return now; });
        }
        return *sim;
    }

    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    BitDeviceShape shape;
    // Alarm times start from this value: the first alarm below is raised at 1000.
    std::time_t now = 1000;
    std::unique_ptr<PanelSimulator> sim;
};

TEST_F(PanelFixture, StartsOnTheInitialPageOrElseTheFirstPage)
{
    set(*store, settings::InitialPage, std::uint32_t{2});
    // The simulator is built only here, after the initial page is set to 2.
    EXPECT_EQ(panel().currentPage(), kPageTwo);
    set(*store, settings::InitialPage, std::uint32_t{9});
    // Page 9 does not exist, so the start falls back to the first page. This one is built without
    // a clock argument.
    PanelSimulator fallback(*store, {}, shape);
    EXPECT_EQ(fallback.currentPage(), kPageOne);
}

TEST_F(PanelFixture, AFunctionKeyJumpsToItsPage)
{
    const std::uint16_t jump = 0x0004;
    // valueB holds the target page: 2, then 0 for the page on show, 7 for a missing page and 252
    // for a system page.
    place(*store, kPageOne, Organ{.type = organ::FunctionKey, .slot = 0, .valueB = 2, .flags = jump});
    place(*store, kPageOne, Organ{.type = organ::FunctionKey, .slot = 1, .valueB = 0, .flags = jump});
    place(*store, kPageOne, Organ{.type = organ::FunctionKey, .slot = 2, .valueB = 7, .flags = jump});
    place(*store, kPageOne, Organ{.type = organ::FunctionKey, .slot = 3, .valueB = 252, .flags = jump});

    EXPECT_FALSE(panel().pressFunctionKey(1).pageChanged) << "0 names the page on show";
    const TouchResult missing = panel().pressFunctionKey(2);
    ASSERT_TRUE(missing.notice.has_value());
    EXPECT_EQ(missing.notice->en, "Page 7 does not exist!");
    // The refused keys leave the page unchanged, which is checked just below.
    EXPECT_TRUE(panel().pressFunctionKey(3).notice.has_value()) << "system pages are not simulated";
    EXPECT_EQ(panel().currentPage(), kPageOne);

    EXPECT_TRUE(panel().pressFunctionKey(0).pageChanged);
    EXPECT_EQ(panel().currentPage(), kPageTwo);
}

TEST_F(PanelFixture, TheLanguageFunctionSwitchesTheLanguage)
{
    // paramB 3 is the language function and paramB 4 the brightness one, per the checks below;
    // both use flags 0x0008.
    place(*store, kPageOne, Organ{.type = organ::FunctionKey, .slot = 0, .flags = 0x0008, .paramB = 3});
    place(*store, kPageOne, Organ{.type = organ::FunctionKey, .slot = 1, .flags = 0x0008, .paramB = 4});
    EXPECT_EQ(panel().language(), Language::Chinese);
    EXPECT_TRUE(panel().pressFunctionKey(0).languageChanged);
    EXPECT_EQ(panel().language(), Language::English);
    EXPECT_TRUE(panel().pressFunctionKey(1).notice.has_value()) << "brightness is not simulated";
}

TEST_F(PanelFixture, BitSwitchesSetResetHoldAndToggleTheirBit)
{
    // M10, M11, M12, M13 (plain bit device 1).
    for (int op = 0; op < 4; ++op) {
        // paramB 0..3 picks set on, set off, hold and alternate, as the steps below show. The
        // operand places each bit on device 1 with stored bit number 15.
        place(*store, kPageOne, Organ{.type = organ::BitSwitch, .slot = op,
                                      .address = static_cast<std::uint16_t>(10 + op),
                                      .operand = OrganOperand::make(15, 1, false),
                                      .paramB = static_cast<std::uint16_t>(op)});
    }
    PanelSimulator &p = panel();
    SimMemory &m = p.memory();
    struct Step
    {
        int slot;
        bool down;
        bool expected;
    };
    const Step steps[] = {
        {0, true, true},  {0, false, true},                    // set ON stays on
        {1, true, false},                                      // set OFF
        {2, true, true},  {2, false, false},                   // hold: on while pressed
        {3, true, true},  {3, false, true}, {3, true, false},  // alternate toggles on press
    };
    // M11 starts on, so the set-off press shows a visible change.
    m.setBit(1, 11, true);
    for (const Step &s : steps) {
        p.pressBitSwitch(s.slot, s.down);
        EXPECT_EQ(m.bit(1, 10u + static_cast<std::uint32_t>(s.slot)), s.expected)
            << "slot " << s.slot << (s.down ? " down" : " up");
        // The switch's own on state must follow the bit.
        EXPECT_EQ(p.bitSwitchOn(s.slot), s.expected);
    }
    // None of the switches touched bit 15 of device 1, although each carries bit number 15.
    EXPECT_FALSE(m.bit(1, 15)) << "a plain bit device ignores the stored bit number";
}

TEST_F(PanelFixture, PanelKeysJumpAndWorkTheirBitSwitches)
{
    // Column 10 + 1 maps key index 1, F2, to a page number given as text.
    store->setText(kPageOne, col::PageAttr, 10 + 1, "2"); // F2 opens page 2
    // On numbered device 0, address 3 with bit 4 is bit 3 * 16 + 4 = 52. Pressing panel key 0
    // works this switch.
    place(*store, kPageOne, Organ{.type = organ::BitSwitch, .slot = 0, .address = 3,
                                  .operand = OrganOperand::make(4, 0, false), .paramA = 0, .paramB = 3});
    set(*store, settings::KeyRegister, std::uint16_t{500});
    PanelSimulator &p = panel();
    p.pressPanelKey(0, true);
    EXPECT_TRUE(p.memory().bit(0, 3 * 16 + 4)) << "word 3 bit 4 of the numbered device";
    // Register 500 is the key register: it holds 1 while key 0 is held and 0 once it is released.
    EXPECT_EQ(p.memory().word(0, 500), 1) << "F1 held in the key register";
    p.pressPanelKey(0, false);
    EXPECT_EQ(p.memory().word(0, 500), 0);
    EXPECT_TRUE(p.pressPanelKey(1, true).pageChanged);
    EXPECT_EQ(p.currentPage(), kPageTwo);
}

TEST_F(PanelFixture, TheLastTwoKeyRowsHoldTheRegisterOffsetUnderSomeProtocols)
{
    store->setText(kPageOne, col::PageAttr, 10 + 21, "2");
    set(*store, settings::Link1Protocol, std::uint16_t{4});
    // Key 21 is mapped to page 2 but does not jump while Link1Protocol is 4; with 0 it does.
    EXPECT_FALSE(panel().pressPanelKey(21, true).pageChanged);
    set(*store, settings::Link1Protocol, std::uint16_t{0});
    EXPECT_TRUE(panel().pressPanelKey(21, true).pageChanged);
}

TEST_F(PanelFixture, RegisterEntryIsRefusedOutsideTheLimits)
{
    // valueA 100 is the upper limit and valueB 10 the lower, as the refusals of 101 and 9 show.
    place(*store, kPageOne, Organ{.type = organ::Register, .slot = 0, .address = 100, .optionA = 1,
                                  .valueA = 100, .valueB = 10, .paramA = 0x0300});
    PanelSimulator &p = panel();
    EXPECT_TRUE(p.enterRegister(0, "101").has_value());
    EXPECT_TRUE(p.enterRegister(0, "9").has_value());
    // Refused entries write nothing, so the register is still 0.
    EXPECT_EQ(p.memory().word(0, 100), 0);
    EXPECT_FALSE(p.enterRegister(0, "42").has_value());
    EXPECT_EQ(p.memory().word(0, 100), 42);
    EXPECT_EQ(p.registerView(0).text, "42");
}

TEST_F(PanelFixture, LampsFollowTheirBitAndLogic)
{
    place(*store, kPageOne, Organ{.type = organ::Lamp, .slot = 0, .address = 5,
                                  .operand = OrganOperand::make(0, 1, false)});
    place(*store, kPageOne, Organ{.type = organ::Lamp, .slot = 1, .address = 5,
                                  .operand = OrganOperand::make(0, 1, false), .optionB = 1});
    place(*store, kPageOne, Organ{.type = organ::Lamp, .slot = 2, .address = 5,
                                  .operand = OrganOperand::make(0, 1, true)});
    PanelSimulator &p = panel();
    EXPECT_FALSE(p.lampOn(0));
    EXPECT_TRUE(p.lampOn(1)) << "negative logic";
    p.memory().setBit(1, 5, true);
    EXPECT_TRUE(p.lampOn(0));
    EXPECT_FALSE(p.lampOn(1));
    EXPECT_FALSE(p.lampOn(2)) << "the same address on Link 2 is another bit";
}

TEST_F(PanelFixture, PicturesAndShapesShowByTheirBitOrRegister)
{
    // optionB 1 makes the picture follow bit 20 of device 1. The picture without it always shows.
    place(*store, kPageOne, Organ{.type = organ::Picture, .slot = 0, .address = 20,
                                  .operand = OrganOperand::make(0, 1, false), .optionB = 1});
    place(*store, kPageOne, Organ{.type = organ::Picture, .slot = 1, .address = 20,
                                  .operand = OrganOperand::make(0, 1, false)});
    // The ellipse shows by register 30: hidden at 0, shown once it holds 5.
    place(*store, kPageOne, Organ{.type = organ::Ellipse, .slot = 2, .address = 30, .optionC = 1});
    PanelSimulator &p = panel();
    EXPECT_FALSE(p.organVisible(0));
    EXPECT_TRUE(p.organVisible(1)) << "without visibility control";
    EXPECT_FALSE(p.organVisible(2));
    p.memory().setBit(1, 20, true);
    p.memory().setWord(0, 30, 5);
    EXPECT_TRUE(p.organVisible(0));
    EXPECT_TRUE(p.organVisible(2));
}

TEST_F(PanelFixture, ADynamicTextShowsTheStateOfItsValue)
{
    const int slot = 150;
    place(*store, kPageOne, Organ{.type = organ::DynamicText, .slot = slot, .address = 20,
                                  .operand = 3, .optionA = 1});
    // PoolIndex gives an optional pool position for the organ's slot; it is dereferenced directly.
    store->setText(kPageOne, col::OrganTextPool, *PoolIndex(slot, 1, 1), "Stop0000");
    store->setText(kPageOne, col::OrganTextPool, *PoolIndex(slot, 1, 2), "Run0010");
    // state 3 empty: value 2
    PanelSimulator &p = panel();
    // Value 0 shows state 0, 0x10 state 1 and 2 state 2; 7 matches no state and gives an empty
    // result.
    EXPECT_EQ(p.dynamicTextState(slot), 0);
    p.memory().setWord(0, 20, 0x10);
    EXPECT_EQ(p.dynamicTextState(slot), 1);
    p.memory().setWord(0, 20, 2);
    EXPECT_EQ(p.dynamicTextState(slot), 2);
    p.memory().setWord(0, 20, 7);
    EXPECT_FALSE(p.dynamicTextState(slot).has_value());
    // With no state shown, a press writes the first state's value, 0. The next press moves on to
    // state 1, 0x10.
    p.pressDynamicText(slot);
    EXPECT_EQ(p.memory().word(0, 20), 0) << "no state shown: the first one is chosen";
    p.pressDynamicText(slot);
    EXPECT_EQ(p.memory().word(0, 20), 0x10);
}

TEST_F(PanelFixture, AlarmBitsFillTheAlarmList)
{
    set(*store, settings::AlarmKind, std::uint16_t{0});
    set(*store, settings::AlarmStart, std::uint16_t{20});
    set(*store, settings::AlarmCount, std::uint16_t{18});
    // The text for alarm 18 goes at FirstAlarmText + 17 on page 0.
    store->setText(0, col::OrganText1, settings::FirstAlarmText + 17, "Oil");
    PanelSimulator &p = panel();
    ASSERT_EQ(p.alarms().sources().size(), 18u);
    // The bit the alarm dialog names M337: bit 1 of word 21 of M.
    EXPECT_EQ(p.alarms().sources()[17].bit, (Location{0, 337})) << "alarm 18 is M337";
    p.memory().setBit(0, 21 * 16 + 1, true);
    p.tick();
    ASSERT_EQ(p.alarms().entries().size(), 1u);
    EXPECT_EQ(p.alarms().entries()[0].index, 17);
    // The raise time comes from the fixture clock, 1000. After now moves to 1060 and the bit
    // clears, the entry records 1060.
    EXPECT_EQ(p.alarms().entries()[0].raised, 1000);
    EXPECT_EQ(p.alarms().activeCount(), 1);
    now = 1060;
    p.memory().setBit(0, 21 * 16 + 1, false);
    p.tick();
    EXPECT_EQ(p.alarms().entries()[0].cleared, 1060);
    EXPECT_EQ(p.alarms().activeCount(), 0);
}

TEST_F(PanelFixture, TheAlarmRecordKeepsItsCapacity)
{
    set(*store, settings::AlarmKind, std::uint16_t{1});
    set(*store, settings::AlarmCount, std::uint16_t{1});
    PanelSimulator &p = panel(); // capacity index 0: 100 records
    // Each round raises and clears the one alarm on device 1 address 0 at time 2000 + i, which
    // gives 150 records for 100 places.
    for (int i = 0; i < 150; ++i) { // 150 alarms raised and cleared
        now = 2000 + i;
        p.memory().setBit(1, 0, true);
        p.tick();
        p.memory().setBit(1, 0, false);
        p.tick();
    }
    ASSERT_EQ(p.alarms().entries().size(), 100u);
    // The first 50 records, raised at 2000..2049, are dropped, so the oldest one left was raised
    // at 2050.
    EXPECT_EQ(p.alarms().entries().front().raised, 2050) << "the oldest 50 went";
}

TEST_F(PanelFixture, TrendsSampleAtTheirInterval)
{
    // Full 100, zero 0, 3 samples kept, every 2 s.
    place(*store, kPageOne, Organ{.type = organ::Trend, .slot = 0, .address = 30, .valueA = 100,
                                  .valueB = 0, .format = 3, .flags = 2});
    PanelSimulator &p = panel();
    EXPECT_EQ(p.trendSamples(0).size(), 1u) << "a sample when the page opens";
    p.memory().setWord(0, 30, 50);
    // A tick is 100 ms, so 19 ticks are 1.9 s and bring no new sample. The 20th tick reaches 2 s
    // and samples 50 / 100 = 0.5.
    for (int t = 0; t < 19; ++t) {
        p.tick();
    }
    EXPECT_EQ(p.trendSamples(0).size(), 1u) << "1.9 s later";
    p.tick();
    ASSERT_EQ(p.trendSamples(0).size(), 2u);
    EXPECT_DOUBLE_EQ(p.trendSamples(0).back(), 0.5);
    p.memory().setWord(0, 30, 500);
    // 40 ticks are 4 s and would add two samples, but only three are kept. 500 is clamped to full,
    // 1.0.
    for (int t = 0; t < 40; ++t) {
        p.tick();
    }
    ASSERT_EQ(p.trendSamples(0).size(), 3u) << "the oldest samples go";
    EXPECT_DOUBLE_EQ(p.trendSamples(0).back(), 1.0) << "values beyond full are drawn at full";
}

TEST_F(PanelFixture, BarsFillBetweenTheirZeroAndFullValues)
{
    place(*store, kPageOne, Organ{.type = organ::Bar, .slot = 0, .address = 40, .valueA = 200, .valueB = 100});
    place(*store, kPageOne, Organ{.type = organ::Bar, .slot = 1, .address = 40, .optionA = 1,
                                  .optionC = 1, .paramA = 41, .flags = 42});
    PanelSimulator &p = panel();
    p.memory().setWord(0, 40, 150);
    // (150 - 100) / (200 - 100) = 0.5.
    EXPECT_DOUBLE_EQ(p.barFill(0), 0.5);
    p.memory().setWord(0, 41, 300); // full from D41, zero from D42
    p.memory().setWord(0, 42, 0);
    // Full comes from D41 and zero from D42: (150 - 0) / (300 - 0) = 0.5.
    EXPECT_DOUBLE_EQ(p.barFill(1), 0.5);
    p.memory().setWord(0, 41, 0);
    EXPECT_DOUBLE_EQ(p.barFill(1), 1.0) << "full equal to zero does not divide by zero";
}

TEST_F(PanelFixture, ThePlcChangesThePageOnceAndHearsWhichPageIsShown)
{
    set(*store, settings::PageFromPlc, std::uint8_t{1});
    set(*store, settings::PageToPlc, std::uint8_t{1});
    set(*store, settings::PageRequestRegister, std::uint32_t{60});
    set(*store, settings::CurrentPageRegister, std::uint32_t{61});
    place(*store, kPageTwo, Organ{.type = organ::FunctionKey, .slot = 0, .valueB = 1, .flags = 0x0004});
    PanelSimulator &p = panel();
    // The current-page register 61 already holds 1 before any tick.
    EXPECT_EQ(p.memory().word(0, 61), 1);
    p.memory().setWord(0, 60, 2);
    p.tick();
    EXPECT_EQ(p.currentPage(), kPageTwo);
    EXPECT_EQ(p.memory().word(0, 61), 2);
    p.pressFunctionKey(0);
    // The request register still holds 2 after the key has gone back to page 1. Because the
    // request is unchanged, the tick leaves the page alone.
    p.tick();
    EXPECT_EQ(p.currentPage(), kPageOne) << "an unchanged request does not pull the page back";
}

TEST_F(PanelFixture, TheClockRunsTheMacroEveryTick)
{
    // The macro adds 1 to D7 on each tick, so two ticks leave 2 in D7.
    const std::vector<MacroInstruction> program{{macro_code::Add, 0b1100, {7, 7, 1}}};
    PanelSimulator p(*store, program, shape);
    p.tick();
    p.tick();
    EXPECT_EQ(p.memory().word(kMacroDevice, 7), 2);
    // Two ticks make 200 ms, so each tick is 100 ms.
    EXPECT_EQ(p.elapsedMs(), 200);
}

TEST_F(PanelFixture, TheClockRegistersHoldTheLocalTime)
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 13;
    t.tm_hour = 4;
    t.tm_min = 5;
    t.tm_sec = 6;
    // -1 lets mktime decide about daylight saving, so the local time read back is the one set
    // here.
    t.tm_isdst = -1;
    now = std::mktime(&t);
    PanelSimulator &p = panel();
    p.tick();
    // tm_mon is zero-based, so the month register 5015 holds 12. Register 5014 is not checked.
    const std::pair<std::uint32_t, int> expected[] = {{5016, 2026}, {5015, 12}, {5013, 13},
                                                      {5012, 4}, {5011, 5}, {5010, 6}};
    for (const auto &[reg, value] : expected) {
        EXPECT_EQ(p.memory().word(kMacroDevice, reg), value) << "D" << reg;
    }
}

TEST_F(PanelFixture, AsciiTextsReadTwoCharactersARegister)
{
    place(*store, kPageOne, Organ{.type = organ::AsciiChinese, .slot = 0, .address = 70, .operand = 5});
    PanelSimulator &p = panel();
    // Each register holds two characters, the low byte first. With 'C' alone in register 71, its
    // zero high byte ends the text at "ABC".
    p.memory().setWord(0, 70, 'A' | ('B' << 8));
    p.memory().setWord(0, 71, 'C');
    EXPECT_EQ(p.asciiText(0), "ABC");
    p.memory().setWord(0, 71, 'C' | ('D' << 8));
    p.memory().setWord(0, 72, 'E' | ('F' << 8));
    // operand 5 is the length, so the sixth character, F, is cut off.
    EXPECT_EQ(p.asciiText(0), "ABCDE") << "cut at the organ's length";
}

} // namespace
} // namespace atelion::sim
