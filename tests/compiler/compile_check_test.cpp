// The compile check: rule order per organ family, the faults it must not have, and the clamp of
// the key and LED registers.
#include "compiler/compile_check.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace atelion {
namespace {

// Link 1: words D 0..4999, T 0..255 and R 0..32767; bits M 0..999 (plain), W 0..99 (word.bit 0..7),
// X 0..2047 (hexadecimal). Link 2: one word device 4X 0..9999 and one bit device 0X 0..999.
DeviceLists testLists()
{
    // Entry i of each name, maximum and bit list describes the same device, so the lists must stay
    // equal in length and in order. The operand bytes in the cases below pick a device by this
    // index: with the bit list M, W, X, operand 0x1C is W with bit 12 and 0x2F is X with bit 15.
    DeviceLists l;
    l.link1.W_DeviceName = {"D", "T", "R"};
    l.link1.W_DeviceMax = {"4999", "255", "32767"};
    l.link1.B_DeviceName = {"M", "W", "X"};
    l.link1.B_DeviceMax = {"999", "99", "2047"};
    l.link1.B_DeviceBit = {"0", "7", "-1"};
    l.link2.W_DeviceName = {"4X"};
    l.link2.W_DeviceMax = {"9999"};
    l.link2.B_DeviceName = {"0X"};
    l.link2.B_DeviceMax = {"999"};
    l.link2.B_DeviceBit = {"0"};
    return l;
}

// Page and slot are both non-zero, so the assertions on a row's page and slot can tell the organ's
// real position from a zero default.
constexpr int kPage = 3;
constexpr int kSlot = 7;

class CompileCheck : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The loops below call SetUp again before every case. Zeroing the whole page record before
        // InitPage clears every column the previous case wrote, so no case inherits another's
        // settings.
        applyNewProjectSettings(store, "1234");
        const auto page = store.record(kPage);
        std::fill(page.begin(), page.end(), std::uint8_t{0});
        store.InitPage(kPage, "Main");
    }
    // The type is narrowed to one byte before it is stored, so a code such as 22 is written as it
    // stands.
    void place(int type) { store.set(kPage, col::OrganType, kSlot, static_cast<std::uint8_t>(type)); }
    // T is deduced from both the column and the value, so a literal must match the column's type
    // exactly; this is why the cases write std::uint16_t{...}, std::uint8_t{...} or 5000u.
    template <typename T>
    void put(Column<T> c, T v) { store.set(kPage, c, kSlot, v); }

    PageStore store;
};

// One table row. setup edits the organ after its type is placed; an empty expected means the whole
// check must pass, otherwise exactly one row carrying that error is required.
struct OrganCase
{
    const char *name;
    int type;
    std::function<void(CompileCheck &)> setup;
    std::optional<CheckError> expected;
};

TEST_F(CompileCheck, organRules)
{
    using E = CheckError;
    using C = CompileCheck;
    // This operand bit moves the organ to Link 2. The device index sits in the bits below it, so
    // 0x90 is Link 2's device 1, which the Link 2 test below expects to be refused with Kind.
    const std::uint8_t link2 = 0x80;
    // Where a case breaks several rules, the expected error shows their order. A Kind error ends
    // the organ's checks, so the out-of-range address and key register are never reported.
    // Otherwise the last failing rule replaces earlier ones: address 6000 and key register 6000
    // both exceed D's 4999, and KeyRegister is reported. The key register is also capped at 8191,
    // the 13-bit limit, even for R whose maximum is 32767, so 8192 is refused on R.
    const OrganCase cases[] = {
        {"register within range", organ::Register, [](C &t) { t.put(col::OrganAddress, std::uint16_t{4999}); }, std::nullopt},
        {"register above range", organ::Register, [](C &t) { t.put(col::OrganAddress, std::uint16_t{5000}); }, E::Register},
        {"register kind error stops other rules", organ::Register,
         [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x30}); t.put(col::OrganAddress, std::uint16_t{60000}); t.put(col::OrganParamB, std::uint16_t{60000}); },
         E::Kind},
        {"register and key register both wrong: last rule wins", organ::Register,
         [](C &t) { t.put(col::OrganAddress, std::uint16_t{6000}); t.put(col::OrganParamB, std::uint16_t{6000}); }, E::KeyRegister},
        {"indirect upper limit", organ::Register,
         [](C &t) { t.put(col::OrganOptionC, std::uint8_t{1}); t.put(col::OrganValueA, 5000u); }, E::Upper},
        {"direct upper limit is not a register", organ::Register,
         [](C &t) { t.put(col::OrganValueA, 50000u); }, std::nullopt},
        {"indirect lower limit", organ::Register,
         [](C &t) { t.put(col::OrganFlags, std::uint16_t{4}); t.put(col::OrganValueB, 5000u); }, E::Lower},
        {"key register at the device maximum", organ::Register,
         [](C &t) { t.put(col::OrganParamB, std::uint16_t{4999}); }, std::nullopt},
        {"key register at the highest number the image packs", organ::Register,
         [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x20}); t.put(col::OrganParamB, std::uint16_t{8191}); }, std::nullopt},
        {"key register beyond 13 bits although the device goes further", organ::Register,
         [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x20}); t.put(col::OrganParamB, std::uint16_t{8192}); }, E::KeyRegister},
        {"float register with Link 2 unusable is checked on Link 1", organ::Register,
         [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x91}); t.put(col::OrganAddress, std::uint16_t{200}); }, std::nullopt},
        {"float register checked against Link 1 ranges", organ::Register,
         [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x91}); t.put(col::OrganAddress, std::uint16_t{256}); }, E::Register},
        {"lamp on Link 2 while unusable", organ::Lamp, [link2](C &t) { t.put(col::OrganOperand, link2); }, E::Channel},
        {"lamp on Link 2 while unusable, later rule wins", organ::Lamp,
         [link2](C &t) { t.put(col::OrganOperand, link2); t.put(col::OrganAddress, std::uint16_t{1000}); }, E::Register},
        {"lamp bit above bit count", organ::Lamp, [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x1C}); }, E::Bit},
        {"lamp bit within bit count", organ::Lamp, [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x17}); }, std::nullopt},
        {"plain bit device does not check the bit", organ::Lamp, [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x0C}); }, std::nullopt},
        {"hexadecimal device with bit number 15 passes", organ::BitSwitch,
         [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x2F}); t.put(col::OrganAddress, std::uint16_t{2047}); }, std::nullopt},
        {"bit switch address above range", organ::BitSwitch, [](C &t) { t.put(col::OrganAddress, std::uint16_t{1000}); }, E::Register},
        {"bit device kind missing", organ::Lamp, [](C &t) { t.put(col::OrganOperand, std::uint8_t{0x30}); }, E::Kind},
        {"bar full register", organ::Bar,
         [](C &t) { t.put(col::OrganOptionA, std::uint8_t{1}); t.put(col::OrganParamA, std::uint16_t{5000}); }, E::Full},
        {"bar zero register", organ::Bar,
         [](C &t) { t.put(col::OrganOptionC, std::uint8_t{1}); t.put(col::OrganFlags, std::uint16_t{5000}); }, E::Zero},
        {"bar zero value constant", organ::Bar, [](C &t) { t.put(col::OrganFlags, std::uint16_t{5000}); }, std::nullopt},
        {"dynamic text device in flags", organ::DynamicText,
         [](C &t) { t.put(col::OrganFlags, std::uint16_t{0x100}); t.put(col::OrganAddress, std::uint16_t{256}); }, E::Register},
        {"ascii text key register", organ::AsciiChinese, [](C &t) { t.put(col::OrganParamB, std::uint16_t{5000}); }, E::KeyRegister},
        {"ascii text on Link 2", organ::AsciiChinese, [](C &t) { t.put(col::OrganFlags, std::uint16_t{0x800}); }, E::Channel},
        {"rectangle moves", organ::Rectangle,
         [](C &t) { t.put(col::OrganOptionA, std::uint8_t{1}); t.put(col::OrganValueA, 5000u); }, E::Horizontal},
        {"ellipse vertical and visibility: last wins", organ::Ellipse,
         [](C &t) { t.put(col::OrganOptionB, std::uint8_t{1}); t.put(col::OrganValueB, 5000u); t.put(col::OrganOptionC, std::uint8_t{1}); t.put(col::OrganAddress, std::uint16_t{5000}); },
         E::Visibility},
        {"rectangle without switches ignores registers", organ::Rectangle, [](C &t) { t.put(col::OrganAddress, std::uint16_t{9000}); }, std::nullopt},
        {"text organs are not checked", organ::Text, [](C &t) { t.put(col::OrganAddress, std::uint16_t{9000}); }, std::nullopt},
        {"unknown shape code 22 is checked like a rectangle", 22, [](C &t) { t.put(col::OrganFlags, std::uint16_t{0x700}); }, E::Kind},
    };
    for (const OrganCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture object is shared by every case, so SetUp is rerun by hand to restore a
        // zeroed page before each one.
        SetUp();
        place(c.type);
        c.setup(*this);
        // StartCheck gets only the store and the lists, so whether Link 2 may be used comes from
        // the settings held in the store.
        const CheckResult r = StartCheck(store, testLists());
        if (!c.expected) {
            // The streamed message is evaluated only when the expectation fails, that is when ok()
            // is false, so front() is read only when at least one row exists.
            EXPECT_TRUE(r.ok()) << checkErrorText(r.rows.front().error).en;
            continue;
        }
        // ASSERT_EQ returns from the whole test body, so a wrong row count also skips every case
        // after this one.
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0].error, *c.expected) << r.rows[0].text().en;
        EXPECT_EQ(r.rows[0].slot, kSlot);
        EXPECT_EQ(r.rows[0].page, kPage);
    }
}

// Link 1 of an FX-like protocol: words D, T, C, K4X (octal), V, Z; bits M, S, T, X and Y (octal,
// X377 the last), C. The database gives the octal maxima as values (255).
DeviceLists octalLists()
{
    // The numbering list runs parallel to the names. For an 'oct' device the database maximum 255
    // means octal 377 (3·64 + 7·8 + 7 = 255), and this is the last address the check accepts.
    DeviceLists l;
    l.link1.W_DeviceName = {"D", "T", "C", "K4X", "V", "Z"};
    l.link1.W_DeviceMax = {"7999", "511", "199", "255", "7", "7"};
    l.link1.W_DeviceNumbering = {"dec", "dec", "dec", "oct", "dec", "dec"};
    l.link1.B_DeviceName = {"M", "S", "T", "X", "Y", "C"};
    l.link1.B_DeviceMax = {"7679", "4095", "511", "255", "255", "255"};
    l.link1.B_DeviceBit = {"0", "0", "0", "0", "0", "0"};
    l.link1.B_DeviceNumbering = {"dec", "dec", "dec", "oct", "oct", "dec"};
    return l;
}

// One row: the organ's operand, address and flags, the error the check must report, and the
// English text for that error.
struct NotationCase
{
    const char *name;
    int type;
    std::uint8_t operand;
    std::uint16_t address;
    std::uint16_t flags;
    std::optional<CheckError> expected;
    const char *text; // the row's English text, when refused
};

// Octal devices are checked in octal (X18 is no input; X377 is the last, though the database
// says 255), and what the image's packed word cannot carry is refused with the device named.
TEST_F(CompileCheck, octalAddressesAndWhatThePackedWordCarries)
{
    using E = CheckError;
    // Addresses are stored with their digits as written, 377 for X377. So 18 fails because 8 is no
    // octal digit, and 400 fails because octal 400 is 256, one past 255. Bit devices at index 4
    // and above (Y, C) and word devices at index 4 and above (V) are refused for Lamp, Picture,
    // BitSwitch and Register, while Bar accepts Z at index 5. Flag 0x2 with C at word index 2 is
    // refused, but with T at index 1 it is not.
    const NotationCase cases[] = {
        {"lamp on X17", organ::Lamp, 0x30, 17, 0, std::nullopt, ""},
        {"lamp on X377, the last input", organ::Lamp, 0x30, 377, 0, std::nullopt, ""},
        {"lamp on X18 is no octal address", organ::Lamp, 0x30, 18, 0, E::Register,
         "Register setting error!"},
        {"lamp past X377", organ::Lamp, 0x30, 400, 0, E::Register, "Register setting error!"},
        {"bar on K4X18", organ::Bar, 0x30, 18, 0, E::Register, "Register setting error!"},
        {"lamp on Y20: the fifth bit device", organ::Lamp, 0x40, 20, 0, E::PackedDevice,
         "Y20: The panel's record of this organ carries only the first 4 device kinds!"},
        {"picture on C5", organ::Picture, 0x50, 5, 0, E::PackedDevice,
         "C5: The panel's record of this organ carries only the first 4 device kinds!"},
        {"picture on X7", organ::Picture, 0x30, 7, 0, std::nullopt, ""},
        {"bit switch on Y0", organ::BitSwitch, 0x40, 0, 0, E::PackedDevice,
         "Y0: The panel's record of this organ carries only the first 4 device kinds!"},
        {"register on V1: two device bits only", organ::Register, 0x40, 1, 0, E::PackedDevice,
         "V1: The panel's record of this organ carries only the first 4 device kinds!"},
        {"register on C with password", organ::Register, 0x20, 10, 0x2, E::PackedPassword,
         "C10: This device kind cannot be combined with password protection!"},
        {"register on T with password", organ::Register, 0x10, 10, 0x2, std::nullopt, ""},
        {"bar on Z: its record carries all device bits", organ::Bar, 0x50, 1, 0, std::nullopt,
         ""},
    };
    for (const NotationCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place(c.type);
        // All three columns are written in every case, so each case sets the organ's full operand,
        // address and flags.
        put(col::OrganOperand, c.operand);
        put(col::OrganAddress, c.address);
        put(col::OrganFlags, c.flags);
        const CheckResult r = StartCheck(store, octalLists());
        if (!c.expected) {
            EXPECT_TRUE(r.ok()) << r.rows.front().text().en;
            continue;
        }
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0].error, *c.expected);
        // The text names the device by its name and its address as written: operand 0x40 with
        // address 20 gives "Y20".
        EXPECT_EQ(r.rows[0].text().en, c.text);
        EXPECT_EQ(r.rows[0].slot, kSlot);
    }
}

// Omron bits are addressed word x 16 + bit; from word 4096 on that runs past the 16 bits the
// lamp's packed word has for it, into the bit number and device fields.
TEST_F(CompileCheck, bitAddressBeyondSixteenBitsIsRefused)
{
    // These lists replace the fixture's: TC is bit device 0 and IR is bit device 1 with bit entry
    // 15, so operand 0x1F is IR bit 15 and 0x10 is IR bit 0.
    DeviceLists lists;
    lists.link1.W_DeviceName = {"DM"};
    lists.link1.W_DeviceMax = {"9999"};
    lists.link1.B_DeviceName = {"TC", "IR"};
    lists.link1.B_DeviceMax = {"4095", "6143"};
    lists.link1.B_DeviceBit = {"0", "15"};
    set(store, settings::Link1Protocol, std::uint16_t{4});
    place(organ::Lamp);
    put(col::OrganOperand, std::uint8_t{0x1F});
    put(col::OrganAddress, std::uint16_t{4095}); // IR4095.F: bit address 65535
    // 4095·16 + 15 = 65535, the largest value that 16 bits hold, so the check passes.
    EXPECT_TRUE(StartCheck(store, lists).ok());
    put(col::OrganOperand, std::uint8_t{0x10});
    put(col::OrganAddress, std::uint16_t{4096}); // IR4096.0: bit address 65536
    // 4096·16 + 0 = 65536 needs a seventeenth bit, so one row comes back even though IR's maximum
    // of 6143 allows word 4096.
    const CheckResult r = StartCheck(store, lists);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].text().en, "IR4096.0: The bit address does not fit the panel record's 16 bits!");
    // The Chinese text carries the same device prefix and is checked too.
    EXPECT_EQ(r.rows[0].text().zh, "IR4096.0: 位地址超出面板记录的 16 位 ！");
}

TEST_F(CompileCheck, linkTwoUsableChecksAgainstTheLinkTwoLists)
{
    set(store, settings::Link2ForOrgans, std::uint8_t{1});
    place(organ::Bar);
    put(col::OrganOperand, std::uint8_t{0x80});
    put(col::OrganAddress, std::uint16_t{9000}); // above Link 1's D 4999, within Link 2's 4X
    EXPECT_TRUE(StartCheck(store, testLists()).ok());
    put(col::OrganOperand, std::uint8_t{0x90}); // device 1 does not exist on Link 2
    // at(0) throws if the check unexpectedly passes, which fails the test instead of reading past
    // an empty list.
    EXPECT_EQ(StartCheck(store, testLists()).rows.at(0).error, CheckError::Kind);
}

TEST_F(CompileCheck, rowsCarryCaptionTypeNamesAndSummaryInBothLanguages)
{
    // The register at slot 7 and the lamp at slot 9 both fail at address 5000. The rows come back
    // with slot 7 first, and the caption joins the page number and page name with a colon.
    place(organ::Register);
    put(col::OrganAddress, std::uint16_t{5000});
    // store.set is used directly because place and put write only kSlot.
    store.set(kPage, col::OrganType, 9, std::uint8_t{organ::Lamp});
    store.set(kPage, col::OrganAddress, 9, std::uint16_t{5000});
    store.InitPage(4, "Other"); // an empty page adds nothing
    const CheckResult r = StartCheck(store, testLists());
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].caption, "3:Main");
    EXPECT_EQ(r.rows[0].typeName.zh, "寄存器");
    EXPECT_EQ(r.rows[1].typeName.en, "Lamp");
    EXPECT_EQ(r.rows[1].slot, 9);
    EXPECT_EQ(r.rows[0].text().zh, "寄存器号设置错误 ！");
    // The label and the summary count the rows, 2 here, in both languages.
    EXPECT_EQ(r.label().en, "The compiler error messages: 2 Item");
    EXPECT_EQ(r.summary().zh, "总共找到 2 错误; 请参考编译错误信息栏修正错误。");
}

TEST_F(CompileCheck, removedPageIsNotChecked)
{
    // Address 5000 fails on a page that is present; after RemovePage no row is reported at all.
    place(organ::Register);
    put(col::OrganAddress, std::uint16_t{5000});
    store.RemovePage(kPage);
    EXPECT_TRUE(StartCheck(store, testLists()).ok());
}

TEST_F(CompileCheck, keyAndLedRegistersAreLoweredToTheRegisterMaximum)
{
    set(store, settings::KeyRegister, std::uint16_t{5000});
    set(store, settings::FastWriteStart, std::uint16_t{65000});
    CheckResult r = StartCheck(store, testLists());
    EXPECT_TRUE(r.registersClamped);
    EXPECT_EQ(r.clampMessage().en, "Setting the keyboard keys & indicator ID error!");
    EXPECT_EQ(get(store, settings::KeyRegister), 4999);
    EXPECT_EQ(get(store, settings::FastWriteStart), 4999);
    EXPECT_EQ(get(store, settings::LedRegister), 2100); // within range: unchanged
    r = StartCheck(store, testLists());
    EXPECT_FALSE(r.registersClamped);
}

TEST_F(CompileCheck, newProjectPassesWithTheShippedDefaultProtocol)
{
    // ProInitialize returns the device lists for the store's protocol. A new project must pass
    // with them and must not need any clamp.
    const DeviceLists lists = ProInitialize(store);
    const CheckResult r = StartCheck(store, lists);
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.registersClamped);
}

} // namespace
} // namespace atelion
