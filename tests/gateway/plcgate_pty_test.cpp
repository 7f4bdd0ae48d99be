// plcgate against plcemu on a pseudo-terminal, read by Debian's mbpoll and python3-pymodbus:
// the values match the PLC's own, the run coil stops and resumes it only when allowed, a PLC
// that has gone gives exception 0Bh and its values come back when it is there again.
#include "plcgate_fixture.h"

namespace gateway_test {
namespace {

// The bits of a "0110"-style field of plcemu's status line, after its label.
std::string StatusBits(const std::string& status, const std::string& label) {
    const size_t at = status.find(label);
    if (at == std::string::npos) return "<no " + label + ">";
    const size_t from = at + label.size() + 1;
    return status.substr(from, status.find(',', from) - from);
}

std::string Bits(const Reading& r, int from, int count) {
    std::string s;
    for (int a = from; a < from + count; ++a) {
        s += r.values.count(a) ? static_cast<char>('0' + r.values.at(a)) : '?';
    }
    return s;
}

TEST_F(PlcgateTest, MbpollReadsRelaysTimersAndStatusAsThePlcHasThem) {
    StartGate({});
    plc_->Type("on 0002");
    plc_->Type("on 0001");
    // Input 0002 drives output 0101; input 0001 starts TIM07 (preset 50).
    ASSERT_TRUE(Eventually(10, [&] {
        const Reading r = Mbpoll(1, 0, 70);
        return r.At(2) == 1 && r.At(0101) == 1;
    })) << GateLog();
    EXPECT_EQ(Read(3, 64 + 7, 1).At(71), 50) << "TIM07's preset";
    // Its value on the way, then its bit and output 0100 once it is done.
    EXPECT_TRUE(Eventually(10, [&] {
        const int v = Mbpoll(3, 7, 1).At(7);
        return v > 0 && v < 50;
    }));
    EXPECT_TRUE(Eventually(15, [&] {
        const Reading r = Mbpoll(1, 1088 + 7, 1);
        return r.At(1095) == 1;
    }));

    // The inputs and outputs as plcemu tells them; nothing changes them any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a snapshot after the change
    const std::string status = PlcStatus();
    const Reading io = Read(1, 0, 70);
    EXPECT_EQ(Bits(io, 0, 4), StatusBits(status, "inputs 0000..0003")) << status;
    EXPECT_EQ(Bits(io, 0100, 6), StatusBits(status, "outputs 0100..0105")) << status;
    const Reading st = Read(3, 256, 9);
    ASSERT_EQ(st.status, 0) << st.text;
    EXPECT_EQ(st.At(258), 1) << "running; " << status;  // plcemu says "run"
    EXPECT_EQ(st.At(259), 1) << "program valid";
    // The failed reads as the log tells them: each one makes the PLC not answering.
    if (GateSaid("PLC not answering")) {
        EXPECT_GE(st.At(264), 1) << GateLog();
    } else {
        EXPECT_EQ(st.At(264), 0) << GateLog();
    }
    EXPECT_GT(st.At(256) + 65536 * st.At(257), 0) << "cycles";
    EXPECT_LT(st.At(263), 300 + 2000) << "snapshot age, ms";

    // Without --allow-run-stop the coil is refused and the PLC runs on.
    const Reading refused = Mbpoll(0, 0, 1, "0");
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.text.find("Illegal function"), std::string::npos) << refused.text;
    EXPECT_TRUE(PlcStatus().starts_with("run"));
    EXPECT_EQ(Read(0, 0, 1).At(0), 1);
}

TEST_F(PlcgateTest, TheRunCoilStopsAndResumesThePlcWhenAllowed) {
    StartGate({"--allow-run-stop"});
    ASSERT_EQ(Read(0, 0, 1).At(0), 1);
    const Reading stop = Read(0, 0, 1, "0");
    ASSERT_EQ(stop.status, 0) << stop.text;
    EXPECT_TRUE(PlcStatus().starts_with("stop"));
    EXPECT_EQ(Read(3, 258, 1).At(258), 0);
    EXPECT_EQ(Read(0, 0, 1).At(0), 0);
    const Reading run = Read(0, 0, 1, "1");
    ASSERT_EQ(run.status, 0) << run.text;
    EXPECT_TRUE(PlcStatus().starts_with("run"));
    EXPECT_EQ(Read(3, 258, 1).At(258), 1);
}

TEST_F(PlcgateTest, APlcThatQuitGivesTargetFailedAndComesBackWithoutARestart) {
    StartGate({});
    plc_->Type("on 0002");
    ASSERT_TRUE(Eventually(10, [&] { return Mbpoll(1, 2, 1).At(2) == 1; }));
    QuitPlc();
    ASSERT_TRUE(Eventually(20, [&] {
        const Reading r = Mbpoll(1, 2, 1);
        return r.status != 0 && r.text.find("Target device failed to respond") != std::string::npos;
    })) << Mbpoll(1, 2, 1).text;
    EXPECT_TRUE(Eventually(5, [&] { return GateSaid("PLC not answering"); })) << GateLog();

    // A new plcemu on the same line: no program, no inputs, but answering.
    StartPlc();
    ASSERT_TRUE(Eventually(30, [&] { return Mbpoll(1, 2, 1).status == 0; })) << GateLog();
    EXPECT_EQ(Read(1, 2, 1).At(2), 0);
    plc_->Type("on 0003");
    EXPECT_TRUE(Eventually(10, [&] { return Mbpoll(1, 3, 1).At(3) == 1; }));
    const std::string log = GateLog();
    const size_t gone = log.find("PLC not answering");
    EXPECT_NE(log.find("PLC answering", gone), std::string::npos) << log;
}

TEST_F(PlcgateTest, PymodbusReadsTheWholeMapAsTheMonitorSnapshotHasIt) {
    const std::string python = PythonWithPymodbus();
    if (python.empty())
        GTEST_SKIP() << "no python3 with pymodbus (apt-get install python3-pymodbus)";
    plc_->Type("on 0001");
    plc_->Type("on 0002");
    plc_->Type("on 1777");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // TIM07 on its way
    plc_->Type("stop");  // the state holds still from here
    ASSERT_TRUE(Eventually(5, [&] { return PlcStatus().starts_with("stop"); }));
    StartGate({});
    const std::string script = kSource + "/tests/gateway/modbus_map_check.py";
    ASSERT_EQ(
        Shell(python + " '" + script + "' read " + std::to_string(port_) + " map.json 2>err.txt"),
        0)
        << ReadAll(dir_ / "err.txt");
    EXPECT_EQ(gate_->End(), 0);  // the line is the monitor's now
    ASSERT_TRUE(Eventually(30, [&] {
        return Shell(Tool("plctool") + " monitor --json" + LineArgs() + " >monitor.json 2>&1") == 0;
    })) << ReadAll(dir_ / "monitor.json");
    EXPECT_EQ(Shell(python + " '" + script + "' compare map.json monitor.json >diff.txt 2>&1"), 0)
        << ReadAll(dir_ / "diff.txt");
    // The comparison had something to compare: relay 1777 and TIM07 half-way.
    const std::string monitor = ReadAll(dir_ / "monitor.json");
    EXPECT_NE(monitor.find("\"1777\""), std::string::npos) << monitor;
    EXPECT_NE(monitor.find("{\"n\":7,\"preset\":50,\"value\":"), std::string::npos);
    EXPECT_EQ(monitor.find("{\"n\":7,\"preset\":50,\"value\":0,"), std::string::npos);
}

}  // namespace
}  // namespace gateway_test
