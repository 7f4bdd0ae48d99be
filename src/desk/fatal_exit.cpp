/*
 * Ends the program along one path, whatever the reason. FatalExit keeps the unsaved diagram,
 * leaves graphics, goes back to the start directory, sets text mode, shows the message if there is
 * one, and throws pc::ProgramEnd. An empty message marks a normal quit, which decides the siren,
 * the exit code and whether a fade may run. CheckIO and DiskErrorFatal lead into the same path.
 */
#include "desk/fatal_exit.h"

#include "desk/unsaved_diagram.h"
#include "platform/disk_error.h"

namespace desk {

namespace {

constexpr uint8_t kTextMode = 3;
constexpr uint16_t kHiddenCursor = 0x2020;
constexpr uint16_t kNormalCursor = 0x0607;
constexpr uint32_t kPauseAfterFadeMs = 100;
constexpr size_t kMessageMax = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsRoot(const std::string& dir) {
    if (dir.size() == 1) return IsSeparator(dir[0]);
    return dir.size() == 3 && dir[1] == ':' && IsSeparator(dir[2]);
}

// Graphics still on: fade a normal quit out (unless a fade is pending, as after Esc or Ctrl+Q)
// and close the graphics library.
void LeaveGraphics(Desk& desk, bool quiet_end) {
    if (desk.pc.video.get_mode() == kTextMode) return;
    if (quiet_end && !desk.screen_state.fade_pending) {
        desk.screen.FadeOutAll();
        desk.screen.BiosDelay(kPauseAfterFadeMs);
    }
    desk.pc.graphics.close_graph();
}

void ShowMessage(Desk& desk, const std::string& message) {
    auto& video = desk.pc.video;
    video.set_cursor_shape(kHiddenCursor);
    video.write_teletype(message + "\r\n");
    desk.pc.log.message(message);
    desk.sounds.ErrorSiren();
    video.set_cursor_shape(kNormalCursor);
}

}  // namespace

std::string StartDirForChangeDir(const std::string& start_dir) {
    if (start_dir.empty() || IsRoot(start_dir) || !IsSeparator(start_dir.back())) return start_dir;
    return start_dir.substr(0, start_dir.size() - 1);
}

void DeleteTempImageFile() {
    pc::DosFile file;
    file.assign(kTempImageFileName);
    file.erase();
    file.io_result();
}

void FatalExit(Desk& desk, const std::string& message) {
    // The cut to 255 characters cannot make a message empty, so the exit code still fits.
    const std::string text = message.substr(0, kMessageMax);
    KeepUnsavedDiagram(desk.diagram);

    LeaveGraphics(desk, text.empty());
    if (!desk.startup.start_dir.empty()) {
        desk.pc.dos.ch_dir(StartDirForChangeDir(desk.startup.start_dir));
    }
    // Must come before the message, which is written as text on the new screen.
    desk.pc.video.set_mode(kTextMode);
    if (!text.empty()) ShowMessage(desk, text);
    desk.pc.keyboard.flush();
    DeleteTempImageFile();
    // A script that started the program is told that it ended on an error.
    throw pc::ProgramEnd{text.empty() ? kOrdinaryEnd : kErrorEnd};
}

void CheckIO(Desk& desk, pc::DosFile& file) {
    if (file.io_result() != 0) DiskErrorFatal(desk);
}

void DiskErrorFatal(Desk& desk) { FatalExit(desk, pc::kDiskErrorFatalText); }

}  // namespace desk
