/*
 * Hands out the firmware image chosen by FirmwareChoice from arrays, sizes and flags defined in
 * build-generated sources; any value other than New selects the Old set.
 */
#include "comm/firmware_images.h"

#include <cstddef>

namespace atelion {
namespace detail {
// Defined in the sources the build generates from the images.
extern const std::uint8_t kFirmwareNew[];
extern const std::size_t kFirmwareNewSize;
extern const bool kFirmwareNewIsStandIn;
extern const std::uint8_t kFirmwareOld[];
extern const std::size_t kFirmwareOldSize;
extern const bool kFirmwareOldIsStandIn;
} // namespace detail

std::span<const std::uint8_t> firmwareImage(FirmwareChoice choice)
{
    return choice == FirmwareChoice::New
               ? std::span(detail::kFirmwareNew, detail::kFirmwareNewSize)
               : std::span(detail::kFirmwareOld, detail::kFirmwareOldSize);
}

// Picks between the two generated flags exactly as firmwareImage picks between the arrays.
bool firmwareIsStandIn(FirmwareChoice choice)
{
    return choice == FirmwareChoice::New ? detail::kFirmwareNewIsStandIn
                                         : detail::kFirmwareOldIsStandIn;
}

} // namespace atelion
