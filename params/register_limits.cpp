#include "params/register_limits.h"

#include "model/settings_record.h"

#include <algorithm>

namespace atelion {
namespace {

std::vector<long> numbers(const std::vector<std::string> &texts)
{
    std::vector<long> out;
    const std::size_t n = std::min<std::size_t>(texts.size(), kMaxDeviceKinds);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(deviceNumber(texts[i]));
    }
    return out;
}

template <typename T> bool lowerTo(PageStore &store, Setting<T> s, long limit)
{
    const T bound = static_cast<T>(std::max(0L, limit));
    if (get(store, s) <= bound) {
        return false;
    }
    set(store, s, bound);
    return true;
}

} // namespace

LinkLimits linkLimits(const LinkDevices &devices)
{
    LinkLimits limits{numbers(devices.W_DeviceMax), numbers(devices.B_DeviceMax),
                      numbers(devices.B_DeviceBit)};
    // Parallel lists of a broken table may differ in length; only complete kinds count.
    const std::size_t bits = std::min(limits.bitMax.size(), limits.bitCount.size());
    limits.bitMax.resize(bits);
    limits.bitCount.resize(bits);
    return limits;
}

RegisterLimits registerLimits(const DeviceLists &lists, const PageStore &store)
{
    const auto &maxima = lists.link1.W_DeviceMax;
    const long m = maxima.empty() ? 0 : deviceNumber(maxima.front());
    RegisterLimits limits;
    limits.registerMax = m;
    limits.fastWriteStartMax =
        std::max(0L, m - static_cast<long>(get(store, settings::FastWriteLength)));
    limits.fastReadStartMax =
        std::max(0L, m - static_cast<long>(get(store, settings::FastReadLength)));
    return limits;
}

bool clampToRegisterLimits(PageStore &store, const RegisterLimits &limits)
{
    bool changed = false;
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
    DeviceLists lists = ProInitialize(store, db);
    clampToRegisterLimits(store, registerLimits(lists, store));
    return lists;
}

} // namespace atelion
