// The project header and the page block header of the image.
#include "compiler/device_image.h"
#include "compiler/project_header.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace atelion {
namespace {

using test::Bytes;

// Fixture for the project header: a new-project store whose header is written into an image and
// sliced out of it.
class ProjectHeader : public ::testing::Test
{
public:
    // Fields a test does not set keep their new-project values.
    void SetUp() override { applyNewProjectSettings(store, "1234"); }

    // Returns image offsets 4 to 117, 114 bytes; the offsets in the cases below are image offsets,
    // so 4 is subtracted to index into this slice.
    Bytes header()
    {
        ImageWriter out;
        out.padTo(image::FirstPageBlock);
        writeProjectHeader(out, store);
        const auto all = out.data();
        return Bytes(all.begin() + 4, all.begin() + 118);
    }

    PageStore store;
};

// Every field set to a value of its own; the expected bytes are listed per offset.
TEST_F(ProjectHeader, everyFieldAtItsOffset)
{
    using namespace settings;
    set(store, PanelModel, std::uint16_t{0x42}); // low 6 bits: 2
    set(store, PanelLanguage, std::uint8_t{1});
    set(store, Link1Id, 0x1FFu);                  // byte of the setting: FF
    set(store, Link1Baud, 4u);
    set(store, Link1Timeout, 250u);
    set(store, Link1Parity, std::uint16_t{1});
    set(store, Link1DataBits, std::uint16_t{2});
    set(store, Link1StopBits, std::uint16_t{1});
    set(store, Link1Protocol, std::uint16_t{10});
    set(store, InitialPage, 7u);
    set(store, ScreenSaver, 30u);
    set(store, HeaderReserved, 1u);
    set(store, Link1FailAlarm, std::uint8_t{1});
    set(store, FocusColour, 0x0000FFu);
    set(store, PageFromPlc, std::uint8_t{1});
    set(store, PageToPlc, std::uint8_t{1});
    set(store, PasswordPage, 9u);
    set(store, DigitKeysRemoved, std::uint8_t{1});
    // The password is a text in record 0 rather than a numeric setting; 99999 does not fit in 16
    // bits and shows at offset 40 as 9F 86, its low word 0x869F.
    store.setText(0, col::OrganText1, PasswordText, "99999");
    set(store, PageRequestRegister, 0x1234u);
    set(store, CurrentPageRegister, 0x2345u);
    set(store, KeyRegister, std::uint16_t{0x3456});
    set(store, LedRegister, std::uint16_t{0x4567});
    set(store, FastWriteStart, std::uint16_t{0x0102});
    set(store, FastWriteLength, std::uint16_t{50});
    set(store, FastReadStart, 0x0304u);
    set(store, FastReadLength, 100u);
    set(store, Link1Port, 1u);
    set(store, FastReadDevice, 8u);
    set(store, Link2Id, 2u);
    set(store, Link2Baud, 3u);
    set(store, Link2Timeout, 100u);
    set(store, Link2Parity, std::uint16_t{2});
    set(store, Link2DataBits, std::uint16_t{1});
    set(store, Link2StopBits, std::uint16_t{0});
    set(store, IdMode, 1u);
    set(store, RegistersPerId, 19u);
    set(store, AlarmKind, std::uint16_t{1});
    set(store, AlarmStart, std::uint16_t{5000});
    set(store, AlarmCount, std::uint16_t{12});
    set(store, AlarmCapacity, std::uint16_t{99});
    set(store, CanBaud, 7u);
    set(store, CanFrameFormat, 1u);
    set(store, CanFrameType, 1u);
    set(store, CanNodeId, 127u);
    set(store, CanNodeStart, 1u);
    set(store, CanFunction, 2u);
    set(store, CanTpdoInhibit, 4000u);
    set(store, ShareOwnId, 2038u);
    set(store, ShareCode3, 0u);
    set(store, ShareCode4, 100u);
    set(store, ShareCode5, 101u);
    set(store, SlaveOwnId, 201u);
    set(store, SlaveCode6, 200u);
    set(store, AnalogInKind, std::uint16_t{2});
    set(store, AnalogOutKind, std::uint16_t{1});
    set(store, KeyExtension, std::uint8_t{1});
    set(store, LedExtension, std::uint8_t{1});
    set(store, AnalogInRegister, std::uint16_t{0x0506});
    set(store, AnalogOutRegister, std::uint16_t{0x0708});

    // Some values are converted rather than copied: protocol 10 appears as 9 at offset 20, and the
    // key and LED extensions together give 03 at offset 113.
    const Bytes expected = {
        0x02, 0, 0x01, 0, 0xFF, 0, 0x04, 0, 0xFA, 0, 0x01, 0, 0x08, 0, 0x02, 0, // 4..19
        0x09, 0, 0x07, 0, 0x1E, 0, 0x01, 0, 0x01, 0, 0x00, 0xF8, 0x01, 0, 0x01, 0, // 20..35
        0x09, 0, 0x0F, 0x01, 0x9F, 0x86, 0x34, 0x12, 0x45, 0x23, 0x56, 0x34, 0x67, 0x45, // 36..49
        0x02, 0x01, 0x32, 0x00, 0x04, 0x03, 0x64, 0x00, 0x01, 0, 0x08, 0, // 50..61
        0x02, 0, 0x03, 0, 0x64, 0, 0x02, 0, 0x07, 0, 0x01, 0, 0x01, 0, 0x13, 0, // 62..77
        0x01, 0, 0x88, 0x13, 0x0C, 0, 0x63, 0, 0x07, 0, 0x01, 0, 0x01, 0, 0x7F, 0, // 78..93
        0x01, 0x02, 0xA0, 0x0F, 0xF6, 0x07, 0x00, 0x00, 0x64, 0x00, 0x65, 0x00, 0xC9, 0x00, // 94..107
        0xC8, 0x00, 0x02, 0, 0x01, 0x03, 0x06, 0x05, 0x08, 0x07, // 108..117
    };
    EXPECT_EQ(header(), expected);
}

// One change to the new-project settings and the bytes expected from one image offset on.
struct HeaderValueCase
{
    const char *name;
    std::function<void(PageStore &)> setup;
    std::size_t offset; // in the image
    Bytes expected;
};

TEST_F(ProjectHeader, conversionsOfSingleFields)
{
    using namespace settings;
    // "4321" gives E1 10, its value as a little-endian word, and text that is not a number gives
    // 0. Together with the 03 above, LED alone giving 2 places the LED extension in bit 1 of byte
    // 113, and a setting of 5 still sets only that bit.
    const HeaderValueCase cases[] = {
        {"protocol 10 is written as 9", [](PageStore &s) { set(s, Link1Protocol, std::uint16_t{10}); }, 20, {9, 0}},
        {"protocol 9 stays", [](PageStore &s) { set(s, Link1Protocol, std::uint16_t{9}); }, 20, {9, 0}},
        {"protocol 4 stays", [](PageStore &s) { set(s, Link1Protocol, std::uint16_t{4}); }, 20, {4, 0}},
        {"password not a number", [](PageStore &s) { s.setText(0, col::OrganText1, PasswordText, "12a"); }, 40, {0, 0}},
        {"password 4 digits", [](PageStore &s) { s.setText(0, col::OrganText1, PasswordText, "4321"); }, 40, {0xE1, 0x10}},
        {"alarm count above 80 is written as 80", [](PageStore &s) { set(s, AlarmCount, std::uint16_t{200}); }, 82, {80, 0}},
        {"no extension bits", [](PageStore &) {}, 113, {0}},
        {"LED extension only", [](PageStore &s) { set(s, LedExtension, std::uint8_t{5}); }, 113, {2}},
    };
    for (const HeaderValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the store so the change of the previous case does not leak into this one.
        SetUp();
        c.setup(store);
        const Bytes h = header();
        // Image offset 40, for example, becomes index 36 of the slice.
        const auto from = h.begin() + static_cast<std::ptrdiff_t>(c.offset - 4);
        EXPECT_EQ(Bytes(from, from + static_cast<std::ptrdiff_t>(c.expected.size())), c.expected);
    }
}

// Page block header tests on page 5, named "Five", on top of the base fixture's settings.
class PageBlockHeader : public ProjectHeader
{
public:
    // The base SetUp restores the settings, then page 5 is zeroed and created afresh.
    void SetUp() override
    {
        ProjectHeader::SetUp();
        test::freshPage(store, 5, "Five");
    }
    Bytes blockHeader()
    {
        const Bytes b = test::pageBlock(store, 5);
        // Only the 81-byte header; the organ records would follow it.
        return Bytes(b.begin(), b.begin() + 81);
    }
};

// Key jumps take one byte each from byte 59: jump 0 at 59, jump 3 at 62 and jump 21 at 80.
TEST_F(PageBlockHeader, markNumberBackgroundAndKeyJumps)
{
    store.setText(5, col::PageAttr, attr::Background, "255"); // red
    store.setText(5, col::PageAttr, attr::FirstKeyJump, "12");
    store.setText(5, col::PageAttr, attr::FirstKeyJump + 21, "251");
    store.setText(5, col::PageAttr, attr::FirstKeyJump + 3, "x"); // damaged: current page
    store.setText(5, col::PageAttr, attr::AddressOffset, "300");
    // Bytes 0 to 5 are a fixed mark and byte 6 the page number; the count table after it stays 0
    // on a page with no organs. Under the new-project protocol the offset "300" does not replace
    // the last key jumps, so byte 80 keeps 251.
    Bytes expected = {0xEE, 0xEE, 0x11, 0x11, 0xEE, 0xEE, 0x05};
    expected.resize(57, 0);
    expected.insert(expected.end(), {0x00, 0xF8, 12, 0, 0, 0});
    expected.resize(80, 0);
    expected.push_back(251);
    EXPECT_EQ(blockHeader(), expected);
}

struct OffsetCase
{
    const char *name;
    int protocol;
    const char *offset;
    Bytes lastTwo;
};

TEST_F(PageBlockHeader, registerOffsetReplacesTheLastKeyJumpsForProtocolsOneTwoAndFour)
{
    // The offset is written as a little-endian word, 60000 giving 60 EA; text that is not a number
    // gives 00 00.
    const OffsetCase cases[] = {
        {"protocol 1", 1, "300", {0x2C, 0x01}},
        {"protocol 2", 2, "300", {0x2C, 0x01}},
        {"protocol 4", 4, "60000", {0x60, 0xEA}},
        {"protocol 4, offset not a number", 4, "?", {0x00, 0x00}},
        {"protocol 3 keeps the key jumps", 3, "300", {0x07, 0x08}},
        {"protocol 10 keeps the key jumps", 10, "300", {0x07, 0x08}},
    };
    for (const OffsetCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Set after the reset, because SetUp restores the new-project protocol.
        SetUp();
        set(store, settings::Link1Protocol, static_cast<std::uint16_t>(c.protocol));
        store.setText(5, col::PageAttr, attr::AddressOffset, c.offset);
        // Jumps 20 and 21 sit at bytes 79 and 80, the bytes the offset overwrites, so seeing 7 and
        // 8 shows the protocol keeps them.
        store.setText(5, col::PageAttr, attr::FirstKeyJump + 20, "7");
        store.setText(5, col::PageAttr, attr::FirstKeyJump + 21, "8");
        const Bytes h = blockHeader();
        EXPECT_EQ(Bytes(h.begin() + 79, h.end()), c.lastTwo);
    }
}

TEST_F(PageBlockHeader, backgroundThatIsNotANumberIsWhite)
{
    store.setText(5, col::PageAttr, attr::Background, "blue");
    const Bytes h = blockHeader();
    // Both background bytes are FF, the fallback when the text does not parse.
    EXPECT_EQ(h[57], 0xFF);
    EXPECT_EQ(h[58], 0xFF);
}

TEST_F(PageBlockHeader, pageNumberThatIsNotANumberEndsTheCompile)
{
    store.setText(5, col::PageAttr, attr::Number, "five");
    // Unlike a background or key jump that does not parse, a page number that does not parse gets
    // no default; the whole compile stops.
    EXPECT_THROW(test::pageBlock(store, 5), CompileError);
}

} // namespace
} // namespace atelion
