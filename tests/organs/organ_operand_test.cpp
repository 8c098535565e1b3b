// The operand rules, value ranges and key names of the organ dialogs, without widgets.
#include "model/project_file.h"
#include "model/settings_record.h"
#include "organs/device_help.h"
#include "organs/organ_operand.h"
#include "organs/organ_types.h"
#include "organs/panel_keys.h"
#include "organs/value_ranges.h"

#include <gtest/gtest.h>

#include <variant>

namespace atelion {
namespace {

// Ten word kinds W0 to W9 with maxima 100 × (i + 1), so 100 to 1000, are more than an organ may
// reach. The four bit kinds mix a maximum that is no number with bit counts 0, -1 and 15.
LinkDevices tenWordKinds()
{
    LinkDevices l;
    for (int i = 0; i < 10; ++i) {
        l.W_DeviceName.push_back("W" + std::to_string(i));
        l.W_DeviceMax.push_back(std::to_string(100 * (i + 1)));
    }
    l.B_DeviceName = {"M", "X", "H", "B"};
    l.B_DeviceMax = {"7679", "377", "4095", "not a number"};
    l.B_DeviceBit = {"0", "0", "-1", "15"};
    return l;
}

// Only link 2 is filled, so link 1 yields no word devices. Link 2 keeps the first eight of its ten
// word kinds, so the last is W7 with maximum 100 × 8 = 800.
TEST(OrganOperand, organsReachOnlyTheFirstEightWordKinds)
{
    DeviceLists lists;
    lists.link2 = tenWordKinds();
    EXPECT_TRUE(wordDevices(lists, 1).empty());
    const auto words = wordDevices(lists, 2);
    ASSERT_EQ(words.size(), 8u);
    EXPECT_EQ(words.back().name, "W7");
    EXPECT_EQ(words.back().max, 800);
    const auto bits = bitDevices(lists, 2);
    ASSERT_EQ(bits.size(), 4u);
    // The bit count is taken as written, here -1.
    EXPECT_EQ(bits[2].bitCount, -1);
    EXPECT_EQ(bits[3].max, 0); // a maximum that is not a number counts as 0
    EXPECT_EQ(bits[3].bitCount, 15);
}

// chooseDevice keeps a remembered index that lies inside the new list. An index past the end or
// below zero falls to the last entry, count - 1, so 6 of 3 gives 2. An empty list gives -1.
TEST(OrganOperand, deviceChoiceAfterARefill)
{
    struct Case
    {
        const char *name;
        int remembered, count, expected;
    } cases[] = {
        {"kept", 2, 5, 2},
        {"missing index takes the last", 6, 3, 2},
        {"negative takes the last", -1, 3, 2},
        {"empty list selects nothing", 0, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseDevice(c.remembered, c.count), c.expected);
    }
}

TEST(OrganOperand, devicesTakeTheirNotationFromTheLists)
{
    DeviceLists lists;
    lists.link1 = tenWordKinds();
    // The numbering column has two entries for four bit kinds. H and B lie past its end and take
    // their notation by another rule.
    lists.link1.B_DeviceNumbering = {"dec", "oct"}; // "H" and "B": a table without the column
    const auto bits = bitDevices(lists, 1);
    ASSERT_EQ(bits.size(), 4u);
    EXPECT_EQ(bits[0].notation, AddressNotation::Decimal);
    EXPECT_EQ(bits[1].notation, AddressNotation::Octal);
    // 377 = 5 × 64 + 7 × 8 + 1, so its octal digits read 571.
    EXPECT_EQ(bits[1].max, 571); // the value 377 written with octal digits
    EXPECT_EQ(bits[2].notation, AddressNotation::Hexadecimal); // by its bit count -1
    EXPECT_EQ(bits[3].notation, AddressNotation::Decimal);
    // The address 17 shows as X17 with no bit part, since X has bit count 0.
    EXPECT_EQ(operandText(bits[1], 17, 0), "X17");
    // H, with bit count -1, pads 31 to three hexadecimal digits, 01F, and shows no bit.
    EXPECT_EQ(operandText(bits[2], 31, 15), "H01F");
    // B, with bit count 15, adds the bit after a dot, and bit 10 is written A.
    EXPECT_EQ(operandText(bits[3], 10, 10), "B10.A");
}

// What the address field makes of a typed text, on the devices of the shipped protocol
// database: the stored address, or the refusal naming the field and the range.
TEST(OrganOperand, typedAddressInTheDevicesNotation)
{
    // Each case names a protocol, a bit or word list and an index into it. It expects either the
    // stored address or the English text of the refusal.
    struct Case
    {
        const char *name;
        int protocol;
        bool bit;
        int device;
        const char *typed;
        std::variant<long, const char *> expected;
    } cases[] = {
        {"FX2N Y377 is the last output", 0, true, 4, "377", 377L},
        {"FX2N Y17 keeps its digits", 0, true, 4, "17", 17L},
        {"FX2N Y789 is no octal number", 0, true, 4, "789",
         "Register Y: \"789\" is not an octal address!\rRange: 0 ~ 377"},
        {"FX3U 485-BD X18 was not octal before", 9, true, 3, "18",
         "Register X: \"18\" is not an octal address!\rRange: 0 ~ 377"},
        {"FX3U K4X word device", 10, false, 6, "18",
         "Register K4X: \"18\" is not an octal address!\rRange: 0 ~ 377"},
        {"FX3U K4X20", 10, false, 6, "20", 20L},
        {"Xinje Y777", 11, true, 4, "777", 777L},
        {"Q series X is hexadecimal", 5, true, 1, "1f", 31L},
        {"Q series X refuses G", 5, true, 1, "1G",
         "Register X: \"1G\" is not a hexadecimal address!\rRange: 0 ~ 1FFF"},
        {"Fatek X is decimal", 3, true, 3, "89", 89L},
        {"FX2N M is decimal", 0, true, 0, "7679", 7679L},
    };
    // The cases show octal text stored with the digits as typed, so Y377 gives 377. Hexadecimal
    // text is converted, so 1f gives 31.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DeviceLists lists;
        // Each case loads its protocol's devices afresh into link 1 from the shipped database.
        lists.link1 = loadLinkDevices(protocolDbPath(), c.protocol);
        const auto devices = c.bit ? bitDevices(lists, 1) : wordDevices(lists, 1);
        // This stops the test before an index past the end of the loaded list is used.
        ASSERT_LT(c.device, static_cast<int>(devices.size()));
        const OperandDevice &d = devices[static_cast<std::size_t>(c.device)];
        const std::optional<long> read = readAddress(c.typed, d.notation, d.max);
        if (const long *stored = std::get_if<long>(&c.expected)) {
            EXPECT_EQ(read, *stored);
        } else {
            EXPECT_FALSE(read.has_value());
            // The refusal is built from the prefix "Register " with the device name, and only its
            // English field is compared.
            EXPECT_EQ(addressRefusal("Register " + d.name + ":", c.typed, d.max, d.notation).en,
                      std::get<const char *>(c.expected));
        }
    }
}

// When the field loses focus, empty text reads 0. A number above the maximum is lowered to it, so
// hexadecimal 1000 = 4096 gives 4095, and a twenty-digit decimal gives 7679. A character outside
// the notation gives no value.
TEST(OrganOperand, addressFieldLosingTheFocus)
{
    struct Case
    {
        const char *name;
        const char *text;
        AddressNotation notation;
        long max;
        std::optional<long> expected;
    } cases[] = {
        {"hexadecimal", "7ff", AddressNotation::Hexadecimal, 4095, 2047},
        {"empty reads 0", "", AddressNotation::Hexadecimal, 4095, 0},
        {"above the maximum", "1000", AddressNotation::Hexadecimal, 4095, 4095},
        {"very long text", "99999999999999999999", AddressNotation::Decimal, 7679, 7679},
        {"G is no hexadecimal digit", "7G", AddressNotation::Hexadecimal, 4095, std::nullopt},
        {"hexadecimal digit in a decimal field", "7F", AddressNotation::Decimal, 7679,
         std::nullopt},
        {"pasted words", "abc def", AddressNotation::Decimal, 7679, std::nullopt},
        {"decimal", "255", AddressNotation::Decimal, 7679, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAddress(c.text, c.notation, c.max), c.expected);
    }
    // clampToMax limits at both ends: 9000 becomes 7679 and -3 becomes 0.
    EXPECT_EQ(clampToMax(9000, 7679), 7679);
    EXPECT_EQ(clampToMax(-3, 7679), 0);
}

// In these cases the bit field is shown only for the positive bit counts 15 and 7. Count 0 keeps
// the stored bit, count -1 stores 15, count 15 takes the shown value, and count 7 lowers a shown
// 12 to 7.
TEST(OrganOperand, bitNumberByBitCount)
{
    struct Case
    {
        const char *name;
        long bitCount;
        int shown, stored;
        bool fieldShown;
        int expected;
    } cases[] = {
        {"plain bit keeps the stored number", 0, 3, 9, false, 9},
        {"hexadecimal stores 15", -1, 3, 9, false, 15},
        {"word bit takes the field", 15, 3, 9, true, 3},
        {"byte bit lowers to its count", 7, 12, 9, true, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OperandDevice d{"X", 100, c.bitCount};
        EXPECT_EQ(showsBitNumber(d), c.fieldShown);
        EXPECT_EQ(bitNumberToStore(d, c.shown, c.stored), c.expected);
    }
}

// The operand byte is 0x80 for the flag, 3 in bits 4 to 6 and 15 in the low nibble: 0x80 | 0x30 |
// 0x0F = 0xBF. OrganFormat packs its four fields one nibble each, the first field highest. The
// flags operand replaces bits 8 to 11 with the value and bit 11 as its flag: 0xF0FF with 5 and
// true gives 0xFDFF.
TEST(OrganWords, operandFormatAndFlagsCompose)
{
    EXPECT_EQ(OrganOperand::make(15, 3, true), 0xBF);
    EXPECT_EQ(OrganOperand::device(0xBF), 3);
    EXPECT_EQ(OrganOperand::low(0xBF), 15);
    EXPECT_EQ((OrganFormat{2, 7, 1, 5}.encode()), 0x2715);
    const OrganFormat f = OrganFormat::decode(0x1203);
    EXPECT_EQ(f.border, 1);
    EXPECT_EQ(f.font, 2);
    EXPECT_EQ(f.alignment, 0);
    EXPECT_EQ(f.level, 3);
    EXPECT_EQ(OrganFlagsOperand::make(0xF0FF, 5, true), 0xFDFF);
    EXPECT_EQ(OrganFlagsOperand::make(0xFFFF, 0, false), 0xF0FF);
    EXPECT_EQ((RegisterFlags{true, true}.encode()), 3);
    EXPECT_FALSE(RegisterFlags::decode(2).leadingZeros);
    EXPECT_TRUE(RegisterFlags::decode(2).password);
    EXPECT_EQ((BytePair{10, 9}.encode()), 0x0A09);
    EXPECT_EQ((NibblePair{2, 1}.encode()), 0x21);
}

// Without indirection, 16-bit limits follow the type's range, and 32-bit limits stop at nine
// nines. An indirect limit is a register number from 0 to the device maximum passed in, here 7999.
TEST(ValueRanges, limitRangesOfTheRegisterOrgan)
{
    struct Case
    {
        const char *name;
        bool indirect, is32, isSigned;
        ValueRange expected;
        const char *hint;
    } cases[] = {
        {"16 bit unsigned", false, false, false, {0, 65535}, "0 ~ 65535"},
        {"16 bit signed", false, false, true, {-32768, 32767}, "-32768 ~ 32767"},
        {"32 bit unsigned", false, true, false, {0, 999999999}, "0 ~ 999999999"},
        {"32 bit signed", false, true, true, {-999999999, 999999999}, "-999999999 ~ 999999999"},
        {"indirect: a register of the device", true, true, true, {0, 7999}, "0 ~ 7999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ValueRange r = upperLimitRange(c.indirect, c.is32, c.isSigned, 7999);
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(r.hint(), c.hint);
    }
    // With these arguments, 40000 is lowered to the 16-bit signed top, 32767.
    EXPECT_EQ(directLimitRange(false, true).clamp(40000), 32767);
    EXPECT_EQ(fullScaleMax(false), 65535);
    EXPECT_EQ(fullScaleMax(true), 999999999);
}

// The sample counts digits up from 1 and wraps after 9 to 0. The decimals set where the point
// goes, a leading 0 fills in when all digits are decimals, and a signed sample starts with a
// minus.
TEST(ValueRanges, sampleTextOfTheRegisterOrgan)
{
    struct Case
    {
        int digits, decimals;
        bool isSigned;
        const char *text;
    } cases[] = {
        {1, 1, false, "0.1"},          {3, 1, false, "12.3"},  {9, 8, false, "1.23456789"},
        {10, 9, false, "1.234567890"}, {3, 3, true, "-0.123"}, {4, 0, false, "1234"},
        {10, 0, true, "-1234567890"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(registerSampleText(c.digits, c.decimals, c.isSigned), c.text);
    }
}

// keyRowCount gives 20 rows for protocols 2 and 4 and 22 for 0 and 10. The model 64 + 3 = 67 keeps
// its low six bits, 3, so rows 5 and 10 match model 3. Rows 6 and 12 are the same in every case.
TEST(PanelKeys, namesByModelAndProtocol)
{
    struct Case
    {
        const char *name;
        int protocol;
        std::uint16_t model;
        std::size_t rows;
        const char *row5, *row10, *last;
    } cases[] = {
        {"protocol 2, model 3", 2, 3, 20, "F6", "监视", "7"},
        {"protocol 10, other model", 10, 0, 22, "CLR", "ESC", "9"},
        {"protocol 4: 20 rows", 4, 1, 20, "CLR", "ESC", "7"},
        {"model read through its low six bits", 0, 64 + 3, 22, "F6", "监视", "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto names = panelKeyNames(c.model, keyRowCount(c.protocol));
        ASSERT_EQ(names.size(), c.rows);
        EXPECT_EQ(names[5], c.row5);
        EXPECT_EQ(names[10], c.row10);
        EXPECT_EQ(names.back(), c.last);
        EXPECT_EQ(names[6], "∧");
        EXPECT_EQ(names[12], "0");
    }
}

// With protocol 10, the list has 23 entries, and the last names the cursor in each language. Key 2
// gets a key word added to its name in both languages, while entry 22 keeps its text unchanged.
TEST(PanelKeys, bitSwitchKeyListAndProposedTexts)
{
    auto store = std::make_unique<PageStore>();
    newProject(*store, "1234");
    set(*store, settings::Link1Protocol, std::uint16_t{10});
    const auto zh = bitSwitchKeyList(*store, Language::Chinese);
    ASSERT_EQ(zh.size(), 23u);
    EXPECT_EQ(zh.back(), "光标焦点");
    EXPECT_EQ(bitSwitchKeyList(*store, Language::English).back(), "Cursor");

    const KeyTexts f3 = proposedKeyTexts(2, "F3");
    EXPECT_EQ(f3.languageOne, "F3 键");
    EXPECT_EQ(f3.languageTwo, "F3 Key");
    const KeyTexts cursor = proposedKeyTexts(22, "Cursor");
    EXPECT_EQ(cursor.languageOne, "Cursor");
    EXPECT_EQ(cursor.languageTwo, "Cursor");
}

// The help page name carries the protocol number of the link asked for and lies in a directory
// named help.
TEST(DeviceHelp, pageOfTheLinkProtocol)
{
    auto store = std::make_unique<PageStore>();
    set(*store, settings::Link1Protocol, std::uint16_t{9});
    set(*store, settings::Link2Protocol, std::uint16_t{1});
    EXPECT_EQ(deviceHelpFile(*store, 1).filename(), "Device9.htm");
    EXPECT_EQ(deviceHelpFile(*store, 2).filename(), "Device1.htm");
    EXPECT_EQ(deviceHelpFile(*store, 1).parent_path().filename(), "help");
}

} // namespace
} // namespace atelion
