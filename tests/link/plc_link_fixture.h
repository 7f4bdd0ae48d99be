// The workbench's serial line on COM1 against a virtual PLC in virtual time, in a fresh current
// directory; every byte the workbench sends is kept, in the order sent.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "link/serial_port.h"
#include "link_fixture.h"
#include "platform/pc.h"
#include "plcemu/virtual_plc.h"
#include "support/temp_dir.h"

namespace link_test {

class RecordingLine : public pc::SerialLine {
public:
    explicit RecordingLine(plcemu::PlcOptions options) : plc(std::move(options)) {}
    void configure(uint32_t baud, uint8_t lcr) override { plc.configure(baud, lcr); }
    void transmit(uint8_t byte, uint64_t now_us) override {
        sent += static_cast<char>(byte);
        plc.transmit(byte, now_us);
    }
    std::optional<uint8_t> receive(uint64_t now_us) override { return plc.receive(now_us); }
    std::optional<uint64_t> next_arrival_us() const override { return plc.next_arrival_us(); }
    uint64_t quiet_until_us(uint64_t now_us) const override { return plc.quiet_until_us(now_us); }

    plcemu::VirtualPlc plc;
    std::string sent;
};

class PlcLinkFixture : public ::testing::Test {
protected:
    PlcLinkFixture() {
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        Connect({});
    }
    ~PlcLinkFixture() override { std::filesystem::current_path(old_dir_); }

    // A new PLC on the line, with the options given (faults among them).
    void Connect(plcemu::PlcOptions options) {
        wire = std::make_unique<RecordingLine>(std::move(options));
        machine.com1.attach(wire.get());
        serial.InitPort(kSettings);
    }
    plcemu::VirtualPlc& plc() { return wire->plc; }

    static void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Names in the current directory, sorted.
    std::string Listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string all;
        for (const auto& n : names) all += n + ";";
        return all;
    }

    plc_test::TempDir dir_;
    std::filesystem::path old_dir_;
    DayClockPorts ports;
    pc::Pc machine{ports.host()};
    std::unique_ptr<RecordingLine> wire;
    plclink::LinkState state;
    plclink::SerialLink serial{machine, state};
};

}  // namespace link_test
