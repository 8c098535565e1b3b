// Organ records byte for byte, worked out by hand from the record tables.
#include "compiler/device_image.h"
#include "compiler/organ_encoders.h"
#include "image_test_support.h"
#include "organs/organ_catalogue.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::Bytes;
using test::Organ;

// Fixture shared by the record tests: one store whose page 1 is compiled. Tests that loop over
// cases call SetUp again, so each case starts from the same settings and an emptied page.
class OrganEncoding : public ::testing::Test
{
public:
    // Runs before every TEST_F body and is also called by hand inside the case loops below.
    void SetUp() override
    {
        // Settings come first, then page 1 is zeroed and created, so the compiled block holds only
        // the organs a test places afterwards.
        applyNewProjectSettings(store, "1234");
        test::freshPage(store, 1);
    }
    // The protocol is a 16-bit setting that bit address rules and some record fields depend on, so
    // it must be set before the page is compiled.
    void protocol(int p) { set(store, settings::Link1Protocol, static_cast<std::uint16_t>(p)); }

    PageStore store;
};

// One organ placed on page 1 under one protocol, and the exact bytes expected after the 81-byte
// page block header.
struct RecordCase
{
    const char *name;
    int protocol;
    Organ organ;
    Bytes expected;
};

TEST_F(OrganEncoding, recordOfEveryType)
{
    // Multi-byte fields appear little-endian, for example width 76 as 4C 00 and address 500 as F4
    // 01. The default texts in these records are the GBK pairs checked in the next test: D6 D0 in
    // the empty text organ, BC FC in the function key.
    const RecordCase cases[] = {
        {"text with both texts empty", 10,
         {.type = 1, .slot = 0, .left = 15, .top = 25, .width = 76, .height = 26, .back = 0xFFFF00, .format = 0x0110},
         {0x01, 0x0A, 0x00, 0x14, 0x00, 0x4C, 0x00, 0x1A, 0x00, 0x10, 0x01, 0xFF, 0x07, 0x00, 0x00,
          0x02, 0xD6, 0xD0, 0x02, 'E', 'N'}},
        {"text with its own texts", 10,
         {.type = 1, .slot = 0, .width = 8, .height = 9, .text1 = "ab", .text2 = "c"},
         {0x01, 0, 0, 0, 0, 8, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0x02, 'a', 'b', 0x01, 'c'}},
        {"register: every packed term, overlapping terms wrap modulo 2^32", 10,
         {.type = 2, .slot = 1, .width = 60, .height = 26, .back = 0x0000FF, .front = 0xFFFFFF,
          .address = 100, .operand = 0x91, .optionA = 1, .optionB = 1, .optionD = 0x21,
          .valueA = 1000, .valueB = 0xFFFFFFF6, .paramA = 0x0502, .format = 0x1203, .flags = 3, .paramB = 300},
         {0x02, 0, 0, 0, 0, 0x3C, 0, 0x1A, 0, 0x03, 0x12, 0x00, 0xF8, 0xFF, 0xFF, 0x64, 0x00,
          0x5B, 0xE2, 0x2C, 0xE1, 0xE8, 0x03, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF, 0x02}},
        {"lamp: protocol 4 bit address, negative X as truncated word", 4,
         {.type = 3, .slot = 2, .left = 4, .top = 300, .width = 20, .height = 20, .front = 0x00FF00,
          .address = 10, .operand = 0x13, .optionB = 1, .optionD = 2},
         {0x03, 0xFF, 0x00, 0x27, 0x01, 0x14, 0x00, 0x14, 0x00, 0x00, 0x00, 0xE0, 0x07,
          0xA3, 0x00, 0xA3, 0x02, 0x03, 0x01, '0', 0x01, '1'}},
        {"trend: placement values pulled into the dialog ranges", 10,
         {.type = 4, .slot = 3, .width = 200, .height = 100, .back = 0xFFFFFF, .address = 200,
          .operand = 0x01, .optionC = 1, .optionD = 0x30, .valueA = 1000, .paramA = 0x0A05,
          .format = 0x0100, .flags = 10, .paramB = 1},
         {0x04, 0, 0, 0, 0, 0xC8, 0, 0x64, 0, 0xFF, 0xFF, 0, 0, 0xC8, 0x00, 0x55, 0xF9, 0x4B, 0x04,
          0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0x0A, 0x00}},
        {"bar", 10,
         {.type = 5, .slot = 4, .width = 20, .height = 60, .front = 0xFF0000, .address = 500,
          .operand = 0x11, .optionA = 1, .optionC = 1, .valueA = 100, .paramA = 501, .format = 0x0203, .flags = 502},
         {0x05, 0, 0, 0, 0, 0x14, 0, 0x3C, 0, 0, 0, 0x1F, 0x00, 0xF4, 0x01, 0x27, 0x05,
          0x64, 0, 0, 0, 0, 0, 0, 0, 0xF5, 0x01, 0xF6, 0x01}},
        {"picture on Link 2, device 0 keeps the plain address", 4,
         {.type = 6, .slot = 5, .width = 16, .height = 16, .address = 7, .operand = 0x82, .optionB = 1, .paramB = 0x0103},
         {0x06, 0, 0, 0, 0, 0x10, 0, 0x10, 0, 0x03, 0x07, 0x00, 0x92, 0x06}},
        {"function key with empty texts", 10,
         {.type = 8, .slot = 6, .width = 80, .height = 32, .valueB = 0x12C, .format = 0x1100,
          .flags = 0x0105, .paramB = 0x0107},
         {0x08, 0, 0, 0, 0, 0x50, 0, 0x20, 0, 0x00, 0x11, 0, 0, 0, 0, 0x05, 0x2C, 0x07, 0x07,
          0x02, 0xBC, 0xFC, 0x01, 'K'}},
        {"ASCII/Chinese", 10,
         {.type = 9, .slot = 7, .width = 132, .height = 32, .address = 0x1234, .operand = 20,
          .format = 0x0200, .flags = 0x0A00},
         {0x09, 0, 0, 0, 0, 0x84, 0, 0x20, 0, 0x00, 0x02, 0, 0, 0, 0, 0x34, 0x12, 0x14, 0x0A, 0x08}},
        {"rectangle", 10,
         {.type = 20, .slot = 8, .width = 100, .height = 50, .front = 0x0000FF, .address = 77,
          .optionA = 1, .optionC = 1, .valueA = 0x12345, .valueB = 300, .flags = 0x0101, .paramB = 2},
         {0x14, 0, 0, 0, 0, 0x64, 0, 0x32, 0, 0x00, 0xF8, 0x5D, 0x3C, 0xA2, 0x50, 0x2C, 0x01, 0x4D, 0x00}},
        {"ellipse: the rectangle's record but its type and bit 28", 10,
         {.type = 26, .slot = 8, .width = 100, .height = 50, .front = 0x0000FF, .address = 77,
          .optionA = 1, .optionC = 1, .valueA = 0x12345, .valueB = 300, .flags = 0x0101, .paramB = 2},
         {0x1A, 0, 0, 0, 0, 0x64, 0, 0x32, 0, 0x00, 0xF8, 0x5D, 0x3C, 0xA2, 0x40, 0x2C, 0x01, 0x4D, 0x00}},
        {"scale", 10,
         {.type = 25, .slot = 10, .width = 30, .height = 100, .address = 5, .operand = 4, .paramA = 2, .flags = 0x0301},
         {0x19, 0, 0, 0, 0, 0x1E, 0, 0x64, 0, 0, 0, 0x52, 0x40, 0x70, 0x31}},
        {"line falling", 10,
         {.type = 27, .slot = 11, .left = 15, .top = 25, .width = 50, .height = 40, .front = 0x00FF00, .format = 2},
         {0x1B, 0x0B, 0x00, 0x16, 0x00, 0x3C, 0x00, 0x3C, 0x00, 0x02, 0xE0, 0x07}},
        {"line rising", 10,
         {.type = 27, .slot = 11, .left = 15, .top = 25, .width = 50, .height = 40, .optionB = 1, .format = 2},
         {0x1B, 0x0B, 0x00, 0x3C, 0x00, 0x3C, 0x00, 0x15, 0x00, 0x02, 0x00, 0x00}},
        {"bit switch: protocol 4 word.bit address, default short text", 4,
         {.type = 34, .slot = 12, .width = 80, .height = 32, .address = 20, .operand = 0x25,
          .optionA = 1, .optionB = 1, .paramA = 4, .format = 0x1000, .paramB = 3, .text1 = "Go"},
         {0x22, 0, 0, 0, 0, 0x50, 0, 0x20, 0, 0x00, 0x10, 0, 0, 0, 0, 0x02, 'G', 'o', 0x01, 'K',
          0x45, 0x01, 0x75, 0xC2, 0x0D}},
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use slots 0 to 12 of the same page; without this reset the organs of earlier
        // cases would still be on page 1 and their records would come before this case's record.
        SetUp();
        // Set after the reset, because SetUp restores the new-project protocol.
        protocol(c.protocol);
        test::place(store, 1, c.organ);
        // Only the organ records are compared; the page block header is covered by the project
        // header tests.
        EXPECT_EQ(test::organRecords(store, 1), c.expected);
    }
}

// These are the byte pairs the expected records contain for the default texts, including BF D5 in
// the dynamic text states.
TEST_F(OrganEncoding, defaultTextsAreTheGbkCharacters)
{
    EXPECT_EQ(utf8ToGbk("中"), "\xD6\xD0");
    EXPECT_EQ(utf8ToGbk("键"), "\xBC\xFC");
    EXPECT_EQ(utf8ToGbk("空"), "\xBF\xD5");
    EXPECT_EQ(utf8ToGbk("时  分"), "\xCA\xB1  \xB7\xD6");
}

TEST_F(OrganEncoding, lampDefaultsAreWrittenBackToThePage)
{
    test::place(store, 1, {.type = 3, .slot = 4, .text2 = "On"});
    // The compile runs only for its side effect: writing the lamp record fills an empty first text
    // with "0" in the store and leaves a text that is already set as it is.
    test::organRecords(store, 1);
    EXPECT_EQ(store.text(1, col::OrganText1, 4), "0");
    EXPECT_EQ(store.text(1, col::OrganText2, 4), "On");
}

// One bitAddress call: protocol, stored address and operand, with the 32-bit result expected.
struct BitAddressCase
{
    const char *name;
    int protocol;
    std::uint16_t address;
    std::uint8_t operand;
    std::uint32_t expected;
};

TEST(BitAddress, rulesOfProtocolsFourSixAndSeven)
{
    const BitAddressCase cases[] = {
        {"protocol 4, device 0: plain bit device", 4, 10, 0x03, 10},
        {"protocol 4, device 1: word.bit", 4, 10, 0x13, 163},
        {"protocol 4, device 7 on Link 2", 4, 10, 0xF3, 163},
        {"protocol 4, beyond 16 bits", 4, 65535, 0x1F, 1048575},
        {"protocol 6, device 1", 6, 10, 0x13, 163},
        {"protocol 6, device 2", 6, 10, 0x23, 163},
        {"protocol 6, device 3 is plain", 6, 10, 0x33, 10},
        {"protocol 7, device 1: byte.bit, bit 11 taken modulo 8", 7, 10, 0x1B, 83},
        {"protocol 7, device 0", 7, 10, 0x0B, 10},
        {"other protocols: the address", 10, 10, 0x13, 10},
    };
    for (const BitAddressCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Called with these three values only; no store or page is set up for it.
        EXPECT_EQ(bitAddress(c.protocol, c.address, c.operand), c.expected);
    }
}

// The catalogue says which types are one record; the compiler has a layout for exactly those.
TEST(OrganEncodingLayouts, everyRecordTypeOfTheCatalogueHasALayout)
{
    // All 256 values a type byte can hold are checked, including 0 and unused codes, so a layout
    // for a code the catalogue does not mark as a record fails as surely as a missing one.
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(hasRecordLayout(code), organRow(code).encoding == Encoding::Record);
    }
}

// Slot 135 owns pool entries 1..100 (list one) and 101..200 (list two).
TEST_F(OrganEncoding, dynamicTextStates)
{
    // Format, flags and options shape the dynamic text record's header; the pool entries set next
    // supply the state texts.
    test::place(store, 1, {.type = 7, .slot = 135, .width = 132, .height = 32, .address = 40,
                           .operand = 3, .optionA = 1, .format = 0x1100, .flags = 0x0302});
    // Entry 1 has a four-digit hexadecimal tail and entry 3 is only such a tail; entry 2 and the
    // later entries of list two stay empty and get default texts in the expected bytes.
    store.setText(1, col::OrganTextPool, 1, "Run0010");
    store.setText(1, col::OrganTextPool, 3, "00A5");
    store.setText(1, col::OrganTextPool, 101, "Stop");
    const Bytes expected = {
        0x07, 0, 0, 0, 0, 0x84, 0, 0x20, 0, 0x00, 0x11, 0, 0, 0, 0, 0x28, 0x00,
        0x39, 0x88, 0x03, 0x03,
        0x10, 0x03, 'R', 'u', 'n', 0x01, 0x03, 0xBF, 0xD5, '1', 0xA5, 0x00,
        0x00, 0x04, 'S', 't', 'o', 'p', 0x01, 0x02, 'N', '1', 0x02, 0x02, 'N', '2'};
    EXPECT_EQ(test::organRecords(store, 1), expected);
}

TEST_F(OrganEncoding, dynamicTextHexSuffixCountsCharactersNotBytes)
{
    test::place(store, 1, {.type = 7, .slot = 150, .operand = 1});
    // "中" is D6 D0; with "ABC" the last four bytes D0 41 42 43 are not four hex characters.
    store.setText(1, col::OrganTextPool, PoolIndex(150, 1, 1).value(), "\xD6\xD0" "ABC");
    const Bytes r = test::organRecords(store, 1);
    // The record from byte 19 on, where the state count is, as the capacity test reads it at
    // r[19].
    const Bytes tail(r.begin() + 19, r.end());
    EXPECT_EQ(tail, (Bytes{0x01, 0x05, 0x00, 0x05, 0xD6, 0xD0, 'A', 'B', 'C', 0x00, 0x02, 'N', '0'}));
}

// A slot and the state count stored in its operand, with the count the compiler is expected to
// write at byte 19.
struct CapacityCase
{
    const char *name;
    int slot;
    std::uint8_t stored;
    std::uint8_t written;
};

TEST_F(OrganEncoding, dynamicTextStateCountIsBoundedByTheSlotsLists)
{
    // The expected counts show slot 135 capped at 100 and slot 150 at 20; slot 10 owns no lists,
    // so even 5 requested states give 0.
    const CapacityCase cases[] = {
        {"large list slot", 135, 120, 100},
        {"small list slot", 150, 25, 20},
        {"within capacity", 199, 20, 20},
        {"slot without lists", 10, 5, 0},
    };
    for (const CapacityCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        test::place(store, 1, {.type = 7, .slot = c.slot, .operand = c.stored});
        const Bytes r = test::organRecords(store, 1);
        // Byte 19 (the count) and byte 20 must exist before they are read; the first state starts
        // at byte 21.
        ASSERT_GE(r.size(), 21u);
        EXPECT_EQ(r[19], c.written);
        // Every state is a value byte and a text of at least two bytes ("N0", "空0").
        std::size_t entries = 0;
        // Each step skips a value byte, a length byte and that many text bytes: a state "N0" at 21
        // moves the walk to 25. For the slot without lists the record must end at byte 21 for the
        // count to come out 0.
        for (std::size_t at = 21; at < r.size(); at += 2 + r[at + 1]) {
            ++entries;
        }
        // Two entries are expected per written state.
        EXPECT_EQ(entries, 2u * c.written);
    }
}

TEST_F(OrganEncoding, countTableCountsEveryRecordUnderItsType)
{
    test::place(store, 1, {.type = 20, .slot = 0});
    test::place(store, 1, {.type = 26, .slot = 1});
    test::place(store, 1, {.type = 10, .slot = 2, .operand = 0}); // frame, text, 3 registers
    test::place(store, 1, {.type = 11, .slot = 3, .operand = 2}); // frame, text, 2 registers
    test::place(store, 1, {.type = 15, .slot = 4});               // no encoder
    test::place(store, 1, {.type = 33, .slot = 5});
    const Bytes block = test::pageBlock(store, 1);
    // The count table starts at byte 7 of the block, one byte per type code from 1, so type 20 is
    // read at byte 26.
    const auto count = [&](int type) { return block[7 + type - 1]; };
    // One rectangle plus the frame of each of the two composite organs. Types 10 and 11 are
    // counted only through their parts, which gives 2 texts and 3 + 2 registers, and nothing under
    // their own codes.
    EXPECT_EQ(count(20), 3);
    EXPECT_EQ(count(26), 1);
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(count(2), 5);
    EXPECT_EQ(count(10), 0);
    EXPECT_EQ(count(11), 0);
    EXPECT_EQ(count(15), 0);
    EXPECT_EQ(count(33), 0);
}

TEST_F(OrganEncoding, countAbove255RecordsOfOneTypeIsRefusedNamingThePage)
{
    // The error must quote this page number, not the record index 1.
    store.setText(1, col::PageAttr, attr::Number, "17");
    for (int slot = 0; slot < 86; ++slot) { // 86 dates give 258 register records
        test::place(store, 1, {.type = 10, .slot = slot});
    }
    // 86 dates make 258 register records, so compiling must throw; reaching FAIL means it did not.
    try {
        test::pageBlock(store, 1);
        FAIL() << "no error";
    } catch (const CompileError &e) {
        EXPECT_NE(e.message.en.find("Page 17"), std::string::npos) << e.message.en;
        // The Chinese message is only checked for the number.
        EXPECT_NE(e.message.zh.find("17"), std::string::npos);
    }
    // Emptied first, otherwise the organ in slot 85 from the first half would remain and the count
    // would again be 258.
    test::freshPage(store, 1);
    for (int slot = 0; slot < 85; ++slot) { // 255 register records still fit
        test::place(store, 1, {.type = 10, .slot = slot});
    }
    // Byte 8 is the count of type 2, the register records; 255 is the most one byte can hold,
    // hence the limit.
    EXPECT_EQ(test::pageBlock(store, 1)[7 + 1], 255);
}

} // namespace
} // namespace atelion
