#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace atelion::test {

// A fresh folder for one test, also used as XDG_RUNTIME_DIR so that TempDir() (templates,
// temporary files) is private to the test; removed with everything in it at the end.
// In memory (/dev/shm, when the system has it) for tests that write a lot and never need the
// data to reach a disk: a killed process leaves the same files there, without the disk's waits.
class ScratchDir
{
public:
    enum class Medium { Disk, Memory };

    explicit ScratchDir(Medium medium = Medium::Disk)
    {
        std::string tmpl = baseFolder(medium) + "/atelion-test-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch folder " + tmpl + ": " +
                                     std::strerror(errno));
        }
        m_path = tmpl;
        const char *old = std::getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = old != nullptr;
        if (m_hadRuntime) {
            m_oldRuntime = old;
        }
        ::setenv("XDG_RUNTIME_DIR", (m_path / "runtime").c_str(), 1);
        std::filesystem::create_directory(m_path / "runtime");
    }
    ~ScratchDir()
    {
        if (m_hadRuntime) {
            ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }

private:
    // The system's temporary folder honours TMPDIR, so a machine whose /tmp is small or shared
    // can point the tests elsewhere.
    static std::string baseFolder(Medium medium)
    {
        if (medium == Medium::Memory && std::filesystem::is_directory("/dev/shm")) {
            return "/dev/shm";
        }
        const char *tmpdir = std::getenv("TMPDIR");
        return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    }

    std::filesystem::path m_path;
    std::string m_oldRuntime;
    bool m_hadRuntime = false;
};

} // namespace atelion::test
