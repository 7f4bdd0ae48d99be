// plctool render: the options, the errors and the picture's size.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "compile_fixture.h"
#include "diagram/diagram_file.h"
#include "render_command.h"
#include "svg_picture.h"

namespace compiler_test {
namespace {

// The result of one in-process render. The tests draw a Sketch, write it with Save, call Render
// and check this triple, then measure or repaint the picture files that the run made.
struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun Render(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = plctool::RenderCommand(args, "", out, err);
    return {status, out.str(), err.str()};
}

void Save(const std::string& file_name, diagram::Diagram& d) {
    // This runs before the encoding because its result is left in the diagram itself, which is why
    // Save takes a reference that can be changed.
    diagram::FindLastUsedRow(d);
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
    std::ofstream(file_name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Width and height from the PNG's header chunk.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    const std::vector<uint8_t> b = ReadFileBytes(path);
    // A PNG has an 8-byte signature, a 4-byte length and a 4-byte chunk type, so the width starts
    // at byte 16 and the height ends at byte 23. A shorter or missing file gives 0 by 0, which
    // matches no expected size.
    if (b.size() < 24) return {0, 0};
    // PNG numbers have their high byte first: 00 00 02 80 is 2 * 256 + 128 = 640. The bytes are
    // widened before the shift, so a high first byte cannot overflow a signed int.
    const auto be32 = [&](size_t i) {
        return uint32_t{b[i]} << 24 | uint32_t{b[i + 1]} << 16 | uint32_t{b[i + 2]} << 8 | b[i + 3];
    };
    return {be32(16), be32(20)};
}

TEST(PlctoolRender, EveryUsedRowOrTheRowsAsked) {
    TempFolder folder;
    Sketch s;
    // Sketch rows count from 0 and the command's from 1, so rows 0 and 4 are reported as 1 to 5.
    // The blank rows between them are drawn too, which makes the height 5 * 48 = 240.
    s.Row(0, "1:0001 > <:0100").Row(4, "1:0002 > <:0101");
    Save("PIC.sav", s.diagram());
    ToolRun run = Render({"pic", "--png", "all.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "all.png: rows 1 to 5\n");
    EXPECT_EQ(PngSize("all.png"), (std::pair<uint32_t, uint32_t>{640, 5 * 48}));
    // A range may run past the last used row if it starts within the used ones. Rows 3 to 400 are
    // 400 - 3 + 1 = 398 rows.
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
    // Status 2 means a wrong request or a diagram that is not found; status 1 means a proper
    // request that could not be carried out. The row cases sit just outside the limits 1 and 400,
    // or have the ends reversed.
    const Case cases[] = {
        {{"ONE"}, 2, "usage: plctool render NAME --png FILE"},
        {{"--png", "x.png"}, 2, "usage: plctool render NAME --png FILE"},
        {{"ONE", "--png", "x.png", "--jpeg", "y"}, 2, "plctool render: unknown option --jpeg"},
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
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message stays open.
        EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err;
    }
    EXPECT_FALSE(FileExists("x.png"));
}

TEST(PlctoolRender, RowsPastTheDiagramAreNothingToDraw) {
    TempFolder folder;
    Sketch s;
    // Row 3 of the sketch is the fourth row, so the file counts four rows although the first three
    // are blank.
    s.Row(3, "1:0001 > <:0100");
    Save("FOUR.sav", s.diagram());
    const ToolRun run = Render({"four", "--rows", "9-12", "--png", "x.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "plctool render: FOUR.sav has 4 rows: nothing to draw from row 9\n");
    EXPECT_FALSE(FileExists("x.png"));
    // A range that starts on the last used row still has something to draw, however far it runs
    // on.
    EXPECT_EQ(Render({"four", "--rows", "4-12", "--png", "x.png"}).status, 0);
}

// The SVG's rectangles painted back over its background.
std::vector<uint32_t> Paint(const std::string& svg, int width, int height) {
    std::vector<uint32_t> px(static_cast<size_t>(width) * height);
    // The fill outlives the line it was read from, because a group names its colour once for the
    // rectangles on the lines after it.
    uint32_t fill = 0;
    bool background = true;
    std::istringstream in(svg);
    for (std::string line; std::getline(in, line);) {
        const size_t f = line.find("fill=\"#");
        // The text searched for is 7 characters long, so the six hex digits start at f + 7.
        if (f != std::string::npos) fill = std::stoul(line.substr(f + 7, 6), nullptr, 16);
        // The defaults cover the whole picture, which suits the background rectangle: it is
        // written without a position.
        int x = 0, y = 0, w = width, h = height;
        if (line.rfind("<rect x=", 0) == 0) {
            // This relies on one rectangle per line and on this order of the attributes.
            std::sscanf(line.c_str(), "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", &x, &y,
                        &w, &h);
        } else if (!(background && line.rfind("<rect width=", 0) == 0)) {
            continue;
        }
        // Once a rectangle has been painted, a later line without a position is no longer taken
        // for the background.
        background = false;
        // Later rectangles paint over earlier ones, in the order in which an SVG viewer draws
        // them.
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) px[static_cast<size_t>(yy) * width + xx] = fill;
    }
    return px;
}

TEST(SvgOfPicture, ItsRectanglesPaintThePictureExactly) {
    ladder::DiagramPicture pic{40, 30, std::vector<uint32_t>(40 * 30, 0x443322)};
    for (int y = 0; y < 30; ++y) pic.rgb[y * 40 + 7] = 0x00FFFF;   // a vertical line
    for (int x = 3; x < 37; ++x) pic.rgb[12 * 40 + x] = 0x00FFFF;  // a horizontal one
    // Nine pixels of nine colours fill a 3 by 3 block, so no two of them can share a rectangle.
    // For example, i = 5 gives row 20 + 2 and column 20 + 1.
    for (int i = 0; i < 9; ++i) pic.rgb[(20 + i % 3) * 40 + 20 + i / 3] = 0xFF0000 + i;  // specks
    const std::string svg = plctool::SvgOfPicture(pic);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"", 0),
              0u);
    // The lines cross at y = 12, so the part above covers y = 0 to 11, a height of 12.
    EXPECT_NE(svg.find("<rect x=\"7\" y=\"0\" width=\"1\" height=\"12\"/>"), std::string::npos)
        << "the line above the crossing is one rectangle";
    // The comparison is pixel by pixel, so a gap, a wrong colour or a rectangle one pixel too
    // large fails it.
    EXPECT_EQ(Paint(svg, 40, 30), pic.rgb);
}

TEST(PlctoolRender, TheSvgCarriesItsTextsOverTheirGlyphs) {
    TempFolder folder;
    Sketch s;
    s.Row(0, "1:0001/START > <:0100").Row(1, "1:0003 > 5:ct01/0010__").Row(2, "1:0004 > 6");
    Save("TXT.sav", s.diagram());
    ASSERT_EQ(Render({"txt", "--svg", "t.svg"}).status, 0);
    const std::vector<uint8_t> bytes = ReadFileBytes("t.svg");
    const std::string svg(bytes.begin(), bytes.end());
    // The text length is 8 for each character: 0001 gets 32, START gets 40 and a single digit gets
    // 8. The closing bracket in a needle makes sure that the text ends there.
    for (const char* text :
         {"<text x=\"56\" y=\"12\" textLength=\"32\" lengthAdjust=\"spacingAndGlyphs\">0001<",
          "<text x=\"48\" y=\"45\" textLength=\"40\" lengthAdjust=\"spacingAndGlyphs\">START<",
          ">0100</text>", ">ct01</text>", ">0010</text>",
          "<text x=\"22\" y=\"27\" textLength=\"8\" lengthAdjust=\"spacingAndGlyphs\">1<"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text << "\n"
                                                     << svg.substr(svg.find("<g fill-opacity"));
    }
    EXPECT_NE(svg.find("<g fill-opacity=\"0\""), std::string::npos) << "the texts stay invisible";
}

TEST(PlctoolRender, TheSvgShowsWhatThePngShows) {
    TempFolder folder;
    Sketch s;
    s.Row(0, "1:0001 y > <:0100")
        .Row(1, "1:0002 Q")
        .Row(2, "1:0003 > 5:ct01/0010__")
        .Row(3, "1:0004 > 6");
    Save("BOTH.sav", s.diagram());
    const ToolRun run = Render({"BOTH", "--svg", "both.svg", "--png", "both.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The PNG is reported first although the SVG was asked for first.
    EXPECT_EQ(run.out, "both.png: rows 1 to 4\nboth.svg: rows 1 to 4\n");
    const std::vector<uint8_t> bytes = ReadFileBytes("both.svg");
    const std::string svg(bytes.begin(), bytes.end());
    EXPECT_NE(svg.find("<g fill=\"#"), std::string::npos);
    // The closing tag and its line end are 7 characters, so this shows that the file was written
    // to its end.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(PngSize("both.png"), (std::pair<uint32_t, uint32_t>{640, 4 * 48}));
}

}  // namespace
}  // namespace compiler_test
