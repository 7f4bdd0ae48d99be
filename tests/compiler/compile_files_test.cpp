// The files of a compile when the disk fails: nothing half-written is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "compile_fixture.h"
#include "compiler/compile_messages.h"

namespace compiler_test {
namespace {

using namespace compiler;
namespace fs = std::filesystem;

struct Outcome {
    CompileResult result;
    bool code_left, listing_left;
};

Outcome CompileInto(TempFolder&, ladder::Diagram& d) {
    auto st = std::make_unique<CompilerState>();
    std::vector<uint8_t> buffer(43206);
    CompileResult result = CompileDiagram(d, CompileRequest{"TEST", true, kConnError, buffer}, *st);
    CloseCompileFiles(*st, result);
    return {result, fs::exists(fs::symlink_status("TEST.cod")),
            fs::exists(fs::symlink_status("TEST.LST"))};
}

ladder::Diagram& OneRung(Sketch& s) { return s.Row(0, "1:0001 > <:0100").diagram(); }

TEST(CompileFiles, AFullDiskGivesTheDiskMessageAndErasesBothFiles) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* full : {"TEST.cod", "TEST.LST"}) {
        SCOPED_TRACE(full);
        TempFolder folder;
        fs::create_symlink("/dev/full", full);
        Sketch s;
        const Outcome run = CompileInto(folder, OneRung(s));
        EXPECT_EQ(run.result.message, msg::kDiskFull);
        EXPECT_FALSE(run.result.files_not_created);
        EXPECT_FALSE(run.code_left);
        EXPECT_FALSE(run.listing_left);
    }
}

TEST(CompileFiles, FilesThatCannotBeCreatedAreReportedAndNoneIsLeft) {
    for (const char* blocked : {"TEST.cod", "TEST.LST"}) {
        SCOPED_TRACE(blocked);
        TempFolder folder;
        fs::create_directory(blocked);
        Sketch s;
        const Outcome run = CompileInto(folder, OneRung(s));
        EXPECT_TRUE(run.result.files_not_created);
        EXPECT_EQ(run.result.message, msg::kCannotCreate);
        for (const char* name : {"TEST.cod", "TEST.LST"}) {
            EXPECT_TRUE(!fs::exists(name) || fs::is_directory(name)) << name;
        }
    }
}

}  // namespace
}  // namespace compiler_test
