#pragma once

#include <cstddef>
#include <cstdint>

// Byte layout of one page record. The project file is a byte image of these records, so every
// offset here is also a file offset and must never move.
namespace atelion {

inline constexpr int kRecordCount = 241;     // record 0 = settings, 1..240 = pages
inline constexpr int kMaxPage = 240;
inline constexpr int kSlotCount = 201;       // slots 0..200; slot 200 is never occupied
inline constexpr int kMaxOrganSlot = 199;
inline constexpr int kPageAttrCount = 201;
inline constexpr int kPoolEntryCount = 5025;
inline constexpr std::size_t kRecordSize = 197188;
inline constexpr std::size_t kStoreSize = kRecordCount * kRecordSize;

// A column of fixed-width numbers, one entry per slot.
template <typename T>
struct Column
{
    std::size_t offset;
    static constexpr std::size_t width = sizeof(T);
    constexpr std::size_t end(int entries = kSlotCount) const { return offset + width * entries; }
};

// A column of string[capacity] entries: a length byte followed by `capacity` bytes.
struct TextColumn
{
    std::size_t offset;
    std::size_t capacity;
    int entries;
    constexpr std::size_t width() const { return capacity + 1; }
    constexpr std::size_t end() const { return offset + width() * entries; }
};

namespace col {
inline constexpr TextColumn PageAttr{0, 20, kPageAttrCount};
inline constexpr TextColumn OrganTextPool{4221, 30, kPoolEntryCount};
inline constexpr Column<std::uint8_t> OrganType{159996};
inline constexpr TextColumn OrganText1{160197, 50, kSlotCount};
inline constexpr TextColumn OrganText2{170448, 50, kSlotCount};
inline constexpr TextColumn OrganShortText1{180699, 20, kSlotCount};
inline constexpr TextColumn OrganShortText2{184920, 20, kSlotCount};
inline constexpr Column<std::uint16_t> OrganLeft{189142};
inline constexpr Column<std::uint16_t> OrganTop{189544};
inline constexpr Column<std::uint8_t> OrganLocked{189946};
inline constexpr Column<std::uint16_t> OrganWidth{190148};
inline constexpr Column<std::uint16_t> OrganHeight{190550};
inline constexpr Column<std::uint32_t> OrganBackCol{190952};
inline constexpr Column<std::uint32_t> OrganFrontCol{191756};
inline constexpr Column<std::uint16_t> OrganAddress{192560};
inline constexpr Column<std::uint8_t> OrganOperand{192962};
inline constexpr Column<std::uint8_t> OrganOptionA{193163};
inline constexpr Column<std::uint8_t> OrganOptionB{193364};
inline constexpr Column<std::uint8_t> OrganOptionC{193565};
inline constexpr Column<std::uint32_t> OrganValueA{193768};
inline constexpr Column<std::uint32_t> OrganValueB{194572};
inline constexpr Column<std::uint16_t> OrganParamA{195376};
inline constexpr Column<std::uint16_t> OrganFormat{195778};
inline constexpr Column<std::uint16_t> OrganFlags{196180};
inline constexpr Column<std::uint16_t> OrganParamB{196582};
inline constexpr Column<std::uint8_t> OrganOptionD{196984};
} // namespace col

// Each column follows the previous one directly or after the alignment padding of the table.
static_assert(col::OrganTextPool.offset == col::PageAttr.end());
static_assert(col::OrganType.offset == col::OrganTextPool.end());
static_assert(col::OrganText1.offset == col::OrganType.end());
static_assert(col::OrganText2.offset == col::OrganText1.end());
static_assert(col::OrganShortText1.offset == col::OrganText2.end());
static_assert(col::OrganShortText2.offset == col::OrganShortText1.end());
static_assert(col::OrganLeft.offset == col::OrganShortText2.end() + 1);
static_assert(col::OrganTop.offset == col::OrganLeft.end());
static_assert(col::OrganLocked.offset == col::OrganTop.end());
static_assert(col::OrganWidth.offset == col::OrganLocked.end() + 1);
static_assert(col::OrganHeight.offset == col::OrganWidth.end());
static_assert(col::OrganBackCol.offset == col::OrganHeight.end());
static_assert(col::OrganFrontCol.offset == col::OrganBackCol.end());
static_assert(col::OrganAddress.offset == col::OrganFrontCol.end());
static_assert(col::OrganOperand.offset == col::OrganAddress.end());
static_assert(col::OrganOptionA.offset == col::OrganOperand.end());
static_assert(col::OrganOptionB.offset == col::OrganOptionA.end());
static_assert(col::OrganOptionC.offset == col::OrganOptionB.end());
static_assert(col::OrganValueA.offset == col::OrganOptionC.end() + 2);
static_assert(col::OrganValueB.offset == col::OrganValueA.end());
static_assert(col::OrganParamA.offset == col::OrganValueB.end());
static_assert(col::OrganFormat.offset == col::OrganParamA.end());
static_assert(col::OrganFlags.offset == col::OrganFormat.end());
static_assert(col::OrganParamB.offset == col::OrganFlags.end());
static_assert(col::OrganOptionD.offset == col::OrganParamB.end());
static_assert(kRecordSize == col::OrganOptionD.end() + 3);
static_assert(col::OrganValueA.offset % 4 == 0 && col::OrganBackCol.offset % 4 == 0);

// PageAttr indexes.
namespace attr {
inline constexpr int Name = 0;
inline constexpr int Number = 1;
inline constexpr int UseMark = 2;
inline constexpr int Background = 5;
inline constexpr int AddressOffset = 6;
inline constexpr int FirstKeyJump = 10; // key rows 0..21 at 10..31
inline constexpr int KeyJumpCount = 22;
inline constexpr int OwnSize = 100;
inline constexpr int OwnWidth = 102;
inline constexpr int OwnHeight = 103;
} // namespace attr

inline constexpr const char *kUseMark = "Use";

// Where the file check values sit in record 0 (also used by the project file reader).
inline constexpr int kCheckSlot = 198;
inline constexpr std::uint8_t kCheckByte = 168;
inline constexpr std::uint16_t kCheckWord = 9595;
static_assert(col::OrganType.offset + kCheckSlot == 160194);
static_assert(col::OrganAddress.offset + 2 * kCheckSlot == 192956);

// Text pool: slots 135..149 own two lists of 100 entries, slots 150..199 two lists of 20.
inline constexpr int kFirstPoolSlot = 135;
inline constexpr int kLastLargePoolSlot = 149;
inline constexpr int kLargePoolListSize = 100;
inline constexpr int kSmallPoolListSize = 20;
inline constexpr int kSmallPoolBase = 3010;

} // namespace atelion
