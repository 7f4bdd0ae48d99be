// The link settings dialogs of the main menu under key scripts: what they show, which byte of
// plc.h51 they change, and that the next InitPort uses the new values.
#include <gtest/gtest.h>

#include "desk/comms/link_settings_menu.h"
#include "desk_run.h"
#include "link/serial_port.h"
#include "support/scripted_line.h"

namespace core_test {
namespace {

// Plays key scripts on the main menu and compares three things afterwards: the settings in
// desk_->aux, the bytes of plc.h51 in the work folder, and the log of drawn texts and sounds. A
// script that runs out while the program is still going ends the run with this status, so a dialog
// can be left open and its pixels examined. The last test carries the changed settings on to a
// serial port and looks at what arrives on the line.
constexpr int kScriptUsedUp = 2;
// Both count from 0 within plc.h51. The PLC address has no constant here, as it is the last byte
// of the file.
constexpr size_t kBaudByte = 9, kPortByte = 10;

class LinkSettingsDialogTest : public DeskRunTest {
protected:
    LinkSettingsDialogTest() {
        // The copy must come before the read: original_ is what later comparisons start from.
        CopyBuiltAuxFileHere();
        original_ = aux_test::ReadBytes(Work("plc.h51"));
    }
    std::vector<uint8_t> Stored() const { return aux_test::ReadBytes(Work("plc.h51")); }
    // The file as it was, with the byte at index changed to value.
    std::vector<uint8_t> OriginalWith(size_t index, uint8_t value) const {
        std::vector<uint8_t> b = original_;
        b[index] = value;
        return b;
    }
    bool ConfirmToneSounded() {
        auto sounds = LogLinesStartingWith("sound ");
        std::vector<std::string> hz;
        // The frequency is the last word of a sound line, so the text after the last space is
        // taken.
        for (const std::string& s : sounds) hz.push_back(s.substr(s.rfind(' ') + 1));
        // The tone is this run of eight values, found anywhere among the sounds as long as nothing
        // comes between them.
        const std::vector<std::string> tone = {"294", "0", "588", "0", "294", "0", "588", "0"};
        return std::search(hz.begin(), hz.end(), tone.begin(), tone.end()) != hz.end();
    }
    std::vector<uint8_t> original_;
};

TEST_F(LinkSettingsDialogTest, BaudDialogMovesTheCursorAndSavesOnlyByte9) {
    ASSERT_EQ(original_[kBaudByte], 4) << "the built file holds 19200 bit/s";
    // Each script starts from index 4. Two Downs give 6, Home then Up stays at 0 and End then Down
    // stays at 6, so the cursor stops at the ends. PgUp and PgDn move one step each: two PgUps
    // give 2.
    const struct {
        const char* keys;
        uint8_t index;
    } cases[] = {
        {"z Down Down Enter", 6}, {"z Up Enter", 3},        {"z Home Up Enter", 0},
        {"z End Down Enter", 6},  {"z PgUp PgUp Enter", 2}, {"Right z PgDn Enter", 5},
        {"Left z Home Enter", 0},
    };
    for (const auto& c : cases) {
        CopyBuiltAuxFileHere();
        // Without this the tone of an earlier case would satisfy the check for this one.
        ClearLog();
        EXPECT_EQ(Run({"/FAST"}, c.keys), kScriptUsedUp) << c.keys;
        EXPECT_EQ(desk_->aux.baud_index, c.index) << c.keys;
        EXPECT_EQ(Stored(), OriginalWith(kBaudByte, c.index)) << c.keys;
        EXPECT_TRUE(ConfirmToneSounded()) << c.keys;
    }
    // The log was cleared at the start of each case, so these texts come from the last one, "Left
    // z Home Enter".
    EXPECT_TRUE(LogHas("text 409 289 12 \"PROMENA BODNE BRZINE\""));
    EXPECT_TRUE(LogHas("text 477 387 6 \"19200\""));
    EXPECT_TRUE(LogHas("text 482 315 4 \"1200\""));
    EXPECT_TRUE(LogHas("text 463 387 8 \"\\x9B      \\x9C\""));
}

TEST_F(LinkSettingsDialogTest, EscLeavesTheFileAndTheSettingsAlone) {
    // The address script types no character, because a typed one takes effect at once and Esc
    // would not undo it.
    for (const char* keys : {"z Down Esc", "p 2 Esc", "p Right Esc", "a Esc"}) {
        ClearLog();
        EXPECT_EQ(Run({"/FAST"}, keys), kScriptUsedUp) << keys;
        EXPECT_EQ(Stored(), original_) << keys;
        EXPECT_EQ(desk_->aux.baud_index, 4) << keys;
        EXPECT_EQ(desk_->aux.com_port, 1) << keys;
        EXPECT_EQ(desk_->aux.plc_address, 'A') << keys;
        EXPECT_FALSE(ConfirmToneSounded()) << keys;
    }
}

TEST_F(LinkSettingsDialogTest, PortDialogRingFollowsTheKeysAndEnterSavesByte10) {
    EXPECT_EQ(Run({"/FAST"}, "p 2"), kScriptUsedUp);
    // The dialog is still open: the ring is round port 2 only; the port is unchanged.
    const pc::Vga& vga = host_->pc().vga;
    // Port 2's ring is centred on (545, 393). The points 16 to the right and 11 left and 11 up
    // both lie about 16 from the centre, so the two together show a circle. Port 1's centre is 72
    // further left.
    EXPECT_EQ(vga.pixel(545 + 16, 393), 14);
    EXPECT_EQ(vga.pixel(545 - 11, 382), 14);
    EXPECT_EQ(vga.pixel(473 + 16, 393), 8);
    EXPECT_EQ(desk_->aux.com_port, 1);
    EXPECT_TRUE(LogHas("text 434 332 12 \"PROMENA COM PORTA\""));
    EXPECT_TRUE(LogHas("text 470 387 4 \"1  ili  2\""));

    // The last choice before Enter counts, as in "2 1 2".
    for (const char* keys : {"p 2 Enter", "p F2 Enter", "Right p Right Enter", "p 2 1 2 Enter"}) {
        CopyBuiltAuxFileHere();
        EXPECT_EQ(Run({"/FAST"}, keys), kScriptUsedUp) << keys;
        EXPECT_EQ(desk_->aux.com_port, 2) << keys;
        EXPECT_EQ(Stored(), OriginalWith(kPortByte, 2)) << keys;
    }
    CopyBuiltAuxFileHere();
    EXPECT_EQ(Run({"/FAST"}, "p 2 Left Enter"), kScriptUsedUp);
    EXPECT_EQ(Stored(), original_) << "port 1 written over port 1";
}

TEST_F(LinkSettingsDialogTest, AddressDialogTakesCharactersFrom24hTo80h) {
    // The last character typed stays in use after Esc; what Esc leaves out is the write to the
    // file.
    EXPECT_EQ(Run({"/FAST"}, "a \"A\" \"B\" Esc"), kScriptUsedUp);
    EXPECT_EQ(desk_->aux.plc_address, 'B') << "in use for the rest of the run";
    EXPECT_EQ(Stored(), original_);
    EXPECT_TRUE(LogHas("text 447 335 12 \"PROMENA ADRESE\""));
    EXPECT_TRUE(LogHas("text 506 389 10 \"B\""));

    // '$' is 24h, the lowest code accepted. Space, '!', the quote and '#' are 20h to 23h and are
    // ignored, so the address before them stays, and Enter saves that one.
    const struct {
        const char* keys;
        uint8_t address;
    } cases[] = {
        {"a \"$\" Enter", '$'},
        {"a Space \"#\" Enter", 'A'},
        {"Right a \"z\" Enter", 'z'},
        {"a \"!\" \"~\" \"\\\"\" Enter", '~'},
    };
    for (const auto& c : cases) {
        CopyBuiltAuxFileHere();
        ClearLog();
        EXPECT_EQ(Run({"/FAST"}, c.keys), kScriptUsedUp) << c.keys;
        EXPECT_EQ(desk_->aux.plc_address, c.address) << c.keys;
        EXPECT_EQ(Stored(), OriginalWith(original_.size() - 1, c.address)) << c.keys;
        EXPECT_TRUE(ConfirmToneSounded()) << c.keys;
    }
}

TEST_F(LinkSettingsDialogTest, EachDialogDrawsItsPanelAndPutsTheMenuBack) {
    // scan_out gives final colours, so a palette that was not put back shows up even where the
    // pixel numbers agree.
    auto screen_now = [this] {
        std::vector<uint32_t> rgb(static_cast<size_t>(pc::kScreenW) * pc::kScreenH);
        host_->pc().vga.scan_out(rgb.data());
        return rgb;
    };
    EXPECT_EQ(Run({"/FAST"}, ""), kScriptUsedUp);
    const std::vector<uint32_t> menu = screen_now();
    const struct {
        const char* key;
        int bar_x, bar_y, panel_y;
        screen::Rgb title;
    } cases[] = {
        {"z", 400, 290, 440, {51, 63, 29}},
        {"p", 420, 333, 437, {29, 62, 28}},
        {"a", 420, 336, 438, {15, 62, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Run({"/FAST"}, c.key), kScriptUsedUp);
        const pc::Vga& vga = host_->pc().vga;
        EXPECT_EQ(vga.pixel(c.bar_x, c.bar_y), 7) << "title bar";
        EXPECT_EQ(vga.pixel(c.bar_x, c.panel_y), 8) << "panel";
        // Colour 12 passes through its palette register to an entry of the DAC, whose parts run
        // from 0 to 63.
        const auto dac = vga.dac[vga.palette_reg[12]];
        EXPECT_EQ(screen::Rgb(dac), c.title);
        EXPECT_EQ(Run({"/FAST"}, std::string(c.key) + " Esc"), kScriptUsedUp);
        // A plain comparison keeps a failure from printing two whole screens of numbers.
        EXPECT_TRUE(screen_now() == menu) << "the menu as it was, palette included";
    }
}

TEST_F(LinkSettingsDialogTest, TheNextInitPortUsesTheNewValues) {
    EXPECT_EQ(Run({"/FAST"}, "p 2 Enter z End Enter a \"%\" Enter"), kScriptUsedUp);
    plc_test::ScriptedLine line;
    pc::Pc& machine = host_->pc();
    // The line is attached before InitPort so that it sees the port being configured.
    machine.com2.attach(&line);
    plclink::SerialLink serial(machine, desk_->link);
    serial.InitPort(desk::CurrentLinkSettings(desk_->aux));
    // Index 6 is 57600 bit/s, and a PC port divides 115200 by its divisor: 115200 / 2 = 57600.
    EXPECT_EQ(machine.com2.divisor(), 2);
    EXPECT_EQ(line.baud(), 57600u);
    serial.SendLine(serial.select_message());
    EXPECT_EQ(line.sent, "#%\n");
    // The line is a local of this test while the machine belongs to the fixture, so it is detached
    // before it goes.
    machine.com2.attach(nullptr);
}

}  // namespace
}  // namespace core_test
