// The built plcdesk merges three compiled diagrams from the editor (Shift+C, F1) under the
// headless host, and leaves the same multipl#.cod and MULTIPL#.LST as plctool merge.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_diagram.h"
#include "diagram/diagram_file.h"
#include "diagram/ladder_grid.h"
#include "support/temp_dir.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;
using namespace diagram;

// Writes three small diagrams and compiles them in process, copies the folder, and then lets
// plcdesk merge in one copy and plctool in the other. The two sets of output files must agree byte
// for byte. The copy has to come after compiling, so that both programs get the same inputs, and
// before either merge, so that no output is carried over. Reading a missing file gives an empty
// result rather than an error, so equality alone would not prove that anything was written.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// NAME.sav of rungs contact -> coil, one per pair, and its compiled NAME.cod and NAME.LST.
void MakeCompiledDiagram(const fs::path& folder, const std::string& name,
                         const std::vector<std::pair<const char*, const char*>>& rungs) {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    // Each pair becomes one row: a contact in column 1, line cells in columns 2 to 11 and a coil
    // in column 12.
    for (size_t r = 0; r < rungs.size(); ++r) {
        const int row = static_cast<int>(r);
        d->grid.cell(1, row) = diagram::CodeContactNO;
        diagram::SetOperand(d->grid, 1, row, rungs[r].first);
        for (int c = 2; c <= 11; ++c) d->grid.cell(c, row) = diagram::CodeHLine;
        d->grid.cell(12, row) = diagram::CodeCoil;
        diagram::SetOperand(d->grid, 12, row, rungs[r].second);
        diagram::ApplyRailMark(d->grid, row);
    }
    d->edit.last_used_row = diagram::kRows - 1;
    // The cells were written straight into the grid, so the last used row is worked out before the
    // diagram is encoded.
    diagram::FindLastUsedRow(*d);
    const std::vector<uint8_t> sav = diagram::EncodeDiagram(*d);
    std::ofstream(folder / (name + ".sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(sav.data()), static_cast<std::streamsize>(sav.size()));

    // The compile request carries a name and no folder, so the outputs land in the current
    // directory. That is a setting of the whole process and is put back below.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    auto st = std::make_unique<compiler::CompilerState>();
    compiler::CompileResult result =
        compiler::CompileDiagram(*d, compiler::CompileRequest{name, true, "veze"}, *st);
    // Closing the files also takes the result, so it comes before the check of ok().
    compiler::CloseCompileFiles(*st, result);
    // Comes before the assertion, which returns from this function on failure and would leave the
    // test in the wrong directory.
    fs::current_path(before);
    ASSERT_TRUE(result.ok()) << result.message;
}

int RunIn(const fs::path& folder, const std::string& command) {
    const std::string line = "cd '" + folder.string() + "' && " + command;
    const int status = std::system(line.c_str());
    // A command that did not exit normally, for instance one killed by a signal, gives -1 and so
    // never passes for an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MergeProgramRun, ThreeDiagramsMergedWithF1EqualPlctoolMergeOfTheSameNames) {
    plc_test::TempDir dir;
    const fs::path work = dir.path() / "work", tool = dir.path() / "tool";
    fs::create_directories(work);
    fs::create_directories(tool);
    MakeCompiledDiagram(work, "ALPHA", {{"0001", "0100"}});
    MakeCompiledDiagram(work, "BETA", {{"0100", "0101"}, {"0002", "0102"}});
    MakeCompiledDiagram(work, "GAMMA", {{"0101", "0103"}});
    // The table lists the diagram files oldest first: ALPHA, BETA, GAMMA.
    const auto now = fs::file_time_type::clock::now();
    const char* order[] = {"ALPHA", "BETA", "GAMMA"};
    for (int i = 0; i < 3; ++i) {
        // Sets the ages to 3, 2 and 1 hours. Files written this quickly could otherwise carry
        // times too close to order them reliably.
        fs::last_write_time(work / (std::string(order[i]) + ".sav"),
                            now - std::chrono::hours(3 - i));
    }
    for (const auto& e : fs::directory_iterator(work))
        fs::copy(e.path(), tool / e.path().filename());

    // Started with BETA, the cursor starts on it: GAMMA, then ALPHA, then BETA, with a listing.
    std::ofstream(dir.path() / "keys.txt")
        << "wait 100 Shift+c d Down Enter Up Up Enter Enter wait 50 shot merge_chosen F1 "
           "Space Space wait 50 Ctrl+Q";
    // The last two Enters have no arrow key between them, so the cursor must step down from ALPHA
    // to BETA by itself. The private config folder keeps the user's own settings out, and the
    // unusable PATH means no helper program can be found by name; plcdesk itself is started by its
    // full path.
    const std::string plcdesk = std::string("env PLCDESK_HOST=headless PLCDESK_KEYS='") +
                                (dir.path() / "keys.txt").string() + "' PLCDESK_SHOTS='" +
                                dir.path().string() + "' PLCDESK_LOG='" +
                                (dir.path() / "log.txt").string() + "' XDG_CONFIG_HOME='" +
                                (dir.path() / "config").string() + "' PATH=/nonexistent '" +
                                PLCDESK_BIN_DIR + "/plcdesk' BETA >/dev/null 2>&1";
    EXPECT_EQ(RunIn(work, plcdesk), 0);
    // The names stand in the order in which the keys choose them, as the merged program depends on
    // it.
    const std::string plctool = std::string("env XDG_CONFIG_HOME='") +
                                (dir.path() / "config").string() + "' '" + PLCDESK_BIN_DIR +
                                "/plctool' merge GAMMA ALPHA BETA --listing >/dev/null 2>&1";
    EXPECT_EQ(RunIn(tool, plctool), 0);

    const std::vector<uint8_t> code = ReadBytes(work / "multipl#.cod");
    // Three bytes an instruction: two for GAMMA's rung, two for ALPHA's, four for BETA's two rungs
    // and one that closes the program, 27 bytes in all.
    EXPECT_EQ(code.size(), 3u * (2 + 2 + 4 + 1));
    EXPECT_EQ(code, ReadBytes(tool / "multipl#.cod"));
    // Keeps the comparison below from passing on two missing listings.
    EXPECT_FALSE(ReadBytes(work / "MULTIPL#.LST").empty());
    EXPECT_EQ(ReadBytes(work / "MULTIPL#.LST"), ReadBytes(tool / "MULTIPL#.LST"));
    EXPECT_TRUE(fs::exists(dir.path() / "merge_chosen.png"));
}

}  // namespace
}  // namespace core_test
