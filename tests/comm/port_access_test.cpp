// SPDX-License-Identifier: GPL-3.0-or-later
// What a user is told when a port cannot be opened: no permission, or another program has it.
#include "comm/port_access.h"
#include "comm/termios_device.h"
#include "tests/support/scratch_dir.h"

#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace atelion {
namespace {

namespace fs = std::filesystem;

// Opens `device` as the user "nobody" (no supplementary groups) in a child process; returns the
// message of the SerialError it threw, or "opened".
std::string openAsNobody(const std::string &device)
{
    // The user is looked up before fork, so the child needs only the numeric ids. When it is
    // missing, no pipe is created.
    const passwd *nobody = ::getpwnam("nobody");
    int pipeEnds[2];
    if (nobody == nullptr || ::pipe(pipeEnds) != 0) {
        return "no user nobody";
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The switch of user happens in a separate process, because setuid in the test process could
    // not be undone.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string message = "opened";
        // Groups and group id are dropped before the user id, since once setuid gives up root,
        // setgroups and setgid would fail.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            message = "could not become nobody";
        } else {
            try {
                TermiosDevice port;
                port.open(device);
            } catch (const SerialError &e) {
                message = e.what();
            }
        }
        // The child reports through the pipe and leaves with _exit, so it runs none of the atexit
        // handlers it copied from the parent.
        const ssize_t written = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The write end is closed in this process, so read returns 0 once the child exits and the loop
    // ends. waitpid then reaps the child.
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

bool canBecomeNobody()
{
    // Becoming another user needs an effective uid of 0.
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

// A scratch folder that "nobody" may pass through.
fs::path sharedFolder(const test::ScratchDir &scratch)
{
    // Mode 0711: other users may pass through to a known file name but cannot list the folder.
    fs::permissions(scratch.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    return scratch.path();
}

TEST(PortAccess, PermissionDeniedNamesTheGroupAndHowToJoinIt)
{
    const group *dialout = ::getgrnam("dialout");
    if (!canBecomeNobody() || dialout == nullptr) {
        GTEST_SKIP() << "needs root, the user nobody and the group dialout, to open a port as a "
                        "user outside the group";
    }
    test::ScratchDir scratch;
    const fs::path node = sharedFolder(scratch) / "ttyUSB0";
    std::ofstream(node) << "";
    // An empty file owned by root and the group dialout with mode 0660, so a user outside that
    // group gets no access when opening it.
    ASSERT_EQ(::chown(node.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(node.c_str(), 0660), 0);

    const std::string message = openAsNobody(node.string());
    EXPECT_NE(message.find("Cannot open " + node.string() + ": Permission denied"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("belongs to the group \"dialout\""), std::string::npos) << message;
    // The advice names the user the process ran as, here nobody.
    EXPECT_NE(message.find("sudo usermod -aG dialout nobody"), std::string::npos) << message;
}

TEST(PortAccess, NodeOfGroupRootSendsTheUserToTheAdministrator)
{
    test::ScratchDir scratch;
    const fs::path node = scratch / "ttyS0";
    std::ofstream(node) << "";
    // chown to group 0 can fail for a user outside that group; the test is then skipped.
    if (::chown(node.c_str(), ::geteuid(), 0) != 0) {
        GTEST_SKIP() << "needs a file of the group root";
    }
    EXPECT_NE(permissionAdvice(node).find("Ask the administrator"), std::string::npos);
}

TEST(PortAccess, PortHeldExclusivelySaysItIsInUse)
{
    if (!canBecomeNobody()) {
        GTEST_SKIP() << "needs root and the user nobody: root may open a port held exclusively";
    }
    int master = -1;
    int slave = -1;
    char name[128];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    // Mode 0666 lets nobody open the terminal, so the only thing that can refuse it is the
    // exclusive hold taken by holder.
    ASSERT_EQ(::chmod(name, 0666), 0);
    TermiosDevice holder;
    holder.open(name);

    const std::string message = openAsNobody(name);
    EXPECT_NE(message.find(std::string(name) + " is in use by"), std::string::npos) << message;
    holder.close();
    ::close(slave);
    ::close(master);
}

// /proc as far as open files go: a terminal program holding the port, another one that does not.
TEST(PortAccess, HoldersAreNamedFromProc)
{
    test::ScratchDir scratch;
    // A fake proc tree: each pid folder holds a comm file with the program name and an fd folder
    // of links to open files.
    const fs::path proc = scratch / "proc";
    const fs::path device = scratch / "ttyUSB0";
    std::ofstream(device) << "";
    const auto addProcess = [&](const std::string &pid, const std::string &name,
                                const fs::path &open) {
        fs::create_directories(proc / pid / "fd");
        std::ofstream(proc / pid / "comm") << name << "\n";
        fs::create_symlink(open, proc / pid / "fd" / "3");
    };
    addProcess("4242", "minicom", device);
    addProcess("4243", "bash", "/dev/null");
    // A non-numeric entry, as in the real /proc, must be passed over.
    fs::create_directories(proc / "sys");

    // Only the process with a link to the device is named; the other process's link goes
    // elsewhere.
    EXPECT_EQ(portHolders(device, proc), std::vector<std::string>{"minicom (pid 4242)"});
    EXPECT_NE(busyAdvice(device, proc).find("in use by minicom (pid 4242)"), std::string::npos);
    // ttyUSB1 has no holder, so the advice falls back to a general wording.
    EXPECT_NE(busyAdvice(scratch / "ttyUSB1", proc).find("in use by another program"),
              std::string::npos);
}

} // namespace
} // namespace atelion
