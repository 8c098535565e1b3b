/*
 * Records which editor has a project open in a small text file beside it, holding the host name
 * and the process id on two lines. take asks lockOwner, which parses the file through readLock,
 * and writes the file atomically only when no live holder is named. release, also run by the
 * destructor, deletes the file only while it still names this host and process.
 */
#include "model/project_lock.h"

#include "platform/file_io.h"

#include <charconv>
#include <climits>
#include <sstream>
#include <unistd.h>

namespace atelion {
namespace {

constexpr const char *kLockSuffix = ".lock";
constexpr std::uintmax_t kMaxLockBytes = 4096;

// Expects the host, then the pid, one per line: "ws1\n4321\n" gives {ws1, 4321}. A pid of "43x", a
// pid of zero or below, a missing line or any FileError gives nullopt.
std::optional<LockOwner> readLock(const std::filesystem::path &file)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readFile(file, kMaxLockBytes);
    } catch (const FileError &) {
        return std::nullopt;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    LockOwner owner;
    std::string pid;
    if (!std::getline(in, owner.host) || !std::getline(in, pid)) {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), owner.pid);
    if (ec != std::errc() || end != pid.data() + pid.size() || owner.pid <= 0) {
        return std::nullopt;
    }
    return owner;
}

} // namespace

std::string thisHost()
{
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the zeroed buffer keeps a terminating zero even when a long name
    // is cut off.
    if (::gethostname(name, sizeof name - 1) != 0) {
        return "localhost";
    }
    return name;
}

std::filesystem::path lockPathFor(const std::filesystem::path &project)
{
    return project.string() + kLockSuffix;
}

std::optional<LockOwner> lockOwner(const std::filesystem::path &project)
{
    const std::optional<LockOwner> owner = readLock(lockPathFor(project));
    if (!owner) {
        return std::nullopt; // none, or unreadable: nobody can be named
    }
    if (owner->host != thisHost()) {
        return owner;
    }
    // A lock naming this very process counts as free, so take can take again a lock this process
    // wrote.
    if (owner->pid == ::getpid() || processGone(owner->pid)) {
        return std::nullopt;
    }
    return owner;
}

ProjectLock::~ProjectLock()
{
    release();
}

std::optional<LockOwner> ProjectLock::take(const std::filesystem::path &project)
{
    release();
    if (std::optional<LockOwner> other = lockOwner(project)) {
        return other;
    }
    const std::string text = thisHost() + "\n" + std::to_string(::getpid()) + "\n";
    try {
        writeFileAtomic(lockPathFor(project),
                        std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
        m_file = lockPathFor(project);
    } catch (const FileError &) {
        // A folder the user may not write: the project opens without a lock.
    }
    return std::nullopt;
}

void ProjectLock::release()
{
    if (m_file.empty()) {
        return;
    }
    const std::optional<LockOwner> owner = readLock(m_file);
    // Another editor may have taken the file over since it was written; only a file still naming
    // this process is removed.
    if (owner && owner->host == thisHost() && owner->pid == ::getpid()) {
        std::error_code ec;
        std::filesystem::remove(m_file, ec);
    }
    m_file.clear();
}

} // namespace atelion
