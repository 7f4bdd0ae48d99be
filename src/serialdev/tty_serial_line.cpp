// Only the kernel's own termios2 definitions here: the C library's <termios.h> clashes with
// them, and only termios2 sets a rate such as 28800 that has no Bxxx constant.
#include "serialdev/tty_serial_line.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/pc.h"

namespace serialdev {

namespace {

constexpr uint8_t kLcrDlab = 0x80;
// The device is read at most this often in program time: a poll of the UART costs the program
// a microsecond, a read of the device far more. The kernel keeps the bytes meanwhile.
constexpr uint64_t kReadIntervalUs = 100;

int DefaultOpen(const char* path, int flags) { return ::open(path, flags); }

// The serial devices a user could name instead, for the message about a missing one.
std::string SerialDevicesPresent() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/serial/by-id", ec)) {
        found.push_back(e.path().string());
    }
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) {
            found.push_back(e.path().string());
        }
    }
    if (found.empty()) return "no USB serial adapter is plugged in";
    std::string list = "serial devices here:";
    for (const std::string& f : found) list += " " + f;
    return list;
}

constexpr char kBusy[] = "busy: another program has it open; close that program and try again";

DeviceProblem OpenProblem(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return DeviceProblem::kNoPermission;
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return DeviceProblem::kMissing;
        case EBUSY:
            return DeviceProblem::kBusy;
        default:
            return DeviceProblem::kNotSerial;
    }
}

std::string OpenFailure(const std::string& device, int err) {
    switch (OpenProblem(err)) {
        case DeviceProblem::kNoPermission:
            return "permission denied; add yourself to the dialout group (sudo usermod -aG "
                   "dialout $USER) and log in again";
        case DeviceProblem::kMissing:
            return "no such device; " + SerialDevicesPresent();
        case DeviceProblem::kBusy:
            return kBusy;
        default:
            return std::string("cannot be opened: ") + std::strerror(err) + " (" + device + ")";
    }
}

// The errors of a device that has gone away rather than of one that is merely quiet.
bool Gone(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == EBADF; }

constexpr char kOpenedAgain[] = "; the port is opened again at the next command";

tcflag_t WordLength(uint8_t lcr) {
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    return kSizes[lcr & 0x03];
}

// Raw, the UART's format, no flow control, the receiver on; modem lines as they were.
void MakeRaw(termios2& t, uint32_t baud, uint8_t lcr) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK | IUCLC | IMAXBEL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &=
        ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN | ECHOCTL);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS | CBAUD |
                                        (CBAUD << IBSHIFT));
    t.c_cflag |= WordLength(lcr) | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    if (lcr & 0x04) t.c_cflag |= CSTOPB;
    if (lcr & 0x08) t.c_cflag |= PARENB;
    if ((lcr & 0x08) && !(lcr & 0x10)) t.c_cflag |= PARODD;
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// An adapter reports the rate its clock divider really gives; within 2 % a UART at the other
// end still reads every bit.
bool CloseRate(speed_t got, uint32_t wanted) {
    const uint64_t diff = got > wanted ? got - wanted : wanted - got;
    return diff * 50 <= wanted;
}

bool IsRawAsSet(const termios2& t, uint32_t baud, uint8_t lcr) {
    return !(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN)) && !(t.c_oflag & OPOST) &&
           !(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP)) &&
           (t.c_cflag & CSIZE) == WordLength(lcr) && !(t.c_cflag & CRTSCTS) &&
           ((t.c_cflag & PARENB) != 0) == ((lcr & 0x08) != 0) &&
           ((t.c_cflag & CSTOPB) != 0) == ((lcr & 0x04) != 0) && CloseRate(t.c_ospeed, baud) &&
           CloseRate(t.c_ispeed, baud);
}

}  // namespace

TtySerialLine::TtySerialLine(std::string port_name, std::string device, std::FILE* trace,
                             OpenDevice open_device)
    : port_name_(std::move(port_name)),
      device_(std::move(device)),
      trace_(trace),
      open_(open_device ? std::move(open_device) : OpenDevice(DefaultOpen)),
      setting_("PLCDESK_" + port_name_) {}

TtySerialLine::~TtySerialLine() { close_device(); }

void TtySerialLine::set_problem_report(ProblemReport report, std::string setting) {
    report_ = std::move(report);
    setting_ = std::move(setting);
}

void TtySerialLine::set_state_watch(std::function<void(const std::string&)> watch) {
    watch_ = std::move(watch);
}

void TtySerialLine::tell_state(std::string state) {
    if (state == state_) return;
    state_ = std::move(state);
    if (watch_) watch_(state_);
}

// The few words of a problem for a window's title.
static std::string ProblemInBrief(const std::string& device, DeviceProblem problem) {
    switch (problem) {
        case DeviceProblem::kMissing:
            return device + " not found";
        case DeviceProblem::kNoPermission:
            return device + ": permission denied";
        case DeviceProblem::kBusy:
            return device + " busy";
        case DeviceProblem::kNotSerial:
            return device + " is not a serial device";
        case DeviceProblem::kSettings:
            return device + ": the rate cannot be set";
        case DeviceProblem::kWriteFailed:
            return device + ": write failed";
        case DeviceProblem::kGone:
            return device + " went away";
    }
    return device;
}

void TtySerialLine::report(DeviceProblem problem, const std::string& why) {
    tell_state(ProblemInBrief(device_, problem));
    if (report_) {
        report_(problem, why);
    } else {
        std::cerr << "plcdesk: " << port_name_ << " (" << device_ << "): " << why << '\n';
    }
}

void TtySerialLine::fail(DeviceProblem problem, const std::string& why) {
    report(problem, why);
    close_device();
}

void TtySerialLine::close_device() {
    if (fd_ < 0) return;
    ::close(fd_);  // the lock goes with it
    fd_ = -1;
    received_.clear();
}

bool TtySerialLine::open_device() {
    const int fd = open_(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        report(OpenProblem(err), OpenFailure(device_, err));
        return false;
    }
    fd_ = fd;
    termios2 t{};
    if (!::isatty(fd_) || ::ioctl(fd_, TCGETS2, &t) != 0) {
        fail(DeviceProblem::kNotSerial,
             "not a serial device (not a tty); name a serial device in " + setting_);
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        fail(DeviceProblem::kBusy, kBusy);
        return false;
    }
    ::ioctl(fd_, TIOCEXCL);  // a second open fails at once (for all but root)
    return true;
}

bool TtySerialLine::apply_format(uint32_t baud, uint8_t lcr) {
    termios2 t{};
    if (::ioctl(fd_, TCGETS2, &t) != 0) {
        fail(DeviceProblem::kSettings,
             std::string("cannot read its settings: ") + std::strerror(errno));
        return false;
    }
    MakeRaw(t, baud, lcr);
    termios2 back{};
    if (::ioctl(fd_, TCSETS2, &t) != 0 || ::ioctl(fd_, TCGETS2, &back) != 0 ||
        !IsRawAsSet(back, baud, lcr)) {
        fail(DeviceProblem::kSettings,
             "cannot be set to " + std::to_string(baud) +
                 " bit/s raw 8N1; choose another rate (key z) or another device");
        return false;
    }
    return true;
}

void TtySerialLine::configure(uint32_t baud, uint8_t lcr) {
    if (lcr & kLcrDlab) return;  // the program is still setting the divisor
    if (fd_ < 0 && !open_device()) return;
    if (!apply_format(baud, lcr)) return;
    tell_state("");
    // Whatever came in before this command (a late answer) is not its answer.
    ::ioctl(fd_, TCFLSH, TCIFLUSH);
    received_.clear();
}

void TtySerialLine::transmit(uint8_t byte, uint64_t now_us) {
    if (fd_ < 0) return;
    trace('>', byte, now_us);
    for (;;) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        fail(DeviceProblem::kWriteFailed, std::string("write failed: ") +
                                              (n < 0 ? std::strerror(errno) : "nothing written") +
                                              "; is the adapter still plugged in?" + kOpenedAgain);
        return;
    }
}

void TtySerialLine::read_waiting() {
    if (fd_ < 0) return;
    uint8_t buf[256];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
        received_.insert(received_.end(), buf, buf + n);
    } else if (n < 0 && Gone(errno)) {
        fail(DeviceProblem::kGone,
             std::string("the device went away: ") + std::strerror(errno) + kOpenedAgain);
    }
}

std::optional<uint8_t> TtySerialLine::receive(uint64_t now_us) {
    if (received_.empty() &&
        (read_due_ || now_us >= last_read_us_ + kReadIntervalUs || now_us < last_read_us_)) {
        read_due_ = false;
        last_read_us_ = now_us;
        read_waiting();
    }
    if (received_.empty()) return std::nullopt;
    const uint8_t b = received_.front();
    received_.pop_front();
    trace('<', b, now_us);
    return b;
}

std::optional<uint64_t> TtySerialLine::next_arrival_us() const {
    if (received_.empty()) return std::nullopt;
    return 0;  // already here
}

bool TtySerialLine::wait_readable(uint64_t max_wall_us) {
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
            // the line is dead until the device is opened again, and polling it would spin.
            fail(DeviceProblem::kGone, std::string("the line was hung up") + kOpenedAgain);
        }
        return !received_.empty();
    }
    return (p.revents & POLLIN) != 0;
}

void TtySerialLine::trace(char direction, uint8_t byte, uint64_t now_us) {
    if (!trace_) return;
    std::fprintf(
        trace_, "%llu.%06llu %s %c %02X\n", static_cast<unsigned long long>(now_us / 1000000),
        static_cast<unsigned long long>(now_us % 1000000), port_name_.c_str(), direction, byte);
    std::fflush(trace_);
}

SerialDevices::SerialDevices() {
    const char* trace = std::getenv("PLCDESK_SERIAL_TRACE");
    if (trace && *trace) {
        trace_ = std::fopen(trace, "ae");
        if (!trace_) {
            std::cerr << "plcdesk: PLCDESK_SERIAL_TRACE: cannot open " << trace << ": "
                      << std::strerror(errno) << "; no byte trace is written\n";
        }
    }
    if (const char* d = std::getenv("PLCDESK_COM1"); d && *d) com1_.emplace("COM1", d, trace_);
    if (const char* d = std::getenv("PLCDESK_COM2"); d && *d) com2_.emplace("COM2", d, trace_);
}

SerialDevices::~SerialDevices() {
    com1_.reset();
    com2_.reset();
    if (trace_) std::fclose(trace_);
}

void SerialDevices::set_state_watch(
    std::function<void(const std::string& port, const std::string& state)> watch) {
    if (com1_) com1_->set_state_watch([watch](const std::string& s) { watch("COM1", s); });
    if (com2_) com2_->set_state_watch([watch](const std::string& s) { watch("COM2", s); });
}

void SerialDevices::attach(pc::Pc& machine) {
    if (com1_) machine.com1.attach(&*com1_);
    if (com2_) machine.com2.attach(&*com2_);
}

}  // namespace serialdev
