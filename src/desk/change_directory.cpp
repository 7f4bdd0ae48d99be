#include "desk/change_directory.h"

#include <string>

#include "desk/directory_choice.h"
#include "desk/menu_screen.h"
#include "screen/dialogs.h"

namespace desk {

namespace {

constexpr uint8_t kTextMode = 3;
constexpr char kNeverSaved[] = "\"";
constexpr screen::Rect kBoxSave{356, 315, 610, 438};
constexpr screen::Rect kBoxPanel{356, 315, 602, 428};
// The diagram table's message is longer than the menu's box takes.
constexpr screen::Rect kWideBoxSave{30, 315, 610, 438};
constexpr screen::Rect kWideBoxPanel{30, 315, 602, 428};
// diagram::kTooManyFilesMessage on the box's two lines.
constexpr char kTooManyLine1[] = "Maksimum od 1000 fajlova istog tipa";
constexpr char kTooManyLine2[] = "po direktorijumu je predjen !";

void ShowBox(Desk& desk, const std::string& line1, const std::string& line2, bool wide = false) {
    desk.screen_state.name_text = line1;
    desk.screen_state.message_text = line2;
    screen::ErrorBox box;
    box.save = wide ? kWideBoxSave : kBoxSave;
    box.panel = wide ? kWideBoxPanel : kBoxPanel;
    box.title_red = {63, 41, 41};
    box.line1 = line1;
    box.line2 = line2;
    box.line1_y = 45;
    ShowErrorBox(desk.screen, desk.keys, desk.sounds, box);
}

void RedrawMenu(Desk& desk) {
    auto& scr = desk.screen;
    scr.RestoreGraphMode();
    scr.ClearWorkArea();
    scr.DrawScreenFrame();
    DrawMenuScreen(desk);
    scr.ShowPalette();
    desk.pc.graphics.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
}

// Runs the chooser in text mode with the name of its choice file; the DOS error of the start.
int RunChooser(Desk& desk, const std::string& chooser, const std::string& choice_file) {
    desk.pc.video.set_mode(kTextMode);
    std::vector<std::string> env;
    if (!choice_file.empty()) env.push_back(std::string(kChoiceFileVariable) + "=" + choice_file);
    const pc::ExecResult result = desk.pc.dos.exec(chooser, "", env);
    RedrawMenu(desk);
    return result.dos_error;
}

void ReportStartError(Desk& desk, int dos_error) {
    if (dos_error == pc::doserr::kNotEnoughMemory) {
        ShowBox(desk, kChooserNoMemory1, kChooserNoMemory2);
    } else {
        ShowBox(desk, kChooserDosError, "(" + std::to_string(dos_error) + ")");
    }
}

// Where the chooser left things: a folder written into the choice file wins over the current
// directory the chooser ended in. A name that is no folder changes nothing.
void TakeChoice(Desk& desk, const std::string& started_in, const std::string& choice_file) {
    auto& dos = desk.pc.dos;
    const ChosenFolder chosen = ReadChosenFolder(dos, ReadChoiceFile(choice_file), started_in);
    if (chosen.kind == ChosenFolder::kNone) return;
    if (chosen.kind == ChosenFolder::kFolder && dos.ch_dir(chosen.path) == 0) return;
    dos.ch_dir(started_in);
    desk.sounds.ErrorBeep();
}

// The table of the folder now current, or back to the old folder when the new one has more
// diagram files than the table holds. A diagram brought from another folder has never been
// saved in this one: its next save asks for a name and warns of a file of that name.
void FollowDirectory(Desk& desk, const std::string& old_dir) {
    auto& dos = desk.pc.dos;
    if (dos.get_dir() == old_dir) {
        if (diagram::ScanSavFiles(dos, desk.sav_table) == diagram::ScanStatus::Ok) return;
        // The old folder itself grew too full meanwhile: its table stays as it was.
        ShowBox(desk, kTooManyLine1, kTooManyLine2, true);
        return;
    }
    if (diagram::ScanSavFiles(dos, desk.sav_table) == diagram::ScanStatus::TooManyFiles) {
        dos.ch_dir(old_dir);
        ShowBox(desk, kTooManyLine1, kTooManyLine2, true);
        return;
    }
    desk.diagram.edit.file_name = kNeverSaved;
}

}  // namespace

void ChangeDirectory(Desk& desk) {
    auto& dos = desk.pc.dos;
    const std::string old_dir = dos.get_dir();
    const std::string chooser = FindChooser(dos, desk.startup.program_folder);
    if (chooser.empty()) {
        ShowBox(desk, kChooserName, kChooserNotFound);
    } else {
        const std::string choice_file = dos.create_temp_file();
        const int dos_error = RunChooser(desk, chooser, choice_file);
        if (dos_error != 0) {
            ReportStartError(desk, dos_error);
        } else {
            TakeChoice(desk, old_dir, choice_file);
        }
        if (!choice_file.empty()) {
            pc::DosFile file;
            file.assign(choice_file);
            file.erase();
            file.io_result();
        }
    }
    FollowDirectory(desk, old_dir);
}

}  // namespace desk
