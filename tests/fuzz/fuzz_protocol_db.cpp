// A damaged protocol database QVRes.Dat: the fuzzer builds its tables "sort" and "No1".."No4"
// with any columns, declared types and values (numbers of any size, texts, blobs, NULL), then
// the working parameters load the device lists for settings it also chooses, the register
// limits follow, and the compile check runs on a page of organs of every device kind. A
// database the lists cannot be read from is refused with an error and changes no setting;
// otherwise the limits cover at most eight kinds of each list and clamping leaves every
// register within its limit.
#include "compiler/compile_check.h"
#include "model/record_db.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "params/device_lists.h"
#include "params/register_limits.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

using namespace atelion;

// Column names the tables draw from: the five-column device tables take them in order, the
// one-column "sort" table always takes "Name".
constexpr const char *kColumns[] = {"Type", "Name", "MaxNumber", "DataBit", "Numbering"};
// Each type is appended straight after a column name, hence the leading space; the empty entry
// leaves the column with no declared type.
constexpr const char *kDeclaredTypes[] = {"", " INTEGER", " TEXT", " REAL", " BLOB"};
// Device tables are named "No1" to "No4", and the link protocol settings are chosen from 0 up to
// this count.
constexpr int kDeviceTables = 4;
constexpr int kMaxRows = 12;
constexpr int kOrganTypes[] = {organ::Register, organ::Lamp, organ::Trend, organ::Bar,
                               organ::DynamicText, organ::Date, organ::Line};

// Writes each byte as two uppercase hex digits for an X'..' literal, e.g. the bytes 'A' and 0x01
// give "4101"; the three-byte buffer holds two digits and the terminator.
std::string hex(const std::string &bytes)
{
    std::string h;
    char two[3];
    for (const unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02X", c);
        h += two;
    }
    return h;
}

// One value as an SQL literal.
std::string literal(FuzzedDataProvider &in)
{
    // Eight kinds of value, from small numbers near the edges to NULL, are chosen regardless of
    // the column's declared type.
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return std::to_string(in.ConsumeIntegralInRange<long long>(-2, 10));
    case 1:
        return std::to_string(in.ConsumeIntegral<long long>());
    case 2: {
        char text[64];
        // Prints the double with enough digits to round-trip; an infinity or NaN prints letters
        // that contain 'n' or 'i' and is not a number literal, so it becomes 1e308.
        std::snprintf(text, sizeof text, "%.17e", in.ConsumeFloatingPoint<double>());
        return std::string(text).find_first_of("ni") == std::string::npos ? text : "1e308";
    }
    case 3:
        // Arbitrary bytes as text, quotes and all, without any escaping, because they travel as
        // hex.
        return "CAST(X'" + hex(in.ConsumeRandomLengthString(24)) + "' AS TEXT)";
    case 4:
        return "X'" + hex(in.ConsumeRandomLengthString(24)) + "'";
    case 5:
        // A number stored as quoted text, ranging past 65535 and below zero.
        return "'" + std::to_string(in.ConsumeIntegralInRange<long long>(-100, 70000)) + "'";
    case 6:
        return in.ConsumeBool() ? "'oct'" : "'hex'";
    default:
        return "NULL";
    }
}

void addTable(RecordDb &db, FuzzedDataProvider &in, const std::string &name, int columnCount)
{
    std::vector<std::string> columns;
    std::string schema;
    for (int c = 0; c < columnCount; ++c) {
        // One column in eight is left out, so readers meet tables that lack expected columns.
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            continue; // a column the table lacks
        }
        columns.push_back(kColumns[columnCount == 1 ? 1 : c]);
        schema += (schema.empty() ? "" : ", ") + columns.back() +
                  kDeclaredTypes[in.ConsumeIntegralInRange(0, 4)];
    }
    // With every column skipped, no table is made at all, which is the same as a missing table.
    if (columns.empty()) {
        return;
    }
    db.execute("create table " + name + "(" + schema + ")");
    // Zero rows gives an empty table.
    const int rows = in.ConsumeIntegralInRange(0, kMaxRows);
    for (int r = 0; r < rows; ++r) {
        std::string values;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            values += (c == 0 ? "" : ", ") + literal(in);
        }
        db.execute("insert into " + name + " values (" + values + ")");
    }
}

void buildDatabase(const std::filesystem::path &file, FuzzedDataProvider &in)
{
    std::error_code ec;
    // Removes the previous run's database; the error_code form keeps a missing file from throwing.
    std::filesystem::remove(file, ec);
    RecordDb db = RecordDb::create(file, "");
    // All tables are built in one transaction; a DbError from a clashing name reaches the caller.
    db.transaction([&] {
        // The "sort" table is left out one time in sixteen, each device table one time in eight.
        if (in.ConsumeIntegralInRange(0, 15) != 0) {
            addTable(db, in, "sort", 1);
        }
        for (int k = 1; k <= kDeviceTables; ++k) {
            if (in.ConsumeIntegralInRange(0, 7) != 0) {
                addTable(db, in, "No" + std::to_string(k), 5);
            }
        }
    });
}

// Every run sets all these settings afresh, which undoes the clamping left in the shared static
// store by the run before.
void chooseSettings(PageStore &store, FuzzedDataProvider &in)
{
    set(store, settings::Link1Protocol, in.ConsumeIntegralInRange<std::uint16_t>(0, kDeviceTables));
    set(store, settings::Link2Protocol, in.ConsumeIntegralInRange<std::uint16_t>(0, kDeviceTables));
    set(store, settings::Link1Port, in.ConsumeIntegralInRange<std::uint32_t>(0, 2));
    set(store, settings::IdMode, in.ConsumeIntegralInRange<std::uint32_t>(0, 1));
    set(store, settings::RegistersPerId, in.ConsumeIntegral<std::uint32_t>());
    set(store, settings::Link2ForOrgans, in.ConsumeIntegralInRange<std::uint8_t>(0, 1));
    for (const auto s : {settings::PageRequestRegister, settings::CurrentPageRegister,
                         settings::FastReadStart, settings::FastReadLength}) {
        set(store, s, in.ConsumeIntegral<std::uint32_t>());
    }
    for (const auto s : {settings::AnalogInRegister, settings::AnalogOutRegister,
                         settings::FastWriteStart, settings::FastWriteLength}) {
        set(store, s, in.ConsumeIntegral<std::uint16_t>());
    }
}

// Page 1 with an organ of each checked type on every device kind of both links.
void placeOrgans(PageStore &store)
{
    // Page 1 is the only page placed, so check rows can name no other page.
    store.InitPage(1, "P");
    int slot = 0;
    for (const int type : kOrganTypes) {
        // The slot counts on across types and devices, so each type takes kMaxDeviceKinds
        // consecutive slots.
        for (int device = 0; device < kMaxDeviceKinds; ++device, ++slot) {
            store.set(1, col::OrganType, slot, static_cast<std::uint8_t>(type));
            const int link = device % 2;
            // Packs the device kind above bit 4, the link in bit 7 and 3 in the low bits, e.g.
            // device 5 on link 1 gives 0x50 | 0x80 | 3 = 0xD3.
            store.set(1, col::OrganOperand, slot,
                      static_cast<std::uint8_t>(device << 4 | link << 7 | 3));
            store.set(1, col::OrganAddress, slot, static_cast<std::uint16_t>(100 * device));
        }
    }
}

void checkLimits(const LinkDevices &devices)
{
    const LinkLimits limits = linkLimits(devices);
    FUZZ_CHECK(limits.wordMax.size() <= kMaxDeviceKinds);
    FUZZ_CHECK(limits.bitMax.size() <= kMaxDeviceKinds);
    FUZZ_CHECK(limits.bitMax.size() == limits.bitCount.size());
}

void checkClamped(const PageStore &store, const RegisterLimits &limits)
{
    // A negative limit counts as zero, and values are widened to long long before the comparison,
    // so an unsigned setting under limit -5 passes only at 0.
    const auto within = [](auto value, long limit) {
        return static_cast<long long>(value) <= std::max(0L, limit);
    };
    FUZZ_CHECK(within(get(store, settings::PageRequestRegister), limits.registerMax));
    FUZZ_CHECK(within(get(store, settings::CurrentPageRegister), limits.registerMax));
    FUZZ_CHECK(within(get(store, settings::AnalogInRegister), limits.registerMax));
    FUZZ_CHECK(within(get(store, settings::AnalogOutRegister), limits.registerMax));
    FUZZ_CHECK(within(get(store, settings::FastWriteStart), limits.fastWriteStartMax));
    FUZZ_CHECK(within(get(store, settings::FastReadStart), limits.fastReadStartMax));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::filesystem::path file = fuzz::scratchDir() / "QVRes.Dat";
    // The store persists between runs; organs are placed once by the static initialiser, and only
    // the settings change per run.
    static PageStore store;
    static const bool placed = (placeOrgans(store), true);
    (void)placed;

    FuzzedDataProvider in(data, size);
    chooseSettings(store, in);
    try {
        buildDatabase(file, in);
    } catch (const DbError &) {
        return 0; // a table the fuzzer could not make (a clash of names)
    }
    // Copies record 0 so that a refused database can be shown to have left every setting
    // untouched.
    const std::vector<std::uint8_t> before(store.record(0).begin(), store.record(0).end());
    DeviceLists lists;
    try {
        lists = ProInitialize(store, file);
    } catch (const DbError &) {
        FUZZ_CHECK(std::equal(before.begin(), before.end(), store.record(0).begin()));
        return 0;
    }
    FUZZ_CHECK(lists.LinkUseCount == (std::vector<std::string>{"Link 1", "Link 2"}));
    checkLimits(lists.link1);
    checkLimits(lists.link2);
    // Limits come from the loaded lists and the current settings; clamping then writes back into
    // the store, which checkClamped reads.
    const RegisterLimits limits = registerLimits(lists, store);
    clampToRegisterLimits(store, limits);
    checkClamped(store, limits);
    // The compile check sees the organs on every device kind against whatever lists the damaged
    // database gave.
    for (const CheckRow &row : StartCheck(store, lists).rows) {
        FUZZ_CHECK(row.page == 1 && row.slot >= 0 && row.slot < kSlotCount);
    }
    return 0;
}
