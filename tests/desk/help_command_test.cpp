// The help from the main menu on a plc.h51 of the test's own texts: the text screen, the end of
// a topic reached and shown, the topics' keys, and the way back to the menu.
#include <gtest/gtest.h>

#include "auxfile/aux_data_file.h"
#include "desk_run.h"

namespace core_test {
namespace {

std::string Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

class HelpCommandTest : public DeskRunTest {
protected:
    // The built file's settings and tables, the six texts, padding to the least size, the PLC
    // address last.
    void WriteAuxFile(const std::vector<std::string>& texts) {
        std::vector<uint8_t> bytes = aux_test::ReadBytes(aux_test::kBuiltAuxFile);
        bytes.resize(auxfile::aux::kTablesEnd);
        for (const std::string& t : texts) {
            bytes.push_back('%');
            bytes.insert(bytes.end(), t.begin(), t.end());
        }
        bytes.push_back('%');
        if (bytes.size() < auxfile::aux::kMinFileSize)
            bytes.resize(auxfile::aux::kMinFileSize, ' ');
        bytes.back() = 1;
        aux_test::WriteBytes(Work("plc.h51"), bytes);
    }
    // The first characters of text row r as the CRTC shows it now.
    std::string ShownRow(int r, int n = 8) {
        const pc::Vga& vga = host_->pc().vga;
        std::string out;
        for (int c = 0; c < n; ++c) {
            out += static_cast<char>(vga.text_buffer()[vga.crtc_start * 2 + r * 160 + 2 * c]);
        }
        return out;
    }
    // Into the help, topic key, then the rest; the run ends where the script does.
    void RunHelp(const std::string& keys) { Run({"/FAST"}, "h " + keys); }
};

TEST_F(HelpCommandTest, EndShowsTheLastLineAtTheBottomAndAShortTextStaysPut) {
    WriteAuxFile({Lines(24), Lines(25), Lines(60), "a", "b", "c"});
    const struct {
        const char* keys;
        uint16_t start_words;
        const char* bottom;
    } cases[] = {
        {"1 End", 0, "line 23\0"},
        {"2 End", 80, "line 24\0"},
        {"3 End", (60 - 24) * 80, "line 59\0"},
        // Scrolled down to the end line by line: the pass that reaches it shows it too.
        {"3 Down wait 60000", (60 - 24) * 80, "line 59\0"},
        {"3 PgDn wait 20000", (60 - 24) * 80, "line 59\0"},
    };
    for (const auto& c : cases) {
        RunHelp(c.keys);
        const pc::Vga& vga = host_->pc().vga;
        EXPECT_EQ(vga.mode(), 3) << c.keys;
        EXPECT_EQ(vga.crtc_start, c.start_words) << c.keys;
        EXPECT_EQ(vga.preset_row_scan, 0) << c.keys;
        EXPECT_EQ(ShownRow(23, 7), std::string(c.bottom, 7)) << c.keys;
    }
}

TEST_F(HelpCommandTest, FunctionKeysChooseTopicsAsDigitsDo) {
    WriteAuxFile({"one", "two", "three", "four", "five", "six"});
    for (const char* keys : {"2", "F2"}) {
        RunHelp(keys);
        EXPECT_EQ(ShownRow(0, 3), "two") << keys;
    }
    RunHelp("F6");
    EXPECT_EQ(ShownRow(0, 3), "six");
}

TEST_F(HelpCommandTest, AShotInMidScrollShowsTheScanLineReached) {
    WriteAuxFile({Lines(60), "b", "c", "d", "e", "f"});
    RunHelp("1 Down wait 120");
    pc::Vga& vga = host_->pc().vga;
    const int fine = vga.preset_row_scan;
    ASSERT_GT(fine, 0);
    ASSERT_LT(fine, 16);
    std::vector<uint32_t> shot(pc::kScreenW * pc::kScreenH), whole(shot.size());
    vga.scan_out(shot.data());
    vga.preset_row_scan = 0;
    vga.scan_out(whole.data());
    constexpr int kTextTop = 40;
    for (int y = kTextTop; y < kTextTop + 200; ++y) {
        for (int x = 0; x < pc::kScreenW; ++x) {
            ASSERT_EQ(shot[y * pc::kScreenW + x], whole[(y + fine) * pc::kScreenW + x]) << y;
        }
    }
}

TEST_F(HelpCommandTest, EscGoesBackToTheTopicsAndThenToTheMenu) {
    WriteAuxFile({Lines(60), "b", "c", "d", "e", "f"});
    RunHelp("1 End Esc");
    EXPECT_EQ(host_->pc().vga.crtc_start, 0);
    EXPECT_EQ(host_->pc().vga.mode(), 0x12);
    EXPECT_EQ(LogLinesStartingWith("text 49 33 15 ").size(), 2u);  // the menu, twice shown
    ClearLog();
    RunHelp("1 Esc Esc");
    EXPECT_EQ(host_->pc().vga.mode(), 0x12);
    EXPECT_EQ(desk_->work_file.is_open(), false);
    EXPECT_EQ(LogLinesStartingWith("text 500 308 13 \"OSTALO\"").size(), 2u);
}

}  // namespace
}  // namespace core_test
