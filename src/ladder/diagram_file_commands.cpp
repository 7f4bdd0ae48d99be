/*
 * Wraps the reading and writing of diagram files with messages and sounds, and passes the outcome
 * back to the caller. Both directions take the file name from the screen state's name_text, and a
 * switch on the outcome picks the message, the siren or the fatal end. The drawing helpers put
 * back the origins they change, so a message does not shift what is drawn afterwards.
 */
#include "ladder/diagram_file_commands.h"

#include <cctype>

#include "platform/disk_error.h"
#include "platform/dos_file.h"

namespace ladder {

namespace {

constexpr char kWaitMessage[] = "sacekajte...";
constexpr char kCaron[] = "\x08";  // over the first c of the wait message

// Glyph text at screen coordinates, whatever the text origin is.
void DrawGlyphTextAt(screen::Screen& scr, int x, int y, std::string_view s, bool centred) {
    // A copy of the origin, taken before the reset so that it can be restored after drawing.
    const screen::Point origin = scr.state().text_origin;
    scr.ResetTextOrigin();
    if (centred) {
        scr.DrawGlyphTextCentred(x, y, s);
    } else {
        scr.DrawGlyphText(x, y, s);
    }
    scr.SetTextOrigin(origin.x, origin.y);
}

void ShowFileMessage(DiagramFileContext ctx, std::string_view message) {
    ClearMessageArea(ctx.scr);
    DrawGlyphTextAt(ctx.scr, 12, 462, message, false);
    ctx.sounds.ErrorSiren();
    ctx.keys.WaitKey();
    ClearMessageArea(ctx.scr);
}

// Leaves the error text standing after the key, since the caller redraws the view. Clearing the
// message area takes away the wait message that the save command put there.
void ShowWriteError(DiagramFileContext ctx) {
    ctx.scr.ClearScreenTop();
    DrawGlyphTextAt(ctx.scr, 319, 192, pc::kDiskErrorText, true);
    ClearMessageArea(ctx.scr);
    ctx.sounds.ErrorSiren();
    ctx.keys.WaitKey();
}

}  // namespace

// The text and cell origins are separate settings; the caron goes through the cell origin, so that
// one is saved, zeroed and restored here. The stroke font stays as set.
void ShowWaitMessage(screen::Screen& scr) {
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 2);
    scr.DrawStrokeText(10, 462, kWaitMessage);
    const screen::Point origin = scr.state().cell_origin;
    scr.SetCellOrigin(0, 0);
    scr.DrawGlyphTextFast(45, 448, kCaron);
    scr.SetCellOrigin(origin.x, origin.y);
}

diagram::LoadOutcome LoadDiagram(DiagramFileContext ctx, diagram::Diagram& d, diagram::SavTable& t,
                                 bool started_with_name) {
    std::string& name = ctx.scr.state().name_text;
    // Changes name_text itself, so the upper-case name remains after the load. The cast to
    // unsigned char is needed because toupper is undefined for negative values other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Stays NotFound when the file does not exist, and then no wait message is drawn that would
    // need clearing.
    diagram::LoadOutcome outcome = diagram::LoadOutcome::NotFound;
    if (diagram::DiagramFileExists(ctx.file, name)) {
        ShowWaitMessage(ctx.scr);
        outcome = diagram::LoadDiagramFile(ctx.file, name, d, t);
    }
    switch (outcome) {
        case diagram::LoadOutcome::NotFound:
            ctx.sounds.ErrorSiren();
            break;
        case diagram::LoadOutcome::Loaded:
            ClearMessageArea(ctx.scr);
            break;
        // No break follows, because Fatal ends the run.
        case diagram::LoadOutcome::NotInSavTable:
            ctx.scr.Fatal(diagram::kSavTableFaultMessage);
        case diagram::LoadOutcome::BadFile:
            if (started_with_name) ctx.scr.Fatal(diagram::kBadFileFatalMessage);
            ShowFileMessage(ctx, diagram::kBadFileMessage);
            break;
        case diagram::LoadOutcome::Unreadable:
            ShowFileMessage(ctx, diagram::kUnreadableMessage);
            break;
    }
    return outcome;
}

diagram::WriteOutcome WriteDiagram(DiagramFileContext ctx, diagram::Diagram& d,
                                   diagram::SavTable& t) {
    const diagram::WriteOutcome outcome =
        diagram::WriteDiagramFile(ctx.file, ctx.scr.state().name_text, d, t);
    switch (outcome) {
        case diagram::WriteOutcome::Written:
            ClearMessageArea(ctx.scr);
            break;
        case diagram::WriteOutcome::NotInSavTable:
            ctx.scr.Fatal(diagram::kSavTableFaultMessage);
        case diagram::WriteOutcome::WriteError:
            ShowWriteError(ctx);
            break;
    }
    return outcome;
}

}  // namespace ladder
