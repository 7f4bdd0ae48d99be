/*
 * Compiles the current diagram for the editor and leads the user through the outcome.
 * RunCompileCommand shows the name, lets Compile build and close the files, clears the top of the
 * screen, and then either offers the listing or reports the error. These steps draw over the
 * ladder and change the stroke font, so the font size is put back and the view redrawn at the end
 * on both paths. The caller gets the compile result whatever the user answers.
 */
#include "ladder/compile_command.h"

#include "compiler/compile_messages.h"
#include "ladder/duplicate_output_warning.h"
#include "platform/disk_error.h"
#include "screen/listing_viewer_open.h"
#include "screen/listing_window.h"
#include "screen/listing_window_lines.h"
#include "screen/message_area.h"

namespace ladder {

namespace {

using screen::KeyCode;

// The keyboard flags as PollAbortKey restores them (Num Lock as saved, Caps Lock, Scroll Lock
// and Insert off), without its look for a waiting key: whatever key comes next answers the
// question that follows and must not be taken as type-ahead and discarded.
void RestoreKeyboardFlags(screen::Screen& scr) {
    scr.pc().keyboard.set_flags(scr.state().saved_keyboard_flags & pc::shift::kNumLock);
}

void ShowCompiling(screen::Screen& scr, const diagram::Diagram& d) {
    screen::ClearMessageArea(scr);  // the name of an earlier compile may still stand there
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 1);
    scr.pc().graphics.set_colour(15);
    scr.DrawStrokeText(12, 448, kCompilingText);
    scr.ResetTextOrigin();
    scr.SetTextColour(15);
    scr.DrawGlyphText(12, 464, d.edit.diagram_name);
}

compiler::CompileResult Compile(const CompileCommandContext& ctx) {
    compiler::CompileRequest req;
    req.name = ctx.diagram.edit.diagram_name;
    req.with_listing = true;
    req.conn_error_text = ctx.conn_error_text;
    // Must come before RestoreKeyboardFlags, which RunCompileCommand calls after the compile and
    // which takes Num Lock from the saved flags.
    ctx.keys.SaveKeyboardFlags();
    ctx.editor.hide_cursor();
    compiler::CompileResult result = compiler::CompileDiagram(ctx.diagram, req, ctx.compiler);
    // Closing first lets a write failure that only the close reveals count as a failed
    // compile, before the listing is offered.
    compiler::CloseCompileFiles(ctx.compiler, result);
    // Asked only after the close, which may still change the result. Files that could not be
    // created go to Fatal here, ahead of the choice between OfferListing and ReportError.
    if (result.files_not_created()) ctx.scr.Fatal(pc::kDiskErrorFatalText);
    return result;
}

void ShowNewListing(const CompileCommandContext& ctx) {
    screen::Screen& scr = ctx.scr;
    screen::ScreenState& st = scr.state();
    st.name_text = compiler::ListingFileName(ctx.diagram.edit.diagram_name);
    screen::OpenListing listing(st.screen_save_buffer);
    // The compile has already closed its files, so the listing is opened afresh by the name
    // derived from the diagram's.
    const screen::ListingCheck check = OpenListingFile(scr, st.name_text, listing);
    if (check == screen::ListingCheck::kListing) {
        screen::ShowListingWindow(scr, ctx.keys, listing, screen::kCompileWindowLines,
                                  st.name_text);
        return;
    }
    // Every check result other than kListing ends in a message. The compile result is not touched,
    // so the command still reports success.
    screen::ShowListingRefusal(scr, ctx.keys, ctx.sounds, screen::ListingCheckMessage(check),
                               screen::RefusalBackground::kScreenTop);
    scr.ShowPalette();
}

void OfferListing(const CompileCommandContext& ctx) {
    screen::Screen& scr = ctx.scr;
    compiler::DuplicateOutputs duplicates;
    WarnOfDuplicateOutputs(scr, ctx.diagram.grid, ctx.diagram.edit.last_used_row, duplicates);
    auto& g = scr.pc().graphics;
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 2);
    g.set_text_justify(pc::bgi::kCenterText, pc::bgi::kTopText);
    scr.DrawStrokeText(319, 6, kCompiledQuestion);
    // Justification stays set in the graphics library until changed. Left is put back because
    // other stroke text, such as the one ShowCompiling places at x = 12, is positioned by its left
    // edge.
    g.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
    scr.DrawGlyphText(282, 1, "\xEF");  // the caron of PRO[LO
    KeyCode k;
    do {
        k = ctx.keys.WaitKeyLower();
    } while (k != 'n' && k != 'd' && k != screen::KeyEnter && k != screen::KeyEsc);
    scr.ClearScreenTop();
    if (k == 'd' || k == screen::KeyEnter) ShowNewListing(ctx);
}

void ReportError(const CompileCommandContext& ctx, const compiler::CompileResult& result) {
    screen::Screen& scr = ctx.scr;
    scr.SetTextColour(15);
    scr.DrawGlyphText(32, 32, kCompileErrorPrefix + result.message);
    // A full disk is not tied to a row of the diagram, so there is no choice to offer and any key
    // ends the report.
    if (result.error == compiler::CompileError::kDiskFull) {
        ctx.keys.WaitKey();
        return;
    }
    scr.DrawGlyphText(200, 96, kKeepCursorChoice);
    scr.DrawGlyphText(200, 128, kErrorRowChoice);
    for (;;) {
        const KeyCode k = ctx.keys.WaitKey();
        if (k == '1' || k == screen::KeyEnter) {
            // Going to the error sets the column here and leaves the row to show_row; with 0 or
            // Esc the cursor stays where it was. Other keys keep the loop waiting.
            ctx.diagram.edit.cursor_col = 1;
            ctx.editor.show_row(result.error_row);
            return;
        }
        if (k == '0' || k == screen::KeyEsc) return;
    }
}

}  // namespace

compiler::CompileResult RunCompileCommand(const CompileCommandContext& ctx) {
    screen::Screen& scr = ctx.scr;
    // Copied before ShowCompiling selects size 1 and OfferListing size 2, so that the editor's own
    // size can be set again at the end.
    const uint8_t stroke_size = scr.state().stroke_size;
    ShowCompiling(scr, ctx.diagram);
    const compiler::CompileResult result = Compile(ctx);
    scr.ClearScreenTop();
    RestoreKeyboardFlags(scr);
    if (result.ok()) {
        OfferListing(ctx);
    } else {
        ReportError(ctx, result);
    }
    scr.SetStrokeFont(screen::kStrokeDefaultFont | stroke_size);
    ctx.editor.redraw_view();
    return result;
}

}  // namespace ladder
