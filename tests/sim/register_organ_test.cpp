/*
 * Tests register organs: formatRegisterValue turns raw register bits into text, viewRegister masks
 * or hides the value by a key register, and enterRegisterValue checks typed text against the
 * limits and stores it. The formatting and entry cases are tables run as parameterized tests, each
 * named by its name field. The helpers organ, limited, floatOrgan and notPermitted build organs at
 * register 100, so every entry check reads the word or dword at 100 back from a fresh SimMemory.
 */
#include "sim/core/register_organ.h"

#include <gtest/gtest.h>

#include <bit>

namespace atelion::sim {
namespace {

RegisterOrgan organ(bool is32, bool isSigned, int digits, int decimals, bool zeros = false)
{
    RegisterOrgan r;
    r.address = 100;
    r.is32Bit = is32;
    r.isSigned = isSigned;
    r.digits = digits;
    r.decimals = decimals;
    r.leadingZeros = zeros;
    return r;
}

struct FormatCase
{
    const char *name;
    RegisterOrgan organ;
    // The raw value is one word or, for 32-bit organs, both registers as one value.
    std::uint32_t raw;
    const char *text;
};

RegisterOrgan floatOrgan(int decimals)
{
    RegisterOrgan r = organ(true, true, 6, decimals);
    r.isFloat = true;
    return r;
}

const FormatCase kFormats[] = {
    {"unsigned_word", organ(false, false, 5, 0), 65535, "65535"},
    {"signed_word", organ(false, true, 5, 0), 65535, "-1"},
    {"decimals_scale_the_integer", organ(false, false, 4, 1), 1234, "123.4"},
    {"signed_decimals", organ(false, true, 4, 2), static_cast<std::uint16_t>(-5), "-0.05"},
    {"leading_zeros_to_the_digits", organ(false, false, 5, 0, true), 42, "00042"},
    {"leading_zeros_with_decimals", organ(false, false, 5, 2, true), 42, "000.42"},
    {"unsigned_dword", organ(true, false, 10, 0), 4000000000u, "4000000000"},
    {"signed_dword", organ(true, true, 10, 0), static_cast<std::uint32_t>(-70000), "-70000"},
    {"float", floatOrgan(2), std::bit_cast<std::uint32_t>(3.14159f), "3.14"},
    {"negative_float", floatOrgan(1), std::bit_cast<std::uint32_t>(-2.25f), "-2.2"},
    {"float_not_a_number", floatOrgan(1), 0x7FC00000u, "----"},
};

class RegisterFormats : public testing::TestWithParam<FormatCase>
{
};

TEST_P(RegisterFormats, ShowTheValueInTheOrgansFormat)
{
    EXPECT_EQ(formatRegisterValue(GetParam().organ, GetParam().raw), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, RegisterFormats, testing::ValuesIn(kFormats),
                         [](const auto &info) { return info.param.name; });

TEST(RegisterView, TheKeyRegisterHidesOrMasksTheValue)
{
    SimMemory memory;
    memory.setWord(0, 100, 7);
    // Three digits, so the masked text below is three stars.
    RegisterOrgan r = organ(false, false, 3, 0);
    r.keyRegister = 200;
    r.hideCondition = 1; // while the key register is zero
    EXPECT_EQ(viewRegister(r, memory).text, "***");
    r.hideOrgan = true;
    // With hideOrgan set, the whole organ is hidden instead of masked.
    EXPECT_TRUE(viewRegister(r, memory).hidden);
    memory.setWord(0, 200, 1);
    EXPECT_EQ(viewRegister(r, memory).text, "7");
    r.hideCondition = 2; // while it is non-zero
    EXPECT_TRUE(viewRegister(r, memory).hidden);
}

struct EntryCase
{
    const char *name;
    RegisterOrgan organ;
    const char *typed;
    bool accepted;
    std::uint32_t stored; // the register(s) after an accepted entry
};

RegisterOrgan limited(bool is32, bool isSigned, int decimals, std::int32_t lower, std::int32_t upper)
{
    // Nine digits leave room for every entry case, so the limits, not the digit count, decide.
    RegisterOrgan r = organ(is32, isSigned, 9, decimals);
    r.entryPermitted = true;
    r.lower = static_cast<std::uint32_t>(lower);
    r.upper = static_cast<std::uint32_t>(upper);
    // Limits are kept as register bits: for a word organ -10 becomes 0xFFF6, the same as the
    // stored entry.
    if (!is32) {
        r.lower &= 0xFFFF;
        r.upper &= 0xFFFF;
    }
    return r;
}

RegisterOrgan notPermitted()
{
    RegisterOrgan r = limited(false, false, 0, 0, 100);
    r.entryPermitted = false;
    return r;
}

RegisterOrgan floatLimited()
{
    RegisterOrgan r = limited(true, true, 2, -10, 10);
    r.isFloat = true;
    return r;
}

const EntryCase kEntries[] = {
    {"inside", limited(false, false, 0, 10, 100), "50", true, 50},
    {"at_the_lower_limit", limited(false, false, 0, 10, 100), "10", true, 10},
    {"at_the_upper_limit", limited(false, false, 0, 10, 100), "100", true, 100},
    {"above_the_upper_limit", limited(false, false, 0, 10, 100), "101", false, 0},
    {"below_the_lower_limit", limited(false, false, 0, 10, 100), "9", false, 0},
    {"not_a_number", limited(false, false, 0, 10, 100), "5a", false, 0},
    {"two_points", limited(false, false, 1, 0, 1000), "1.2.3", false, 0},
    {"minus_on_unsigned", limited(false, false, 0, 0, 100), "-0", false, 0},
    {"more_than_nine_digits", limited(true, false, 0, 0, 999999999), "1234567890", false, 0},
    {"entry_not_permitted", notPermitted(), "5", false, 0},
    {"signed_word_negative", limited(false, true, 0, -10, 10), "-10", true, 0xFFF6},
    {"signed_word_below", limited(false, true, 0, -10, 10), "-11", false, 0},
    {"decimals_scale_the_entry", limited(false, false, 1, 0, 1000), "99.9", true, 999},
    {"decimals_above_the_limit", limited(false, false, 1, 0, 1000), "100.1", false, 0},
    {"dword", limited(true, false, 0, 0, 999999999), "70000", true, 70000},
    {"signed_dword", limited(true, true, 0, -999999999, 999999999), "-70000", true,
     static_cast<std::uint32_t>(-70000)},
    {"float_inside", floatLimited(), "-2.5", true, std::bit_cast<std::uint32_t>(-2.5f)},
    {"float_above", floatLimited(), "10.5", false, 0},
};

class RegisterEntries : public testing::TestWithParam<EntryCase>
{
};

TEST_P(RegisterEntries, AreTakenWithinTheLimitsOnly)
{
    const EntryCase &c = GetParam();
    SimMemory memory;
    // An empty result means accepted; otherwise it holds the message of the refusal.
    const auto refused = enterRegisterValue(c.organ, c.typed, memory);
    EXPECT_EQ(!refused.has_value(), c.accepted) << (refused ? refused->en : "accepted");
    // A 32-bit organ is read back as the dword at 100, any other organ as the word.
    const std::uint32_t stored = c.organ.is32Bit ? memory.dword(0, 100) : memory.word(0, 100);
    EXPECT_EQ(stored, c.stored) << "refused entries write nothing";
}

INSTANTIATE_TEST_SUITE_P(Typed, RegisterEntries, testing::ValuesIn(kEntries),
                         [](const auto &info) { return info.param.name; });

TEST(RegisterEntry, AnIndirectUpperLimitComesFromItsRegister)
{
    RegisterOrgan r = limited(false, false, 0, 0, 0);
    r.upperIndirect = true;
    // With upperIndirect, upper names the register that holds the limit. Register 300 holds 20, so
    // 20 is taken and 21 is refused.
    r.upper = 300; // the register holding the limit
    SimMemory memory;
    memory.setWord(0, 300, 20);
    EXPECT_FALSE(enterRegisterValue(r, "20", memory).has_value());
    const auto refused = enterRegisterValue(r, "21", memory);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->en, "The value is out of range: 0 ~ 20!");
    // The register still holds the 20 accepted before the refused 21.
    EXPECT_EQ(memory.word(0, 100), 20);
}

} // namespace
} // namespace atelion::sim
