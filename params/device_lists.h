#pragma once

#include "model/page_store.h"

#include <filesystem>
#include <string>
#include <vector>

// The device lists of the two links, read from the protocol database QVRes.Dat: which word and
// bit devices the chosen PLC protocol offers and how far their addresses go. Organ dialogs, the
// working parameters and the compile check all work from these lists.
namespace atelion {

inline constexpr const char *kProtocolDbName = "QVRes.Dat";
inline constexpr const char *kProtocolDbPassword = "xk_pemtarodis";
inline constexpr int kModbusRtuProtocol = 1; // Link 2 is always a Modbus RTU master
inline constexpr int kMaxDeviceKinds = 8;    // an organ's device index has 3 bits

// The lists of one link, parallel by device index, as the database holds them (decimal texts).
// For Link 2 these are the lists W_DeviceName2 ... B_DeviceMax2. The numbering lists hold each
// device's "Numbering" ("dec", "oct", "hex", ...; empty where the table has no such column).
struct LinkDevices
{
    std::vector<std::string> W_DeviceName;
    std::vector<std::string> W_DeviceMax;
    std::vector<std::string> B_DeviceName;
    std::vector<std::string> B_DeviceBit;
    std::vector<std::string> B_DeviceMax;
    std::vector<std::string> W_DeviceNumbering;
    std::vector<std::string> B_DeviceNumbering;
};

struct DeviceLists
{
    std::vector<std::string> protocolNames; // table "sort", in protocol index order
    LinkDevices link1;
    LinkDevices link2;
    std::vector<std::string> LinkUseCount; // "Link 1", "Link 2"

    const LinkDevices &link(int n) const { return n == 2 ? link2 : link1; }
};

// dataDir()/QVRes.Dat
std::filesystem::path protocolDbPath();

// "select * from sort": the protocol names in order. Throws DbError.
std::vector<std::string> LoadDeviceSort(const std::filesystem::path &db);

// The two queries of one protocol (table "No" + (protocol + 1)). Throws DbError when the
// database or the table is missing.
LinkDevices loadLinkDevices(const std::filesystem::path &db, int protocol);

// The data side of ProInitialize: refills both links' lists for the protocols of the settings
// and resets the RS485 ID settings when Link 1 is on the RS232 port. Throws DbError (the
// settings and the lists stay as they were).
DeviceLists ProInitialize(PageStore &store, const std::filesystem::path &db = protocolDbPath());

// A device list text read as a number, 0 when it is not one (as the dialogs read it).
long deviceNumber(const std::string &text);

} // namespace atelion
