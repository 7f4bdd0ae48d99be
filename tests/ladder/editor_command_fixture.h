// The editor's state on a stand-in PC, for the commands that plug into the editor loop: keys
// typed into them, the sounds they make, and the view compared with a fresh drawing of the grid.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ladder/diagram_screen_fixture.h"
#include "ladder/editor_context.h"
#include "ladder/view_render.h"
#include "platform/dos_file.h"

namespace ladder::testing {

inline Key Char(char c) { return Key{0x39, static_cast<uint8_t>(c)}; }
inline constexpr Key kShiftTab{0x0F, 0}, kLeft{0x4B, 0}, kRight{0x4D, 0}, kDel{0x53, 0},
    kBackspace{0x0E, 0x08};

enum class Signal { ErrorBeep, SuccessTune, ErrorSiren, Other };

class EditorCommandFixture : public ::testing::Test, public ScreenFixture {
public:
    EditorCommandFixture() {
        diagram::NewDiagram(diagram);
        RedrawView(ed);
    }

    void PutCursor(int row, int column) {
        diagram.edit.view_top = std::clamp(row - 3, 0, diagram::kRows - diagram::kViewRows);
        diagram.edit.cursor_row = row - diagram.edit.view_top;
        diagram.edit.cursor_col = column;
        RedrawView(ed);
        ShowCursor(ed);  // as the editor loop leaves it before a command
    }
    void TypeText(const std::string& s) {
        for (char c : s) Press({Char(c)});
    }
    // The signals heard since the last look, told apart by their first tone; a tune's later
    // notes are not counted again.
    std::vector<Signal> Signals() {
        std::vector<Signal> s;
        bool sounding = false;
        int tune_notes_left = 0;
        for (unsigned hz : tones) {
            const bool starts = hz != 0 && !sounding;
            sounding = hz != 0;
            if (!starts) continue;
            if (tune_notes_left > 0) {
                --tune_notes_left;
                continue;
            }
            s.push_back(hz == 250   ? Signal::ErrorBeep
                        : hz == 294 ? Signal::SuccessTune
                        : hz == 800 ? Signal::ErrorSiren
                                    : Signal::Other);
            if (hz == 294) tune_notes_left = 3;
        }
        tones.clear();
        return s;
    }
    std::vector<uint8_t> ViewPixels() const {
        std::vector<uint8_t> p;
        p.reserve(640 * 400);
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 640; ++x) p.push_back(pc.vga.pixel(x, y));
        }
        return p;
    }
    // The view as RedrawView draws the grid now, with the cursor marks when asked for. The
    // screen is left that way.
    std::vector<uint8_t> FreshView(bool with_cursor) {
        RedrawView(ed);
        if (with_cursor) ShowCursor(ed);
        return ViewPixels();
    }
    bool MessageAreaClear() const {
        for (int y = 440; y < 480; ++y) {
            for (int x = 1; x <= 238; ++x) {
                if (pc.vga.pixel(x, y) != 0) return false;
            }
        }
        return true;
    }

    pc::DosFile file;
    diagram::Diagram diagram;
    diagram::SavTable sav_table;
    EditorLoopState loop;
    std::string start_name;
    Editor ed{scr, keys, sounds, file, diagram, sav_table, loop, start_name};
};

}  // namespace ladder::testing
