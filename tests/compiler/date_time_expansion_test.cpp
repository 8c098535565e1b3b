// Date and time organs expanded into frame, separator and clock registers, byte for byte.
#include "image_test_support.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::Bytes;
using test::cat;

// Low byte first. Only the lower 16 bits of v are kept.
Bytes le16(int v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }

// White background (FFFF), black foreground (0000) in every case below.
const Bytes kColours = {0xFF, 0xFF, 0x00, 0x00};

// expected is the full byte sequence that organRecords returns for the page, every record
// concatenated in order.
struct DateTimeCase
{
    const char *name;
    test::Organ organ;
    Bytes expected;
};

class DateTimeExpansion : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Rerun for each case, so page 1 holds only the organ that this case places.
        applyNewProjectSettings(store, "1234");
        test::freshPage(store, 1);
    }
    PageStore store;
};

TEST_F(DateTimeExpansion, layouts)
{
    // Each expected list begins with the same 19-byte frame record that the frame-only cases (date
    // layout 3, time layout 7) produce alone. A separator record with its text follows, then one
    // record per clock field. Date layouts 0 and 1 use the same three field records in a different
    // order, at different offsets.
    const DateTimeCase cases[] = {
        {"date layout 0, font 0, no border",
         {.type = 10, .left = 5, .top = 5, .width = 180, .height = 28, .back = 0xFFFFFF, .operand = 0},
         cat({{0x14, 0, 0, 0, 0, 0xB4, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x10, 0x10, 0, 0, 0, 0},
              {0x01, 37, 0, 0, 0, 32, 0, 26, 0, 0x00, 0x00}, kColours, {4, '-', ' ', ' ', '-', 4, '-', ' ', ' ', '-'},
              {0x02, 0, 0, 0, 0, 38, 0, 26, 0, 0x00, 0x00}, kColours,
              {0x98, 0x13, 0x40, 0x80, 0, 0, 0x33, 0x08, 0, 0, 0, 0, 0, 0, 196},
              {0x02, 42, 0, 0, 0, 22, 0, 26, 0, 0x00, 0x00}, kColours,
              {0x97, 0x13, 0x20, 0x80, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 197},
              {0x02, 69, 0, 0, 0, 22, 0, 26, 0, 0x00, 0x00}, kColours,
              {0x95, 0x13, 0x20, 0x80, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 199}})},
        {"date layout 1: month/day/year",
         {.type = 10, .left = 5, .top = 5, .width = 180, .height = 28, .back = 0xFFFFFF, .operand = 1},
         cat({{0x14, 0, 0, 0, 0, 0xB4, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x10, 0x10, 0, 0, 0, 0},
              {0x01, 21, 0, 0, 0, 32, 0, 26, 0, 0x00, 0x00}, kColours, {4, '/', ' ', ' ', '/', 4, '/', ' ', ' ', '/'},
              {0x02, 0, 0, 0, 0, 22, 0, 26, 0, 0x00, 0x00}, kColours,
              {0x97, 0x13, 0x20, 0x80, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 197},
              {0x02, 26, 0, 0, 0, 22, 0, 26, 0, 0x00, 0x00}, kColours,
              {0x95, 0x13, 0x20, 0x80, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 199},
              {0x02, 53, 0, 0, 0, 38, 0, 26, 0, 0x00, 0x00}, kColours,
              {0x98, 0x13, 0x40, 0x80, 0, 0, 0x33, 0x08, 0, 0, 0, 0, 0, 0, 196}})},
        {"date layout 2, plain border, entry permitted, slot 3",
         {.type = 10, .slot = 3, .left = 15, .top = 25, .width = 180, .height = 28, .back = 0xFFFFFF,
          .operand = 2, .optionA = 1, .format = 0x1000},
         cat({{0x14, 10, 0, 20, 0, 0xB4, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x40, 0x30, 0, 0, 0, 0},
              {0x01, 47, 0, 22, 0, 32, 0, 24, 0, 0x00, 0x00}, kColours, {4, '/', ' ', ' ', '/', 4, '/', ' ', ' ', '/'},
              {0x02, 10, 0, 22, 0, 38, 0, 24, 0, 0x00, 0x00}, kColours,
              {0x98, 0x13, 0x42, 0x80, 0, 0, 0x33, 0x08, 0, 0, 0, 0, 0, 0, 196},
              {0x02, 52, 0, 22, 0, 22, 0, 24, 0, 0x00, 0x00}, kColours,
              {0x97, 0x13, 0x22, 0x80, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 197},
              {0x02, 79, 0, 22, 0, 22, 0, 24, 0, 0x00, 0x00}, kColours,
              {0x95, 0x13, 0x22, 0x80, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 199}})},
        {"date with an unknown layout: frame only",
         {.type = 10, .width = 180, .height = 28, .back = 0xFFFFFF, .operand = 3},
         {0x14, 0, 0, 0, 0, 0xB4, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x10, 0x10, 0, 0, 0, 0}},
        {"time layout 1, font 1: hh:mm:ss",
         {.type = 11, .width = 158, .height = 28, .back = 0xFFFFFF, .operand = 1, .format = 0x0100},
         cat({{0x14, 0, 0, 0, 0, 0x9E, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x10, 0x10, 0, 0, 0, 0},
              {0x01, 28, 0, 0, 0, 54, 0, 26, 0, 0x00, 0x01}, kColours, {4, ':', ' ', ' ', ':', 4, ':', ' ', ' ', ':'},
              {0x02, 0, 0, 1, 0, 30, 0, 26, 0, 0x00, 0x01}, kColours,
              {0x94, 0x13, 0x20, 0x80, 0, 0, 23, 0, 0, 0, 0, 0, 0, 0, 193},
              {0x02, 37, 0, 1, 0, 30, 0, 26, 0, 0x00, 0x01}, kColours,
              {0x93, 0x13, 0x20, 0x80, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 194},
              {0x02, 75, 0, 1, 0, 30, 0, 26, 0, 0x00, 0x01}, kColours,
              {0x92, 0x13, 0x20, 0x80, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 195}})},
        {"time layout 0, font 1: hour and minute units",
         {.type = 11, .width = 158, .height = 28, .back = 0xFFFFFF, .operand = 0, .format = 0x0100},
         cat({{0x14, 0, 0, 0, 0, 0x9E, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x10, 0x10, 0, 0, 0, 0},
              {0x01, 30, 0, 3, 0, 78, 0, 23, 0, 0x00, 0x01}, kColours,
              {6, 0xCA, 0xB1, ' ', ' ', 0xB7, 0xD6, 6, 0xCA, 0xB1, ' ', ' ', 0xB7, 0xD6},
              {0x02, 0, 0, 1, 0, 30, 0, 26, 0, 0x00, 0x01}, kColours,
              {0x94, 0x13, 0x20, 0x80, 0, 0, 23, 0, 0, 0, 0, 0, 0, 0, 193},
              {0x02, 50, 0, 1, 0, 30, 0, 26, 0, 0x00, 0x01}, kColours,
              {0x93, 0x13, 0x20, 0x80, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 194}})},
        {"time layout 2, font 1, plain border: hh:mm shifted by the border",
         {.type = 11, .width = 158, .height = 28, .back = 0xFFFFFF, .operand = 2, .format = 0x1105},
         cat({{0x14, 0, 0, 0, 0, 0x9E, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x10, 0x30, 0, 0, 0, 0},
              {0x01, 30, 0, 2, 0, 18, 0, 24, 0, 0x05, 0x01}, kColours, {1, ':', 1, ':'},
              {0x02, 2, 0, 3, 0, 30, 0, 24, 0, 0x05, 0x01}, kColours,
              {0x94, 0x13, 0x20, 0x80, 0, 0, 23, 0, 0, 0, 0, 0, 0, 0, 193},
              {0x02, 39, 0, 3, 0, 30, 0, 24, 0, 0x05, 0x01}, kColours,
              {0x93, 0x13, 0x20, 0x80, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0, 194}})},
        {"time with an unknown layout: frame only",
         {.type = 11, .width = 158, .height = 28, .back = 0xFFFFFF, .operand = 7},
         {0x14, 0, 0, 0, 0, 0x9E, 0, 0x1C, 0, 0xFF, 0xFF, 0x08, 0x00, 0x10, 0x10, 0, 0, 0, 0}},
    };
    for (const DateTimeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called by hand because the loop shares one fixture; without it the page would
        // keep the previous case's organ.
        SetUp();
        test::place(store, 1, c.organ);
        // The whole vector is compared, so an extra, missing or reordered record fails the case.
        EXPECT_EQ(test::organRecords(store, 1), c.expected);
    }
}

// Halves go to the even neighbour: font 2 (R = 17) puts the units separator at 42.5 -> 42 and
// makes it 110.5 -> 110 wide.
TEST_F(DateTimeExpansion, nearestRoundsHalvesToEven)
{
    test::place(store, 1, {.type = 11, .width = 158, .height = 40, .operand = 0, .format = 0x0200});
    const Bytes r = test::organRecords(store, 1);
    // The first 19 bytes are the frame record. The next 9 are the separator's tag byte and four
    // 16-bit values, with the colours and the text left out.
    const Bytes separator(r.begin() + 19, r.begin() + 28);
    EXPECT_EQ(separator, cat({{0x01}, le16(42), le16(3), le16(110), le16(35)}));
}

// A font index beyond the width table takes its last entry (56 pixels).
TEST_F(DateTimeExpansion, fontBeyondTheTableTakesTheLastWidth)
{
    test::place(store, 1, {.type = 10, .width = 180, .height = 28, .operand = 0, .format = 0x0900});
    const Bytes r = test::organRecords(store, 1);
    // 5 + 4·56 = 229 and 4·56 = 224, so the position and width both scale with the last table
    // width of 56. The two trailing bytes repeat format 0x0900, low byte first.
    const Bytes separator(r.begin() + 19, r.begin() + 30);
    EXPECT_EQ(separator, cat({{0x01}, le16(5 + 4 * 56), le16(0), le16(4 * 56), le16(26), {0x00, 0x09}}));
}

} // namespace
} // namespace atelion
