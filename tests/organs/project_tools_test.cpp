// The project tools over the page store: register lookup against a brute-force scan, organ
// statistics, batch modify (only what was asked changes), and the used-data labels.
#include "organs/batch_modify.h"
#include "organs/organ_statistics.h"
#include "organs/organ_types.h"
#include "organs/register_lookup.h"
#include "organs/used_data_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <set>

namespace atelion {
namespace {

// Sets one organ slot, first initialising the page as "P" plus its number when it is unused; every
// organ sits at left 25, top 15.
void put(PageStore &s, int page, int slot, int type, int address, std::uint8_t operand = 0,
         std::uint16_t flags = 0)
{
    if (!s.IsPageUsed(page)) {
        s.InitPage(page, "P" + std::to_string(page));
    }
    s.set(page, col::OrganType, slot, static_cast<std::uint8_t>(type));
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(address));
    s.set(page, col::OrganOperand, slot, operand);
    s.set(page, col::OrganFlags, slot, flags);
    s.set(page, col::OrganLeft, slot, std::uint16_t{25});
    s.set(page, col::OrganTop, slot, std::uint16_t{15});
}

// The lookup's rules written out by type number, independent of the catalogue: an organ is found
// by the registers and bits it really uses.
bool bruteMatch(const PageStore &s, int p, int slot, const LookupQuery &q)
{
    const int t = s.organType(p, slot);
    const int op = s.get(p, col::OrganOperand, slot);
    const int fl = s.get(p, col::OrganFlags, slot);
    const long a = s.get(p, col::OrganAddress, slot);
    const auto v = [&](auto column) { return static_cast<long>(s.get(p, column, slot)); };
    // Bit 7 of the operand picks the link and bits 4 to 6 the device, packed as link index × 8 +
    // device; the query key below is packed the same way. Operand 0x90 gives 1 × 8 + 1 = 9, Link 2
    // device 1.
    const int opKey = ((op >> 7) & 1) * 8 + ((op >> 4) & 7);
    // The same key taken from flags bits 11 and 8 to 10: flags 0x0100 gives 1, Link 1 device 1.
    const int flKey = ((fl >> 11) & 1) * 8 + ((fl >> 8) & 7);
    const int key = (q.link - 1) * 8 + q.device;
    const auto covers = [&](long first, long count) {
        return q.address >= first && q.address < first + count;
    };
    // A low operand nibble of 1 marks a 32-bit value spanning two registers: operand 0x11 at
    // address 40 covers 40 and 41.
    const long width = (op & 0x0F) == 1 ? 2 : 1;
    switch (q.kind) {
    // Types 1 and 6 count for a bit only when OptionB is set; types 3 and 34 always count. Either
    // way the address, link and device must match exactly.
    case LookupKind::Bit:
        if (t == 1 || t == 6) {
            return v(col::OrganOptionB) != 0 && a == q.address && opKey == key;
        }
        return (t == 3 || t == 34) && a == q.address && opKey == key;
    case LookupKind::Word:
        // Type 2 compares only the device bits, so bit 7 widens the value to two registers instead
        // of selecting Link 2. Besides its own address it is found through ValueA or ValueB when
        // OptionA is set with OptionC or flag bit 2, and through ParamB, by exact match, when
        // OptionD's upper nibble is set.
        if (t == 2) {
            const long w = (op & 0x80) != 0 ? 2 : width;
            const bool entry = v(col::OrganOptionA) != 0;
            return ((op >> 4) & 7) == key && // always Link 1
                   (covers(a, w) || (entry && v(col::OrganOptionC) != 0 && covers(v(col::OrganValueA), w)) ||
                    (entry && (fl & 4) != 0 && covers(v(col::OrganValueB), w)) ||
                    ((v(col::OrganOptionD) >> 4) != 0 && v(col::OrganParamB) == q.address));
        }
        if (t == 4) {
            return opKey == key && covers(a, width);
        }
        // Type 5 also uses ParamA when OptionA is set and, when OptionC is set, its flags word
        // itself as a register address.
        if (t == 5) {
            return opKey == key &&
                   (covers(a, width) || (v(col::OrganOptionA) != 0 && covers(v(col::OrganParamA), width)) ||
                    (v(col::OrganOptionC) != 0 && covers(fl, width)));
        }
        if (t == 7) {
            return a == q.address && flKey == key;
        }
        // Type 9 covers (operand + 1) / 2 registers and at least one: operand 5 covers three,
        // operand 0 covers one.
        if (t == 9) {
            return flKey == key && covers(a, std::max(1, (op + 1) / 2));
        }
        // Types 20 and 26 match by exact equality on ValueA, ValueB or the address, each only
        // while its option is set.
        if (t == 20 || t == 26) {
            return flKey == key &&
                   ((v(col::OrganOptionA) != 0 && v(col::OrganValueA) == q.address) ||
                    (v(col::OrganOptionB) != 0 && v(col::OrganValueB) == q.address) ||
                    (v(col::OrganOptionC) != 0 && a == q.address));
        }
        return false;
    // Only type 8 is found by an Other query: ValueA equal to the address, flag bit 3 set and
    // ParamB zero; link and device are not read.
    case LookupKind::Other:
        return t == 8 && s.get(p, col::OrganValueA, slot) == q.address && (fl & 8) != 0 &&
               s.get(p, col::OrganParamB, slot) == 0;
    }
    return false;
}

// Scans pages 1 to kMaxPage and every slot, skipping unused pages and empty slots, so hits come in
// page then slot order; findRegister must return the same order for the vectors to compare equal.
std::vector<LookupHit> bruteForce(const PageStore &s, const LookupQuery &q)
{
    std::vector<LookupHit> hits;
    for (int p = 1; p <= kMaxPage; ++p) {
        for (int slot = 0; s.IsPageUsed(p) && slot < kSlotCount; ++slot) {
            if (s.organType(p, slot) && bruteMatch(s, p, slot, q)) {
                hits.push_back({p, slot});
            }
        }
    }
    return hits;
}

// The fixed seed makes the 240-page project the same on every run. Addresses, values and
// parameters stay within 0 to 7 so the queries over addresses 0 to 7 hit often, and OptionD is 0
// or 16 so its upper nibble is exercised. Types 10, 25 and 27 never match in bruteMatch, so the
// lookup must not report them.
TEST(RegisterLookup, findsWhatABruteForceScanFindsOnA240PageProject)
{
    auto store = std::make_unique<PageStore>();
    const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 25, 26, 27, 34};
    std::mt19937 rng(11);
    for (int page = 1; page <= kMaxPage; ++page) {
        for (int slot = 0; slot < 120; ++slot) {
            const int type = types[rng() % std::size(types)];
            put(*store, page, slot, type, rng() % 8, static_cast<std::uint8_t>(rng()),
                static_cast<std::uint16_t>(rng()));
            store->set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(rng() % 2));
            store->set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(rng() % 2));
            store->set(page, col::OrganOptionC, slot, static_cast<std::uint8_t>(rng() % 2));
            store->set(page, col::OrganOptionD, slot, static_cast<std::uint8_t>(rng() % 2 << 4));
            store->set(page, col::OrganValueA, slot, static_cast<std::uint32_t>(rng() % 8));
            store->set(page, col::OrganValueB, slot, static_cast<std::uint32_t>(rng() % 8));
            store->set(page, col::OrganParamA, slot, static_cast<std::uint16_t>(rng() % 8));
            store->set(page, col::OrganParamB, slot, static_cast<std::uint16_t>(rng() % 8));
        }
    }
    int total = 0;
    // 3 kinds × 2 links × 8 devices × 8 addresses gives 384 queries.
    for (const LookupKind kind : {LookupKind::Word, LookupKind::Bit, LookupKind::Other}) {
        for (int link = 1; link <= 2; ++link) {
            for (int device = 0; device < 8; ++device) {
                for (long address = 0; address < 8; ++address) {
                    const LookupQuery q{kind, link, device, address};
                    const auto hits = findRegister(*store, q);
                    ASSERT_EQ(hits, bruteForce(*store, q))
                        << int(kind) << " link " << link << " device " << device << " @" << address;
                    total += static_cast<int>(hits.size());
                }
            }
        }
    }
    EXPECT_GT(total, 1000); // the scan found something to compare
}

// The Register at slot 2 has bit 7 set in its operand yet is found on Link 1 and not on Link 2,
// and the FunctionKey with flag bit 3 and ValueA 5 is found by an Other query although its device
// is 0.
TEST(RegisterLookup, edgeCases)
{
    auto store = std::make_unique<PageStore>();
    put(*store, 1, 0, organ::Lamp, 5, 0x13);      // device 1, bit 3
    put(*store, 1, 1, organ::BitSwitch, 5, 0x10); // device 1
    put(*store, 1, 2, organ::Register, 5, 0x90);  // Float format, device 1: still Link 1
    put(*store, 3, 4, organ::Register, 5, 0x10);
    put(*store, 3, 5, organ::FunctionKey, 0, 0, 0x0008);
    store->set(3, col::OrganValueA, 5, std::uint32_t{5});
    EXPECT_EQ(findRegister(*store, {LookupKind::Bit, 1, 1, 5}),
              (std::vector<LookupHit>{{1, 0}, {1, 1}}));
    EXPECT_EQ(findRegister(*store, {LookupKind::Word, 1, 1, 5}),
              (std::vector<LookupHit>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(findRegister(*store, {LookupKind::Word, 2, 1, 5}).empty());
    EXPECT_EQ(findRegister(*store, {LookupKind::Other, 1, 0, 5}),
              (std::vector<LookupHit>{{3, 5}}));
}

// A picture's operand is the bit that shows it, used only while "visibility by bit" is ticked;
// the second register of a 32-bit value belongs to the organ too.
TEST(RegisterLookup, findsOnlyOperandsInUse)
{
    auto store = std::make_unique<PageStore>();
    put(*store, 1, 0, organ::Picture, 5, 0x10);
    put(*store, 1, 1, organ::Picture, 5, 0x10);
    store->set(1, col::OrganOptionB, 1, std::uint8_t{1});
    put(*store, 1, 2, organ::Trend, 40, 0x11); // device 1, 32 bit: registers 40 and 41
    EXPECT_EQ(findRegister(*store, {LookupKind::Bit, 1, 1, 5}), (std::vector<LookupHit>{{1, 1}}));
    EXPECT_TRUE(findRegister(*store, {LookupKind::Word, 1, 1, 5}).empty());
    EXPECT_EQ(findRegister(*store, {LookupKind::Word, 1, 1, 41}), (std::vector<LookupHit>{{1, 2}}));
    EXPECT_TRUE(findRegister(*store, {LookupKind::Word, 1, 1, 42}).empty());
}

// countOrgans lists 16 named types even for an empty page, and a code outside them adds to no
// count and not to the sum, so four organs give a sum of 3. The Lamp entry sits at index 2.
TEST(OrganStatisticsTest, countsNamedTypesOnly)
{
    auto store = std::make_unique<PageStore>();
    store->InitPage(1, "P");
    OrganStatistics empty = countOrgans(*store, 1);
    ASSERT_EQ(empty.types.size(), 16u);
    EXPECT_EQ(empty.sum, 0);
    put(*store, 1, 0, organ::Lamp, 0);
    put(*store, 1, 1, organ::Lamp, 0);
    put(*store, 1, 2, 12, 0); // a code without a name
    put(*store, 1, 3, organ::Line, 0);
    const OrganStatistics s = countOrgans(*store, 1);
    EXPECT_EQ(s.sum, 3);
    EXPECT_EQ(s.types[2].code, organ::Lamp);
    EXPECT_EQ(s.types[2].count, 2);
}

TEST(BatchModify, changesOnlyTheCheckedAttributesOfTheTargetInRange)
{
    auto store = std::make_unique<PageStore>();
    for (int page = 1; page <= 3; ++page) {
        put(*store, page, 0, organ::Text, 0);
        put(*store, page, 1, organ::Register, 0, 0, 0x0003);
        store->set(page, col::OrganFormat, 1, std::uint16_t{0x1234});
    }
    auto expected = std::make_unique<PageStore>();
    // expected starts as a byte copy of the store; only the changes the batch should make are
    // applied to it, and the whole store is compared at the end, so any other changed byte fails
    // the test.
    std::memcpy(expected->bytes().data(), store->bytes().data(), kStoreSize);

    BatchChange width;
    width.target = BatchTarget::Text;
    width.use[static_cast<int>(BatchRow::Width)] = true;
    width.use[static_cast<int>(BatchRow::Border)] = true; // not offered for text: ignored
    width.width = 50;
    BatchChange reg;
    reg.target = BatchTarget::Register;
    reg.use[static_cast<int>(BatchRow::Font)] = true;
    reg.use[static_cast<int>(BatchRow::Transparent)] = true;
    reg.font = 2;
    // Only pages 1 and 2 are modified; page 3 must keep its original bytes.
    for (int page = 1; page <= 2; ++page) {
        batchModifyPage(*store, page, width);
        batchModifyPage(*store, page, reg);
        // A width of 50 is stored as 100.
        expected->set(page, col::OrganWidth, 0, std::uint16_t{100});
        // The font goes into bits 8 to 11 of the format word and every other bit is kept: (0x1234
        // & 0xF0FF) | 0x0200.
        expected->set(page, col::OrganFormat, 1, std::uint16_t{(0x1234 & 0xF0FF) | 0x0200});
        // Ticking Transparent without setting a value clears bit 0 of flags 0x0003, leaving
        // 0x0002.
        expected->set(page, col::OrganFlags, 1, std::uint16_t{0x0002});
    }
    EXPECT_EQ(std::memcmp(store->bytes().data(), expected->bytes().data(), kStoreSize), 0);

    BatchChange pages;
    pages.use[static_cast<int>(BatchRow::Back)] = true;
    pages.colour1 = 0x00FF00;
    // With no target set, the Back row writes page 3's background attribute as decimal text:
    // 0x00FF00 is 65280.
    batchModifyPage(*store, 3, pages);
    EXPECT_EQ(store->pageAttr(3, attr::Background), "65280");
    EXPECT_FALSE(BatchChange{}.anyUsed());
}

// The operand's device bits index the link's name lists, bit names for bit organs and word names
// for register organs. Lamp operand 0x10 picks X with the address in hexadecimal, 0x1AF; 0x2F
// picks WB with bit F; Trend 0x80 is Link 2 device 0, VW.
TEST(UsedDataLabels, writeTheOperandsAsTheEngineerDoes)
{
    DeviceLists lists;
    lists.link1.W_DeviceName = {"D", "R"};
    lists.link1.B_DeviceName = {"M", "X", "WB"};
    lists.link1.B_DeviceBit = {"0", "-1", "15"};
    lists.link2.W_DeviceName = {"VW"};
    auto store = std::make_unique<PageStore>();
    put(*store, 1, 0, organ::Lamp, 0x1AF, 0x10);       // X, hexadecimal
    put(*store, 1, 1, organ::BitSwitch, 12, 0x2F);     // WB12.F
    put(*store, 1, 2, organ::Register, 100, 0x90);     // R100 on Link 1 despite bit 7
    put(*store, 1, 3, organ::Trend, 7, 0x80);          // Link 2
    put(*store, 1, 4, organ::Text, 3, 0x00);           // no bit switching: no label
    put(*store, 1, 5, organ::FunctionKey, 0, 0, 0x08);
    store->set(1, col::OrganValueA, 5, std::uint32_t{9});
    put(*store, 1, 7, organ::Picture, 4, 0x10);        // always shown: no label
    // Flags 0x0100 pick device 1, R, and with OptionA and OptionC set the ValueA 10 and the
    // address 30 give "R10; R30".
    put(*store, 1, 6, organ::Rectangle, 30, 0, 0x0100);
    store->set(1, col::OrganOptionA, 6, std::uint8_t{1});
    store->set(1, col::OrganValueA, 6, std::uint32_t{10});
    store->set(1, col::OrganOptionC, 6, std::uint8_t{1});
    const auto labels = usedDataLabels(*store, 1, lists);
    std::vector<std::pair<std::string, int>> got;
    for (const DataLabel &l : labels) {
        got.emplace_back(l.text, l.link);
        // Each label sits 5 left of and 5 above its organ at 25, 15.
        EXPECT_EQ(l.x, 20);
        EXPECT_EQ(l.y, 10);
    }
    // Labels come in slot order and each text ends in a space; the Text and Picture slots give
    // none.
    const std::vector<std::pair<std::string, int>> expected = {
        {"X1AF ", 1}, {"WB12.F ", 1}, {"R100 ", 1}, {"VW7 ", 2}, {"ID 9 ", 1}, {"R10; R30 ", 1}};
    EXPECT_EQ(got, expected);
}

} // namespace
} // namespace atelion
