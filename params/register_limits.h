#pragma once

#include "params/device_lists.h"
#include "params/device_notation.h"

#include <vector>

// Numeric limits taken from the device lists: the register maximum of the working parameters
// and the per-device ranges the compile check applies.
namespace atelion {

// Ranges of one link's devices as numbers, at most kMaxDeviceKinds of each. The highest
// addresses are in the stored form (an octal device's X377 is 377).
struct LinkLimits
{
    std::vector<long> wordMax;  // highest register number of word kind i
    std::vector<long> bitMax;   // highest address of bit kind i
    std::vector<long> bitCount; // highest bit number of bit kind i (0 plain, -1 hexadecimal)
    std::vector<AddressNotation> wordNotation;
    std::vector<AddressNotation> bitNotation;

    AddressNotation wordNotationOf(int kind) const;
    AddressNotation bitNotationOf(int kind) const;
};

// The notations of a device list, parallel to its names.
std::vector<AddressNotation> wordNotations(const LinkDevices &devices);
std::vector<AddressNotation> bitNotations(const LinkDevices &devices);

LinkLimits linkLimits(const LinkDevices &devices);

// The limits of the working parameters' register fields. M is the highest number of word
// device 0 of Link 1 (0 when the list is empty or the text is not a number).
struct RegisterLimits
{
    long registerMax = 0;       // page-exchange, AD/DA, key and LED registers
    long fastWriteStartMax = 0; // M less the fast-write length
    long fastReadStartMax = 0;  // M less the fast-read length
};

RegisterLimits registerLimits(const DeviceLists &lists, const PageStore &store);

// Lowers every register setting of the working parameters that exceeds its limit to the limit
// (what storing the working parameters does). Returns true when something changed.
bool clampToRegisterLimits(PageStore &store, const RegisterLimits &limits);

// ProInitialize, then the stored registers held to the new protocol's limits: what storing the
// working parameters and opening a project both do. Throws DbError.
DeviceLists reloadDeviceLists(PageStore &store, const std::filesystem::path &db = protocolDbPath());

} // namespace atelion
