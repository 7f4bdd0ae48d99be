/*
 * Runs the monitor's exchange on the serial line and unpacks the replies into shot: the status
 * line, 7 relay blocks, then 32 data blocks. ReadBlock gets each block with its repeats, and the
 * hooks run between the steps so that a caller can draw during the transfer. A failure returns at
 * once and leaves in shot what was already unpacked.
 */
#include "link/monitor_snapshot.h"

#include <algorithm>

#include "link/link_protocol.h"

namespace plclink {

namespace {

// Expected counts, one more than the 6, 32 and 64 data bytes that are used.
constexpr size_t kStatusLine = 7;
constexpr size_t kRelayLine = 33;
constexpr size_t kDataLine = 65;

bool Good(const HexLine& h, size_t bytes) {
    return h.status == RxStatus::kOk && h.checksum_good && h.count == bytes;
}

// One block: "." asks for it, "?" asks again for a bad one. A time-out ends the read at once.
LinkResult ReadBlock(SerialLink& line, size_t bytes, HexLine& h) {
    line.SendLine(".");
    h = ReceiveHexLine(line);
    for (int tries = 0; tries < kMonitorBlockRetries; ++tries) {
        if (h.status == RxStatus::kTimedOut) return LinkResult::kNoAnswer;
        if (Good(h, bytes)) return LinkResult::kSuccess;
        line.SendLine("?");
        h = ReceiveHexLine(line);
    }
    if (h.status == RxStatus::kTimedOut) return LinkResult::kNoAnswer;
    if (Good(h, bytes)) return LinkResult::kSuccess;
    // A damaged line is a communication failure; one that arrived intact but with another length
    // is a wrong format.
    if (h.status == RxStatus::kMalformed || !h.checksum_good) return LinkResult::kCommunication;
    return LinkResult::kWrongFormat;
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

LinkResult ReadMonitorSnapshot(SerialLink& line, MonitorSnapshot& shot,
                               const SnapshotHooks& hooks) {
    shot = MonitorSnapshot{};
    if (const LinkResult r = StartCommand(line, 'm'); r != LinkResult::kSuccess) return r;
    line.SendLine("M");
    const HexLine status = ReceiveHexLine(line);
    // The status line gets no repeat, and a time-out here counts as kCommunication.
    if (status.status != RxStatus::kOk || !status.checksum_good) return LinkResult::kCommunication;
    if (status.count != kStatusLine) return LinkResult::kWrongFormat;
    std::copy_n(status.bytes.begin(), kMonitorStatusBytes, shot.status.begin());
    Call(hooks.status_read);

    HexLine h;
    for (int b = 0; b < kMonitorRelayBlocks; ++b) {
        if (const LinkResult r = ReadBlock(line, kRelayLine, h); r != LinkResult::kSuccess) {
            return r;
        }
        for (int j = 0; j < 32; ++j) {
            for (int k = 0; k < 8; ++k) {
                // Bit k of byte j in block b is relay 256b + 8j + k: block 1, byte 2, bit 3 is
                // relay 275.
                shot.relays[256 * b + 8 * j + k] = (h.bytes[j] >> k & 1) ? 0xFF : 0x00;
            }
        }
        if (hooks.block_read) hooks.block_read(b);
    }
    for (int b = 0; b < kMonitorDataBlocks; ++b) {
        if (const LinkResult r = ReadBlock(line, kDataLine, h); r != LinkResult::kSuccess) {
            return r;
        }
        std::copy_n(h.bytes.begin(), 64, shot.data.begin() + 64 * b);
        if (hooks.block_read) hooks.block_read(kMonitorRelayBlocks + b);
    }
    line.SendLine("-");
    Call(hooks.blocks_done);
    SendRelease(line);
    return LinkResult::kSuccess;
}

}  // namespace plclink
