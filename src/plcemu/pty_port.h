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

    // Readable when the slave has been opened or closed by someone (-1: cannot be watched).
    int open_watch() const { return watch_; }
    // Takes the notices of opens and closes. When the last other user closes the slave, what
    // the PLC sent and nobody read is thrown away, as a real line loses it.
    void take_opens();
    // Whether anyone but plcemu has the line open (always, when that cannot be watched):
    // bytes the PLC sends while nobody does are lost, so a new opener starts clean.
    bool someone_listens() const { return watch_ < 0 || others_ > 0; }

private:
    int master_ = -1;
    int slave_ = -1;
    int watch_ = -1;
    int others_ = 0;  // opens of the slave by others, less their closes
    std::string slave_name_;
    std::string link_;
};

}  // namespace plcemu
