/*
 * Brings the program from the DOS prompt to the menu, filling the Desk object step by step. Later
 * steps use what earlier ones stored: the splash path comes from the file search, the mode from
 * the command line, and the colours from the auxiliary file. Failures end in FatalExit or
 * DiskErrorFatal on the spot, so each step can count on the ones before it. The steps up to the
 * splash program run on the text screen; graphics open only after the settings are read.
 */
#include "desk/startup.h"

#include "auxfile/aux_file_location.h"
#include "auxfile/find_aux_files.h"
#include "desk/command_line.h"
#include "desk/editor_entry.h"
#include "desk/fatal_exit.h"
#include "desk/leftover_files.h"
#include "desk/main_menu.h"
#include "desk/splash_run.h"
#include "desk/text_slide.h"
#include "desk/title_screen.h"

namespace desk {

namespace {

constexpr uint16_t kHiddenCursor = 0x2020;

// Looks in the user's folder, the PATH and the program's folder, and stores both paths found. The
// index is built here, before ReadSettings reads the auxiliary file.
void FindAndIndexAuxFiles(Desk& d) {
    auto& dos = d.pc.dos;
    d.aux.user_folder = auxfile::AuxUserFolder(dos.get_env("XDG_CONFIG_HOME"), dos.get_env("HOME"));
    const auto found = auxfile::FindAuxFiles(
        dos, {d.aux.user_folder, dos.get_env("PATH"), d.startup.program_folder});
    if (!found) FatalExit(d, auxfile::kMissingAuxFilesMessage);
    d.startup.splash_path = found->splash_path;
    d.aux.aux_path = found->aux_path;
    if (IndexAuxFile(d.aux, d.work_file, d.screen_state.work_buffer) != auxfile::AuxStatus::kOk) {
        DiskErrorFatal(d);
    }
}

// A diagram lives in the current directory only: a name with a path in it names none.
void CheckStartDiagram(Desk& d, const std::string& name) {
    if (name.find_first_of("/\\") != std::string::npos ||
        auxfile::FileMissingHere(d.pc.dos, name + ".sav")) {
        FatalExit(d, kNoSuchDiagramMessage);
    }
    pc::DosFile& file = d.work_file;
    file.assign(name + ".sav");
    // Opening the file is the whole test; its contents are not looked at here. The result is kept
    // before the close, which has a result of its own.
    file.reset();
    const bool readable = file.io_result() == pc::doserr::kOk;
    if (file.is_open()) file.close();
    // The result of the close is taken and dropped, so that it is not left for the next user of
    // the shared work file.
    file.io_result();
    if (!readable) FatalExit(d, kUnreadableDiagramMessage);
}

void TakeCommandLine(Desk& d, const std::vector<std::string>& args) {
    const CommandLine line = ReadCommandLine(args);
    if (!line.error.empty()) FatalExit(d, line.error);
    d.startup.start_mode = line.mode;
    switch (line.mode) {
        case StartMode::kFast:
            d.screen_state.fast_start = true;
            break;
        case StartMode::kDiagram:
            d.startup.start_name = line.name;
            CheckStartDiagram(d, line.name);
            break;
        // These two need nothing more from the command line; RunStartup tells them apart by the
        // stored mode.
        case StartMode::kOrdinary:
        case StartMode::kEdit:
            break;
    }
}

void ReadSettings(Desk& d) {
    if (ReadAuxFile(d.aux, d.work_file) != auxfile::AuxStatus::kOk) DiskErrorFatal(d);
    // ApplyColourSettings takes no argument, so the settings must be in the screen's state before
    // it is called.
    d.screen_state.colour_settings = d.aux.colour_settings;
    d.screen.ApplyColourSettings();
}

void ReadDiagramTable(Desk& d) {
    if (diagram::ScanSavFiles(d.pc.dos, d.sav_table) == diagram::ScanStatus::TooManyFiles) {
        FatalExit(d, diagram::kTooManyFilesMessage);
    }
}

// Gives each of the 16 registers the colour of its own number, undoing the title screen's changes
// and the two registers set before it.
void IdentityPaletteRegisters(pc::Graphics& g) {
    for (int reg = 0; reg < 16; ++reg) g.set_palette(reg, reg);
}

}  // namespace

std::string CurrentDirWithSeparator(pc::DosSystem& dos) {
    std::string dir = dos.get_dir();
    // "/home/a" becomes "/home/a/", "/" stays as it is, and an empty name becomes "/".
    if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
    return dir;
}

void RunStartup(Desk& d, const std::vector<std::string>& args) {
    auto& g = d.pc.graphics;
    d.screen.CheckMachine();
    // The seed must be set before the title screen draws its first random number.
    d.random.seed = d.pc.timer.hundredths_of_day();
    DeleteTempImageFile();
    RemoveLeftoverFiles(d.pc.dos);
    d.pc.video.set_cursor_shape(kHiddenCursor);
    if (d.pc.dos.largest_free_block() < kMemoryNeeded) FatalExit(d, kNoMemoryMessage);
    FindAndIndexAuxFiles(d);

    TakeCommandLine(d, args);
    const StartMode mode = d.startup.start_mode;
    if (mode == StartMode::kOrdinary) {
        // The slide works on the text buffer, so it has to come before graphics are opened.
        SlideTextScreenLeft(d.pc);
        RunSplash(d);
    }
    d.startup.start_dir = CurrentDirWithSeparator(d.pc.dos);
    ReadSettings(d);
    diagram::NewDiagram(d.diagram);
    d.pc.log.diagram_named(d.diagram.edit.diagram_name);
    d.screen.OpenGraphics();
    ReadDiagramTable(d);
    g.set_bk_colour(0);

    if (mode != StartMode::kFast) {
        g.set_palette(1, 63);
        g.set_palette(7, 1);
        g.set_text_justify(pc::bgi::kCenterText, pc::bgi::kTopText);
        // In these modes the editor comes before the menu, which is told that it is entered from a
        // feature and not from the start-up.
        if (mode == StartMode::kEdit || mode == StartMode::kDiagram) {
            RunEditor(d);
            MainMenu(d, MenuEntry::kFromFeature);
        }
        ShowTitleScreen(d);
        // A BIOS scroll by zero lines clears the window, here 30 rows of 80 columns.
        d.pc.video.scroll_up(0, 0, 0, 0, 29, 79);
    }
    // The fast start skips the block above, so the palette and the drawing colour are set here for
    // both ways in.
    d.screen.BlackPalette();
    IdentityPaletteRegisters(g);
    g.set_colour(15);
    MainMenu(d, MenuEntry::kFromStartUp);
}

}  // namespace desk
