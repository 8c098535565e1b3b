// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/port_access.h"

#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace atelion {
namespace {

namespace fs = std::filesystem;

std::string groupName(gid_t gid)
{
    const group *g = ::getgrgid(gid);
    // A group with no name falls back to its numeric id, so the advice still names the group by
    // its number.
    return g != nullptr ? g->gr_name : std::to_string(gid);
}

std::string userName()
{
    const passwd *p = ::getpwuid(::geteuid());
    // Without a passwd entry, the command keeps the literal text "$USER", which a shell expands
    // when the user runs it.
    return p != nullptr ? p->pw_name : "$USER";
}

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string processName(const fs::path &process)
{
    std::ifstream in(process / "comm");
    std::string name;
    std::getline(in, name);
    // The comm file holds the kernel's short process name; an unreadable or empty file gives "a
    // program".
    return name.empty() ? "a program" : name;
}

bool holds(const fs::path &process, const fs::path &device)
{
    std::error_code ec;
    // Each entry under fd is a symlink to an open file. A process whose fd directory cannot be
    // read, such as another user's, counts as not holding the device.
    for (const auto &fd : fs::directory_iterator(process / "fd", ec)) {
        std::error_code linkError;
        // The link target is compared as read, so the caller must pass the resolved node path.
        if (fs::read_symlink(fd.path(), linkError) == device && !linkError) {
            return true;
        }
    }
    return false;
}

} // namespace

bool mayOpen(const fs::path &device)
{
    // access checks with the process's real user and group ids.
    return ::access(device.c_str(), R_OK | W_OK) == 0;
}

std::string permissionAdvice(const fs::path &device)
{
    struct stat st
    {
    };
    // Through links (a /dev/serial/by-id name), the node itself decides.
    if (::stat(device.c_str(), &st) != 0 || st.st_gid == 0) {
        // A node that cannot be stat'ed, or that belongs to group 0, gets only the plain request
        // to the administrator, with no group to join.
        return "You may not open " + device.string() +
               ". Ask the administrator for read and write access to it.";
    }
    const std::string group = groupName(st.st_gid);
    return "You may not open " + device.string() + ": it belongs to the group \"" + group +
           "\". Join the group with\n    sudo usermod -aG " + group + " " + userName() +
           "\nthen log out and in again (the new group counts from the next login).";
}

std::vector<std::string> portHolders(const fs::path &device, const fs::path &proc)
{
    std::error_code ec;
    // A by-id or other link is resolved to its node so that it matches what the fd links point at.
    // If resolution fails, the path is used as given.
    const fs::path node = fs::weakly_canonical(device, ec);
    const fs::path target = ec ? device : node;
    const std::string self = std::to_string(::getpid());
    std::vector<std::string> holders;
    for (const auto &entry : fs::directory_iterator(proc, ec)) {
        const std::string pid = entry.path().filename().string();
        // Only numeric /proc entries are processes. This process is skipped, so its own open port
        // is never reported.
        if (allDigits(pid) && pid != self && holds(entry.path(), target)) {
            holders.push_back(processName(entry.path()) + " (pid " + pid + ")");
        }
    }
    return holders;
}

std::string busyAdvice(const fs::path &device, const fs::path &proc)
{
    const std::vector<std::string> holders = portHolders(device, proc);
    // When no holder can be seen, the message still says the port is busy, without naming a
    // program.
    if (holders.empty()) {
        return device.string() + " is in use by another program; close it and try again.";
    }
    std::string names;
    for (const std::string &h : holders) {
        // Holders are joined with ", ", as in "minicom (pid 4242), cat (pid 17)".
        names += (names.empty() ? "" : ", ") + h;
    }
    return device.string() + " is in use by " + names + "; close it and try again.";
}

} // namespace atelion
