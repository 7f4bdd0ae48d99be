// The Modbus TCP side: one listening socket and any number of clients in one poll loop,
// framing and answers by libmodbus. Every answer comes from the poller's newest outcome: the
// values of the newest complete snapshot, or exception 0Bh while the PLC does not answer. A
// read whose outcome is older than the allowed age waits for the next one; a write of the run
// coil waits for its run or stop. A client that sends a frame that cannot be trusted, stalls
// half-way through one or goes away is dropped alone.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gateway/gateway_stats.h"
#include "gateway/poller.h"

namespace gateway {

struct ServerOptions {
    std::string host = "127.0.0.1";
    std::string port = "1502";
    int unit = 1;
    int max_age_ms = 5000;
    bool allow_run_stop = false;
};

// How long a client may leave a frame half sent before it is dropped.
inline constexpr std::chrono::milliseconds kStallLimit{1000};

class ModbusServer {
public:
    using LogLine = std::function<void(const std::string&)>;

    ModbusServer(Poller& poller, ServerOptions options, LogLine log);
    ~ModbusServer();
    ModbusServer(const ModbusServer&) = delete;
    ModbusServer& operator=(const ModbusServer&) = delete;

    // Binds and listens; the reason when it cannot, else empty.
    std::string Listen();
    // The port listened on (the one the system chose for port 0).
    int bound_port() const;
    // Serves a connected socket as a client (the server owns it from now on).
    void AddClient(int fd, const std::string& name);
    // Rounds of Step until stop is set.
    void Serve(const std::atomic<bool>& stop);
    // One round: waits up to timeout_ms for a socket or the poller, then serves what is ready.
    void Step(int timeout_ms);

    size_t client_count() const;
    // The server's counts with the poller's.
    GatewayStats stats() const;

private:
    struct Client;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "HOST:PORT", "[V6HOST]:PORT"; false when the text is none of these.
bool SplitListenAddress(const std::string& text, std::string& host, std::string& port);

}  // namespace gateway
