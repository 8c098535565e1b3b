/*
 * Checks the macro interpreter on programs that go through the compiler first: each case is built
 * as MacroLine rows, encoded into a macro block, read back with readMacroBlock and run with
 * runMacro on a fresh SimMemory. A table of cases gives the D registers before one tick and the
 * values expected after it, covering word and double-word arithmetic, signedness, shifts, jumps
 * and labels. Further tests cover the step budget that cuts an endless loop, a jump to a missing
 * label, and the marker checks that make a damaged or short block read as no program.
 */
#include "compiler/device_image.h"
#include "compiler/image_writer.h"
#include "compiler/macro_block.h"
#include "sim/core/macro_program.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace atelion::sim {
namespace {

// Flags for the bits field, combined with |: DW makes an operand span two registers, low word
// first, and SIGNED makes the values signed.
constexpr std::uint8_t DW = 1;
constexpr std::uint8_t SIGNED = 2;

struct Operand
{
    // Kind 0 is a constant, as K shows; kind 1 reads or writes the D register numbered by value.
    std::uint8_t kind = 0; // 1 register
    std::uint16_t value = 0;
};
Operand D(std::uint16_t n) { return {1, n}; }
// Negative constants are kept as 16-bit two's complement: K(-5) holds 0xFFFB.
Operand K(int v) { return {0, static_cast<std::uint16_t>(v)}; }

// Unused operands keep kind 0 and value 0, so line(End) encodes three zero constants.
MacroLine line(int code, std::uint8_t bits = 0, Operand a1 = {}, Operand a2 = {}, Operand a3 = {})
{
    MacroLine l;
    l.code = static_cast<std::uint8_t>(code);
    l.bits = bits;
    l.a1t = a1.kind;
    l.a1v = a1.value;
    l.a2t = a2.kind;
    l.a2v = a2.value;
    l.a3t = a3.kind;
    l.a3v = a3.value;
    return l;
}

// The program as the compiler writes it into an image and the simulator reads it back.
std::vector<MacroInstruction> compiled(const std::vector<MacroLine> &lines)
{
    MacroTable table{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Fills the table from the front.
        table[i] = lines[i];
    }
    ImageWriter out;
    out.padTo(image::PageCount);
    // encodeMacroBlock gives an empty optional on success, so any returned value fails this
    // expectation.
    EXPECT_FALSE(encodeMacroBlock(out, table).has_value());
    return readMacroBlock(out.data());
}

using Words = std::map<std::uint16_t, std::uint16_t>; // D register -> value

// Only the registers named in after are checked; any others may hold anything.
struct MacroCase
{
    const char *name;
    std::vector<MacroLine> program;
    Words before;
    Words after;
};

using namespace macro_code;

// Worked values: 65534 + 5 wraps to 3; 100 x -3 = -300 = 0xFED4; -7 / 2 truncates to -3 = 0xFFFD;
// 0xFFFE / 2 is 32767 unsigned but -1 = 0xFFFF signed; the double word in D2 and D3 of 0x0000 and
// 0x0001 is 65536, and 65536 mod 7 = 2; 0x12345678 shifted left by 4 gives 0x23456780, split over
// D0 and D1.
const MacroCase kCases[] = {
    {"add_word_wraps", {line(Add, 0, D(0), D(1), K(5))}, {{1, 65534}}, {{0, 3}}},
    {"add_signed_dw_negative_constant", {line(Add, DW | SIGNED, D(0), D(2), K(-5))},
     {{2, 2}, {3, 0}}, {{0, 0xFFFD}, {1, 0xFFFF}}},
    {"add_unsigned_dw_carries", {line(Add, DW, D(0), D(2), K(1))}, {{2, 0xFFFF}, {3, 0}},
     {{0, 0}, {1, 1}}},
    {"sub_unsigned_word_wraps", {line(Sub, 0, D(0), K(3), K(5))}, {}, {{0, 65534}}},
    {"mul_signed_word", {line(Mul, SIGNED, D(0), D(1), K(-3))}, {{1, 100}}, {{0, 0xFED4}}},
    {"mul_unsigned_dw", {line(Mul, DW, D(0), D(2), K(1000))}, {{2, 0x86A0}, {3, 0x0001}},
     {{0, 0xE100}, {1, 0x05F5}}}, // 100000 x 1000 = 100000000
    {"div_signed_truncates_toward_zero", {line(Div, SIGNED, D(0), K(-7), K(2))}, {}, {{0, 0xFFFD}}},
    {"div_unsigned_word", {line(Div, 0, D(0), D(1), K(2))}, {{1, 0xFFFE}}, {{0, 32767}}},
    {"div_signed_same_bits", {line(Div, SIGNED, D(0), D(1), K(2))}, {{1, 0xFFFE}}, {{0, 0xFFFF}}},
    {"div_by_zero_keeps_target", {line(Div, 0, D(0), D(1), K(0))}, {{0, 77}, {1, 5}}, {{0, 77}}},
    {"mod_by_zero_keeps_target", {line(Mod, SIGNED, D(0), D(1), D(2))}, {{0, 9}, {1, 5}}, {{0, 9}}},
    {"div_signed_dw_min_by_minus_one", {line(Div, DW | SIGNED, D(0), D(2), K(-1))},
     {{2, 0}, {3, 0x8000}}, {{0, 0}, {1, 0x8000}}},
    {"mod_signed", {line(Mod, SIGNED, D(0), K(-7), K(3))}, {}, {{0, 0xFFFF}}},
    {"mod_unsigned_dw", {line(Mod, DW, D(0), D(2), K(7))}, {{2, 0x0000}, {3, 0x0001}}, {{0, 2}, {1, 0}}},
    {"or_dw", {line(Or, DW, D(0), D(2), K(0x00F0))}, {{2, 0x000F}, {3, 1}}, {{0, 0x00FF}, {1, 1}}},
    {"and_word", {line(And, 0, D(0), D(1), K(0x0FF0))}, {{1, 0x1234}}, {{0, 0x0230}}},
    {"xor_word", {line(Xor, 0, D(0), D(1), K(0xFFFF))}, {{1, 0x1234}}, {{0, 0xEDCB}}},
    {"shl_word_drops_high_bits", {line(Shl, 0, D(0), D(1), K(4))}, {{1, 0x1234}}, {{0, 0x2340}}},
    {"shl_dw_carries_into_high_word", {line(Shl, DW, D(0), D(2), K(4))}, {{2, 0x5678}, {3, 0x1234}},
     {{0, 0x6780}, {1, 0x2345}}},
    {"shr_word", {line(Shr, 0, D(0), D(1), K(15))}, {{1, 0x8000}}, {{0, 1}}},
    {"shift_by_width_or_more_is_zero", {line(Shr, 0, D(0), D(1), K(16)), line(Shl, DW, D(2), D(4), K(40))},
     {{1, 0xFFFF}, {4, 1}}, {{0, 0}, {2, 0}, {3, 0}}},
    {"mov_word_constant_above_signed_range", {line(Mov, 0, D(0), K(40000))}, {}, {{0, 40000}}},
    {"mov_dw", {line(Mov, DW, D(0), D(2))}, {{2, 0xBEEF}, {3, 0xDEAD}}, {{0, 0xBEEF}, {1, 0xDEAD}}},
    {"constant_target_writes_nothing", {line(Mov, 0, K(0), K(5))}, {{0, 1}}, {{0, 1}}},
    // IF A1 op A2 THEN GOTO LABEL A3: -1 > 0 only when unsigned.
    {"if_greater_signed", {line(IfGreater, SIGNED, D(1), K(0), K(1)), line(Mov, 0, D(0), K(1)), line(End),
                           line(Label, 0, K(1)), line(Mov, 0, D(0), K(2))},
     {{1, 0xFFFF}}, {{0, 1}}},
    {"if_greater_unsigned", {line(IfGreater, 0, D(1), K(0), K(1)), line(Mov, 0, D(0), K(1)), line(End),
                             line(Label, 0, K(1)), line(Mov, 0, D(0), K(2))},
     {{1, 0xFFFF}}, {{0, 2}}},
    {"if_equal_dw_compares_both_words", {line(IfEqual, DW, D(2), D(4), K(1)), line(Mov, 0, D(0), K(1)), line(End),
                                         line(Label, 0, K(1)), line(Mov, 0, D(0), K(2))},
     {{2, 7}, {3, 1}, {4, 7}, {5, 2}}, {{0, 1}}},
    {"if_not_equal", {line(IfNotEqual, 0, D(1), K(3), K(1)), line(Mov, 0, D(0), K(1)), line(End),
                      line(Label, 0, K(1)), line(Mov, 0, D(0), K(2))},
     {{1, 4}}, {{0, 2}}},
    {"if_greater_or_equal_at_equal", {line(IfGreaterOrEqual, 0, D(1), K(3), K(1)), line(Mov, 0, D(0), K(1)),
                                      line(End), line(Label, 0, K(1)), line(Mov, 0, D(0), K(2))},
     {{1, 3}}, {{0, 2}}},
    {"if_less_or_equal_above", {line(IfLessOrEqual, 0, D(1), K(3), K(1)), line(Mov, 0, D(0), K(1)),
                                line(End), line(Label, 0, K(1)), line(Mov, 0, D(0), K(2))},
     {{1, 4}}, {{0, 1}}},
    {"counting_loop", {line(Label, 0, K(1)), line(Add, 0, D(0), D(0), K(1)), line(IfLess, 0, D(0), K(10), K(1))},
     {}, {{0, 10}}},
    {"goto_skips_lines", {line(Goto, 0, K(2)), line(Mov, 0, D(0), K(1)), line(Label, 0, K(2)), line(Mov, 0, D(1), K(2))},
     {}, {{0, 0}, {1, 2}}},
    {"end_stops_the_tick", {line(Mov, 0, D(0), K(1)), line(End), line(Mov, 0, D(0), K(2))}, {}, {{0, 1}}},
    {"jump_to_missing_label_ends_the_tick", {line(Mov, 0, D(0), K(1)), line(Goto, 0, K(9)), line(Mov, 0, D(0), K(2))},
     {}, {{0, 1}}},
};

class MacroPrograms : public testing::TestWithParam<MacroCase>
{
};

TEST_P(MacroPrograms, OneTickGivesTheExpectedRegisters)
{
    const MacroCase &c = GetParam();
    const std::vector<MacroInstruction> program = compiled(c.program);
    // Every line, End and Label included, must come back as one instruction; ASSERT stops the case
    // before a mismatched program runs.
    ASSERT_EQ(program.size(), c.program.size());
    SimMemory memory;
    for (const auto &[reg, value] : c.before) {
        memory.setWord(kMacroDevice, reg, value);
    }
    runMacro(program, memory);
    for (const auto &[reg, value] : c.after) {
        EXPECT_EQ(memory.word(kMacroDevice, reg), value) << "D" << reg;
    }
}

// The case names become test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Codes, MacroPrograms, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MacroCase> &info) { return info.param.name; });

TEST(MacroRun, AnEndlessLoopIsCutAtTheTickAndStartsAgainAtTheNext)
{
    const std::vector<MacroInstruction> program =
        compiled({line(Mov, 0, D(5), K(1)), line(Label, 0, K(1)), line(Add, 0, D(0), D(0), K(1)),
                  line(Goto, 0, K(1))});
    SimMemory memory;
    // The third argument is the step budget; 101 steps are spent and the run is marked as cut.
    const MacroRun first = runMacro(program, memory, 101);
    EXPECT_TRUE(first.cut);
    EXPECT_EQ(first.steps, 101);
    // MOV and LABEL, then ADD and GOTO in turn: the budget ends on the 50th ADD.
    EXPECT_EQ(memory.word(kMacroDevice, 0), 50);
    // D5 is cleared so that finding it at 1 again proves the MOV on the first line ran in the
    // second tick.
    memory.setWord(kMacroDevice, 5, 0);
    runMacro(program, memory, 101);
    EXPECT_EQ(memory.word(kMacroDevice, 5), 1) << "the next tick starts from the first line";
    // D0 is not reset, so 50 more ADDs in the second tick bring it to 100.
    EXPECT_EQ(memory.word(kMacroDevice, 0), 100);
}

TEST(MacroRun, ReportsAJumpToAMissingLabel)
{
    SimMemory memory;
    // The default budget is used; a missing label ends the tick and is reported apart from a cut.
    const MacroRun run = runMacro(compiled({line(Goto, 0, K(3))}), memory);
    EXPECT_TRUE(run.missingLabel);
    EXPECT_FALSE(run.cut);
}

TEST(MacroBlock, OnlyAnIntactMarkerGivesAProgram)
{
    ImageWriter out;
    out.padTo(image::PageCount);
    MacroTable table{};
    table[0] = line(Mov, 0, D(0), K(1));
    table[1] = line(End);
    ASSERT_FALSE(encodeMacroBlock(out, table).has_value());
    std::vector<std::uint8_t> image(out.data().begin(), out.data().end());
    EXPECT_EQ(readMacroBlock(image).size(), 2u);

    struct Damage
    {
        const char *what;
        std::size_t at;
        std::uint8_t value;
    };
    // Offsets into the block: a mark at 150, two copies of the line count at 152 and 153, and a
    // last mark at 155, with the lines after it.
    const Damage damages[] = {{"first mark", 150, 0x00},
                              {"counts differ", 153, 3},
                              {"count above 80", 152, 81},
                              {"last mark", 155, 0x17}};
    for (const Damage &d : damages) {
        std::vector<std::uint8_t> bad = image;
        bad[d.at] = d.value;
        // Both count copies get 81, so they still agree and only the limit of 80 can reject the
        // block.
        if (d.at == 152) {
            bad[153] = d.value;
        }
        EXPECT_TRUE(readMacroBlock(bad).empty()) << d.what;
    }
    // An image cut inside the lines the marker announces.
    EXPECT_TRUE(readMacroBlock(std::span(image).first(156 + 8)).empty());
    // Cut at 100, the image ends before the marker at 150.
    EXPECT_TRUE(readMacroBlock(std::span(image).first(100)).empty());
}

} // namespace
} // namespace atelion::sim
