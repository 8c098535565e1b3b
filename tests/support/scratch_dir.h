#pragma once

#include <cstdlib>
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
        const bool memory = medium == Medium::Memory && std::filesystem::is_directory("/dev/shm");
        std::string tmpl = std::string(memory ? "/dev/shm" : "/tmp") + "/atelion-test-XXXXXX";
        m_path = ::mkdtemp(tmpl.data());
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
    std::filesystem::path m_path;
    std::string m_oldRuntime;
    bool m_hadRuntime = false;
};

} // namespace atelion::test
