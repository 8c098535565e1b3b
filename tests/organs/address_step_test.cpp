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

constexpr bool kOctal = true;
constexpr bool kDecimal = false;

// Link 1: word devices 0 (max 100), 1 (max 9999) and 2 (max 377, octal or not); bit devices 0
// (max 500, bits 0..15 in a word), 3 (max 777), 4 (max 2000), 3 and 4 octal or not. Link 2:
// word device 0 max 50.
AddressLimits limits(bool octal)
{
    const AddressNotation n = octal ? AddressNotation::Octal : AddressNotation::Decimal;
    AddressLimits l;
    l.links[0].wordMax = {100, 9999, 377};
    l.links[0].wordNotation = {AddressNotation::Decimal, AddressNotation::Decimal, n};
    l.links[0].bitMax = {500, 0, 0, 777, 2000};
    l.links[0].bitCount = {15, 0, 0, 0, 0};
    l.links[0].bitNotation = {AddressNotation::Decimal, AddressNotation::Decimal,
                              AddressNotation::Decimal, n, n};
    l.links[1].wordMax = {50};
    return l;
}

struct Case
{
    const char *what;
    int type;
    std::uint8_t operand;
    std::uint16_t flags;
    bool octal;
    std::vector<int> addresses; // the start, then after each step
};

TEST(AddressStep, eachCopyTakesTheNextAddress)
{
    const Case cases[] = {
        {"register stops at the word maximum", organ::Register, 0x00, 0, kDecimal,
         {98, 99, 100, 100}},
        {"register: bit 7 is the number format, not Link 2", organ::Register, 0x80, 0, kDecimal,
         {98, 99, 100, 100}},
        {"trend on Link 2", organ::Trend, 0x80, 0, kDecimal, {49, 50, 50}},
        {"bar on device 1", organ::Bar, 0x10, 0, kDecimal, {7, 8, 9}},
        {"register on an octal word device", organ::Register, 0x20, 0, kOctal, {7, 10, 11}},
        {"register octal up to its maximum 377", organ::Register, 0x20, 0, kOctal,
         {376, 377, 377}},
        {"lamp on an octal device", organ::Lamp, 0x30, 0, kOctal, {7, 10, 11}},
        {"lamp octal 77", organ::Lamp, 0x30, 0, kOctal, {77, 100}},
        {"lamp octal 777 carries into every digit", organ::Lamp, 0x30, 0, kOctal,
         {776, 777, 777}},
        {"lamp octal below the maximum", organ::Lamp, 0x40, 0, kOctal, {777, 1000}},
        {"lamp on device 4 of a decimal protocol", organ::Lamp, 0x40, 0, kDecimal, {7, 8, 9}},
        {"picture follows the lamp rule", organ::Picture, 0x40, 0, kOctal, {7, 10}},
        {"dynamic text: device in the flags", organ::DynamicText, 0, 0x0100, kDecimal,
         {9998, 9999, 9999}},
        {"ASCII text on Link 2", organ::AsciiChinese, 0, 0x0800, kDecimal, {50, 50}},
        {"rectangle keeps its register", organ::Rectangle, 0, 0, kDecimal, {12, 12}},
        {"function key has no operand", organ::FunctionKey, 0, 0, kDecimal, {12, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto store = std::make_unique<PageStore>();
        store->set(kPage, col::OrganType, kSlot, static_cast<std::uint8_t>(c.type));
        store->set(kPage, col::OrganOperand, kSlot, c.operand);
        store->set(kPage, col::OrganFlags, kSlot, c.flags);
        store->set(kPage, col::OrganAddress, kSlot, static_cast<std::uint16_t>(c.addresses[0]));
        for (std::size_t i = 1; i < c.addresses.size(); ++i) {
            IncreaseAddress(*store, kPage, kSlot, limits(c.octal));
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
    const AddressLimits l = limits(kDecimal);
    IncreaseAddress(*store, kPage, kSlot, l);
    EXPECT_EQ(store->get(kPage, col::OrganOperand, kSlot), 0x0F);
    EXPECT_EQ(store->get(kPage, col::OrganAddress, kSlot), 20);
    IncreaseAddress(*store, kPage, kSlot, l); // bit 15 -> bit 0 of the next word
    EXPECT_EQ(store->get(kPage, col::OrganOperand, kSlot), 0x00);
    EXPECT_EQ(store->get(kPage, col::OrganAddress, kSlot), 21);
}

// The octal rule once came from a list of protocols that left out the FX3U ones, whose inputs
// and outputs the database numbers in octal: a lamp at X7 was copied to X8, X9.
TEST(AddressStep, octalInputsOfProtocolsOutsideTheOldListCountInOctal)
{
    for (const int protocol : {9, 10}) {
        SCOPED_TRACE(protocol);
        DeviceLists lists;
        lists.link1 = loadLinkDevices(protocolDbPath(), protocol);
        auto store = std::make_unique<PageStore>();
        store->set(kPage, col::OrganType, kSlot, std::uint8_t(organ::Lamp));
        store->set(kPage, col::OrganOperand, kSlot, OrganOperand::make(0, 3, false)); // X
        store->set(kPage, col::OrganAddress, kSlot, std::uint16_t{7});
        const AddressLimits l = addressLimits(lists);
        std::vector<int> steps;
        for (int i = 0; i < 3; ++i) {
            IncreaseAddress(*store, kPage, kSlot, l);
            steps.push_back(store->get(kPage, col::OrganAddress, kSlot));
        }
        EXPECT_EQ(steps, (std::vector<int>{10, 11, 12}));
        // The last input is X377 (the database's 255), not X255.
        store->set(kPage, col::OrganAddress, kSlot, std::uint16_t{376});
        IncreaseAddress(*store, kPage, kSlot, l);
        IncreaseAddress(*store, kPage, kSlot, l);
        EXPECT_EQ(store->get(kPage, col::OrganAddress, kSlot), 377);
    }
}

} // namespace
} // namespace atelion
