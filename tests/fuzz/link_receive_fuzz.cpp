// Bytes and silences from a PLC into the link's receivers: whatever comes, a text line holds
// at most 255 bytes, a hex line at most 128, each receive ends (by a line feed, a malformed
// line or the time-out) within its time-out after the last byte, and a select or a command start
// answers with one of its own results. With a wait hook, as the watch mode sets one, the hook
// comes no sooner than kWaitLookUs after its last call, and no later than that and one round of
// its polls (and what is sent between two receives) while the receivers wait.
//
// Input: the first byte picks the receiver and its time-out, and bit 5 the wait hook; then each
// byte arrives one character time after the one before, except FFh n, which is a silence of
// n x 10 ms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "link/link_protocol.h"
#include "platform/pc.h"
#include "support/quiet_ports.h"
#include "support/scripted_line.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr uint64_t kSecond = 1000000;
// What a select or a command letter takes to send at 57600 bit/s, with room to spare.
constexpr uint64_t kSendingUs = 1000;

// The link reaches the machine only through its clock and its UARTs' ports. Building a whole
// machine (its video memory above all) would cost far more than a receive, so one serves every
// input: with its clock back at 0 and a COM1 as it comes from the factory, the link finds it as
// it would find a new one.
struct Machine {
    plc_test::QuietPorts ports;
    pc::Pc pc{ports.host()};
};

Machine& FreshMachine() {
    static Machine* const m = new Machine;
    m->ports.now = 0;
    std::destroy_at(&m->pc.com1);
    std::construct_at(&m->pc.com1, m->ports, pc::uart::kCom1Base);
    return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Machine& fresh = FreshMachine();
    plc_test::QuietPorts& ports = fresh.ports;
    pc::Pc& machine = fresh.pc;
    plc_test::ScriptedLine line;
    machine.com1.attach(&line);
    plclink::LinkState state;
    plclink::SerialLink serial{machine, state};
    serial.InitPort({6, 1, 'A'});

    uint64_t silences_us = 0;
    std::string chunk;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            line.answer(chunk, 0);
            chunk.clear();
            const uint64_t gap = data[++i] * uint64_t{10000};
            line.answer("", gap);
            silences_us += gap;
        } else {
            chunk.push_back(static_cast<char>(data[i]));
        }
    }
    line.answer(chunk, 0);

    const uint8_t timeout = 1 + (data[0] >> 4) % 2;
    serial.set_rx_timeout(timeout);
    uint64_t last_hook_us = 0;
    if (data[0] & 0x20) {
        serial.set_wait_hook([&ports, &last_hook_us] {
            const uint64_t gap = ports.now - last_hook_us;
            Check(gap >= plclink::kWaitLookUs);
            Check(gap <= plclink::kWaitLookUs + plclink::kLookAroundPolls * pc::uart::kEmptyPollUs +
                             kSendingUs);
            last_hook_us = ports.now;
        });
    }
    const uint64_t bytes_us = size * 200;  // 57600 bit/s: 174 us a byte, and the polls
    // Every receive ends within its time-out (plus a pass) after the last byte.
    const uint64_t bound = silences_us + bytes_us + 2 * (2 * kSecond + kSecond / 5);
    switch (data[0] % 4) {
        case 0: {
            const plclink::TextLine got = serial.ReceiveLine();
            Check(got.text.size() <= plclink::kMaxLineBytes);
            break;
        }
        case 1: {
            const plclink::HexLine got = plclink::ReceiveHexLine(serial);
            Check(got.count <= plclink::kMaxHexBytes);
            Check(!got.checksum_good || got.status == plclink::RxStatus::kOk);
            break;
        }
        case 2: {
            const plclink::LinkResult r = plclink::PingPlc(serial);
            Check(r == plclink::LinkResult::kSuccess || r == plclink::LinkResult::kNoAnswer);
            break;
        }
        default: {
            const plclink::LinkResult r = plclink::StartCommand(serial, 'm');
            Check(r == plclink::LinkResult::kSuccess || r == plclink::LinkResult::kNoAnswer ||
                  r == plclink::LinkResult::kWrongFormat);
            break;
        }
    }
    Check(ports.now <= bound + 2 * 2 * kSecond);
    return 0;
}
