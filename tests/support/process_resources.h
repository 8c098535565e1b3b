#pragma once

#include <filesystem>

// Open file descriptors and threads of this process, to show that nothing leaks.
namespace atelion::test {

inline int openDescriptorCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

inline int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

} // namespace atelion::test
