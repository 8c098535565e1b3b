// The address step of the multiple copy for every kind of operand: maxima, octal devices with
// their carry, bits inside a word, the register organ's Link 1, shapes left alone.
#include "organs/address_step.h"
#include "organs/organ_types.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion {
namespace {

constexpr int kPage = 1;
constexpr int kSlot = 0;

// Link 1: word devices 0 (max 100) and 1 (max 9999); bit devices 0 (max 500, bits 0..15 in a
// word), 3 (max 777, octal on protocol 0), 4 (max 2000). Link 2: word device 0 max 50.
AddressLimits limits(int protocol)
{
    AddressLimits l;
    l.links[0].wordMax = {100, 9999};
    l.links[0].bitMax = {500, 0, 0, 777, 2000};
    l.links[0].bitCount = {15, 0, 0, 0, 0};
    l.links[1].wordMax = {50};
    l.protocol = {protocol, 0};
    return l;
}

struct Case
{
    const char *what;
    int type;
    std::uint8_t operand;
    std::uint16_t flags;
    int protocol;
    std::vector<int> addresses; // the start, then after each step
};

TEST(AddressStep, eachCopyTakesTheNextAddress)
{
    const Case cases[] = {
        {"register stops at the word maximum", organ::Register, 0x00, 0, 5, {98, 99, 100, 100}},
        {"register: bit 7 is the number format, not Link 2", organ::Register, 0x80, 0, 5,
         {98, 99, 100, 100}},
        {"trend on Link 2", organ::Trend, 0x80, 0, 5, {49, 50, 50}},
        {"bar on device 1", organ::Bar, 0x10, 0, 5, {7, 8, 9}},
        {"lamp on an octal device", organ::Lamp, 0x30, 0, 0, {7, 10, 11}},
        {"lamp octal 77", organ::Lamp, 0x30, 0, 1, {77, 100}},
        {"lamp octal 777 carries into every digit", organ::Lamp, 0x30, 0, 11, {776, 777, 777}},
        {"lamp octal below the maximum", organ::Lamp, 0x40, 0, 2, {777, 1000}},
        {"lamp on device 4 of a decimal protocol", organ::Lamp, 0x40, 0, 5, {7, 8, 9}},
        {"picture follows the lamp rule", organ::Picture, 0x40, 0, 0, {7, 10}},
        {"dynamic text: device in the flags", organ::DynamicText, 0, 0x0100, 5, {9998, 9999, 9999}},
        {"ASCII text on Link 2", organ::AsciiChinese, 0, 0x0800, 5, {50, 50}},
        {"rectangle keeps its register", organ::Rectangle, 0, 0, 5, {12, 12}},
        {"function key has no operand", organ::FunctionKey, 0, 0, 5, {12, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto store = std::make_unique<PageStore>();
        store->set(kPage, col::OrganType, kSlot, static_cast<std::uint8_t>(c.type));
        store->set(kPage, col::OrganOperand, kSlot, c.operand);
        store->set(kPage, col::OrganFlags, kSlot, c.flags);
        store->set(kPage, col::OrganAddress, kSlot, static_cast<std::uint16_t>(c.addresses[0]));
        for (std::size_t i = 1; i < c.addresses.size(); ++i) {
            IncreaseAddress(*store, kPage, kSlot, limits(c.protocol));
            EXPECT_EQ(store->get(kPage, col::OrganAddress, kSlot), c.addresses[i]) << "step " << i;
        }
    }
}

TEST(AddressStep, bitsCountInsideTheWordThenTheNextWord)
{
    auto store = std::make_unique<PageStore>();
    store->set(kPage, col::OrganType, kSlot, std::uint8_t(organ::BitSwitch));
    store->set(kPage, col::OrganOperand, kSlot, std::uint8_t{0x0E}); // device 0, bit 14
    store->set(kPage, col::OrganAddress, kSlot, std::uint16_t{20});
    const AddressLimits l = limits(5);
    IncreaseAddress(*store, kPage, kSlot, l);
    EXPECT_EQ(store->get(kPage, col::OrganOperand, kSlot), 0x0F);
    EXPECT_EQ(store->get(kPage, col::OrganAddress, kSlot), 20);
    IncreaseAddress(*store, kPage, kSlot, l); // bit 15 -> bit 0 of the next word
    EXPECT_EQ(store->get(kPage, col::OrganOperand, kSlot), 0x00);
    EXPECT_EQ(store->get(kPage, col::OrganAddress, kSlot), 21);
}

TEST(AddressStep, octalCarry)
{
    const std::pair<long, long> cases[] = {{6, 7}, {7, 10}, {77, 100}, {777, 1000}, {1077, 1100},
                                           {17, 20}};
    for (const auto &[from, to] : cases) {
        EXPECT_EQ(nextOctalAddress(from), to) << from;
    }
}

} // namespace
} // namespace atelion
