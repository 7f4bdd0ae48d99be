// The pseudo-terminal the virtual PLC listens on. The slave side is set raw before anyone is
// told its name and stays open here, so the workbench may close and open it again as often as
// it likes; the rate the workbench sets on the slave is read back through the master side.
#pragma once
#include <cstdint>
#include <string>

namespace plcemu {

// The termios speed of a rate in bit/s and back; 0 when there is none.
uint32_t SpeedOfRate(uint32_t rate);
uint32_t RateOfSpeed(uint32_t speed);

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Opens the pair and sets the slave raw, 8N1, at rate; the reason when it cannot.
    std::string open(uint32_t rate);
    // A symbolic link at path to the slave (an old link there is replaced, anything else is
    // not); removed again on destruction.
    std::string make_link(const std::string& path);

    int master() const { return master_; }
    const std::string& slave_name() const { return slave_name_; }
    // The rate the slave is set to now, as the master side sees it; 0 if it cannot be read.
    uint32_t rate() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_name_;
    std::string link_;
};

}  // namespace plcemu
