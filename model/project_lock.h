#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Tells an editor that the project it opens is open in another editor already: "p.QV3.lock"
// beside the project names the host and the process of the editor that holds it. A lock of a
// process of this host that is gone is stale and taken over; one of another host cannot be
// asked and counts as held.
namespace atelion {

struct LockOwner
{
    std::string host;
    long pid = 0;
};

class ProjectLock
{
public:
    ProjectLock() = default;
    ~ProjectLock();
    ProjectLock(const ProjectLock &) = delete;
    ProjectLock &operator=(const ProjectLock &) = delete;

    // Takes the lock of `project` (giving up one held before) unless another editor holds it;
    // then returns that editor and holds nothing. A lock that cannot be written is not held.
    std::optional<LockOwner> take(const std::filesystem::path &project);
    // Removes the lock file when it is this process's.
    void release();
    bool held() const { return !m_file.empty(); }

private:
    std::filesystem::path m_file;
};

std::filesystem::path lockPathFor(const std::filesystem::path &project);
// The editor that holds the project's lock, when it is a live one other than this process.
std::optional<LockOwner> lockOwner(const std::filesystem::path &project);
std::string thisHost();

} // namespace atelion
