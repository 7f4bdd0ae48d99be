// Runs the ladder editor under the headless host with a key script, the way the main menu
// would: entered again after every Esc. The diagram, the table of diagram files and the
// editor's memory belong to the test, so it can set them up before and read them afterwards,
// together with the screen and the host's log of texts and sounds.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ladder/editor.h"
#include "ladder/view_render.h"
#include "platform/dos_file.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"
#include "support/diagram_test_dir.h"

namespace ladder::testing {

class EditorRun : public diagram::testing::DiagramDirTest {
protected:
    void SetUp() override {
        DiagramDirTest::SetUp();
        diagram::NewDiagram(*diagram);
    }

    // Plays the script; returns the exit code (2 when the script ran out, 0 at a fatal end).
    int Play(const std::string& script) {
        std::filesystem::remove(dir_ / "log");  // the log tells of this run only
        host::HeadlessOptions o;
        o.script = script;
        o.log_path = (dir_ / "log").string();
        o.shots_dir = shots_dir.empty() ? dir_.string() : shots_dir;
        host = std::make_unique<host::HeadlessHost>(o);
        return host->run(
            {"editor", [this](pc::Pc& pc, const std::vector<std::string>&) { RunEditor(pc); }}, {});
    }

    // Shots go where a person can look at them after the run: editor_shots/ in the build folder.
    void KeepShots() {
        shots_dir =
            (std::filesystem::path(PLCDESK_BIN_DIR).parent_path() / "editor_shots").string();
        std::filesystem::create_directories(shots_dir);
    }

    pc::Pc& Pc() { return host->pc(); }
    uint8_t Pixel(int x, int y) { return Pc().vga.pixel(x, y); }
    diagram::LadderGrid& Grid() { return diagram->grid; }
    diagram::EditState& Edit() { return diagram->edit; }

    // The lines of the host's log that start with prefix.
    std::vector<std::string> Log(const std::string& prefix) const {
        std::ifstream in(dir_ / "log");
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : Log(line)) {
            if (l == line) return true;
        }
        return false;
    }
    // Tones started, in order (the stops left out).
    std::vector<int> Tones() const {
        std::vector<int> hz;
        for (const std::string& l : Log("sound ")) {
            std::istringstream s(l.substr(6));
            long t;
            int f;
            s >> t >> f;
            if (f) hz.push_back(f);
        }
        return hz;
    }
    bool TextShown(const std::string& bytes) const {
        for (const std::string& l : Log("text ")) {
            if (l.size() >= bytes.size() + 2 &&
                l.compare(l.size() - bytes.size() - 2, bytes.size() + 2, "\"" + bytes + "\"") ==
                    0) {
                return true;
            }
        }
        return false;
    }

    // The view area as it is on the screen now.
    std::vector<uint8_t> ViewPixels() {
        std::vector<uint8_t> p;
        p.reserve(640 * kViewPixelRows);
        for (int y = 0; y < kViewPixelRows; ++y) {
            for (int x = 0; x < 640; ++x) p.push_back(Pixel(x, y));
        }
        return p;
    }
    // The view drawn afresh from the grid, with the cursor marks, as the loop shows it.
    // Where two views differ, for the message of a failed comparison.
    static std::string FirstDifference(const std::vector<uint8_t>& a,
                                       const std::vector<uint8_t>& b) {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] != b[i]) {
                return "first difference at (" + std::to_string(i % 640) + ", " +
                       std::to_string(i / 640) + ")";
            }
        }
        return "same";
    }
    std::vector<uint8_t> FreshView() {
        screen::Screen scr(Pc(), *st);
        screen::Keys keys(Pc(), *st);
        screen::Sounds sounds(scr);
        pc::DosFile file;
        EditorLoopState scratch;
        Editor ed{scr, keys, sounds, file, *diagram, table, scratch, start_name};
        RedrawView(ed);
        ShowCursor(ed);
        return ViewPixels();
    }
    // The view as the editor left it is what a fresh drawing of the grid gives.
    void ExpectViewShowsTheGrid() {
        const std::vector<uint8_t> shown = ViewPixels();
        const std::vector<uint8_t> fresh = FreshView();
        EXPECT_TRUE(shown == fresh) << FirstDifference(shown, fresh);
    }
    void ResetRun() {
        diagram::NewDiagram(*diagram);
        loop = {};
        first_entry = true;
        returns_to_menu = 0;
        fatal = false;
        st = std::make_unique<screen::ScreenState>();
    }

    std::unique_ptr<diagram::Diagram> diagram = std::make_unique<diagram::Diagram>();
    diagram::SavTable table;
    EditorLoopState loop;
    EditorHooks hooks;
    bool first_entry = true;
    std::string start_name;
    std::string shots_dir;
    int returns_to_menu = 0;
    bool fatal = false;
    std::string fatal_message;
    uint8_t fade_pending_at_fatal = 0;
    std::unique_ptr<host::HeadlessHost> host;
    std::unique_ptr<screen::ScreenState> st = std::make_unique<screen::ScreenState>();

private:
    void RunEditor(pc::Pc& pc) {
        screen::Screen scr(pc, *st);
        screen::Keys keys(pc, *st);
        screen::Sounds sounds(scr);
        pc::DosFile file;
        st->fatal_exit = [this](const std::string& message) {
            fatal = true;
            fatal_message = message;
            fade_pending_at_fatal = st->fade_pending;
            throw pc::ProgramEnd{0};
        };
        scr.OpenGraphics();
        Editor ed{scr, keys, sounds, file, *diagram, table, loop, start_name};
        for (;;) {
            EnterEditor(ed, first_entry, hooks);
            ++returns_to_menu;
        }
    }
};

}  // namespace ladder::testing
