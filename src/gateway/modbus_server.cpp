/*
 * Serves Modbus TCP clients from one thread, with a poll loop over the poller's wake descriptor,
 * the listening socket and the clients. A complete frame is checked and then answered at once from
 * a recent outcome, or its client is marked as waiting until the poller reports a newer outcome or
 * a finished command. All clients share one libmodbus context and one register map, so the
 * context's socket has to be set to the client, and the map refreshed for a read, before a reply.
 * Dropped clients stay in the list until the end of the round.
 */
#include "gateway/modbus_server.h"

#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "gateway/register_map.h"

namespace gateway {

namespace {

constexpr size_t kMbapBytes = 7;         // transaction, protocol, length, unit
constexpr size_t kMaxFrameLength = 254;  // the MBAP length: unit and PDU
constexpr int kPollMs = 100;             // how often the stop flag and stalls are looked at
constexpr int kStalledPollMs = 20;       // while a client has half a frame in
constexpr int kByteTimeoutUs = 50000;

// Modbus sends the high byte first: 01h 2Ch is 300.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Bytes 5 and 6 of the PDU are read without a look at the request's length, so the buffer must be
// zeroed beyond the received frame. A single-coil write carries its value where other requests
// have a count: FF00h becomes count 1 and run true, while coil_value keeps the raw word.
RequestFields FieldsOf(const uint8_t* req) {
    const uint8_t* pdu = req + kMbapBytes;
    RequestFields f;
    f.function = pdu[0];
    f.address = Word(pdu + 1);
    f.count = Word(pdu + 3);
    if (f.function == kWriteSingleCoil) {
        f.coil_value = f.count;
        f.count = 1;
        f.run = f.coil_value == 0xFF00;
    } else if (f.function == kWriteMultipleCoils) {
        f.byte_count = pdu[5];
        f.run = (pdu[6] & 1) != 0;
    }
    return f;
}

// Clamps instead of wrapping: 70000 becomes 65535, where a plain cast would give 4464.
uint16_t Saturated(uint64_t v) { return static_cast<uint16_t>(std::min<uint64_t>(v, 0xFFFF)); }

std::string PeerName(int fd) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return "?";
    char host[INET6_ADDRSTRLEN] = "?";
    char name[INET6_ADDRSTRLEN + 16];
    if (a.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a);
        ::inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
        std::snprintf(name, sizeof name, "[%s]:%u", host, ntohs(in6->sin6_port));
    } else {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
        ::inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
        std::snprintf(name, sizeof name, "%s:%u", host, ntohs(in->sin_port));
    }
    return name;
}

}  // namespace

// Splits at the last colon, so "[::1]:1502" gives host ::1 and port 1502. The outputs may already
// be written when the result is false, so they count only on true. Port 0 passes and lets the
// system choose one, which bound_port then tells.
bool SplitListenAddress(const std::string& text, std::string& host, std::string& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return false;  // a bare IPv6 address needs its brackets
    }
    if (host.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // At most five digits get this far, so the conversion cannot overflow.
    return std::stoi(port) <= 65535;
}

// One connection and the single request it may have open. An fd of -1 marks a dropped client that
// has not yet been taken off the list. While waits is not kNothing, req must stay untouched,
// because the later reply is built from it.
struct ModbusServer::Client {
    enum class Waits { kNothing, kFreshOutcome, kCommand };

    int fd = -1;
    std::string name;
    std::optional<SteadyTime> partial_since;  // half a frame is in since then
    Waits waits = Waits::kNothing;
    std::array<uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> req{};
    int req_length = 0;
    SteadyTime received_at{};
    uint64_t after_seq = 0;  // kFreshOutcome: an outcome newer than this one
    uint64_t command = 0;    // kCommand: its id
};

struct ModbusServer::Impl {
    Impl(Poller& p, ServerOptions o, LogLine l)
        : poller(p), options(std::move(o)), log(std::move(l)) {}

    void Say(const std::string& line) {
        if (log) log(line);
    }
    void Drop(Client& c, const std::string& why);
    void Adopt(int fd, const std::string& name);
    void Accept();
    void Readable(Client& c);
    void Handle(Client& c);
    bool Send(Client& c, bool exception, int sent);
    void Exception(Client& c, uint8_t code);
    void AnswerRead(Client& c, const Published& p);
    void AnswerCommand(Client& c, plclink::LinkResult r);
    void PollerSaid();
    void Refresh(const Published& p);
    bool Fresh(const Published& p) const;

    Poller& poller;
    ServerOptions options;
    LogLine log;
    modbus_t* ctx = nullptr;
    modbus_mapping_t* map = nullptr;
    int listen_fd = -1;
    uint64_t map_seq = 0;  // the outcome the map holds
    std::vector<std::unique_ptr<Client>> clients;
    GatewayStats counts;
};

// A context or map that could not be made is not reported here; Listen tells of it.
ModbusServer::ModbusServer(Poller& poller, ServerOptions options, LogLine log)
    : impl_(std::make_unique<Impl>(poller, std::move(options), std::move(log))) {
    Impl& m = *impl_;
    m.ctx = modbus_new_tcp_pi(m.options.host.c_str(), m.options.port.c_str());
    m.map = modbus_mapping_new(kCoilCount, kDiscreteInputCount, 0, kInputRegisterCount);
    if (m.ctx) {
        modbus_set_slave(m.ctx, m.options.unit);
        // A frame is read only once all of it is in, so the byte time-out matters only for a
        // frame whose length field lies; libmodbus also sleeps this long before an error reply
        // of its own, which the checks before modbus_reply leave it no cause for.
        modbus_set_byte_timeout(m.ctx, 0, kByteTimeoutUs);
        modbus_set_response_timeout(m.ctx, 0, kByteTimeoutUs);
    }
}

ModbusServer::~ModbusServer() {
    Impl& m = *impl_;
    for (auto& c : m.clients) ::close(c->fd);
    if (m.listen_fd >= 0) ::close(m.listen_fd);
    if (m.ctx) {
        // The context may still hold the number of a client socket closed above.
        modbus_set_socket(m.ctx, -1);
        modbus_free(m.ctx);
    }
    if (m.map) modbus_mapping_free(m.map);
}

std::string ModbusServer::Listen() {
    Impl& m = *impl_;
    if (!m.ctx || !m.map) return "cannot set up the Modbus context";
    m.listen_fd = modbus_tcp_pi_listen(m.ctx, SOMAXCONN);
    if (m.listen_fd < 0) {
        return "cannot listen on " + m.options.host + ":" + m.options.port + ": " +
               modbus_strerror(errno);
    }
    return {};
}

int ModbusServer::bound_port() const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (impl_->listen_fd < 0 ||
        ::getsockname(impl_->listen_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        return -1;
    }
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

void ModbusServer::AddClient(int fd, const std::string& name) { impl_->Adopt(fd, name); }

size_t ModbusServer::client_count() const { return impl_->clients.size(); }

// The poller keeps the snapshot and failed-read counts; the rest are the server's own.
GatewayStats ModbusServer::stats() const {
    GatewayStats s = impl_->counts;
    const auto p = impl_->poller.Newest();
    s.snapshots = p->snapshots;
    s.failed_reads = p->failed_reads;
    return s;
}

// Does nothing on a client already dropped. It leaves the dropped count to the caller, since an
// ordinary disconnect is not counted.
void ModbusServer::Impl::Drop(Client& c, const std::string& why) {
    if (c.fd < 0) return;
    ::close(c.fd);
    c.fd = -1;
    Say("client " + c.name + " " + why);
}

// Takes over the descriptor, and closes it when the client is refused.
void ModbusServer::Impl::Adopt(int fd, const std::string& name) {
    // libmodbus waits on a client with select(), which takes no descriptor past FD_SETSIZE.
    if (fd >= FD_SETSIZE) {
        ::close(fd);
        Say("client " + name + " refused: too many connections");
        return;
    }
    // A client that does not read its answers may hold the loop this long at most.
    const timeval send_limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
    auto c = std::make_unique<Client>();
    c->fd = fd;
    c->name = name;
    clients.push_back(std::move(c));
    Say("client " + name + " connected");
}

void ModbusServer::Impl::Accept() {
    // A copy, so that the call cannot change listen_fd through the pointer.
    int server = listen_fd;
    const int fd = modbus_tcp_pi_accept(ctx, &server);
    if (fd < 0) return;
    // The context's socket is set again for every request.
    modbus_set_socket(ctx, -1);
    Adopt(fd, PeerName(fd));
}

// With a maximum age of 0 practically no outcome passes, so each read waits for the next one.
bool ModbusServer::Impl::Fresh(const Published& p) const {
    if (p.seq == 0 || p.overtaken) return false;
    return std::chrono::steady_clock::now() - p.outcome_at <=
           std::chrono::milliseconds(options.max_age_ms);
}

void ModbusServer::Impl::Refresh(const Published& p) {
    // The tables are copied once per outcome. The age grows between outcomes and is written on
    // every call, after the loop that fills the whole register table.
    if (map_seq != p.seq) {
        map_seq = p.seq;
        for (int a = 0; a < kDiscreteInputCount; ++a) {
            map->tab_input_bits[a] = p.shot.relay_on(PlcRelayOfInput(a)) ? 1 : 0;
        }
        for (int a = 0; a < kInputRegisterCount; ++a) {
            map->tab_input_registers[a] = InputRegister(p.shot, a, 0, 0);
        }
        map->tab_bits[kRunCoil] = ProgramRunning(p.shot) ? 1 : 0;
    }
    const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - p.shot_at);
    map->tab_input_registers[kSnapshotAgeRegister] = Saturated(static_cast<uint64_t>(age.count()));
    map->tab_input_registers[kFailedReadsRegister] = Saturated(p.failed_reads);
}

// Closes the books on an answer already attempted: sent is libmodbus's result, negative on
// failure. The latency runs from the complete frame's arrival, so it includes any wait for the
// poller.
bool ModbusServer::Impl::Send(Client& c, bool exception, int sent) {
    c.waits = Client::Waits::kNothing;
    if (sent < 0) {
        Drop(c, "dropped: its answer could not be sent");
        counts.dropped += 1;
        return false;
    }
    counts.requests += 1;
    if (exception) counts.exceptions += 1;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - c.received_at);
    counts.latency.Add(static_cast<uint64_t>(us.count()));
    return true;
}

void ModbusServer::Impl::Exception(Client& c, uint8_t code) {
    modbus_set_socket(ctx, c.fd);
    Send(c, true, modbus_reply_exception(ctx, c.req.data(), code));
}

void ModbusServer::Impl::AnswerRead(Client& c, const Published& p) {
    if (!p.answering()) {
        Exception(c, kTargetFailed);
        return;
    }
    // Has to come before modbus_reply, which takes the values from the map.
    Refresh(p);
    modbus_set_socket(ctx, c.fd);
    Send(c, false, modbus_reply(ctx, c.req.data(), c.req_length, map));
}

void ModbusServer::Impl::AnswerCommand(Client& c, plclink::LinkResult r) {
    if (r != plclink::LinkResult::kSuccess) {
        Exception(c, kTargetFailed);
        return;
    }
    // The reply echoes the write; the coil itself is read again with the next snapshot.
    modbus_set_socket(ctx, c.fd);
    Send(c, false, modbus_reply(ctx, c.req.data(), c.req_length, map));
}

// Refusals come first: a wrong unit or a request that fails the check is answered with an
// exception and does not reach the poller. A valid write waits for its command to finish; a valid
// read is answered now or waits for a newer outcome.
void ModbusServer::Impl::Handle(Client& c) {
    c.received_at = std::chrono::steady_clock::now();
    if (c.req[kMbapBytes - 1] != options.unit) {
        Exception(c, kPathUnavailable);
        return;
    }
    const RequestFields f = FieldsOf(c.req.data());
    if (const uint8_t code = CheckRequest(f, options.allow_run_stop); code != 0) {
        Exception(c, code);
        return;
    }
    poller.Asked();
    if (f.function == kWriteSingleCoil || f.function == kWriteMultipleCoils) {
        c.waits = Client::Waits::kCommand;
        c.command = poller.RunStop(f.run);
        return;
    }
    const auto p = poller.Newest();
    // Fresh does not mean successful: a recent failed outcome is answered at once too, with an
    // exception.
    if (Fresh(*p)) {
        AnswerRead(c, *p);
        return;
    }
    c.waits = Client::Waits::kFreshOutcome;
    // If the newest outcome is number 41, only 42 or a later one will answer this client.
    c.after_seq = p->seq;
}

// Peeks at the input without taking it, and calls modbus_receive only when the whole frame is
// there, so a slow client does not hold up the loop in mid-frame. One call handles one frame at
// most; bytes of a following one stay in the socket.
void ModbusServer::Impl::Readable(Client& c) {
    std::array<uint8_t, MODBUS_TCP_MAX_ADU_LENGTH> head{};
    const ssize_t n = ::recv(c.fd, head.data(), head.size(), MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        Drop(c, "disconnected");
        return;
    }
    if (n < 0) return;
    const auto have = static_cast<size_t>(n);
    // The length field ends at byte 6 and counts what follows it: a read request with length 6 is
    // 12 bytes in all. The smallest length, 2, is the unit and a function code.
    if (have >= 6) {
        const uint16_t protocol = Word(&head[2]);
        const uint16_t length = Word(&head[4]);
        if (protocol != 0 || length < 2 || length > kMaxFrameLength) {
            counts.dropped += 1;
            Drop(c, "dropped: not a Modbus TCP frame");
            return;
        }
        if (have >= 6 + size_t{length}) {
            c.partial_since.reset();
            modbus_set_socket(ctx, c.fd);
            // Clears the previous request, so that FieldsOf finds zeros beyond a short frame.
            c.req.fill(0);
            const int rc = modbus_receive(ctx, c.req.data());
            if (rc != static_cast<int>(6 + length)) {
                // libmodbus reads by the function code; a length field that disagrees leaves
                // the stream out of step.
                counts.dropped += 1;
                Drop(c, "dropped: a frame whose length does not match its function");
                return;
            }
            c.req_length = rc;
            Handle(c);
            return;
        }
    }
    // Set only once per frame, so a client that trickles in single bytes does not extend its time.
    if (!c.partial_since) c.partial_since = std::chrono::steady_clock::now();
}

// Hands the poller's news to the waiting clients. Commands are matched by id; when the client has
// gone meanwhile, the result finds no taker. A failed answer only marks its client as dropped, so
// the list does not change under these loops.
void ModbusServer::Impl::PollerSaid() {
    poller.Drain();
    for (const CommandDone& d : poller.TakeDone()) {
        for (auto& c : clients) {
            if (c->fd >= 0 && c->waits == Client::Waits::kCommand && c->command == d.id) {
                AnswerCommand(*c, d.result);
            }
        }
    }
    const auto p = poller.Newest();
    for (auto& c : clients) {
        // An overtaken outcome is passed over even when its number is newer, and the client goes
        // on waiting.
        if (c->fd >= 0 && c->waits == Client::Waits::kFreshOutcome && p->seq > c->after_seq &&
            !p->overtaken) {
            AnswerRead(*c, *p);
        }
    }
}

void ModbusServer::Serve(const std::atomic<bool>& stop) {
    while (!stop.load()) Step(kPollMs);
}

// One round of the loop. Client i has its poll entry at i + 2, so the list must keep its order
// until the entries have been used: new clients are accepted after the loop and dropped ones
// erased last.
void ModbusServer::Step(int timeout_ms) {
    Impl& m = *impl_;
    std::vector<pollfd> fds;
    fds.push_back({m.poller.wake_fd(), POLLIN, 0});
    // poll ignores a negative descriptor, so a server that does not listen can still serve the
    // clients added to it.
    fds.push_back({m.listen_fd, static_cast<short>(m.listen_fd >= 0 ? POLLIN : 0), 0});
    bool partial = false;
    for (const auto& c : m.clients) {
        // Half a frame stays readable; it is looked at again on each short round instead.
        short events = POLLRDHUP;
        // A waiting client is not polled for input. Its next request stays in the socket until the
        // present one is answered.
        if (c->waits == Client::Waits::kNothing && !c->partial_since) events |= POLLIN;
        partial = partial || c->partial_since.has_value();
        fds.push_back({c->fd, events, 0});
    }
    ::poll(fds.data(), fds.size(), partial ? std::min(timeout_ms, kStalledPollMs) : timeout_ms);

    if (fds[0].revents & POLLIN) m.PollerSaid();
    const size_t known = m.clients.size();
    for (size_t i = 0; i < known; ++i) {
        Client& c = *m.clients[i];
        const short ev = fds[i + 2].revents;
        // The poller's news, handled just before, may have dropped this client.
        if (c.fd < 0) continue;
        if (ev & (POLLERR | POLLHUP | POLLNVAL)) {
            m.Drop(c, "disconnected");
        } else if ((ev & POLLIN) || c.partial_since) {
            m.Readable(c);
        } else if (ev & POLLRDHUP) {
            m.Drop(c, "disconnected");  // gone while it waited for its answer
        }
        // Checked after the read, so a frame completed in this round no longer counts as stalled.
        if (c.fd >= 0 && c.partial_since &&
            std::chrono::steady_clock::now() - *c.partial_since > kStallLimit) {
            m.counts.dropped += 1;
            m.Drop(c, "dropped: stalled half-way through a frame");
        }
    }
    if (fds[1].revents & POLLIN) m.Accept();
    std::erase_if(m.clients, [](const std::unique_ptr<Client>& c) { return c->fd < 0; });
}

}  // namespace gateway
