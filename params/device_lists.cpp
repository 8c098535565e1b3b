/*
 * Reads the protocol database into device lists. Each entry point opens the database read-only; a
 * protocol's table is named "No" plus protocol + 1, its Type 0 rows being word devices and its
 * Type 1 rows bit devices, appended in step to the name, maximum, bit count and numbering lists.
 * ProInitialize reads the protocol names and both links' lists through one open database before it
 * touches the ID settings.
 */
#include "params/device_lists.h"

#include "model/record_db.h"
#include "model/settings_record.h"
#include "platform/data_dir.h"

namespace atelion {

std::filesystem::path protocolDbPath()
{
    return dataDir() / kProtocolDbName;
}

namespace {

constexpr const char *kNumberingColumn = "Numbering";

RecordDb openProtocolDb(const std::filesystem::path &db)
{
    // Opened read-only with the database's password constant.
    return RecordDb(db, kProtocolDbPassword, /*readOnly=*/true);
}

// Older databases have no numbering column: their devices read as decimal or, by the bit
// count, hexadecimal.
std::string numberingOf(const DbRow &row)
{
    return row.has(kNumberingColumn) ? row.text(kNumberingColumn) : std::string();
}

LinkDevices queryLinkDevices(const RecordDb &db, int protocol)
{
    // Protocol 0 reads table No1.
    const std::string table = "No" + std::to_string(protocol + 1);
    LinkDevices lists;
    // The three word lists grow together, so one index names the same device in each.
    for (const DbRow &row : db.select(table, DbCondition{"Type", 0LL})) {
        lists.W_DeviceName.push_back(row.text("Name"));
        lists.W_DeviceMax.push_back(row.text("MaxNumber"));
        lists.W_DeviceNumbering.push_back(numberingOf(row));
    }
    // Bit rows add the DataBit text, whose value deviceNumber later reads for the bit suffix and
    // the hexadecimal marker.
    for (const DbRow &row : db.select(table, DbCondition{"Type", 1LL})) {
        lists.B_DeviceName.push_back(row.text("Name"));
        lists.B_DeviceBit.push_back(row.text("DataBit"));
        lists.B_DeviceMax.push_back(row.text("MaxNumber"));
        lists.B_DeviceNumbering.push_back(numberingOf(row));
    }
    return lists;
}

} // namespace

std::vector<std::string> LoadDeviceSort(const std::filesystem::path &db)
{
    std::vector<std::string> names;
    for (const DbRow &row : openProtocolDb(db).select("sort")) {
        names.push_back(row.text("Name"));
    }
    return names;
}

LinkDevices loadLinkDevices(const std::filesystem::path &db, int protocol)
{
    return queryLinkDevices(openProtocolDb(db), protocol);
}

DeviceLists ProInitialize(PageStore &store, const std::filesystem::path &dbPath)
{
    // One open serves the protocol names and both links' queries.
    const RecordDb db = openProtocolDb(dbPath);
    DeviceLists lists;
    for (const DbRow &row : db.select("sort")) {
        lists.protocolNames.push_back(row.text("Name"));
    }
    lists.LinkUseCount = {"Link 1", "Link 2"};
    // Each link's protocol setting is the same index loadLinkDevices takes.
    lists.link1 = queryLinkDevices(db, get(store, settings::Link1Protocol));
    lists.link2 = queryLinkDevices(db, get(store, settings::Link2Protocol));
    // Only after every query succeeded: an error leaves the settings untouched.
    if (get(store, settings::Link1Port) == 0) {
        set(store, settings::IdMode, 0u);
        set(store, settings::RegistersPerId, 0u);
    }
    return lists;
}

long deviceNumber(const std::string &text)
{
    const auto value = parseDecimal(text);
    // Texts outside plus or minus 1000000000 count as 0 like non-numbers, keeping the value inside
    // a 32-bit long; "-1" stays -1, the hexadecimal marker.
    if (!value || *value < -1000000000LL || *value > 1000000000LL) {
        return 0;
    }
    return static_cast<long>(*value);
}

} // namespace atelion
