/*
 * Runs a program with its standard output and error sent to /dev/null and kills it with SIGKILL
 * once a deadline passes. The deadline counts from the start when no trigger prefix is given, or
 * from the first time a file with that prefix is created in or moved into the watched folder. One
 * ppoll waits on both the child's pidfd and an inotify descriptor, so the loop wakes for whichever
 * comes first. After the loop the child is always reaped, and the times, trigger flag and exit
 * status are reported.
 */
#include "tests/reliability/killed_run.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace atelion::test {
namespace {

using Clock = std::chrono::steady_clock;

// Owns a descriptor: the constructor throws on a negative value, so a failed inotify_init1 or
// pidfd_open ends the run with an exception, and the destructor closes it.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd)
    {
        if (fd < 0) {
            throw std::runtime_error("killed run: no descriptor");
        }
    }
    ~Fd() { ::close(m_fd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

pid_t spawn(const std::vector<std::string> &argv)
{
    // posix_spawn wants a null-terminated array of mutable pointers, so the strings are borrowed
    // as they stand; argv must outlive the call.
    std::vector<char *> args;
    for (const std::string &a : argv) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        throw std::runtime_error("killed run: cannot start " + argv[0]);
    }
    return pid;
}

// True when a file whose name begins with `prefix` was created or moved in.
bool sawTrigger(int inotify, const std::string &prefix)
{
    // Aligned so that the inotify_event headers read from the buffer can be cast in place.
    alignas(inotify_event) char buffer[4096];
    bool seen = false;
    // Drains every queued event, since the descriptor is non-blocking: read returns -1 once the
    // queue is empty and the loop ends there.
    for (;;) {
        const ssize_t n = ::read(inotify, buffer, sizeof buffer);
        if (n <= 0) {
            return seen;
        }
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            if (e->len > 0 && std::string(e->name).starts_with(prefix)) {
                seen = true;
            }
            // Each record is the fixed header followed by e->len bytes of name, so the next record
            // starts at header plus len.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

// Readable once the process has ended, so that one poll waits for the end and the trigger.
int exitDescriptor(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

Micros since(Clock::time_point t)
{
    return std::chrono::duration_cast<Micros>(Clock::now() - t);
}

} // namespace

KilledRun runAndKill(const std::vector<std::string> &argv, const KillPlan &plan)
{
    // Wake-ups as close to the asked moment as the system allows.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    // The watch is set up before the child starts, so a trigger file created at once is still
    // seen.
    const Fd inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (inotify_add_watch(inotify.get(), plan.watch.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        throw std::runtime_error("killed run: cannot watch " + plan.watch.string());
    }
    KilledRun run;
    const Clock::time_point start = Clock::now();
    Clock::time_point triggerAt{};
    const pid_t pid = spawn(argv);
    const Fd exited(exitDescriptor(pid));
    std::optional<Clock::time_point> deadline;
    // A trigger prefix defers the deadline until the trigger is seen; with neither delay nor
    // trigger the loop only waits for the end.
    if (plan.delay && plan.trigger.empty()) {
        deadline = start + *plan.delay;
    }
    for (;;) {
        pollfd fds[2] = {{exited.get(), POLLIN, 0}, {inotify.get(), POLLIN, 0}};
        // Without a deadline, poll wakes at least once a second.
        timespec wait{1, 0};
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::max(Clock::duration{}, *deadline - Clock::now()));
            wait = {static_cast<time_t>(left.count() / 1000000000),
                    static_cast<long>(left.count() % 1000000000)};
        }
        ::ppoll(fds, 2, &wait, nullptr);
        // Checked before the exit test, so a trigger that came together with the end is still
        // counted.
        if (!run.triggered && !plan.trigger.empty() && sawTrigger(inotify.get(), plan.trigger)) {
            run.triggered = true;
            triggerAt = Clock::now();
            if (plan.delay) {
                deadline = triggerAt + *plan.delay;
            }
        }
        if (fds[0].revents != 0) {
            break;
        }
        // Tested after the exit, so a program that has already ended is not killed.
        if (deadline && Clock::now() >= *deadline) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    // Retried on EINTR; this also reaps the child after a kill.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.total = since(start);
    if (run.triggered) {
        run.afterTrigger = since(triggerAt);
    }
    // Counts as killed for any end by SIGKILL, whoever sent it.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace atelion::test
