/*
 * Prints the diagram on LPT1 after a notice and a question about the paper, then restores the
 * editor view. Print runs the dialogue, has BuildPrintPages lay out all pages in memory and sends
 * them as one job named after the diagram. Esc at the notice or the question ends it before a job
 * is started.
 */
#include "ladder/print_diagram.h"

#include <ctime>
#include <string>

#include "ladder/diagram_file_commands.h"
#include "ladder/pick_list.h"
#include "ladder/view_render.h"
#include "screen/dialogs.h"

namespace ladder {

namespace {

constexpr int kNoticeX = 29;

void ShowNotice(screen::Screen& scr) {
    scr.ClearScreenTop();
    scr.SetTextOrigin(0, 0);
    scr.SetCellOrigin(0, 0);
    scr.SetTextColour(15);
    scr.DrawGlyphTextCentred(319, 50, "- [TAMPANJE DIJAGRAMA -");
    scr.DrawGlyphTextFast(
        kNoticeX, 120, "Printer mora da interpretira karaktere 128-255 kao grafi~ke, a ne italic");
    scr.DrawGlyphTextFast(
        kNoticeX, 140, "ili nekako druga~ije. Ako imate problema sa ovim, pogledajte uputstvo za");
    scr.DrawGlyphTextFast(kNoticeX, 160, "svoj printer.");
    scr.DrawGlyphTextFast(kNoticeX, 230,
                          "Da bi dijagram bio lep{i, izaberite N.L.Q. opciju na printeru.");
    scr.DrawGlyphTextCentred(319, 300, screen::kEscOrContinue1);
    scr.DrawGlyphTextCentred(319, 320, screen::kEscOrContinue2);
}

screen::Answer AskPageGaps(screen::Screen& scr, screen::Keys& keys) {
    scr.ClearScreenTop();
    scr.DrawGlyphTextCentred(319, 192,
                             "DA LI PRINTER AUTOMATSKI PRAVI RAZMAK IZME\\U STRANICA ? (d/n)");
    // Yes means that the printer leaves a gap between pages; BuildPrintPages then moves a rung
    // that would run across a page end to the next page, unless it fills the whole page.
    return screen::AskYesNo(keys, {.esc_cancels = true});
}

void ShowPrinting(screen::Screen& scr) {
    scr.ClearScreenTop();
    ShowWaitMessage(scr);
    scr.SetCellOrigin(0, 0);
    scr.DrawGlyphTextFast(24, 24, "[TAMPANJE U TOKU...");
}

std::string JobName(const std::string& diagram_name) {
    // Trailing blanks are dropped; a name of blanks only gives an empty job name.
    const size_t end = diagram_name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : diagram_name.substr(0, end + 1);
}

// Every page, byte by byte; false at the first byte the printer refuses (the rest unsent).
bool SendPages(pc::Printer& printer, const std::vector<std::vector<uint8_t>>& pages) {
    for (const std::vector<uint8_t>& page : pages) {
        for (const uint8_t b : page) {
            if (printer.write(b) != pc::doserr::kOk) return false;
        }
    }
    return true;
}

void Print(Editor& ed, std::span<const PictureString> pictures) {
    ShowNotice(ed.scr);
    // Runs before Esc is looked at, so also for a print that is then cancelled. The printed
    // numbers do not come from here, since BuildPrintPages counts the rungs itself.
    diagram::NumberRungs(ed.grid());
    if (!screen::WaitEscOrContinue(ed.keys)) return;
    const screen::Answer gaps = AskPageGaps(ed.scr, ed.keys);
    if (gaps == screen::Answer::Cancel) return;
    ShowPrinting(ed.scr);
    const auto pages = BuildPrintPages(ed.grid(), pictures, gaps == screen::Answer::Yes);
    pc::Printer& printer = ed.scr.pc().lpt1;
    printer.start_job({.name = JobName(ed.edit().diagram_name), .printed = std::time(nullptr)});
    // A refusal is only noted here, so that the job already started is still ended below.
    const bool sent = SendPages(printer, pages);
    // A sink that works on whole jobs fails only once the job is complete.
    const bool done = printer.end_job() == pc::doserr::kOk;
    if (!sent || !done) ed.sounds.ErrorSiren();
}

}  // namespace

void PrintDiagram(Editor& ed, std::span<const PictureString> pictures) {
    if (diagram::FindLastUsedRow(ed.diagram)) {
        ed.sounds.ErrorBeep();
        return;
    }
    Print(ed, pictures);
    // Reached after a cancelled print as well, because Print then just returns and leaves its own
    // text on the screen.
    ClearMessageArea(ed.scr);
    RedrawView(ed);
}

}  // namespace ladder
