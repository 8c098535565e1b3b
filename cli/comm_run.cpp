#include "cli/comm_run.h"

#include "cli/cli_common.h"
#include "cli/progress_bar.h"
#include "comm/port_mapping.h"
#include "platform/file_io.h"
#include "comm/termios_device.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace atelion::cli {
namespace {

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onInterrupt(int)
{
    g_stop = true;
}

// Ctrl+C presses Cancel while it lives.
class InterruptAsCancel
{
public:
    InterruptAsCancel()
    {
        g_stop = false;
        struct sigaction action
        {
        };
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
        sigaction(SIGTERM, &action, &m_previousTerm);
    }
    ~InterruptAsCancel()
    {
        sigaction(SIGINT, &m_previous, nullptr);
        sigaction(SIGTERM, &m_previousTerm, nullptr);
    }
    InterruptAsCancel(const InterruptAsCancel &) = delete;
    InterruptAsCancel &operator=(const InterruptAsCancel &) = delete;

private:
    struct sigaction m_previous
    {
    };
    struct sigaction m_previousTerm
    {
    };
};

// One port of a gang with everything its session uses, so that sessions share nothing but the
// stop flag and the output.
struct GangPort
{
    std::string argument;
    SystemClock clock;
    TermiosDevice device;
    TQorCommDriver port{device, clock};
};

std::string outcomeLine(const std::string &port, const SessionResult &result)
{
    switch (result.outcome) {
    case SessionOutcome::Finished:
        return port + ": finished";
    case SessionOutcome::Cancelled:
        return port + ": cancelled: " + result.label.en;
    case SessionOutcome::Failed:
        break;
    }
    // A message box stands for the label where there is one; its line breaks would split the line.
    std::string why = result.boxText.empty() ? result.label.en : result.boxText.en;
    for (char &c : why) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return port + ": failed: " + why;
}

// Every port is resolved before any session starts, so that a wrong argument or the same device
// named twice stops the run before a panel is touched.
std::vector<std::unique_ptr<GangPort>> prepareGang(const std::vector<std::string> &arguments)
{
    std::vector<std::unique_ptr<GangPort>> gang;
    for (const std::string &argument : arguments) {
        auto member = std::make_unique<GangPort>();
        member->argument = argument;
        choosePort(member->port, argument);
        for (const auto &other : gang) {
            // Two names of one device (a link, a second path) would run two sessions on one line.
            if (other->port.DeviceName() == member->port.DeviceName() ||
                sameFile(other->port.DeviceName(), member->port.DeviceName())) {
                throw UsageError("--port " + argument + " names the same device as --port " +
                                 other->argument);
            }
        }
        gang.push_back(std::move(member));
    }
    return gang;
}

} // namespace

void choosePort(TQorCommDriver &port, const std::string &argument)
{
    if (const auto n = parseComPortName(argument)) {
        warnWhenConfigurationUnused();
        port.SetComPort(static_cast<TComPortNumber>(*n - 1));
    } else if (!argument.empty()) {
        port.SetDevicePath(argument);
    } else {
        throw UsageError("--port needs COM1..COM8 or a device path");
    }
}

int runCommSession(const std::string &portArgument, const CommSession &session, bool printProgress,
                   std::size_t imageBytes)
{
    SystemClock clock;
    TermiosDevice device;
    TQorCommDriver port(device, clock);
    choosePort(port, portArgument);
    InterruptAsCancel interrupt;
    int lastProgress = -1;
    // A terminal gets the progress bar; pipes and logs the plain labels.
    const bool bar = imageBytes > 0 && stdoutIsTerminal();
    const auto start = std::chrono::steady_clock::now();
    TerminalProgress terminal(
        std::cout, imageBytes,
        [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        },
        terminalColumns());
    SessionHooks hooks{clock,
                       g_stop,
                       {},
                       [&](const Message &label) {
                           if (bar) {
                               terminal.label(label.en);
                           } else {
                               std::cout << label.en << std::endl;
                           }
                       },
                       [&](int percent) {
                           if (bar) {
                               terminal.progress(percent);
                           } else if (printProgress && percent != lastProgress && percent != 0) {
                               std::cout << "progress " << percent << "%" << std::endl;
                           }
                           lastProgress = percent;
                       }};
    const SessionResult result = session(port, hooks);
    terminal.finish();
    port.Close();
    if (result.outcome == SessionOutcome::Finished) {
        return kExitOk;
    }
    // A message box stands for the label where there is one (a port that cannot be opened).
    std::cerr << (result.boxText.empty() ? result.label.en : result.boxText.en) << "\n";
    // Why the port could not be opened, and what to do about it (permission, another program).
    if (!port.LastError().empty()) {
        std::cerr << port.LastError() << "\n";
    }
    return kExitRefused;
}

} // namespace atelion::cli

namespace atelion::cli {

int runCommSessions(const std::vector<std::string> &portArguments, const CommSession &session,
                    bool printProgress, std::size_t imageBytes)
{
    if (portArguments.size() == 1) {
        return runCommSession(portArguments.front(), session, printProgress, imageBytes);
    }
    const std::vector<std::unique_ptr<GangPort>> gang = prepareGang(portArguments);
    InterruptAsCancel interrupt;
    std::mutex outputLock;
    std::vector<std::string> failed;
    {
        std::vector<std::jthread> threads;
        for (const auto &member : gang) {
            threads.emplace_back([&, m = member.get()] {
                SessionHooks hooks{m->clock, g_stop, {}, {}, {}};
                SessionResult result;
                try {
                    result = session(m->port, hooks);
                } catch (const std::exception &e) {
                    result.label = {e.what(), e.what()};
                }
                m->port.Close();
                const std::lock_guard lock(outputLock);
                std::cout << outcomeLine(m->argument, result) << std::endl;
                if (result.outcome != SessionOutcome::Finished) {
                    failed.push_back(m->argument);
                }
            });
        }
    }
    std::cout << gang.size() - failed.size() << " of " << gang.size() << " panels finished";
    if (!failed.empty()) {
        std::cout << "; not finished:";
        for (const std::string &port : failed) {
            std::cout << " " << port;
        }
    }
    std::cout << std::endl;
    return failed.empty() ? kExitOk : kExitRefused;
}

} // namespace atelion::cli
