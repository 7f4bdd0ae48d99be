// The built plcdesk printing from its editor under the headless host, against the built
// plctool printing the same diagram file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/diagram_file.h"
#include "support/diagram_samples.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;
using diagram::samples::PutElement;

// Prints one prepared diagram with the built programs and compares the files, messages, log and
// exit codes they leave. Run starts a command in the work folder; RunPlcdesk adds a key script and
// a printer setting, and RunPlctool adds the arguments that choose an output. Both send their
// output to the same out.txt, which holds the latest run only and so has to be read before the
// next one. The log belongs to plcdesk and is removed before each of its runs. The diagram is
// written once for each test, when the fixture is built.
class PlcdeskPrintTest : public ::testing::Test {
protected:
    PlcdeskPrintTest() {
        fs::create_directories(work_);
        WriteDiagram();
    }

    // Rungs on every row, with a branch over rows 20..23 that page gaps move to page 2.
    void WriteDiagram() {
        auto d = diagram::samples::Mixed();
        diagram::LadderGrid& g = d->grid;
        // Fills rows 5 to 29, so that the diagram needs more than one page.
        for (int r = 5; r < 30; ++r) PutElement(g, 1, r, diagram::CodeContactNO, "0007", "IN");
        g.cell(2, 20) = diagram::CodeTeeDown;
        g.cell(2, 21) = diagram::CodeTeeLeft;
        g.cell(2, 22) = diagram::CodeTeeLeft;
        g.cell(2, 23) = diagram::CodeCornerUpLeft;
        // The rail marks are set after the cells, over the finished rows.
        for (int r = 0; r < 30; ++r) diagram::ApplyRailMark(g, r);
        // Rows count from 0, so 29 stands for thirty rows. It is set by hand because the cells
        // were put straight into the grid.
        d->edit.last_used_row = 29;
        const std::vector<uint8_t> bytes = diagram::EncodeDiagram(*d);
        std::ofstream(work_ / "PUMPA.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    int Run(const std::string& command) {
        const int status = std::system(("cd '" + work_.string() + "' && " + command).c_str());
        // A program that ends by a signal gives -1, which differs from the exit codes the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // plcdesk started on the diagram, the printer as given, the keys of the script.
    // env: more of the environment, as env takes it.
    int RunPlcdesk(const std::string& printer, const std::string& script,
                   const std::string& param = "PUMPA", const std::string& env = "") {
        std::ofstream(dir_ / "keys.txt") << script;
        // Keeps a test that runs plcdesk more than once from reading the log of an earlier run.
        fs::remove(log_);
        // The extra environment stands directly after env because it may hold -u options, which
        // must come before the assignments.
        return Run("env " + env + " PLCDESK_HOST=headless PLCDESK_PRINTER='" + printer +
                   "' PLCDESK_KEYS='" + (dir_ / "keys.txt") + "' PLCDESK_LOG='" + log_ +
                   "' XDG_CONFIG_HOME='" + (dir_ / "config") + "' PATH=/nonexistent '" +
                   PLCDESK_BIN_DIR + "/plcdesk' " + param + " >'" + (dir_ / "out.txt") + "' 2>&1");
    }
    int RunPlctool(const std::string& args, const std::string& env = "") {
        // Takes away an inherited printer setting, so that the arguments alone choose the output.
        return Run("env -u PLCDESK_PRINTER " + env + " PATH=/nonexistent '" +
                   std::string(PLCDESK_BIN_DIR) + "/plctool' print PUMPA " + args + " >'" +
                   (dir_ / "out.txt") + "' 2>&1");
    }
    std::string Read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Width and height from a PNG's header chunk.
    std::pair<uint32_t, uint32_t> PngSize(const fs::path& p) const {
        const std::string png = Read(p);
        // A missing or cut-off file gives a size of 0 by 0, which matches no expected page.
        if (png.size() < 24) return {0, 0};
        const auto word = [&](size_t at) {
            uint32_t v = 0;
            // Numbers in a PNG have their high byte first. The cast stops bytes from 0x80 up from
            // being extended with their sign.
            for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(png[at + i]);
            return v;
        };
        // Eight bytes of signature and eight of chunk length and type come first, so the width is
        // at 16 and the height at 20.
        return {word(16), word(20)};
    }
    bool SirenSounded() const {
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) {
            // The last field of a sound line must be exactly 800; a longer number that merely ends
            // so does not count.
            if (l.rfind("sound ", 0) == 0 && l.substr(l.rfind(' ') + 1) == "800") return true;
        }
        return false;
    }

    plc_test::TempDir dir_;
    fs::path work_ = dir_.path() / "work";
    std::string log_ = dir_ / "log.txt";
};

TEST_F(PlcdeskPrintTest, TheEditorPrintsTheBytesPlctoolPrints) {
    for (const bool gaps : {false, true}) {
        SCOPED_TRACE(gaps ? "page gaps" : "no page gaps");
        const fs::path from_editor = dir_.path() / "editor.prn";
        const fs::path from_tool = dir_.path() / "tool.prn";
        EXPECT_EQ(RunPlcdesk("raw:" + from_editor.string(),
                             std::string("F12 Space ") + (gaps ? "d" : "n") + " Ctrl+Q"),
                  0)
            << Read(dir_ / "out.txt");
        EXPECT_EQ(
            RunPlctool(std::string(gaps ? "--gap " : "") + "--raw '" + from_tool.string() + "'"), 0)
            << Read(dir_ / "out.txt");
        const std::string printed = Read(from_editor);
        // Gives 7,200 bytes without gaps and 7,680 with them. As the sizes differ, a file left
        // from the first round cannot pass in the second.
        EXPECT_EQ(printed.size(), 5280u + 240u * (gaps ? 10 : 8));
        EXPECT_EQ(printed, Read(from_tool));
        EXPECT_FALSE(SirenSounded());
        const std::string log = Read(log_);
        // The third text has no closing quote because only its beginning is checked.
        for (const char* shown :
             {"text 216 50 15 \"- [TAMPANJE DIJAGRAMA -\"", "text 29 160 15 \"svoj printer.\"",
              "text 45 192 15 \"DA LI PRINTER AUTOMATSKI PRAVI RAZMAK IZME",
              "text 24 24 15 \"[TAMPANJE U TOKU...\""}) {
            EXPECT_NE(log.find(shown), std::string::npos) << shown;
        }
    }
}

TEST_F(PlcdeskPrintTest, AnEmptyDiagramOnlyBeeps) {
    const fs::path out = dir_.path() / "none.prn";
    // Started with /EDIT the editor has no diagram to print, so the script goes from F12 straight
    // to Ctrl+Q, with no question to answer.
    EXPECT_EQ(RunPlcdesk("raw:" + out.string(), "F12 Ctrl+Q", "/EDIT"), 0);
    EXPECT_NE(Read(log_).find(" 250\n"), std::string::npos) << "the error beep";
    EXPECT_EQ(Read(log_).find("TAMPANJE"), std::string::npos) << "no notice";
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PlcdeskPrintTest, EscAtEitherQuestionPrintsNothing) {
    const fs::path out = dir_.path() / "none.prn";
    // The first script leaves at the notice, the second at the question about page gaps. The file
    // must not even be created, so the output is opened only after both.
    for (const char* script : {"F12 Esc Ctrl+Q", "F12 Space Esc Ctrl+Q"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunPlcdesk("raw:" + out.string(), script), 0);
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(PlcdeskPrintTest, AFullDeviceSoundsTheSirenAndTheEditorGoesOn) {
    // Writes to /dev/full fail for want of space. The exit code 0 shows that the editor still took
    // Ctrl+Q afterwards.
    EXPECT_EQ(RunPlcdesk("device:/dev/full", "F12 Space n wait 100 Ctrl+Q"), 0);
    EXPECT_TRUE(SirenSounded());
}

TEST_F(PlcdeskPrintTest, TheDefaultPdfIsNamedAfterTheDiagram) {
    // With an empty printer setting the output is a PDF in the working folder.
    EXPECT_EQ(RunPlcdesk("", "F12 Space n Ctrl+Q"), 0);
    EXPECT_EQ(Read(work_ / "PUMPA-print.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(RunPlctool("--png pages"), 0);
    // Page 2 exists and page 3 does not, so the diagram takes two pages.
    EXPECT_TRUE(fs::exists(work_ / "pages" / "PUMPA-print-2.png"));
    EXPECT_FALSE(fs::exists(work_ / "pages" / "PUMPA-print-3.png"));
}

// No locale: the paper is PLCDESK_PAPER's, else letter.
constexpr char kNoLocale[] = "-u LC_ALL -u LC_PAPER -u LANG";

TEST_F(PlcdeskPrintTest, PlcdeskPaperSizesTheRenderedPagesAndNotTheBytes) {
    const std::string env = std::string(kNoLocale) + " PLCDESK_PAPER=A4";
    EXPECT_EQ(RunPlcdesk("png:" + (dir_ / "a4"), "F12 Space n Ctrl+Q", "PUMPA", env), 0)
        << Read(dir_ / "out.txt");
    // A4 is 210 by 297 mm, which at 120 dots an inch is 992 by 1403; letter, 8.5 by 11 inches,
    // gives 1020 by 1320 below.
    EXPECT_EQ(PngSize(dir_ / "a4/PUMPA-print-1.png"), (std::pair<uint32_t, uint32_t>{992, 1403}));
    EXPECT_EQ(RunPlcdesk("png:" + (dir_ / "letter"), "F12 Space n Ctrl+Q", "PUMPA", kNoLocale), 0);
    EXPECT_EQ(PngSize(dir_ / "letter/PUMPA-print-1.png"),
              (std::pair<uint32_t, uint32_t>{1020, 1320}));

    EXPECT_EQ(RunPlctool("--raw '" + (dir_ / "a4.prn") + "'", env), 0);
    EXPECT_EQ(RunPlctool("--raw '" + (dir_ / "plain.prn") + "'", kNoLocale), 0);
    EXPECT_EQ(Read(dir_ / "a4.prn"), Read(dir_ / "plain.prn")) << "the bytes know no paper";

    EXPECT_EQ(RunPlctool("--pdf '" + (dir_ / "a4.pdf") + "'", env), 0) << Read(dir_ / "out.txt");
    const auto boxes = plc_test::PdfMediaBoxes(Read(dir_ / "a4.pdf"));
    ASSERT_EQ(boxes.size(), 2u);
    // The same A4 sheet in points of 1/72 inch: 210 / 25.4 * 72 = 595.28.
    EXPECT_NEAR(boxes[1].first, 595.28, 0.01);
    EXPECT_NEAR(boxes[1].second, 841.89, 0.01);
    // Comes after the checks that need no outside tool, so those still run where pdftotext is
    // missing.
    if (!plc_test::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto texts = plc_test::PdfPageTexts(dir_ / "a4.pdf");
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string first = (*texts)[i].substr(0, (*texts)[i].find('\n'));
        // The name must be the first thing on the page's first line, after blanks at most.
        EXPECT_EQ(first.find("PUMPA"), first.find_first_not_of(' ')) << first;
        EXPECT_NE(first.find(" page " + std::to_string(i + 1) + " of 2"), std::string::npos)
            << first;
    }
}

TEST_F(PlcdeskPrintTest, AnUnknownPaperIsSaidOnceAndLetterIsUsed) {
    const std::string env = std::string(kNoLocale) + " PLCDESK_PAPER=legal";
    const std::string said =
        "PLCDESK_PAPER is 'legal', not a4 or letter; the pages are printed on the locale's "
        "paper, else letter\n";
    EXPECT_EQ(RunPlcdesk("png:" + (dir_ / "pages"), "F12 Space n Ctrl+Q", "PUMPA", env), 0);
    // The whole output is compared, so a second copy of the message would fail as well.
    EXPECT_EQ(Read(dir_ / "out.txt"), "plcdesk: " + said);
    EXPECT_EQ(PngSize(dir_ / "pages/PUMPA-print-1.png"),
              (std::pair<uint32_t, uint32_t>{1020, 1320}));
    EXPECT_EQ(RunPlctool("--png '" + (dir_ / "tool") + "'", env), 0);
    EXPECT_EQ(Read(dir_ / "out.txt"), "plctool print: " + said + "PUMPA: 2 pages\n");
    EXPECT_EQ(RunPlctool("--raw '" + (dir_ / "x.prn") + "'", env), 0);
    EXPECT_EQ(Read(dir_ / "out.txt"), "PUMPA: 2 pages\n") << "raw bytes have no paper to warn of";
    EXPECT_EQ(RunPlcdesk("raw:" + (dir_ / "x.prn"), "F12 Space n Ctrl+Q", "PUMPA", env), 0);
    EXPECT_EQ(Read(dir_ / "out.txt"), "");
}

TEST_F(PlcdeskPrintTest, ABadPrinterSettingIsRefusedAtStart) {
    // The script is empty because the setting is refused before a key is needed.
    EXPECT_EQ(RunPlcdesk("paper", ""), 2);
    const std::string said = Read(dir_ / "out.txt");
    EXPECT_NE(said.find("PLCDESK_PRINTER is 'paper'"), std::string::npos) << said;
    EXPECT_NE(said.find("pdf[:PATH]"), std::string::npos) << said;
}

TEST_F(PlcdeskPrintTest, PlctoolRefusesWhatItCannotPrint) {
    // A request that cannot be carried out gives 2: no path, two outputs at once, or a diagram
    // that does not exist. A failure while writing gives 1.
    EXPECT_EQ(RunPlctool("--raw"), 2);
    EXPECT_EQ(RunPlctool("--raw a --pdf b"), 2);
    // Goes through Run because RunPlctool has PUMPA fixed in its command.
    EXPECT_EQ(Run("'" + std::string(PLCDESK_BIN_DIR) + "/plctool' print NONE >/dev/null 2>&1"), 2);
    EXPECT_EQ(RunPlctool("--raw /dev/full"), 1);
    EXPECT_NE(Read(dir_ / "out.txt").find("printer error"), std::string::npos);
}

}  // namespace
}  // namespace core_test
