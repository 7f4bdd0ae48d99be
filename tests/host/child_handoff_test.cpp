#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace host {
namespace {

using plc_test::ScopedEnv;
using plc_test::TempDir;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parent: reads one key, runs the helper as a child, then reads keys until the script ends.
struct ParentRun {
    pc::ExecResult child;
    std::vector<uint16_t> keys;  // read before and after the child
    std::vector<uint8_t> mods;
    std::vector<uint64_t> times_ms;
};

ProgramInfo Parent(ParentRun& r) {
    return {"parent", [&r](pc::Pc& pc, const std::vector<std::string>&) {
                for (bool child_ran = false;;) {
                    if (r.keys.size() == 1 && !child_ran) {
                        r.child = pc.dos.exec(HOST_CHILD_PATH, "");
                        child_ran = true;
                    }
                    if (!pc.keyboard.key_waiting()) continue;
                    r.keys.push_back(*pc.keyboard.read_key());
                    r.mods.push_back(pc.keyboard.flags() & mod::kAll);
                    r.times_ms.push_back(pc.clock.now_us() / 1000);
                }
            }};
}

class ChildHandoff : public testing::Test {
protected:
    TempDir dir;
    TempDir tmp;  // the hand-off files go here and must be gone afterwards
    ScopedEnv tmpdir{"TMPDIR", tmp.path().string()};

    HeadlessOptions Options(const std::string& script) {
        HeadlessOptions o;
        o.script = script;
        o.log_path = dir.path() / "log";
        return o;
    }
};

TEST_F(ChildHandoff, TheChildPlaysItsPartAndTheParentGoesOnWithTheRest) {
    HeadlessHost host(Options("\"a\" hold Shift \"b\" wait 20 \"x\" \"d\""));
    ParentRun r;
    EXPECT_EQ(host.run(Parent(r), {}), 2);

    EXPECT_EQ(r.child.dos_error, 0);
    EXPECT_EQ(r.child.exit_code, 12);  // the child read b and x
    // The Shift held in the child is still held, and the child's 20 ms are the parent's too.
    EXPECT_EQ(r.keys, (std::vector<uint16_t>{0x1E61, 0x2044}));
    EXPECT_EQ(r.mods, (std::vector<uint8_t>{0, mod::kShift}));
    EXPECT_EQ(r.times_ms, (std::vector<uint64_t>{0, 20}));
    EXPECT_EQ(ReadFile(dir.path() / "log"), "exit 12\nend keys\nexit 2\n");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST_F(ChildHandoff, AScriptUsedUpInTheChildEndsBoth) {
    HeadlessHost host(Options("\"a\" \"b\""));
    ParentRun r;
    EXPECT_EQ(host.run(Parent(r), {}), 2);
    EXPECT_EQ(r.child.exit_code, 2);
    EXPECT_EQ(r.keys.size(), 1u);
    EXPECT_EQ(ReadFile(dir.path() / "log"), "end keys\nexit 2\nend keys\nexit 2\n");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace host
