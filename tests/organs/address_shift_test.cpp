// Shifting the addresses of one device: the counting of the address step (octal carry, bits
// inside a word), the organs that are and are not touched, and a shift refused whole when one
// organ would leave its device's range.
#include "organs/address_shift.h"
#include "organs/organ_operand.h"
#include "organs/organ_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace atelion {
namespace {

// Link 1: word devices 0 (max 100) and 1 (max 9999); bit devices 0 (max 500, bits 0..15 in a
// word), 1 (max 0xFFF, hexadecimal), 3 (max 777, octal). Link 2: word device 0 max 50.
AddressLimits limits()
{
    AddressLimits l;
    l.links[0].wordMax = {100, 9999};
    l.links[0].bitMax = {500, 0xFFF, 0, 777};
    // With a bit count of 15, device 0 holds bits 0..15 in the low nibble of the operand. With -1,
    // the hexadecimal device keeps its nibble and moves its address plainly (0xFF + 1 gives 0x100,
    // nibble 15 kept).
    l.links[0].bitCount = {15, -1, 0, 0};
    l.links[0].bitNotation = {AddressNotation::Decimal, AddressNotation::Hexadecimal,
                              AddressNotation::Decimal, AddressNotation::Octal};
    l.links[1].wordMax = {50};
    return l;
}

struct Organ
{
    int type;
    std::uint8_t operand;
    std::uint16_t flags;
    std::uint16_t address;
};

// A page is initialised on first use, so the set calls that follow always write into a used page.
// Only the four columns a shift reads are written.
void put(PageStore &store, int page, int slot, const Organ &o)
{
    if (!store.IsPageUsed(page)) {
        store.InitPage(page, "P");
    }
    store.set(page, col::OrganType, slot, static_cast<std::uint8_t>(o.type));
    store.set(page, col::OrganOperand, slot, o.operand);
    store.set(page, col::OrganFlags, slot, o.flags);
    store.set(page, col::OrganAddress, slot, o.address);
}

// One shift of a single organ, with the address and bit nibble it should have afterwards.
struct Case
{
    const char *what;
    Organ organ;
    ShiftDevice device;
    long by;
    long address;   // after the shift; -1 when refused
    int operandLow; // the bit nibble after the shift
};

TEST(AddressShift, countsLikeTheAddressStep)
{
    // A ShiftDevice is the kind, then the link counted from 1, then the device index;
    // {DeviceKind::Word, 2, 0} is word device 0 on Link 2.
    constexpr ShiftDevice word0{DeviceKind::Word, 1, 0};
    constexpr ShiftDevice bitInWord{DeviceKind::Bit, 1, 0};
    constexpr ShiftDevice hexBits{DeviceKind::Bit, 1, 1};
    constexpr ShiftDevice octal{DeviceKind::Bit, 1, 3};
    // Word device 0 allows 0..100, so 91 + 10 = 101 and 5 - 6 = -1 are refused. Flags 0x0100 put
    // the dynamic text on word device 1: 9990 + 9 = 9999. Operand 0x80 puts the trend on Link 2,
    // whose maximum is 50. In octal, 7 + 1 = 10, 70 + 15 = 107 and 100 - 1 = 77. 770 + 8 = 1000 is
    // above 777, and 18 is no octal number, so both are refused. With 16 bits to a word, bit 14 of
    // word 20 plus 3 gives bit 1 of word 21, and bit 15 of word 500 plus 1 would need word 501.
    const Case cases[] = {
        {"register moves by N", {organ::Register, 0x00, 0, 10}, word0, 25, 35, 0},
        {"register back by N", {organ::Register, 0x00, 0, 10}, word0, -10, 0, 0},
        {"register to the maximum", {organ::Register, 0x00, 0, 90}, word0, 10, 100, 0},
        {"register past the maximum is refused", {organ::Register, 0x00, 0, 91}, word0, 10, -1, 0},
        {"register below 0 is refused", {organ::Register, 0x00, 0, 5}, word0, -6, -1, 0},
        {"dynamic text: device in the flags",
         {organ::DynamicText, 0, 0x0100, 9990},
         {DeviceKind::Word, 1, 1},
         9,
         9999,
         0},
        {"trend on Link 2", {organ::Trend, 0x80, 0, 40}, {DeviceKind::Word, 2, 0}, 10, 50, 0},
        {"lamp octal 7 + 1 carries", {organ::Lamp, 0x30, 0, 7}, octal, 1, 10, 0},
        {"lamp octal 70 + 17 steps", {organ::Lamp, 0x30, 0, 70}, octal, 15, 107, 0},
        {"lamp octal 100 back by 1", {organ::Lamp, 0x30, 0, 100}, octal, -1, 77, 0},
        {"lamp octal past 777 is refused", {organ::Lamp, 0x30, 0, 770}, octal, 8, -1, 0},
        {"lamp octal with a digit 8 is refused", {organ::Lamp, 0x30, 0, 18}, octal, 1, -1, 0},
        {"bit switch: bits carry into the next word",
         {organ::BitSwitch, 0x0E, 0, 20},
         bitInWord,
         3,
         21,
         1},
        {"bit switch: back over a word", {organ::BitSwitch, 0x01, 0, 21}, bitInWord, -2, 20, 15},
        {"bit switch: 16 bits are one word", {organ::BitSwitch, 0x05, 0, 20}, bitInWord, 16, 21, 5},
        {"bit switch past the last word is refused",
         {organ::BitSwitch, 0x0F, 0, 500},
         bitInWord,
         1,
         -1,
         15},
        {"hexadecimal bit device counts plainly",
         {organ::Lamp, 0x1F, 0, 0xFF},
         hexBits,
         1,
         0x100,
         15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto store = std::make_unique<PageStore>();
        // The organ sits at page 3, slot 7; organsOnPages over pages 1..kMaxPage picks it up.
        put(*store, 3, 7, c.organ);
        const std::vector<OrganAt> organs = organsOnPages(*store, 1, kMaxPage);
        const ShiftPlan plan = planAddressShift(*store, limits(), c.device, c.by, organs);
        // The plan is applied even when it holds a refusal; the refused branch then proves the
        // store was left as it was.
        applyAddressShift(*store, plan);
        if (c.address < 0) {
            // A refused shift names the organ's slot, and neither its address nor its operand
            // changes.
            ASSERT_EQ(plan.refusals.size(), 1u);
            EXPECT_EQ(plan.refusals[0].organ.slot, 7);
            EXPECT_EQ(store->get(3, col::OrganAddress, 7), c.organ.address);
            EXPECT_EQ(store->get(3, col::OrganOperand, 7), c.organ.operand);
        } else {
            ASSERT_EQ(plan.changes.size(), 1u);
            EXPECT_TRUE(plan.refusals.empty());
            EXPECT_EQ(store->get(3, col::OrganAddress, 7), c.address);
            // The low nibble is the bit inside the word; the high nibble must come through the
            // shift unchanged.
            EXPECT_EQ(store->get(3, col::OrganOperand, 7) & 0x0F, c.operandLow);
            EXPECT_EQ(store->get(3, col::OrganOperand, 7) & 0xF0, c.organ.operand & 0xF0);
        }
    }
}

// A text or picture not switched by a bit keeps an unused bit operand (M0 by default): a shift
// neither refuses because of it nor rewrites it; the registers a bar or a register organ holds
// indirectly move with the value.
TEST(AddressShift, unusedOperandsAreNeitherShiftedNorChecked)
{
    auto store = std::make_unique<PageStore>();
    put(*store, 1, 0, {organ::Text, 0x00, 0, 0});    // bit device 0, not switched
    put(*store, 1, 1, {organ::Picture, 0x00, 0, 0}); // always shown
    put(*store, 1, 2, {organ::Lamp, 0x00, 0, 10});   // uses bit device 0
    const std::vector<OrganAt> organs = organsOnPages(*store, 1, kMaxPage);
    const ShiftDevice bits{DeviceKind::Bit, 1, 0};
    // Moving back by 5 would take the text and picture at 0 below zero; no refusal shows that
    // their unused operands are not checked. The lamp goes from 10 to 5 and is the only change.
    const ShiftPlan back = planAddressShift(*store, limits(), bits, -5, organs);
    EXPECT_TRUE(back.refusals.empty());
    ASSERT_EQ(back.changes.size(), 1u);
    EXPECT_EQ(back.changes[0].organ.slot, 2);
    // A shift by 16 on a device with 16 bits to a word moves the lamp one word, from 10 to 11. The
    // text and picture stay at 0.
    applyAddressShift(*store, planAddressShift(*store, limits(), bits, 16, organs));
    EXPECT_EQ(store->get(1, col::OrganAddress, 0), 0);
    EXPECT_EQ(store->get(1, col::OrganAddress, 1), 0);
    EXPECT_EQ(store->get(1, col::OrganAddress, 2), 11);

    // With options A and C set, ParamA (50) and the flags (60) are moved as registers along with
    // the address (40): all three go up by 5.
    put(*store, 2, 0, {organ::Bar, 0x00, 60, 40});
    store->set(2, col::OrganOptionA, 0, std::uint8_t{1});
    store->set(2, col::OrganParamA, 0, std::uint16_t{50});
    store->set(2, col::OrganOptionC, 0, std::uint8_t{1});
    applyAddressShift(*store, planAddressShift(*store, limits(), {DeviceKind::Word, 1, 0}, 5,
                                               organsOnPages(*store, 2, 2)));
    EXPECT_EQ(store->get(2, col::OrganAddress, 0), 45);
    EXPECT_EQ(store->get(2, col::OrganParamA, 0), 55);
    EXPECT_EQ(store->get(2, col::OrganFlags, 0), 65);
}

TEST(AddressShift, touchesOnlyTheChosenDeviceKindAndLink)
{
    auto store = std::make_unique<PageStore>();
    put(*store, 1, 0, {organ::Register, 0x00, 0, 10});    // word 0, Link 1: shifted
    put(*store, 1, 1, {organ::Register, 0x10, 0, 10});    // word 1
    put(*store, 1, 2, {organ::Lamp, 0x00, 0, 10});        // bit 0
    put(*store, 1, 3, {organ::Trend, 0x80, 0, 10});       // word 0 on Link 2
    put(*store, 1, 4, {organ::FunctionKey, 0x00, 0, 10}); // no operand
    const ShiftPlan plan = planAddressShift(*store, limits(), {DeviceKind::Word, 1, 0}, 5,
                                            organsOnPages(*store, 1, 1));
    applyAddressShift(*store, plan);
    ASSERT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.changes[0].organ.slot, 0);
    // The expected addresses are listed by slot; only slot 0 goes from 10 to 15.
    const int expected[] = {15, 10, 10, 10, 10};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(store->get(1, col::OrganAddress, slot), expected[slot]) << "slot " << slot;
    }
}

TEST(AddressShift, shapesMoveTheRegistersTheirOptionsSwitchOn)
{
    auto store = std::make_unique<PageStore>();
    put(*store, 1, 0, {organ::Rectangle, 0, 0, 30});
    store->set(1, col::OrganOptionA, 0, std::uint8_t{1});
    store->set(1, col::OrganValueA, 0, std::uint32_t{10});
    store->set(1, col::OrganOptionB, 0, std::uint8_t{0});
    store->set(1, col::OrganValueB, 0, std::uint32_t{20});
    store->set(1, col::OrganOptionC, 0, std::uint8_t{1});
    // OptionA and OptionC are on, so one organ gives two changes: ValueA goes from 10 to 15 and
    // the address from 30 to 35. ValueB stays at 20 because OptionB is off.
    const ShiftPlan plan = planAddressShift(*store, limits(), {DeviceKind::Word, 1, 0}, 5,
                                            organsOnPages(*store, 1, 1));
    applyAddressShift(*store, plan);
    EXPECT_EQ(plan.changes.size(), 2u);
    EXPECT_EQ(store->get(1, col::OrganValueA, 0), 15u);
    EXPECT_EQ(store->get(1, col::OrganValueB, 0), 20u); // switched off: not a register
    EXPECT_EQ(store->get(1, col::OrganAddress, 0), 35);
}

TEST(AddressShift, oneOrganOutOfRangeRefusesTheWholeShift)
{
    auto store = std::make_unique<PageStore>();
    put(*store, 2, 0, {organ::Register, 0x00, 0, 10});
    put(*store, 2, 1, {organ::Register, 0x00, 0, 95}); // 95 + 10 > 100
    put(*store, 4, 0, {organ::Register, 0x00, 0, 20});
    // A copy of every byte of the store, so the final memcmp proves that a refused plan writes
    // nothing.
    std::vector<std::uint8_t> before(store->bytes().begin(), store->bytes().end());
    const ShiftPlan plan = planAddressShift(*store, limits(), {DeviceKind::Word, 1, 0}, 10,
                                            organsOnPages(*store, 1, kMaxPage));
    // The two organs that fit still appear as changes, but the single refusal makes the whole plan
    // not applicable.
    EXPECT_EQ(plan.changes.size(), 2u);
    ASSERT_EQ(plan.refusals.size(), 1u);
    EXPECT_EQ(plan.refusals[0].organ.page, 2);
    EXPECT_EQ(plan.refusals[0].organ.slot, 1);
    EXPECT_FALSE(plan.applicable());
    applyAddressShift(*store, plan);
    EXPECT_EQ(std::memcmp(before.data(), store->bytes().data(), before.size()), 0);
}

TEST(AddressShift, pagesOutsideTheRangeAreLeftAlone)
{
    auto store = std::make_unique<PageStore>();
    for (int page : {2, 3, 7, 8}) {
        put(*store, page, 0, {organ::Register, 0x00, 0, 10});
    }
    // The page range is inclusive: 3..7 selects pages 3 and 7 and leaves 2 and 8 out.
    const std::vector<OrganAt> organs = organsOnPages(*store, 3, 7);
    ASSERT_EQ(organs.size(), 2u);
    applyAddressShift(*store,
                      planAddressShift(*store, limits(), {DeviceKind::Word, 1, 0}, 1, organs));
    for (const auto &[page, address] : {std::pair{2, 10}, {3, 11}, {7, 11}, {8, 10}}) {
        EXPECT_EQ(store->get(page, col::OrganAddress, 0), address) << "page " << page;
    }
}

// The shift lists its operands as the engineer writes them, in the device's notation.
TEST(AddressShift, operandTexts)
{
    // An OperandDevice is the device letter, its maximum, the highest bit in a word and the
    // notation of its addresses.
    const OperandDevice word{"D", 9999, 0, AddressNotation::Decimal};
    const OperandDevice bitInWord{"W", 500, 15, AddressNotation::Decimal};
    const OperandDevice hex{"X", 0xFFF, -1, AddressNotation::Hexadecimal};
    EXPECT_EQ(operandText(word, 100, 0), "D100");
    // Bit 15 is written after a dot as the hexadecimal digit F.
    EXPECT_EQ(operandText(bitInWord, 21, 15), "W21.F");
    // The hexadecimal device writes 0x1A in three digits, with a leading zero.
    EXPECT_EQ(operandText(hex, 0x1A, 0), "X01A");
}

} // namespace
} // namespace atelion
