// Only the kernel's own termios2 definitions here: the C library's <termios.h> clashes with
// them, and only termios2 sets 28800 bit/s, which has no Bxxx constant.
#include "gateway/tty_device.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gateway {

namespace {

constexpr uint8_t kLcrDlab = 0x80;
// The device is read at most this often in program time: a look at the UART costs the program
// a microsecond, a read of the device far more. The kernel keeps the bytes meanwhile, and the
// waits between looks are spent blocked on the device instead of spinning.
constexpr uint64_t kReadIntervalUs = 100;

void MakeRaw(termios2& t, uint32_t baud) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK | IUCLC | IMAXBEL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &=
        ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN | ECHOCTL);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS | CBAUD |
                                        (CBAUD << IBSHIFT));
    t.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// The errors of a device that has gone away rather than of one that is merely quiet.
bool Gone(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == EBADF; }

}  // namespace

TtyDevice::TtyDevice(std::string path, UsableChanged changed)
    : path_(std::move(path)), changed_(std::move(changed)) {}

TtyDevice::~TtyDevice() {
    if (fd_ >= 0) ::close(fd_);
}

void TtyDevice::lost(const std::string& why) {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with it
    fd_ = -1;
    received_.clear();
    if (usable_ && changed_) changed_(false, why);
    usable_ = false;
}

bool TtyDevice::open_device(uint32_t baud, uint8_t lcr, std::string& why) {
    (void)lcr;  // the link always programs 8N1
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        why = std::strerror(errno);
        return false;
    }
    termios2 t{};
    if (!::isatty(fd_) || ::ioctl(fd_, TCGETS2, &t) != 0) {
        why = "not a serial device";
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        why = "busy: another program has it open";
        return false;
    }
    MakeRaw(t, baud);
    if (::ioctl(fd_, TCSETS2, &t) != 0) {
        why = "cannot be set to " + std::to_string(baud) + " bit/s raw 8N1";
        return false;
    }
    return true;
}

void TtyDevice::configure(uint32_t baud, uint8_t lcr) {
    if (lcr & kLcrDlab) return;  // the divisor is still being set
    if (fd_ < 0) {
        std::string why;
        if (!open_device(baud, lcr, why)) {
            lost(why);
            return;
        }
        if (!usable_ && changed_) changed_(true, "");
        usable_ = true;
    } else {
        termios2 t{};
        if (::ioctl(fd_, TCGETS2, &t) != 0) {
            lost(std::strerror(errno));
            return;
        }
        MakeRaw(t, baud);
        ::ioctl(fd_, TCSETS2, &t);
    }
    // Whatever came in before this command (a late answer) is not its answer.
    ::ioctl(fd_, TCFLSH, TCIFLUSH);
    received_.clear();
}

void TtyDevice::transmit(uint8_t byte, uint64_t) {
    while (fd_ >= 0) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        lost(n < 0 ? std::strerror(errno) : "nothing written");
    }
}

void TtyDevice::read_waiting() {
    if (fd_ < 0) return;
    uint8_t buf[256];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
        received_.insert(received_.end(), buf, buf + n);
    } else if (n < 0 && Gone(errno)) {
        lost(std::strerror(errno));
    }
}

std::optional<uint8_t> TtyDevice::receive(uint64_t now_us) {
    if (received_.empty() &&
        (read_due_ || now_us >= last_read_us_ + kReadIntervalUs || now_us < last_read_us_)) {
        read_due_ = false;
        last_read_us_ = now_us;
        read_waiting();
    }
    if (received_.empty()) return std::nullopt;
    const uint8_t b = received_.front();
    received_.pop_front();
    return b;
}

std::optional<uint64_t> TtyDevice::next_arrival_us() const {
    if (received_.empty()) return std::nullopt;
    return 0;  // already here
}

bool TtyDevice::wait_readable(uint64_t max_wall_us) {
    if (!received_.empty()) return true;
    read_due_ = true;  // a byte that ends the wait is taken at the next look
    if (fd_ < 0) {
        ::usleep(static_cast<useconds_t>(max_wall_us));
        return false;
    }
    pollfd p{fd_, POLLIN, 0};
    const timespec timeout{static_cast<time_t>(max_wall_us / 1000000),
                           static_cast<long>(max_wall_us % 1000000) * 1000};
    if (::ppoll(&p, 1, &timeout, nullptr) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR)) {
        read_waiting();  // takes what is left, and finds the device gone
        if (fd_ >= 0 && received_.empty()) {
            // A pty whose other side has closed reports a hang-up without an error on read;
            // the line is dead until the device is opened again.
            lost("the line was hung up");
        }
        return !received_.empty();
    }
    return (p.revents & POLLIN) != 0;
}

}  // namespace gateway
