// Root reads and writes any file, whatever its mode. While a KeepFilePermissions lives, the
// calling thread gives up the capability that lets it, so a test of a file it may not read or
// write runs the same under root (as CI runs) as under a user.
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plc_test {

class KeepFilePermissions {
public:
    KeepFilePermissions() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~KeepFilePermissions() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    KeepFilePermissions(const KeepFilePermissions&) = delete;
    KeepFilePermissions& operator=(const KeepFilePermissions&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

}  // namespace plc_test
