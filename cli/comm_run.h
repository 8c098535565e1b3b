#pragma once

#include "comm/serial_port.h"
#include "comm/session.h"

#include <functional>
#include <string>
#include <vector>

// What the download and flash verbs share: choosing the port and running a session with Ctrl+C
// as its Cancel button.
namespace atelion::cli {

// "COM1".."COM8" selects a mapped port; anything else is a device path.
void choosePort(TQorCommDriver &port, const std::string &argument);

using CommSession = std::function<SessionResult(TQorCommDriver &, SessionHooks &)>;

// Runs `session` on the port named by `portArgument` with the system clock, printing each new
// label (in English) on stdout, and the progress too when the labels do not show it; Ctrl+C sets
// the stop flag. When stdout is a terminal, a progress bar over `imageBytes` stands for the
// progress lines instead. The port is closed at the end. Returns the exit code: 0 finished, 1
// failed or cancelled (the final label on stderr).
int runCommSession(const std::string &portArgument, const CommSession &session, bool printProgress,
                   std::size_t imageBytes);

// Gang mode for a production line: one session per port, each on a thread of its own, with one
// line per port as it ends ("PORT: finished" / "PORT: failed: LABEL") and a summary. Ctrl+C
// cancels all of them. A single port runs runCommSession, output unchanged. Returns 0 only when
// every session finished.
int runCommSessions(const std::vector<std::string> &portArguments, const CommSession &session,
                    bool printProgress, std::size_t imageBytes);

} // namespace atelion::cli
