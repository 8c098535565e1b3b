// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Why a serial port cannot be opened, said so that the user knows what to do about it.
namespace atelion {

// Whether the user running us may read and write `device` (the kernel's own check).
bool mayOpen(const std::filesystem::path &device);

// For a device the user may not open: the group that owns it and the command that joins it.
std::string permissionAdvice(const std::filesystem::path &device);

// The programs other than this one that hold `device` open, as "minicom (pid 4242)", found in
// `proc` (the /proc of a live system). Processes of other users stay hidden unless we are root.
std::vector<std::string> portHolders(const std::filesystem::path &device,
                                     const std::filesystem::path &proc = "/proc");

// For a device another program holds: which one, when the system tells.
std::string busyAdvice(const std::filesystem::path &device,
                       const std::filesystem::path &proc = "/proc");

} // namespace atelion
