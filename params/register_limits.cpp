/*
 * Turns a link's device-list text columns into numeric limits, and holds the working parameters'
 * register settings within them. linkLimits reads each column through deviceNumber, keeping at
 * most kMaxDeviceKinds entries. It cuts the bit maxima and bit counts to a common length, then
 * converts each highest address to the stored form of its kind's notation. registerLimits takes
 * the register maximum M from Link 1's first word device, and each fast-area start limit from M
 * less the stored length. clampToRegisterLimits lowers stored values to those limits, and
 * reloadDeviceLists runs ProInitialize before that clamp so the limits come from the freshly
 * loaded lists.
 */
#include "params/register_limits.h"

#include "model/settings_record.h"

#include <algorithm>

namespace atelion {
namespace {

// Each text goes through deviceNumber and entries past kMaxDeviceKinds are dropped, so the result
// has min(size, kMaxDeviceKinds) entries.
std::vector<long> numbers(const std::vector<std::string> &texts)
{
    std::vector<long> out;
    const std::size_t n = std::min<std::size_t>(texts.size(), kMaxDeviceKinds);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(deviceNumber(texts[i]));
    }
    return out;
}

// The notation of each device: a list shorter than the names (a broken table) reads as decimal.
std::vector<AddressNotation> notations(std::size_t count, const std::vector<std::string> &numbering,
                                       const std::vector<std::string> *bitCounts)
{
    std::vector<AddressNotation> out;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, kMaxDeviceKinds); ++i) {
        // Missing numbering or bit-count entries are passed as empty text and 0 instead of being
        // read past the end of a shorter list.
        const std::string n = i < numbering.size() ? numbering[i] : std::string();
        // Word kinds pass no bit list, so their bit count is always 0.
        const long bits =
            bitCounts && i < bitCounts->size() ? deviceNumber((*bitCounts)[i]) : 0;
        out.push_back(notationFromDb(n, bits));
    }
    return out;
}

// The database's highest address (a value) in the form the store holds it.
void toStoredForm(std::vector<long> &maxima, const std::vector<AddressNotation> &notations)
{
    // Stops at the shorter list, so a maximum with no notation stays as deviceNumber read it.
    for (std::size_t i = 0; i < maxima.size() && i < notations.size(); ++i) {
        maxima[i] = storedAddress(maxima[i], notations[i]);
    }
}

// A negative kind, or one past the list, falls back to Decimal instead of indexing out of range.
AddressNotation notationAt(const std::vector<AddressNotation> &list, int kind)
{
    return kind >= 0 && kind < static_cast<int>(list.size()) ? list[kind]
                                                              : AddressNotation::Decimal;
}

template <typename T> bool lowerTo(PageStore &store, Setting<T> s, long limit)
{
    // A negative limit counts as 0; for example, limit -5 lowers any positive setting to 0.
    const T bound = static_cast<T>(std::max(0L, limit));
    // Returns false when the setting is already within the bound, so callers learn only of real
    // changes.
    if (get(store, s) <= bound) {
        return false;
    }
    set(store, s, bound);
    return true;
}

} // namespace

std::vector<AddressNotation> wordNotations(const LinkDevices &devices)
{
    return notations(devices.W_DeviceName.size(), devices.W_DeviceNumbering, nullptr);
}

std::vector<AddressNotation> bitNotations(const LinkDevices &devices)
{
    return notations(devices.B_DeviceName.size(), devices.B_DeviceNumbering, &devices.B_DeviceBit);
}

AddressNotation LinkLimits::wordNotationOf(int kind) const
{
    return notationAt(wordNotation, kind);
}

AddressNotation LinkLimits::bitNotationOf(int kind) const
{
    return notationAt(bitNotation, kind);
}

LinkLimits linkLimits(const LinkDevices &devices)
{
    // Brace order follows the struct's fields: wordMax, bitMax, bitCount, wordNotation,
    // bitNotation.
    LinkLimits limits{numbers(devices.W_DeviceMax), numbers(devices.B_DeviceMax),
                      numbers(devices.B_DeviceBit), wordNotations(devices),
                      bitNotations(devices)};
    // Parallel lists of a broken table may differ in length; only complete kinds count.
    const std::size_t bits = std::min(limits.bitMax.size(), limits.bitCount.size());
    limits.bitMax.resize(bits);
    limits.bitCount.resize(bits);
    // Runs after the trim, so each maximum is converted with the notation at the same index.
    toStoredForm(limits.wordMax, limits.wordNotation);
    toStoredForm(limits.bitMax, limits.bitNotation);
    return limits;
}

RegisterLimits registerLimits(const DeviceLists &lists, const PageStore &store)
{
    const auto &maxima = lists.link1.W_DeviceMax;
    // M is 0 when Link 1 has no word devices, which makes every register limit below 0 as well.
    const long m = maxima.empty() ? 0 : deviceNumber(maxima.front());
    RegisterLimits limits;
    limits.registerMax = m;
    // Example: M = 1000 and a stored fast-write length of 40 give a start limit of 960; a length
    // above M gives 0.
    limits.fastWriteStartMax =
        std::max(0L, m - static_cast<long>(get(store, settings::FastWriteLength)));
    limits.fastReadStartMax =
        std::max(0L, m - static_cast<long>(get(store, settings::FastReadLength)));
    return limits;
}

bool clampToRegisterLimits(PageStore &store, const RegisterLimits &limits)
{
    bool changed = false;
    // `|=` rather than `||` so every lowerTo runs even after an earlier one reports a change.
    changed |= lowerTo(store, settings::PageRequestRegister, limits.registerMax);
    changed |= lowerTo(store, settings::CurrentPageRegister, limits.registerMax);
    changed |= lowerTo(store, settings::AnalogInRegister, limits.registerMax);
    changed |= lowerTo(store, settings::AnalogOutRegister, limits.registerMax);
    changed |= lowerTo(store, settings::FastWriteStart, limits.fastWriteStartMax);
    changed |= lowerTo(store, settings::FastReadStart, limits.fastReadStartMax);
    return changed;
}

DeviceLists reloadDeviceLists(PageStore &store, const std::filesystem::path &db)
{
    // ProInitialize comes first so the limits are read from the new protocol's lists; whether the
    // clamp changed anything is not reported.
    DeviceLists lists = ProInitialize(store, db);
    clampToRegisterLimits(store, registerLimits(lists, store));
    return lists;
}

} // namespace atelion
