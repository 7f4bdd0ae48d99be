// The request handling in-process, against a PLC of the test's own: malformed frames, every
// function code outside the map, the exceptions of a PLC that does not answer, the wait for a
// fresh snapshot, and run and stop through the coil. Clients are raw sockets on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gateway/modbus_server.h"
#include "gateway/poller.h"
#include "gateway/register_map.h"
#include "link/monitor_texts.h"

namespace {

using namespace gateway;
using Bytes = std::vector<uint8_t>;

// Relay 0003 on, timer 1 at 5 of 40; the cycle counter counts the reads.
class TestPlc final : public PlcAccess {
public:
    plclink::LinkResult ReadSnapshot(plclink::MonitorSnapshot& shot) override {
        // The pause stands for the time on the line and is taken before the lock, so a test can
        // change the fields while a read is under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard lock(mu);
        // Failed reads count as well, so the cycle counter has moved on when the PLC answers
        // again.
        reads += 1;
        if (!answering) return plclink::LinkResult::kNoAnswer;
        shot = {};
        shot.relays[3] = 0xFF;
        // Only the low bytes are set, as 40 and 5 fit in one; the high bytes stay 0 from the reset
        // above.
        shot.data[0x500 + 1] = 40;
        shot.data[0x700 + 1] = 5;
        shot.status[2] = running ? plclink::kStatusRunning : 0;
        // Read 300, which is 012Ch, gives 2Ch here and 01h in the next byte.
        shot.status[3] = static_cast<uint8_t>(reads);
        shot.status[4] = static_cast<uint8_t>(reads >> 8);
        return plclink::LinkResult::kSuccess;
    }
    // A resume is noted as r and any other command as k. A command that gets no answer changes
    // nothing and is not noted.
    plclink::LinkResult RunStop(plclink::PlcCommand command) override {
        std::lock_guard lock(mu);
        if (!answering) return plclink::LinkResult::kNoAnswer;
        running = command == plclink::PlcCommand::kResume;
        commands += running ? 'r' : 'k';
        return plclink::LinkResult::kSuccess;
    }

    // Guards the fields below, which the gateway's threads and the test's own both use.
    std::mutex mu;
    bool answering = true;
    bool running = true;
    int reads = 0;
    std::string commands;
};

// A request frame: transaction 1, protocol 0, the length, then unit and PDU.
Bytes Frame(uint8_t unit, const Bytes& pdu) {
    // The length counts the unit and the PDU: a PDU of five bytes gives 6. Only its low byte is
    // filled in, so a PDU may have at most 254 bytes.
    Bytes f = {0x00, 0x01, 0x00, 0x00, 0x00, static_cast<uint8_t>(pdu.size() + 1), unit};
    f.insert(f.end(), pdu.begin(), pdu.end());
    return f;
}

struct Answer {
    bool closed = false;
    Bytes bytes;  // the PDU after the MBAP header
};

class Client {
public:
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // Without this the kernel may hold back a small frame while earlier data is
        // unacknowledged, which would spoil the timing checks.
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Client() { ::close(fd_); }
    void Send(const Bytes& b) {
        // MSG_NOSIGNAL turns a connection the server has closed into a failed expectation; a
        // SIGPIPE would end the whole test program.
        EXPECT_EQ(::send(fd_, b.data(), b.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.size()));
    }
    // The next answer, or the connection closed; a hang fails the test after 5 s.
    Answer Receive() {
        Answer a;
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            // Waiting in slices of 50 ms lets the loop look at the 5 s limit even if nothing
            // arrives.
            if (::poll(&p, 1, 50) <= 0) continue;
            uint8_t buf[300];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            // Zero is an orderly close and a negative value a reset; the tests take both as
            // closed.
            if (n <= 0) {
                a.closed = true;
                return a;
            }
            got.insert(got.end(), buf, buf + n);
            // TCP may deliver an answer in pieces. Bytes 4 and 5 hold the length from the unit on,
            // so a length of 5 means 11 bytes in all, of which the PDU is the last 4. What follows
            // the first answer would be taken into it, so a client should have one request open at
            // a time.
            if (got.size() >= 6 && got.size() >= 6u + (got[4] << 8 | got[5])) {
                a.bytes.assign(got.begin() + 7, got.end());
                return a;
            }
        }
        ADD_FAILURE() << "no answer and no close within 5 s";
        return a;
    }
    Answer Ask(const Bytes& frame) {
        Send(frame);
        return Receive();
    }

private:
    int fd_ = -1;
};

Bytes Exception(uint8_t function, uint8_t code) {
    // An exception answers with the function's top bit set: function 04h comes back as 84h,
    // followed by the code.
    return {static_cast<uint8_t>(function | 0x80), code};
}

class GatewayServerTest : public ::testing::Test {
protected:
    void StartServer(ServerOptions o) {
        // Port 0 lets the system pick a free one, so tests running side by side do not collide.
        o.port = "0";
        // The server calls this from its own thread as well, so the lines are added under the lock
        // that the test takes to read them.
        server_ = std::make_unique<ModbusServer>(poller_, o, [this](const std::string& l) {
            std::lock_guard lock(log_mu_);
            log_.push_back(l);
        });
        // The port is known only after Listen, and from then on a client can connect, even if the
        // thread below has not reached Serve yet.
        ASSERT_EQ(server_->Listen(), "");
        port_ = server_->bound_port();
        poller_.Start();
        thread_ = std::thread([this] { server_->Serve(stop_); });
    }
    void TearDown() override {
        // The server's thread is joined before the poller stops, so no request is left waiting for
        // a poller that has ended. If StartServer failed early there is no thread to join.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        poller_.Stop();
    }
    // The cycle counter's low register, as a client reads it.
    int Cycles(Client& c) {
        // Address 0100h is register 256. A good answer has four bytes: function, byte count and
        // the value, high byte first. An exception or a closed connection gives -1, which no
        // counter value can be.
        const Answer a = c.Ask(Frame(1, {0x04, 0x01, 0x00, 0x00, 0x01}));
        if (a.bytes.size() != 4 || a.bytes[0] != 0x04) return -1;
        return a.bytes[2] << 8 | a.bytes[3];
    }

    // The poller is built from plc_ and the server from the poller, so this order of declaration
    // matters; destruction runs the other way round.
    TestPlc plc_;
    Poller poller_{plc_, {}};
    std::unique_ptr<ModbusServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    int port_ = 0;
    std::mutex log_mu_;
    std::vector<std::string> log_;
};

TEST_F(GatewayServerTest, MalformedFramesGetTheirExceptionOrAClosedConnection) {
    StartServer({});
    struct Case {
        const char* what;
        Bytes frame;
        bool closes;
        Bytes answer;
    };
    // The first six rows cannot be read as a request and end the connection. The others are whole
    // frames that only ask for something refused, so they get an exception and the connection
    // stays. 04C0h is 1216, one past the last input; ten registers from 0104h, which is 260, run
    // past 264.
    std::vector<Case> cases = {
        {"short header", {0x00, 0x01, 0x00, 0x00, 0x00}, true, {}},
        {"wrong protocol id",
         {0x00, 0x01, 0x00, 0x07, 0x00, 0x06, 0x01, 0x04, 0, 0, 0, 1},
         true,
         {}},
        {"length past the frame",
         {0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0x01, 0x04, 0, 0, 0, 1},
         true,
         {}},
        {"length of the unit alone", {0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01}, true, {}},
        {"length over a whole frame", {0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x04}, true, {}},
        {"length short of the function's fields", Frame(1, {0x04, 0x00}), true, {}},
        {"unknown unit", Frame(7, {0x04, 0, 0, 0, 1}), false, Exception(0x04, kPathUnavailable)},
        {"discrete inputs past the map", Frame(1, {0x02, 0x04, 0xC0, 0, 1}), false,
         Exception(0x02, kIllegalAddress)},
        {"input registers past the map", Frame(1, {0x04, 0x01, 0x04, 0, 10}), false,
         Exception(0x04, kIllegalAddress)},
        {"no registers at all", Frame(1, {0x04, 0, 0, 0, 0}), false,
         Exception(0x04, kIllegalValue)},
        {"the run coil not allowed", Frame(1, {0x05, 0, 0, 0xFF, 0}), false,
         Exception(0x05, kIllegalFunction)},
        {"the run coils not allowed", Frame(1, {0x0F, 0, 0, 0, 1, 1, 1}), false,
         Exception(0x0F, kIllegalFunction)},
    };
    // Every function code outside the map, each with the fields libmodbus reads for it.
    for (int fc = 0; fc < 0x80; ++fc) {
        // The five functions of the map have rows of their own.
        if (fc == kReadCoils || fc == kReadDiscreteInputs || fc == kReadInputRegisters ||
            fc == kWriteSingleCoil || fc == kWriteMultipleCoils) {
            continue;
        }
        // A frame too short for its function is closed, as the row with two bytes of PDU shows, so
        // these codes need their full fields to get as far as the exception. Codes without a line
        // below go out as the function byte alone.
        Bytes pdu = {static_cast<uint8_t>(fc)};
        if (fc <= 0x06) pdu.insert(pdu.end(), {0, 0, 0, 1});
        if (fc == 0x10) pdu.insert(pdu.end(), {0, 0, 0, 1, 2, 0, 0});
        if (fc == 0x16) pdu.insert(pdu.end(), {0, 0, 0xFF, 0xFF, 0, 0});
        if (fc == 0x17) pdu.insert(pdu.end(), {0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0});
        cases.push_back({"function outside the map", Frame(1, pdu), false,
                         Exception(static_cast<uint8_t>(fc), kIllegalFunction)});
    }
    for (const Case& c : cases) {
        // Each case has its own connection, since a closed one could not carry the next frame.
        Client client(port_);
        const Answer a = client.Ask(c.frame);
        EXPECT_EQ(a.closed, c.closes) << c.what;
        // Byte 7, the function, is printed only for the frames that get an answer; the short
        // header has just five bytes.
        if (!c.closes) {
            EXPECT_EQ(a.bytes, c.answer) << c.what << ", function " << int{c.frame[7]};
        }
    }
    // Still up, and the next good client is served: relay 0003 on.
    Client good(port_);
    // Eight inputs share one data byte with input 0 in its lowest bit, so input 3 makes it 08h.
    const Answer a = good.Ask(Frame(1, {0x02, 0, 0, 0, 8}));
    EXPECT_EQ(a.bytes, (Bytes{0x02, 0x01, 0x08}));
    // These are the six rows that close. Clients that left by themselves after an answer are not
    // counted as dropped.
    EXPECT_EQ(server_->stats().dropped, 6u);
}

TEST_F(GatewayServerTest, AClientThatStallsOrLeavesDoesNotHoldUpTheOthers) {
    StartServer({});
    Client stalled(port_);
    // The length announces six bytes after it and only two are sent, so the server has to wait for
    // four more.
    stalled.Send({0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04});  // half a request
    {
        // This client leaves without reading, so the server may find the connection gone when it
        // answers.
        Client gone(port_);
        gone.Send(Frame(1, {0x04, 0, 0, 0, 1}));
    }
    // While the half frame waits for its rest, another client is answered at once.
    Client other(port_);
    for (int i = 0; i < 5; ++i) {
        const auto before = std::chrono::steady_clock::now();
        EXPECT_GE(Cycles(other), 0);
        // If the server waited for the stalled client before serving others, a request could take
        // as long as the stall limit.
        EXPECT_LT(std::chrono::steady_clock::now() - before, kStallLimit);
    }
    // In the end the server itself gives up the stalled connection. Receive waits 5 s, so the
    // stall limit has to stay below that.
    EXPECT_TRUE(stalled.Receive().closed);
    EXPECT_GE(Cycles(other), 0);
}

TEST_F(GatewayServerTest, APlcThatDoesNotAnswerGivesTargetFailedUntilItAnswersAgain) {
    ServerOptions o;
    o.max_age_ms = 0;  // every read waits for the poller's next outcome
    StartServer(o);
    Client c(port_);
    // The counter is the number of reads, so a greater value proves a newer snapshot and not just
    // a repeated answer.
    const int first = Cycles(c);
    EXPECT_GT(first, 0);
    EXPECT_GT(Cycles(c), first);  // a newer snapshot each time
    {
        // ReadSnapshot looks at this flag after its pause and under the same lock, so a read
        // already under way fails as well.
        std::lock_guard lock(plc_.mu);
        plc_.answering = false;
    }
    // One request for each kind of read: inputs, registers and the coil all depend on a snapshot.
    for (const Bytes& pdu :
         {Bytes{0x02, 0, 0, 0, 1}, Bytes{0x04, 0, 0, 0, 1}, Bytes{0x01, 0, 0, 0, 1}}) {
        EXPECT_EQ(c.Ask(Frame(1, pdu)).bytes, Exception(pdu[0], kTargetFailed));
    }
    // Outside the map stays outside the map, answering or not.
    EXPECT_EQ(c.Ask(Frame(1, {0x02, 0x05, 0x00, 0, 1})).bytes, Exception(0x02, kIllegalAddress));
    {
        std::lock_guard lock(plc_.mu);
        plc_.answering = true;
    }
    EXPECT_GT(Cycles(c), first);
    // The failed reads are counted in their register.
    const Answer a = c.Ask(Frame(1, {0x04, 0x01, 0x08, 0, 1}));
    ASSERT_EQ(a.bytes.size(), 4u);
    // How many reads failed depends on timing, so only the first is certain.
    EXPECT_GE(a.bytes[2] << 8 | a.bytes[3], 1);
}

TEST_F(GatewayServerTest, TheRunCoilStopsAndResumesWhenAllowed) {
    ServerOptions o;
    // Without this option a write to the coil is refused as an illegal function, as the malformed
    // frames test shows.
    o.allow_run_stop = true;
    StartServer(o);
    Client c(port_);
    EXPECT_EQ(c.Ask(Frame(1, {0x01, 0, 0, 0, 1})).bytes, (Bytes{0x01, 0x01, 0x01}));
    // Function 05h answers with a copy of the request. The value 0000h stops the PLC and FF00h
    // lets it run.
    EXPECT_EQ(c.Ask(Frame(1, {0x05, 0, 0, 0x00, 0})).bytes, (Bytes{0x05, 0, 0, 0x00, 0}));
    // A read after the stop waits for a snapshot taken after it.
    EXPECT_EQ(c.Ask(Frame(1, {0x01, 0, 0, 0, 1})).bytes, (Bytes{0x01, 0x01, 0x00}));
    // Register 0102h, the running flag, has to agree with the coil.
    EXPECT_EQ(c.Ask(Frame(1, {0x04, 0x01, 0x02, 0, 1})).bytes, (Bytes{0x04, 0x02, 0, 0}));
    // The last byte carries the coil in its lowest bit, here 1 for run. Unlike 05h, the answer
    // repeats only address and count.
    EXPECT_EQ(c.Ask(Frame(1, {0x0F, 0, 0, 0, 1, 1, 1})).bytes, (Bytes{0x0F, 0, 0, 0, 1}));
    EXPECT_EQ(c.Ask(Frame(1, {0x01, 0, 0, 0, 1})).bytes, (Bytes{0x01, 0x01, 0x01}));
    EXPECT_EQ(c.Ask(Frame(1, {0x05, 0, 0, 0x12, 0x34})).bytes, Exception(0x05, kIllegalValue));
    {
        std::lock_guard lock(plc_.mu);
        // One stop and one resume: the refused value 1234h has not reached the PLC.
        EXPECT_EQ(plc_.commands, "kr");
        plc_.answering = false;
    }
    // The write is not echoed when the PLC stays silent, so a client cannot take it as done.
    EXPECT_EQ(c.Ask(Frame(1, {0x05, 0, 0, 0xFF, 0})).bytes, Exception(0x05, kTargetFailed));
}

TEST_F(GatewayServerTest, EachConnectionAndDepartureIsLoggedOnce) {
    StartServer({});
    {
        Client c(port_);
        EXPECT_GE(Cycles(c), 0);
    }
    Client d(port_);
    EXPECT_GE(Cycles(d), 0);  // the first one's departure is seen by now or soon after
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    size_t lines = 0;
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard lock(log_mu_);
            lines = log_.size();
        }
        // Three lines are due: two arrivals and one departure. Stopping at three or more lets a
        // surplus line fail the count below and not run into the time limit.
        if (lines >= 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard lock(log_mu_);
    // The lines are read by index, so a wrong count has to end the test here. The second client is
    // still connected and has no departure yet.
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_TRUE(log_[0].starts_with("client 127.0.0.1:")) << log_[0];
    EXPECT_TRUE(log_[0].ends_with(" connected"));
    // The second arrival and the first departure can be logged in either order.
    EXPECT_TRUE(log_[1].ends_with(" disconnected") || log_[2].ends_with(" disconnected"));
}

TEST(PollerTest, ReadsBackToBackWhileAskedAndIdlesOtherwise) {
    TestPlc plc;
    // The poller goes idle when nobody has asked for 300 ms; the pauses below are all longer than
    // that.
    Poller poller(plc, {}, std::chrono::milliseconds(300));
    auto reads = [&plc] {
        std::lock_guard lock(plc.mu);
        return plc.reads;
    };
    auto settled = [&] {  // the read count once it stopped growing for longer than the window
        // Starting from -1, which no count equals, makes it take at least two samples 500 ms
        // apart.
        for (int before = -1;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const int now = reads();
            if (now == before) return now;
            before = now;
        }
    };
    poller.Start();
    const int after_start = settled();  // the start counts as a request: a few reads, then none
    // A read takes 10 ms, so far more than two would fit in the window; the low bound leaves room
    // for a loaded machine.
    EXPECT_GE(after_start, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(reads(), after_start);
    poller.Asked();
    const int after_ask = settled();
    EXPECT_GE(after_ask, after_start + 2);
    // The PLC answered each time here, so the snapshots must be as many as the reads.
    EXPECT_EQ(poller.Newest()->snapshots, static_cast<uint64_t>(after_ask));
    poller.Stop();
}

}  // namespace
