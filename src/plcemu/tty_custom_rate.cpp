// Kept apart: the kernel's termios2 header cannot be included beside <termios.h>.
#include "plcemu/tty_custom_rate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace plcemu {

uint32_t ReadCustomRate(int fd) {
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) return 0;
    return (t.c_cflag & CBAUD) == BOTHER ? t.c_ospeed : 0;
}

bool SetCustomRate(int fd, uint32_t rate) {
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) return false;
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = rate;
    t.c_ospeed = rate;
    return ::ioctl(fd, TCSETS2, &t) == 0;
}

}  // namespace plcemu
