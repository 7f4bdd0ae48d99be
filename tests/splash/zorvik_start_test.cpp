// zorvik started the way plcdesk starts it: through the DOS program start with the token,
// under the same headless host, one key script playing the user in both programs.
#include <gtest/gtest.h>

#include <optional>

#include "host/headless_host.h"

namespace splash_test {
namespace {

struct ParentSaw {
    pc::ExecResult exec;
    std::optional<uint16_t> next_key;
    uint64_t back_at_us = 0;
};

ParentSaw StartZorvikFromAParent(const std::string& script, const std::string& tail) {
    ParentSaw saw;
    host::HeadlessHost host(host::HeadlessOptions{.script = script});
    auto parent = [&saw, &tail](pc::Pc& pc, const std::vector<std::string>&) {
        saw.exec = pc.dos.exec(PLCDESK_BIN_DIR "/zorvik.exe", tail);
        saw.back_at_us = pc.clock.now_us();
        saw.next_key = pc.keyboard.read_key();
    };
    host.run({"parent", parent}, {});
    return saw;
}

constexpr uint16_t kX = 0x2D78;

TEST(ZorvikStart, TheChildTakesItsKeysAndTheParentGoesOnWithTheRest) {
    const struct {
        const char* script;
        const char* tail;
        uint16_t exit_code;
        uint64_t back_after_us;  // the parent's time goes on from the child's end
    } cases[] = {
        {"wait 2000 Esc \"x\"", "qodrane", 1, 2'000'000},
        {"F1 \"x\"", "qodrane", 0, 425'000},
        {"\"x\"", "QODRANE", 2, 0},  // a wrong start reads no key
    };
    for (const auto& c : cases) {
        const ParentSaw saw = StartZorvikFromAParent(c.script, c.tail);
        EXPECT_EQ(saw.exec.dos_error, 0) << c.script;
        EXPECT_EQ(saw.exec.exit_code, c.exit_code) << c.script;
        EXPECT_EQ(saw.next_key, kX) << "the parent reads the key after the child's: " << c.script;
        EXPECT_GE(saw.back_at_us, c.back_after_us) << c.script;
    }
}

}  // namespace
}  // namespace splash_test
