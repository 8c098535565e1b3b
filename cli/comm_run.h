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

// Runs `session` with the system clock, printing each new label (in English) on stdout, and the
// progress too when the labels do not show it; Ctrl+C sets the stop flag. Returns the exit code:
// 0 finished, 1 failed or cancelled (the final label on stderr).
int runCommSession(const std::function<SessionResult(SessionHooks &)> &session,
                   bool printProgress);

} // namespace atelion::cli
