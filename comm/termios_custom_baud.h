#pragma once

// Speeds outside the classic termios table (14400, 56000) through the Linux arbitrary-baud
// interface. Kept apart because its kernel header clashes with <termios.h>.
namespace atelion::detail {

// Returns 0 or the errno of the refused request.
int setCustomBaud(int fd, int baud);

// The output speed the device holds, or -1 (for diagnostics and tests; the driver never reads
// its settings back).
int currentBaud(int fd);

} // namespace atelion::detail
