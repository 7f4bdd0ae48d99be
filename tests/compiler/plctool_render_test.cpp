// plctool render: the options, the errors and the picture's size.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "compile_fixture.h"
#include "ladder/diagram_file.h"
#include "render_command.h"

namespace compiler_test {
namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun Render(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = plctool::RenderCommand(args, "", out, err);
    return {status, out.str(), err.str()};
}

void Save(const std::string& file_name, ladder::Diagram& d) {
    ladder::FindLastUsedRow(d);
    const std::vector<uint8_t> bytes = ladder::EncodeDiagram(d);
    std::ofstream(file_name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Width and height from the PNG's header chunk.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    const std::vector<uint8_t> b = ReadFileBytes(path);
    if (b.size() < 24) return {0, 0};
    const auto be32 = [&](size_t i) {
        return uint32_t{b[i]} << 24 | uint32_t{b[i + 1]} << 16 | uint32_t{b[i + 2]} << 8 | b[i + 3];
    };
    return {be32(16), be32(20)};
}

TEST(PlctoolRender, EveryUsedRowOrTheRowsAsked) {
    TempFolder folder;
    Sketch s;
    s.Row(0, "1:0001 > <:0100").Row(4, "1:0002 > <:0101");
    Save("PIC.sav", s.diagram());
    ToolRun run = Render({"pic", "--png", "all.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "all.png: rows 1 to 5\n");
    EXPECT_EQ(PngSize("all.png"), (std::pair<uint32_t, uint32_t>{640, 5 * 48}));
    run = Render({"PIC", "--rows", "3-400", "--png", "part.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize("part.png"), (std::pair<uint32_t, uint32_t>{640, 398 * 48}));
}

TEST(PlctoolRender, UsageFileAndWriteErrors) {
    TempFolder folder;
    Sketch empty;
    Save("EMPTY.sav", empty.diagram());
    Sketch one;
    one.Row(0, "1:0001 > <:0100");
    Save("ONE.sav", one.diagram());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err_start;
    };
    const Case cases[] = {
        {{"ONE"}, 2, "usage: plctool render NAME --png FILE"},
        {{"--png", "x.png"}, 2, "usage: plctool render NAME --png FILE"},
        {{"ONE", "--png", "x.png", "--svg", "y"}, 2, "plctool render: unknown option --svg"},
        {{"ONE", "--png", "x.png", "--rows", "5-4"}, 2, "plctool render: --rows takes A-B"},
        {{"ONE", "--png", "x.png", "--rows", "0-4"}, 2, "plctool render: --rows takes A-B"},
        {{"ONE", "--png", "x.png", "--rows", "1-401"}, 2, "plctool render: --rows takes A-B"},
        {{"NONE", "--png", "x.png"}, 2, "plctool render: NONE.sav not found"},
        {{"EMPTY", "--png", "x.png"}, 1, "plctool render: EMPTY.sav is empty"},
        {{"ONE", "--png", "no/such/folder.png"}, 1, "plctool render: "},
    };
    for (const Case& c : cases) {
        const ToolRun run = Render(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err;
    }
    EXPECT_FALSE(FileExists("x.png"));
}

}  // namespace
}  // namespace compiler_test
