#pragma once

#include <cstdint>
#include <span>
#include <string>

// The two firmware images carried inside the program ("New" and "Old"), embedded at build time.
namespace atelion {

enum class FirmwareChoice { New, Old };

std::span<const std::uint8_t> firmwareImage(FirmwareChoice choice);

// True when the build embedded a generated stand-in instead of a vendor image.
bool firmwareIsStandIn(FirmwareChoice choice);

} // namespace atelion
