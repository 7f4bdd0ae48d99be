// Files that belong together, replaced by the built plctool while the disk fails the second
// replace (the preloaded shim fails the first rename onto the named file): the first file is
// put back, both stay the old ones, plctool names the file and exits 2, nothing else is left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "diagram/diagram_file.h"

namespace {

namespace fs = std::filesystem;
using compiler_test::Sketch;
using compiler_test::TempFolder;

const std::string kTool = std::string(PLCDESK_BIN_DIR) + "/plctool ";

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteSav(const std::string& path, Sketch& s) {
    diagram::FindLastUsedRow(s.diagram());
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(s.diagram());
    Write(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The exit status of plctool ARGS run with the shim failing the first rename onto fail.
int ToolFailingRename(const std::string& args, const std::string& fail) {
    const std::string env = "LD_PRELOAD=" + std::string(KILL_SHIM_PATH) + " PLCDESK_FAIL_RENAME='" +
                            fail + "' ASAN_OPTIONS=detect_leaks=0 ";
    const int raw = std::system((env + "exec " + kTool + args + " >out.txt 2>err.txt").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int Tool(const std::string& args) { return ToolFailingRename(args, ""); }

TEST(PairReplace, AFailedSecondReplacePutsTheFirstFileBack) {
    struct Case {
        const char* what;
        std::string args;
        std::string fail;               // the second file of the pair
        std::vector<std::string> pair;  // both files, old contents kept
        std::string err;
    };
    const Case cases[] = {
        {"compile",
         "compile MOTOR",
         "MOTOR.cod",
         {"MOTOR.LST", "MOTOR.cod"},
         "plctool compile: MOTOR.cod cannot be replaced; MOTOR.cod and MOTOR.LST stay as they "
         "were\n"},
        {"merge",
         "merge --listing A MOTOR",
         "MULTIPL#.LST",
         {"multipl#.cod", "MULTIPL#.LST"},
         "plctool merge: MULTIPL#.LST cannot be replaced; the merged files stay as they were\n"},
        {"create",
         "create A --force",
         "A.L$T",
         {"A.sav", "A.L$T"},
         "plctool create: A.L$T: the disk failed or is full (\"GREŠKA NA DISKU ILI DISK PUN "
         "!\"); the last diagram and the listing stay as they were\n"},
    };
    for (const bool old_files : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (old_files ? " over old files" : " of new files"));
            TempFolder folder;
            Sketch a, motor, changed;
            a.Row(0, "1:0005 > <:0105");
            motor.Row(0, "1:0001 > <:0100");
            changed.Row(0, "1:0001 1:0002 > <:0100").Row(1, "1:0003 > <:0101");
            WriteSav("A.sav", a);
            WriteSav("MOTOR.sav", motor);
            ASSERT_EQ(Tool("compile A"), 0) << Read("err.txt");
            ASSERT_EQ(Tool("compile MOTOR"), 0) << Read("err.txt");
            ASSERT_EQ(Tool("merge --listing A MOTOR"), 0) << Read("err.txt");
            ASSERT_EQ(Tool("create A --force"), 0) << Read("err.txt");
            WriteSav("MOTOR.sav", changed);  // what the compile of the case sees
            for (const std::string& f : c.pair) {
                if (old_files) {
                    Write(f, "old " + f);
                } else if (f != "A.sav") {  // the creator's source must stay
                    fs::remove(f);
                }
            }
            const std::vector<std::string> before = Entries();
            EXPECT_EQ(ToolFailingRename(c.args, c.fail), 2);
            EXPECT_EQ(Read("err.txt"), c.err);
            for (const std::string& f : c.pair) {
                if (old_files) {
                    EXPECT_EQ(Read(f), "old " + f);
                } else if (f != "A.sav") {
                    EXPECT_FALSE(fs::exists(f)) << f;
                }
            }
            EXPECT_EQ(Entries(), before);  // nothing pending, nothing kept aside
        }
    }
}

// The case of the report: a code file that is a folder or read-only is refused before the
// listing is touched.
TEST(PairReplace, ACodeFileThatCannotBeReplacedLeavesTheListingAlone) {
    for (const bool folder_in_the_way : {true, false}) {
        SCOPED_TRACE(folder_in_the_way ? "folder" : "read-only");
        TempFolder folder;
        Sketch s;
        s.Row(0, "1:0001 > <:0100");
        WriteSav("C.sav", s);
        Write("C.LST", "old listing");
        if (folder_in_the_way) {
            fs::create_directory("C.cod");
        } else {
            Write("C.cod", "old code");
            fs::permissions("C.cod", fs::perms::owner_read);
        }
        Write("out.txt", "");
        Write("err.txt", "");
        const std::vector<std::string> before = Entries();
        EXPECT_EQ(Tool("compile C"), 2);
        EXPECT_EQ(Read("err.txt"),
                  "plctool compile: C.cod cannot be replaced; C.cod and C.LST stay as they were\n");
        EXPECT_EQ(Read("C.LST"), "old listing");
        if (!folder_in_the_way) {
            EXPECT_EQ(Read("C.cod"), "old code");
        }
        EXPECT_EQ(Entries(), before);
    }
}

}  // namespace
