#include "comm/termios_custom_baud.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

// <sys/ioctl.h> would pull in the libc termios structures, which clash with the kernel's.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace atelion::detail {

int setCustomBaud(int fd, int baud)
{
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) {
        return errno;
    }
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    return ioctl(fd, TCSETS2, &t) == 0 ? 0 : errno;
}

int currentBaud(int fd)
{
    termios2 t{};
    return ioctl(fd, TCGETS2, &t) == 0 ? static_cast<int>(t.c_ospeed) : -1;
}

} // namespace atelion::detail
