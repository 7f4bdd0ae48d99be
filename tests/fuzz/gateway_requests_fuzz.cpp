// The gateway's request handling on any bytes a client may send: one client per input on a
// socket pair, its bytes and then its end of the stream, the server and the poller stepped in
// turn until the client is dropped or has been answered. The first byte chooses whether run
// and stop are allowed and whether the PLC answers.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gateway/modbus_server.h"
#include "gateway/poller.h"

namespace {

class FuzzPlc final : public gateway::PlcAccess {
public:
    plclink::LinkResult ReadSnapshot(plclink::MonitorSnapshot& shot) override {
        if (!answering) return plclink::LinkResult::kNoAnswer;
        shot.relays[5] = 0xFF;
        shot.data[0x700] = 7;
        shot.status[2] = running ? 0x40 : 0;
        return plclink::LinkResult::kSuccess;
    }
    plclink::LinkResult RunStop(plclink::PlcCommand command) override {
        if (!answering) return plclink::LinkResult::kNoAnswer;
        running = command == plclink::PlcCommand::kResume;
        return plclink::LinkResult::kSuccess;
    }
    bool answering = true;
    bool running = true;
};

struct Gate {
    explicit Gate(bool allow_run_stop) : poller(plc, {}) {
        gateway::ServerOptions o;
        o.allow_run_stop = allow_run_stop;
        o.max_age_ms = 3600000;  // one snapshot serves every input
        server = std::make_unique<gateway::ModbusServer>(poller, o, nullptr);
        poller.Step();
    }
    FuzzPlc plc;
    gateway::Poller poller;
    std::unique_ptr<gateway::ModbusServer> server;
};

void DrainAnswers(int fd) {
    uint8_t buf[512];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Gate gates[2] = {Gate(false), Gate(true)};
    if (size < 1 || size > 4096) return 0;
    Gate& g = gates[data[0] & 1];
    g.plc.answering = (data[0] & 2) == 0;

    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return 0;
    ::fcntl(sv[1], F_SETFL, O_NONBLOCK);
    g.server->AddClient(sv[0], "fuzz");
    if (::write(sv[1], data + 1, size - 1) < 0) {
        // A full socket buffer only shortens the input.
    }
    ::shutdown(sv[1], SHUT_WR);
    for (int round = 0; round < 64 && g.server->client_count() > 0; ++round) {
        g.server->Step(0);
        g.poller.Step();  // a run or stop asked for is done, an outcome published
        DrainAnswers(sv[1]);
    }
    ::close(sv[1]);
    for (int round = 0; round < 4 && g.server->client_count() > 0; ++round) g.server->Step(0);
    return 0;
}
