#pragma once

// Speeds outside the classic termios table (14400, 56000) through the Linux arbitrary-baud
// interface. Kept apart because its kernel header clashes with <termios.h>.
namespace atelion::detail {

// Returns 0 or the errno of the refused request.
int setCustomBaud(int fd, int baud);

} // namespace atelion::detail
