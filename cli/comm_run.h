#pragma once

#include "comm/serial_port.h"
#include "comm/session.h"

#include <functional>
#include <string>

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

} // namespace atelion::cli
