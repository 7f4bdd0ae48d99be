// The PLC's side of the link protocol: the select and release messages, the command letters and
// the exchanges of download, upload, run and stop and the monitor, one received line at a time.
// Timing, faults and bytes on the wire are the caller's (VirtualPlc); this is the dialogue.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plcemu/plc_faults.h"
#include "plcemu/plc_memory.h"

namespace plcemu {

constexpr char kSelectMark = '#';
constexpr uint8_t kReleaseAddress = 0xF4;

struct SessionOptions {
    std::vector<uint8_t> addresses{'A'};
    uint64_t write_time_us = 1500000;  // the EEPROM write before the final reply of a download
};

class PlcSession {
public:
    PlcSession(PlcMemory& memory, SessionOptions options);

    // One line from the workbench (without its line feed): the answers it gets, in order.
    std::vector<Answer> on_line(std::string_view line);
    // A line too long for the PLC's buffer arrived and was thrown away.
    void on_overlong_line();

    // Counts transactions begun (select messages answered), for statistics.
    uint32_t transactions() const { return transactions_; }
    bool selected() const { return phase_ != Phase::Idle; }
    // Called after each successful EEPROM write, e.g. to save the state.
    uint32_t programs_written() const { return programs_written_; }

private:
    enum class Phase : uint8_t {
        Idle,
        Selected,
        Download,
        UploadStart,
        Upload,
        MonitorStart,
        Monitor,
    };

    std::vector<Answer> select(std::string_view line);
    std::vector<Answer> command(std::string_view line);
    std::vector<Answer> download_block(std::string_view line);
    std::vector<Answer> upload(std::string_view line);
    std::vector<Answer> monitor(std::string_view line);
    Answer answer(Step step, int index, std::vector<std::string> lines) const;
    std::string address_line() const;
    Answer upload_line(int index) const;
    void start_download();
    void comm_error();

    PlcMemory& m_;
    SessionOptions opt_;
    Phase phase_ = Phase::Idle;
    uint8_t address_ = 'A';
    uint32_t transactions_ = 0;
    uint32_t programs_written_ = 0;

    // Download in progress.
    std::vector<uint16_t> dl_words_;
    bool dl_program_done_ = false;
    int dl_blocks_ = 0;         // blocks answered so far
    int dl_preset_blocks_ = 0;  // preset blocks received
    int dl_bytes_ = 0;          // EEPROM bytes of the words so far
    std::array<uint8_t, 256> dl_table_{};

    // Upload in progress: the lines of this transaction, the one last sent.
    std::vector<std::string> ul_lines_;
    int ul_program_lines_ = 0;
    int ul_at_ = 0;  // 1-based number of the line last sent

    // Monitor in progress: the block last sent (0-based), -1 before the first.
    int mon_last_ = -1;
};

}  // namespace plcemu
