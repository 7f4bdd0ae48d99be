/*
 * Joins the diagram file routines to the screen, keyboard and sounds. LoadDiagram and WriteDiagram
 * take the file name from the screen's state, run the file work and turn its outcome into a
 * cleared message area, a message that waits for a key, or a fatal end. The outcome is returned as
 * well, so that the caller can decide about redrawing. The drawing helpers put back the origins
 * they change.
 */
#include "ladder/diagram_file_commands.h"

#include <cctype>

#include "platform/dos_file.h"

namespace ladder {

namespace {

constexpr char kWaitMessage[] = "sacekajte...";
constexpr char kCaron[] = "\x08";  // over the first c of the wait message

// Glyph text at screen coordinates, whatever the text origin is.
void DrawGlyphTextAt(screen::Screen& scr, int x, int y, std::string_view s, bool centred) {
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
    // The message stays up until a key is pressed; that key is used up here.
    ctx.keys.WaitKey();
    ClearMessageArea(ctx.scr);
}

void ShowWriteError(DiagramFileContext ctx) {
    ctx.scr.ClearScreenTop();
    DrawGlyphTextAt(ctx.scr, 319, 192, kDiskFullMessage, true);
    ClearMessageArea(ctx.scr);
    ctx.sounds.ErrorSiren();
    ctx.keys.WaitKey();
}

}  // namespace

void ShowWaitMessage(screen::Screen& scr) {
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 2);
    scr.DrawStrokeText(10, 462, kWaitMessage);
    const screen::Point origin = scr.state().cell_origin;
    // Fast glyph text is placed from the cell origin, so it is set to 0,0 for screen coordinates
    // and put back afterwards.
    scr.SetCellOrigin(0, 0);
    scr.DrawGlyphTextFast(45, 448, kCaron);
    scr.SetCellOrigin(origin.x, origin.y);
}

LoadOutcome LoadDiagram(DiagramFileContext ctx, Diagram& d, SavTable& t, bool started_with_name) {
    std::string& name = ctx.scr.state().name_text;
    // A reference into the screen's state, so the upper-cased name stays there even when no file
    // is found. The cast to unsigned char is needed because toupper is undefined for negative
    // values other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    LoadOutcome outcome = LoadOutcome::NotFound;
    // The wait message appears only once the file is known to exist, so a missing one leaves the
    // message area as it was.
    if (DiagramFileExists(ctx.file, name)) {
        ShowWaitMessage(ctx.scr);
        outcome = LoadDiagramFile(ctx.file, name, d, t);
    }
    switch (outcome) {
        case LoadOutcome::NotFound:
            ctx.sounds.ErrorSiren();
            break;
        case LoadOutcome::Loaded:
            ClearMessageArea(ctx.scr);
            break;
        case LoadOutcome::NotInSavTable:
            // There is no break here: the code relies on Fatal not returning, or control would run
            // on into the bad-file case.
            ctx.scr.Fatal(kSavTableFaultMessage);
        case LoadOutcome::BadFile:
            if (started_with_name) ctx.scr.Fatal(kBadFileFatalMessage);
            ShowFileMessage(ctx, kBadFileMessage);
            break;
        case LoadOutcome::Unreadable:
            ShowFileMessage(ctx, kUnreadableMessage);
            break;
    }
    return outcome;
}

WriteOutcome WriteDiagram(DiagramFileContext ctx, Diagram& d, SavTable& t) {
    const WriteOutcome outcome = WriteDiagramFile(ctx.file, ctx.scr.state().name_text, d, t);
    switch (outcome) {
        case WriteOutcome::Written:
            ClearMessageArea(ctx.scr);
            break;
        case WriteOutcome::NotInSavTable:
            // As in LoadDiagram, Fatal must not return, or the write error would be shown too.
            ctx.scr.Fatal(kSavTableFaultMessage);
        case WriteOutcome::WriteError:
            ShowWriteError(ctx);
            break;
    }
    return outcome;
}

}  // namespace ladder
