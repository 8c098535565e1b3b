#pragma once

#include "model/message.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

// What the fuzz targets share: the failure of a property, and a private folder for the files
// some readers insist on (databases, the configuration), on a memory file system when there is
// one so that no run waits for a disk.
namespace atelion::fuzz {

// A broken property is a finding: say which and abort, so that libFuzzer keeps the input.
inline void checkAt(bool condition, const char *text, const char *file, int line)
{
    if (!condition) {
        std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, text);
        std::abort();
    }
}

inline bool same(const Message &a, const Message &b)
{
    return a.zh == b.zh && a.en == b.en;
}

// Bytes that change from one to the next, as the images the sessions send.
inline std::vector<std::uint8_t> patternBytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
    }
    return bytes;
}

namespace detail {
inline std::filesystem::path &scratchPath()
{
    static std::filesystem::path path;
    return path;
}
inline void removeScratch()
{
    std::error_code ec;
    std::filesystem::remove_all(scratchPath(), ec);
}
} // namespace detail

// Made once per process and removed at its end; also the runtime folder (database templates)
// and the configuration folder of the program, and the data folder is the build's.
inline const std::filesystem::path &scratchDir()
{
    std::filesystem::path &path = detail::scratchPath();
    if (path.empty()) {
        const bool shm = std::filesystem::is_directory("/dev/shm");
        std::string tmpl = std::string(shm ? "/dev/shm" : "/tmp") + "/atelion-fuzz-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) {
            std::abort();
        }
        path = tmpl;
        std::atexit(detail::removeScratch);
        std::filesystem::create_directory(path / "runtime");
        std::filesystem::create_directory(path / "config");
        ::setenv("XDG_RUNTIME_DIR", (path / "runtime").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
#ifdef ATELION_FUZZ_DATA_DIR
        ::setenv("ATELION_DATA_DIR", ATELION_FUZZ_DATA_DIR, 0);
#endif
    }
    return path;
}

} // namespace atelion::fuzz

#define FUZZ_CHECK(condition) ::atelion::fuzz::checkAt((condition), #condition, __FILE__, __LINE__)
