// Watching the PLC against the virtual PLC in program time: after the PLC's state changes the
// view shows the very screen the simulator draws for the same relay image, also after a scroll
// key (acted on within a frame while a snapshot streams in); a PLC holding another program gives
// the "not this program" line; a PLC that stops answering greys the elements and comes back.
#include "desk/online/watch_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "compiler/compile_diagram.h"
#include "diagram/sav_table.h"
#include "ladder/editor_context.h"
#include "link/link_fixture.h"
#include "link/program_codec.h"
#include "link/program_transfer.h"
#include "platform/dos_file.h"
#include "plcemu/virtual_plc.h"
#include "screen/screen.h"
#include "sim/sim_colours.h"
#include "sim/sim_view.h"
#include "support/quiet_ports.h"

namespace {

// Program time runs in microseconds, so 3000 * kMs is three seconds after the start.
constexpr uint64_t kMs = 1000;
constexpr plclink::LinkSettings k57600{6, 1, 'A'};
// 80 bytes hold a line of 640 dots. Only this many bytes from the start of a plane are compared,
// so whatever is drawn further down does not count.
constexpr int kViewBytes = sim::kSimViewRows * 48 * 80;  // the view's pixel rows in a plane

// Actions at program times, run at the keyboard looks; every text drawn.
class WatchPorts : public link_test::DayClockPorts {
public:
    // The queue is in time order, so looking at its front is enough. An action is moved out and
    // erased before it runs, because it may itself call At, which changes the vector. The front is
    // read again each time round, so an action added with a time already reached still runs in the
    // same look.
    void on_keyboard_look(bool buffer_empty) override {
        if (buffer_empty) now += 1000;  // as under the hosts
        while (!actions.empty() && actions.front().first <= now) {
            const std::function<void()> f = std::move(actions.front().second);
            actions.erase(actions.begin());
            f();
        }
    }
    void text(int, int, int, std::string_view bytes) override { texts.emplace_back(bytes); }
    // The stable sort keeps actions of equal time in the order they were queued, so three switches
    // set for the same moment are thrown in the order written in the test.
    void At(uint64_t t_us, std::function<void()> f) {
        actions.emplace_back(t_us, std::move(f));
        std::stable_sort(actions.begin(), actions.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Finds part of any text drawn since the list was last cleared. It does not tell whether the
    // text is still on the screen.
    bool Drew(std::string_view text) const {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
    std::vector<std::pair<uint64_t, std::function<void()>>> actions;
    std::vector<std::string> texts;
};

// A second computer with its own ports and screen, on which the expected picture is drawn without
// touching the one under test. Each member is built from those above it, so their order matters.
struct Machine {
    Machine() { scr.OpenGraphics(); }
    plc_test::QuietPorts ports;
    pc::Pc pc{ports.host()};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
};

class WatchMode : public ::testing::Test {
protected:
    // The PLC is on COM1 before the port is set up, and stays there until a test attaches nullptr.
    WatchMode() {
        scr.OpenGraphics();
        machine.com1.attach(&plc);
        line.InitPort(k57600);
    }

    // Counter ct03 counts 0002 and is reset by 0003; timer tm01 runs while 0001 is on.
    static compiler_test::Sketch Program() {
        compiler_test::Sketch s;
        s.Row(0, "1:0000 > <:0100")
            .Row(1, "1:0001 > <:tm01/_0003_")
            .Row(2, "1:tm01 > <:0101")
            .Row(3, "1:0002 > 5:ct03/0002")
            .Row(4, "1:0003 > 6")
            .Row(5, "1:ct03 > <:0102");
        return s;
    }

    // The diagram's program into the PLC over the link.
    void Download(diagram::Diagram& d) {
        // A failed ASSERT leaves only this helper, not the test that called it. The compiled files
        // stay in the fixture's compiler, which Watch uses too.
        compiler::CompileRequest req{"x", false, compiler_test::kConnError, true};
        ASSERT_TRUE(compiler::CompileDiagram(d, req, *compiler).ok());
        const plclink::Compressed c = plclink::CompressCode(compiler->files.code.memory_records());
        ASSERT_EQ(c.result, plclink::LinkResult::kSuccess);
        ASSERT_EQ(plclink::DownloadProgram(line, c.words, c.presets),
                  plclink::LinkResult::kSuccess);
    }

    // Whatever should happen during the watch has to be queued before this call, as should the Esc
    // that ends it: the actions run from keyboard looks, and the test gets control back only when
    // the watch is over.
    bool Watch(diagram::Diagram& d) {
        ladder::Editor ed{scr, keys, sounds, file, d, sav, loop, start_name};
        return desk::WatchPlc({ed, line, *compiler, compiler_test::kConnError, *image});
    }

    // Scan 0x01 with character 0x1B is Esc, and scan 0x50 with character 0 is the Down arrow. The
    // parameters are captured by value, since the action runs long after this call has returned.
    void Key(uint64_t t_us, uint8_t scan, uint8_t ch) {
        ports.At(t_us, [this, scan, ch] { machine.keyboard.push(scan, ch); });
    }
    void Switch(uint64_t t_us, uint16_t relay, bool on) {
        ports.At(t_us, [this, relay, on] {
            // The PLC is first brought up to the present, so that the time already passed is run
            // with the input as it was before the switch.
            plc.advance(ports.now);
            plcemu::SwitchInput(plc.memory(), relay, on);
        });
    }

    // The view as the simulator draws it for the PLC's own relay image now, rows from top.
    void ExpectSimulatorScreen(const diagram::Diagram& d, int top, const char* when) {
        // Both pictures must stand for the same moment: the PLC is brought up to program time
        // before its relay image is drawn on a blank second screen. `top` is the diagram row
        // expected at the top of the view, 1 after one press of Down.
        plc.advance(ports.now);
        Machine m;
        sim::SetSimulatorColours(m.scr);
        m.scr.ClearScreen();
        sim::SimViewColours shown;
        sim::DrawSimView(m.scr, d.grid, *plc.memory().engine, top, true, shown);
        // Differing bytes are counted over all four planes, so a wrong picture gives one failure
        // and not thousands.
        int differing = 0;
        for (int p = 0; p < 4; ++p) {
            for (int i = 0; i < kViewBytes; ++i) {
                differing += machine.vga.planes()[p][i] != m.pc.vga.planes()[p][i];
            }
        }
        EXPECT_EQ(differing, 0) << when;
        // The planes hold only colour numbers. Greying changes the palette register behind a
        // number, which the comparison above cannot see, so the register is checked by itself.
        EXPECT_EQ(machine.vga.palette_reg[sim::kBitOnColour], 10) << when;
        // Counted so that a test can prove its queued checks ran. A check whose time never came
        // would otherwise pass unnoticed.
        ++checks;
    }

    compiler_test::TempFolder folder;
    WatchPorts ports;
    pc::Pc machine{ports.host()};
    screen::ScreenState st;
    screen::Screen scr{machine, st};
    screen::Keys keys{machine, st};
    screen::Sounds sounds{scr};
    pc::DosFile file;
    diagram::SavTable sav;
    ladder::EditorLoopState loop;
    std::string start_name;
    std::unique_ptr<compiler::CompilerState> compiler = std::make_unique<compiler::CompilerState>();
    // The watch fills this copy of the PLC's state over the link. The tests compare it with the
    // engine inside the virtual PLC.
    std::unique_ptr<plc::SimState> image = std::make_unique<plc::SimState>();
    plcemu::VirtualPlc plc{plcemu::PlcOptions{}};
    plclink::LinkState state;
    plclink::SerialLink line{machine, state};
    int checks = 0;
};

TEST_F(WatchMode, EachRefreshShowsTheSimulatorsScreenOfThePlcsRelays) {
    compiler_test::Sketch s = Program();
    diagram::Diagram& d = s.diagram();
    Download(d);
    // Taken after the download, so the times below do not depend on how long the transfer took.
    const uint64_t t0 = ports.now;
    // A leading zero makes these literals octal, which changes nothing for 0000 to 0003, but 0010
    // would pass 8.
    Switch(t0, 0000, true);
    ports.At(t0 + 3000 * kMs, [&] { ExpectSimulatorScreen(d, 0, "0000 on"); });
    Switch(t0 + 3100 * kMs, 0000, false);
    Switch(t0 + 3100 * kMs, 0001, true);
    Switch(t0 + 3100 * kMs, 0002, true);
    ports.At(t0 + 7000 * kMs, [&] {
        ExpectSimulatorScreen(d, 0, "timer run out, one count");
        EXPECT_EQ(image->counter_values[3], plc.memory().engine->counter_values[3]);
        EXPECT_EQ(image->timer_values[1], plc.memory().engine->timer_values[1]);
    });
    // Down, while a snapshot streams in: drawn within a frame.
    Key(t0 + 7200 * kMs, 0x50, 0);
    ports.At(t0 + 7200 * kMs + 16 * kMs, [&] { ExpectSimulatorScreen(d, 1, "a row down"); });
    // The input has to go off before it can give a second count. The first came at 3.1 s and this
    // one comes at 8 s, which makes the two that ct03 needs.
    Switch(t0 + 7300 * kMs, 0002, false);
    Switch(t0 + 8000 * kMs, 0002, true);
    ports.At(t0 + 12000 * kMs, [&] {
        ExpectSimulatorScreen(d, 1, "counted out");
        EXPECT_EQ(image->relay_image[plc::kCounterBitBase + 3], 1);
        EXPECT_EQ(image->counter_values[3], plc.memory().engine->counter_values[3]);
    });
    Key(t0 + 12100 * kMs, 0x01, 0x1B);  // in the middle of a read: it ends there
    const auto cells_before = d.grid.cells;
    const auto operands_before = d.grid.operands;
    const diagram::EditState edit_before = d.edit;
    EXPECT_TRUE(Watch(d));
    // The watch has to return within 20 ms of the Esc, which leaves no time to finish the read
    // first.
    EXPECT_LT(ports.now, t0 + 12100 * kMs + 20 * kMs);
    EXPECT_EQ(checks, 4);
    EXPECT_TRUE(ports.Drew(desk::kPlcRunning));
    EXPECT_FALSE(ports.Drew(desk::kNotThisProgram));
    EXPECT_EQ(d.grid.cells, cells_before);
    EXPECT_EQ(d.grid.operands, operands_before);
    // Down moved the view to row 1 during the watch, yet the editor must find its own view where
    // it was.
    EXPECT_EQ(d.edit.view_top, edit_before.view_top);
    EXPECT_EQ(d.edit.cursor_row, edit_before.cursor_row);
    EXPECT_EQ(d.edit.cursor_col, edit_before.cursor_col);
    EXPECT_EQ(d.edit.modified, edit_before.modified);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // nothing written
}

TEST_F(WatchMode, APlcHoldingAnotherProgramIsMarked) {
    compiler_test::Sketch other;
    // One rung with another output is enough to differ from the program compiled for the watched
    // diagram.
    other.Row(0, "1:0000 > <:0101");
    Download(other.diagram());
    compiler_test::Sketch s = Program();
    Key(ports.now + 3000 * kMs, 0x01, 0x1B);
    EXPECT_TRUE(Watch(s.diagram()));
    EXPECT_TRUE(ports.Drew(desk::kNotThisProgram));
    EXPECT_TRUE(ports.Drew(desk::kPlcRunning));  // the values are shown all the same
}

TEST_F(WatchMode, APlcSwitchedOffIsGreyAndComesBackByItself) {
    compiler_test::Sketch s = Program();
    Download(s.diagram());
    const uint64_t t0 = ports.now;
    bool grey_seen = false;
    // Attaching nullptr takes the PLC off the line. The greying is checked seven seconds later.
    ports.At(t0 + 2000 * kMs, [&] { machine.com1.attach(nullptr); });
    ports.At(t0 + 9000 * kMs, [&] {
        grey_seen = machine.vga.palette_reg[sim::kBitOnColour] == desk::kNoValuesColour &&
                    machine.vga.palette_reg[sim::kBitOffColour] == desk::kNoValuesColour;
        EXPECT_TRUE(ports.Drew("PLC NE ODGOVARA"));
        // Cleared so that the running text looked for at 16 s can only have been drawn after the
        // PLC came back.
        ports.texts.clear();
        machine.com1.attach(&plc);
    });
    ports.At(t0 + 16000 * kMs, [&] {
        EXPECT_TRUE(ports.Drew(desk::kPlcRunning));
        EXPECT_EQ(machine.vga.palette_reg[sim::kBitOnColour], 10);
    });
    Key(t0 + 16100 * kMs, 0x01, 0x1B);
    EXPECT_TRUE(Watch(s.diagram()));
    EXPECT_TRUE(grey_seen);
}

TEST_F(WatchMode, APlcGivenAnotherProgramWhileItWasOffIsMarkedWhenItComesBack) {
    compiler_test::Sketch s = Program();
    Download(s.diagram());
    compiler_test::Sketch other;
    other.Row(0, "1:0000 > <:0101");
    compiler::CompileRequest req{"x", false, compiler_test::kConnError, true};
    ASSERT_TRUE(compiler::CompileDiagram(other.diagram(), req, *compiler).ok());
    const plclink::Compressed c = plclink::CompressCode(compiler->files.code.memory_records());
    std::vector<uint16_t> words;
    // The download bytes become words with the high byte first: 0x12, 0x34 gives 0x1234. They are
    // copied out here because Watch works with the same compiler state.
    for (size_t i = 0; i + 1 < c.words.size(); i += 2) {
        words.push_back(static_cast<uint16_t>(c.words[i] << 8 | c.words[i + 1]));
    }
    const uint64_t t0 = ports.now;
    ports.At(t0 + 2000 * kMs, [&] {
        // Up to now the PLC holds the diagram's own program, so the line found at the end must
        // come from the check made after the return.
        EXPECT_FALSE(ports.Drew(desk::kNotThisProgram));
        machine.com1.attach(nullptr);
    });
    ports.At(t0 + 6000 * kMs, [&] {
        // The other program is stored before the PLC is attached again, so the first answer
        // already comes from a PLC with changed contents.
        plcemu::StoreProgram(plc.memory(), words,
                             plcemu::PresetsFromDownload(std::span<const uint8_t, 256>(c.presets)));
        machine.com1.attach(&plc);
    });
    Key(t0 + 10000 * kMs, 0x01, 0x1B);
    EXPECT_TRUE(Watch(s.diagram()));
    EXPECT_TRUE(ports.Drew(desk::kNotThisProgram));
}

TEST_F(WatchMode, ADiagramThatDoesNotCompileDoesNotStart) {
    compiler_test::Sketch s;
    s.Row(0, "1:0000 1:0001");  // no output
    EXPECT_FALSE(Watch(s.diagram()));
    EXPECT_TRUE(plc.session().programs_written() == 0);
}

}  // namespace
