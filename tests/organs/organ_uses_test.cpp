// The registers and bits each organ type uses: only what the panel reads or writes, with the
// column that holds each address.
#include "organs/organ_types.h"
#include "organs/organ_uses.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace atelion {
namespace {

// Pairs a column with the raw value a case writes into it.
struct Column
{
    OrganColumn column;
    std::uint32_t value;
};

// Narrows the value to the width of each column's store: 16 bits for Address, ParamA, Flags and
// ParamB, 8 bits for Operand and the four options, and the full 32 bits for ValueA and ValueB. Any
// other column fails the test.
void write(PageStore &s, int page, int slot, OrganColumn c, std::uint32_t v)
{
    using C = OrganColumn;
    switch (c) {
    case C::Address: s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(v)); break;
    case C::Operand: s.set(page, col::OrganOperand, slot, static_cast<std::uint8_t>(v)); break;
    case C::OptionA: s.set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(v)); break;
    case C::OptionB: s.set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(v)); break;
    case C::OptionC: s.set(page, col::OrganOptionC, slot, static_cast<std::uint8_t>(v)); break;
    case C::OptionD: s.set(page, col::OrganOptionD, slot, static_cast<std::uint8_t>(v)); break;
    case C::ValueA: s.set(page, col::OrganValueA, slot, v); break;
    case C::ValueB: s.set(page, col::OrganValueB, slot, v); break;
    case C::ParamA: s.set(page, col::OrganParamA, slot, static_cast<std::uint16_t>(v)); break;
    case C::Flags: s.set(page, col::OrganFlags, slot, static_cast<std::uint16_t>(v)); break;
    case C::ParamB: s.set(page, col::OrganParamB, slot, static_cast<std::uint16_t>(v)); break;
    default: FAIL() << "column not used by these cases";
    }
}

// A use written as "W1:2@100x2 Address" (kind, link, device, address, registers, column) or
// "B2:1@5.3 Address" for a bit.
std::string describe(const OrganUse &u)
{
    // The names are indexed by the column's numeric value, so their order must follow OrganColumn.
    static const char *const columns[] = {"Locked", "BackCol", "FrontCol", "Address", "Operand",
                                          "OptionA", "OptionB", "OptionC", "OptionD", "ValueA",
                                          "ValueB", "ParamA", "Format", "Flags", "ParamB"};
    std::ostringstream out;
    // A 32-bit register use at 100 on link 1, device 2, reads "W1:2@100x2 Address".
    out << (u.kind == OperandKind::Bit ? 'B' : 'W') << u.link << ':' << u.device << '@'
        << u.address;
    if (u.kind == OperandKind::Bit) {
        out << '.' << u.bit;
    } else {
        out << 'x' << u.registers;
    }
    out << ' ' << columns[static_cast<int>(u.column)];
    return out.str();
}

// One organ type, the columns written into its slot, and the described uses expected in order.
struct Case
{
    const char *name;
    int type;
    std::vector<Column> columns;
    std::vector<std::string> expected;
};

using C = OrganColumn;

// The operand byte's top bit gives the link, bits 4 to 6 the device and the low nibble the bit:
// 0x93 is link 2, device 1, bit 3. For Register, 0x90 stays on link 1 and takes two registers.
// ASCII text of 5 characters takes (5 + 1) / 2 = 3 registers. The expected lists run by ascending
// address, not column order, so the rectangle's ValueA at 10 comes before its Address at 30.
const Case kCases[] = {
    {"text without bit switching uses nothing", organ::Text,
     {{C::Address, 7}, {C::Operand, 0x13}}, {}},
    {"text switched by a bit", organ::Text,
     {{C::Address, 7}, {C::Operand, 0x93}, {C::OptionB, 1}}, {"B2:1@7.3 Address"}},
    {"picture shown always uses nothing", organ::Picture, {{C::Address, 9}, {C::Operand, 0x20}}, {}},
    {"picture shown by a bit", organ::Picture,
     {{C::Address, 9}, {C::Operand, 0x25}, {C::OptionB, 1}}, {"B1:2@9.5 Address"}},
    {"lamp", organ::Lamp, {{C::Address, 12}, {C::Operand, 0x1F}}, {"B1:1@12.15 Address"}},
    {"bit switch on Link 2", organ::BitSwitch, {{C::Address, 3}, {C::Operand, 0xB0}},
     {"B2:3@3.0 Address"}},
    {"register, 16 bit, display only", organ::Register,
     {{C::Address, 100}, {C::Operand, 0x10}, {C::OptionC, 1}, {C::ValueA, 200}, {C::ParamB, 5}},
     {"W1:1@100x1 Address"}},
    {"register float: two registers, Link 1 whatever bit 7", organ::Register,
     {{C::Address, 100}, {C::Operand, 0x90}}, {"W1:1@100x2 Address"}},
    {"register entry with indirect limits and a key register", organ::Register,
     {{C::Address, 100}, {C::Operand, 0x01}, {C::OptionA, 1}, {C::OptionC, 1}, {C::ValueA, 200},
      {C::Flags, 0x4}, {C::ValueB, 300}, {C::OptionD, 0x21}, {C::ParamB, 400}},
     {"W1:0@100x2 Address", "W1:0@200x2 ValueA", "W1:0@300x2 ValueB", "W1:0@400x1 ParamB"}},
    {"register entry with direct limits", organ::Register,
     {{C::Address, 100}, {C::OptionA, 1}, {C::ValueA, 200}, {C::ValueB, 300}},
     {"W1:0@100x1 Address"}},
    {"trend 32 bit on Link 2", organ::Trend, {{C::Address, 40}, {C::Operand, 0xA1}},
     {"W2:2@40x2 Address"}},
    {"bar with direct scale", organ::Bar, {{C::Address, 40}, {C::ParamA, 50}, {C::Flags, 60}},
     {"W1:0@40x1 Address"}},
    {"bar with indirect full and zero", organ::Bar,
     {{C::Address, 40}, {C::OptionA, 1}, {C::ParamA, 50}, {C::OptionC, 1}, {C::Flags, 60}},
     {"W1:0@40x1 Address", "W1:0@50x1 ParamA", "W1:0@60x1 Flags"}},
    {"dynamic text: device in the flags, states in the operand byte", organ::DynamicText,
     {{C::Address, 8}, {C::Operand, 0x21}, {C::Flags, 0x0A00}}, {"W2:2@8x1 Address"}},
    {"ASCII text of 5 characters takes 3 registers", organ::AsciiChinese,
     {{C::Address, 8}, {C::Operand, 5}, {C::Flags, 0x0100}}, {"W1:1@8x3 Address"}},
    {"rectangle: only the registers its options switch on", organ::Rectangle,
     {{C::Address, 30}, {C::OptionA, 1}, {C::ValueA, 10}, {C::ValueB, 20}, {C::OptionC, 1},
      {C::Flags, 0x0201}},
     {"W1:2@10x1 ValueA", "W1:2@30x1 Address"}},
    {"ellipse moved vertically", organ::Ellipse, {{C::OptionB, 1}, {C::ValueB, 20}},
     {"W1:0@20x1 ValueB"}},
    {"scale keeps tick counts, no operand", organ::Scale, {{C::Address, 10}, {C::Operand, 4}}, {}},
    {"function key uses no PLC operand", organ::FunctionKey,
     {{C::ValueA, 3}, {C::Flags, 0x8}}, {}},
    {"date uses no PLC operand", organ::Date, {{C::Address, 3}}, {}},
};

// Every case gets its own slot, counting up from 0 on one page, so no case sees another's columns.
// The type is written before the columns. The vectors compare in order, so the order of uses
// matters too.
TEST(OrganUses, listsWhatEachTypeReallyUses)
{
    auto store = std::make_unique<PageStore>();
    store->InitPage(1, "P1");
    int slot = 0;
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        store->set(1, col::OrganType, slot, static_cast<std::uint8_t>(c.type));
        for (const Column &v : c.columns) {
            write(*store, 1, slot, v.column, v.value);
        }
        std::vector<std::string> got;
        // The slot only advances after organUses has read it, so the next case starts on a fresh
        // slot.
        for (const OrganUse &u : organUses(*store, 1, slot++)) {
            got.push_back(describe(u));
        }
        EXPECT_EQ(got, c.expected);
    }
}

// A slot never written on a newly initialised page yields no uses.
TEST(OrganUses, emptySlotUsesNothing)
{
    auto store = std::make_unique<PageStore>();
    store->InitPage(1, "P1");
    EXPECT_TRUE(organUses(*store, 1, 5).empty());
}

// The span is half open, from address up to address + registers: 100 with 2 registers covers 100
// and 101 only.
TEST(OrganUses, coversRegisterSpansTheUsedRegisters)
{
    OrganUse use;
    use.address = 100;
    use.registers = 2;
    EXPECT_FALSE(use.coversRegister(99));
    EXPECT_TRUE(use.coversRegister(100));
    EXPECT_TRUE(use.coversRegister(101));
    EXPECT_FALSE(use.coversRegister(102));
}

} // namespace
} // namespace atelion
