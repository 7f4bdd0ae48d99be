// The picture of a diagram's rows is the editor's view of the same rows, pixel for pixel.
#include "ladder/diagram_picture.h"

#include <gtest/gtest.h>

#include "ladder/editor_run.h"
#include "support/diagram_samples.h"

namespace ladder::testing {
namespace {

// Play has to run before a comparison, because ShownRows reads whatever the simulated VGA holds at
// that moment, while Picture draws the diagram itself.
class DiagramPictureTest : public EditorRun {
protected:
    // The screen's colours of rows first..last of the view, as the editor shows it now.
    std::vector<uint32_t> ShownRows(int first, int last) {
        std::vector<uint32_t> screen(640 * 480);
        Pc().vga.scan_out(screen.data());
        // Rows count from the view's top: with view_top 10, rows 11 to 16 start one cell down and
        // cover 6 * 48 lines. Both rows must lie within the view, or the iterators leave the
        // buffer.
        const int y0 = (first - Edit().view_top) * kCellPixels;
        return {screen.begin() + y0 * 640, screen.begin() + (y0 + (last - first + 1) * 48) * 640};
    }
    DiagramPicture Picture(int first, int last) {
        screen::Screen scr(Pc(), *st);
        screen::Keys keys(Pc(), *st);
        screen::Sounds sounds(scr);
        pc::DosFile file;
        EditorLoopState scratch;
        Editor ed{scr, keys, sounds, file, *diagram, table, scratch, start_name};
        return DrawDiagramPicture(ed, first, last);
    }
    // Equal but for the cursor's marks, around its cell.
    void ExpectSameOutsideTheCursor(const std::vector<uint32_t>& shown, const DiagramPicture& pic,
                                    int first) {
        ASSERT_EQ(pic.width, 640);
        ASSERT_EQ(pic.rgb.size(), shown.size());
        const int cx = Edit().cursor_col * kCellPixels;
        const int cy = (Edit().view_top + Edit().cursor_row - first) * kCellPixels;
        int differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
            const bool cursor = x >= cx && x < cx + 56 && y >= cy - 4 && y < cy + 56;
            if (!cursor && shown[i] != pic.rgb[i]) ++differing;
        }
        EXPECT_EQ(differing, 0);
    }
};

TEST_F(DiagramPictureTest, TheViewsRowsAsTheEditorShowsThem) {
    diagram = diagram::samples::Mixed();
    // Mixed leaves view_top at 0x0102, far below its few used rows, so the view is moved to the
    // top.
    Edit().view_top = 0;
    Edit().cursor_row = 7;
    ASSERT_EQ(Play(""), 2);
    const std::vector<uint32_t> shown = ShownRows(0, 7);
    ExpectSameOutsideTheCursor(shown, Picture(0, 7), 0);
    EXPECT_EQ(Edit().view_top, 0);  // left as it was
}

TEST_F(DiagramPictureTest, RowsInsideAFullViewAndTheDiagramsLastRows) {
    diagram = diagram::samples::Full();
    Edit().view_top = 10;
    Edit().cursor_row = 0;
    ASSERT_EQ(Play(""), 2);
    ExpectSameOutsideTheCursor(ShownRows(11, 16), Picture(11, 16), 11);

    ResetRun();
    diagram = diagram::samples::Full();
    Edit().view_top = diagram::kMaxViewTop;
    Edit().cursor_row = 0;
    ASSERT_EQ(Play(""), 2);
    const DiagramPicture tall = Picture(100, diagram::kRows - 1);
    EXPECT_EQ(tall.height, 300 * kCellPixels);
    // The 300-row picture is taller than the view, so only its last seven rows, those on screen
    // below the cursor's row, are compared.
    DiagramPicture tail{
        640, 7 * kCellPixels, {tall.rgb.end() - 7 * kCellPixels * 640, tall.rgb.end()}};
    ExpectSameOutsideTheCursor(ShownRows(diagram::kMaxViewTop + 1, diagram::kRows - 1), tail,
                               diagram::kMaxViewTop + 1);
}

}  // namespace
}  // namespace ladder::testing
