/*
 * Opens a pseudo-terminal pair, links a chosen path to its slave side and reads back the rate set
 * there. open() has to come first, since make_link() uses the slave name it stores and rate() the
 * master it opens. Notices of opens and closes keep a count of the line's other users, which
 * decides when unread output is thrown away. The destructor releases whatever was acquired, also
 * after an open() that failed halfway.
 */
#include "plcemu/pty_port.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace plcemu {

namespace {

// On Linux the B constants are codes and not all equal to their rates, so both directions need the
// table.
constexpr std::array<std::pair<uint32_t, speed_t>, 23> kSpeeds = {{
    {50, B50},         {75, B75},         {110, B110},         {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
}};

std::string Failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

uint32_t SpeedOfRate(uint32_t rate) {
    for (const auto& [r, s] : kSpeeds) {
        if (r == rate) return s;
    }
    return 0;
}

uint32_t RateOfSpeed(uint32_t speed) {
    for (const auto& [r, s] : kSpeeds) {
        if (s == speed) return r;
    }
    return 0;
}

PtyPort::~PtyPort() {
    // link_ is set only once symlink() has succeeded, so a file that make_link() refused to
    // replace is not removed here.
    if (!link_.empty()) ::unlink(link_.c_str());
    if (watch_ >= 0) ::close(watch_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

std::string PtyPort::open(uint32_t rate) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) return Failed("cannot open a pseudo-terminal (is /dev/pts mounted?)");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        return Failed("cannot unlock the pseudo-terminal");
    }
    const char* name = ::ptsname(master_);
    if (!name) return Failed("cannot name the pseudo-terminal");
    slave_name_ = name;
    // While this descriptor is open, reads on the master do not fail with EIO when the last other
    // user closes the slave.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave_ < 0) return Failed("cannot open the pseudo-terminal's slave side");
    termios t{};
    if (::tcgetattr(slave_, &t) != 0) return Failed("cannot read the slave's settings");
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    const speed_t speed = SpeedOfRate(rate);
    // 0 means no code was found, but as a speed it is B0, which asks for a hang-up, so it is never
    // set.
    if (speed != 0) {
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
    }
    if (::tcsetattr(slave_, TCSANOW, &t) != 0) return Failed("cannot set the slave raw");
    // The watch starts after the slave was opened above, so that open is not counted in others_.
    // Failing to watch is no error: with watch_ at -1 the line counts as listened to.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && ::inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
    return {};
}

void PtyPort::take_opens() {
    if (watch_ < 0) return;
    alignas(inotify_event) char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(watch_, buf, sizeof buf)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            if (e->mask & IN_OPEN) ++others_;
            // The count stays at 0 or above. Two opens and one close leave 1 and the unread bytes
            // stay; the second close gives 0 and they are flushed.
            if ((e->mask & IN_CLOSE) && others_ > 0 && --others_ == 0) ::tcflush(slave_, TCIFLUSH);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

std::string PtyPort::make_link(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so an old link whose terminal is gone is still found and
    // replaced.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            return path + " exists and is not a symbolic link: remove it or choose another --link";
        }
        if (::unlink(path.c_str()) != 0) return Failed(("cannot replace " + path).c_str());
    }
    if (::symlink(slave_name_.c_str(), path.c_str()) != 0) {
        return Failed(("cannot make the link " + path).c_str());
    }
    link_ = path;
    return {};
}

// A speed missing from the table also gives 0, and the runner then keeps the rate it had.
uint32_t PtyPort::rate() const {
    termios t{};
    if (master_ < 0 || ::tcgetattr(master_, &t) != 0) return 0;
    return RateOfSpeed(static_cast<uint32_t>(::cfgetospeed(&t)));
}

}  // namespace plcemu
