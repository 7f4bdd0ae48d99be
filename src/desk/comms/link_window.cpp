/*
 * Runs one PLC command from the menu. The port is set up from the stored settings, then the
 * monitor takes over the screen or a window opens for one of the other four commands. Download and
 * upload ask for a file name and run while the work buffer's contents are parked in a temporary
 * file. Unless the user cancelled, the command's Outcome goes to ShowResult and the window waits
 * for a key before it closes.
 */
#include "desk/comms/link_window.h"

#include <cassert>
#include <string>

#include "desk/comms/link_settings_menu.h"
#include "desk/comms/monitor.h"
#include "desk/fatal_exit.h"
#include "link/link_protocol.h"
#include "link/program_codec.h"
#include "link/program_transfer.h"
#include "screen/input_line.h"

namespace desk {

namespace {

// Reaches 8 pixels further right and 10 further down than the panel, so what is drawn just beyond
// those edges is put back too.
constexpr screen::Rect kWindowSave{34, 315, 610, 448};
constexpr screen::Rect kWindowPanel{34, 315, 602, 438};
constexpr uint8_t kWindowAttr = 0x8E;
// The upload's prompt is 12 characters shorter than the download's: its field follows it left.
constexpr int kUploadNameShift = -12 * 9;
constexpr char kWaitText[] = "sa~ekajte...";
constexpr char kAnyKeyText[] = "pritisnite bilo koje dugme...";
// 60h is the letter z with caron of the 7-bit set.
constexpr char kProgramExists[] = "Program postoji! Pritisnite ESC ako `elite unos novog imena...";

// One window's title and colours. dac12 is loaded only if sets_dac12 is true, so the resume window
// keeps the current entry 12 and draws its text in colour 5.
struct WindowLook {
    plclink::PlcCommand command;
    screen::Rgb dac14;
    bool sets_dac12;
    screen::Rgb dac12;
    const char* title;
    uint8_t text_colour;
};

constexpr WindowLook kLooks[] = {
    {plclink::PlcCommand::kDownload,
     {63, 33, 1},
     true,
     {31, 16, 0},
     "SPU[TANJE PROGRAMA NA PLC",
     12},
    {plclink::PlcCommand::kUpload, {63, 36, 36}, true, {31, 0, 9}, "DIZANJE PROGRAMA SA PLC-A", 12},
    {plclink::PlcCommand::kStop,
     {47, 47, 63},
     true,
     {31, 0, 9},
     "PREKID RADA PROGRAMA NA PLC-U",
     12},
    {plclink::PlcCommand::kResume, {31, 63, 31}, false, {}, "NASTAVAK RADA PROGRAMA NA PLC-U", 5},
};

// The table has no entry for the monitor, which must be handled before this call. With asserts
// compiled out, an unlisted command gets the download look.
const WindowLook& LookOf(plclink::PlcCommand command) {
    for (const WindowLook& l : kLooks) {
        if (l.command == command) return l;
    }
    assert(false && "the monitor has no window");
    return kLooks[0];
}

// Asked once before and once after the command; both answers must agree, or the buffer would be
// saved without being read back.
bool Parks(plclink::PlcCommand command) {
    return command == plclink::PlcCommand::kDownload || command == plclink::PlcCommand::kUpload;
}

// The work buffer belongs to a transfer while it runs; what it held waits in the image file.
void ParkWorkBuffer(Desk& desk) {
    pc::DosFile f;
    f.assign(kTempImageFileName);
    f.rewrite();
    CheckIO(desk, f);
    auto& buf = desk.screen_state.work_buffer;
    f.block_write(buf.data(), static_cast<uint32_t>(buf.size()));
    CheckIO(desk, f);
    f.close();
    CheckIO(desk, f);
}

// Reads the image back in full and then erases the file. It relies on the buffer having the same
// size as in ParkWorkBuffer.
void UnparkWorkBuffer(Desk& desk) {
    pc::DosFile f;
    f.assign(kTempImageFileName);
    f.reset();
    CheckIO(desk, f);
    auto& buf = desk.screen_state.work_buffer;
    f.block_read(buf.data(), static_cast<uint32_t>(buf.size()));
    CheckIO(desk, f);
    f.close();
    CheckIO(desk, f);
    f.erase();
    CheckIO(desk, f);
}

void DrawWindow(Desk& desk, const WindowLook& look) {
    screen::Screen& scr = desk.screen;
    scr.SetShadowColour(6);
    scr.DrawPanel(kWindowPanel.x1, kWindowPanel.y1, kWindowPanel.x2, kWindowPanel.y2, kWindowAttr);
    scr.FillBox(kWindowPanel.x1, kWindowPanel.y1, kWindowPanel.x2, kWindowPanel.y1 + 24, 7);
    scr.SetDac(14, look.dac14);
    if (look.sets_dac12) scr.SetDac(12, look.dac12);
    scr.SetTextColour(14);
    scr.DrawGlyphTextCentredShadow(284, 4, look.title);
    scr.SetTextColour(look.text_colour);
}

bool FileExists(Desk& desk, const std::string& name) {
    pc::SearchRec rec;
    return desk.pc.dos.find_first(name, 0, rec) == pc::doserr::kOk;
}

// The name typed into the panel's field; empty after Escape.
std::string TypedName(Desk& desk, int shift) {
    std::string name;
    screen::InputPanelName(desk.screen, desk.keys, name, {.field_shift = shift});
    // A leading space counts as no name, and both callers treat an empty result as a cancel.
    if (name.empty() || name[0] == ' ') return {};
    return name;
}

// What a command leaves for the window. cancelled is looked at first, then check_failed, and
// result only if neither is set. check_failed does not own its text, which must outlive the
// Outcome.
struct Outcome {
    bool cancelled = false;
    std::string_view check_failed{};  // a file check's message instead of a result
    plclink::LinkResult result = plclink::LinkResult::kSuccess;
};

// The code file's checks, its reading and the transfer.
Outcome Download(Desk& desk, plclink::SerialLink& line) {
    screen::Screen& scr = desk.screen;
    scr.DrawGlyphText(8, 30, "Unesite ime fajla, bez ekstenzije:");
    const std::string typed = TypedName(desk, 0);
    if (typed.empty()) return {.cancelled = true};
    const std::string name = plclink::CodeFileName(typed);
    // Checked before reset, so a missing file gives a message in the window instead of an I/O
    // error for CheckIO.
    if (!FileExists(desk, name)) {
        return {.check_failed = plclink::CodeFileCheckMessage(plclink::CodeFileCheck::kMissing)};
    }
    pc::DosFile f;
    f.assign(name);
    f.reset();
    CheckIO(desk, f);
    const uint32_t size = f.file_size();
    CheckIO(desk, f);
    // The size has to pass before block_read, which is given this size for the work buffer with no
    // further check here.
    if (const plclink::CodeFileCheck check = plclink::CheckCodeFileSize(size);
        check != plclink::CodeFileCheck::kFits) {
        f.close();
        (void)f.io_result();
        return {.check_failed = plclink::CodeFileCheckMessage(check)};
    }
    scr.ShowStatusMessage(kWaitText);
    auto& buf = desk.screen_state.work_buffer;
    f.block_read(buf.data(), size);
    CheckIO(desk, f);
    f.close();
    CheckIO(desk, f);
    // Compression is finished before the line is used, so a program that fails to compress is
    // never sent.
    const plclink::Compressed c = plclink::CompressCode(std::span(buf.data(), size));
    if (c.result != plclink::LinkResult::kSuccess) return {.result = c.result};
    return {.result = plclink::DownloadProgram(line, c.words, c.presets)};
}

// The name, the warning for an existing file, the transfer.
Outcome Upload(Desk& desk, plclink::SerialLink& line) {
    screen::Screen& scr = desk.screen;
    scr.DrawGlyphText(8, 30, "Dodelite ime programu:");
    std::string name;
    // Repeats only when the name exists and the warning is answered with Esc. Any other key
    // accepts the existing name, and an empty name leaves the whole command.
    for (;;) {
        const std::string typed = TypedName(desk, kUploadNameShift);
        if (typed.empty()) return {.cancelled = true};
        name = plclink::CodeFileName(typed);
        if (!FileExists(desk, name)) break;
        scr.ShowStatusMessage(kProgramExists);
        const screen::KeyCode k = desk.keys.WaitKey();
        scr.ClearStatusLine();
        if (k != screen::KeyEsc) break;
    }
    scr.ShowStatusMessage(kWaitText);
    return {.result = plclink::UploadProgram(line, name)};
}

void ShowResult(Desk& desk, plclink::PlcCommand command, const Outcome& o) {
    screen::Screen& scr = desk.screen;
    if (!o.check_failed.empty()) {
        scr.ShowStatusMessage(o.check_failed);
        return;
    }
    scr.ClearStatusLine();
    scr.ShowStatusMessage(plclink::LinkResultMessage(o.result, command));
    if (plclink::OutcomeUnknown(command, o.result)) {
        scr.DrawGlyphTextCentred(284, 65, plclink::kUnsureOutcomeLine);
    }
}

void CloseWindow(Desk& desk) {
    screen::Screen& scr = desk.screen;
    // The body is filled before the palette changes, so its text is not seen in the menu's
    // colours.
    scr.FillBox(41, 347, 601, 437, 8);
    scr.ShowPalette();
    scr.RestoreRect(kWindowSave);
    scr.SetShadowColour(5);
}

}  // namespace

MenuAfter LinkMenuCommand(Desk& desk, plclink::PlcCommand command) {
    using plclink::PlcCommand;
    plclink::SerialLink line(desk.pc, desk.link);
    line.InitPort(CurrentLinkSettings(desk.aux));
    screen::Screen& scr = desk.screen;
    // The monitor draws over the whole work area, not in a window, so no rectangle is saved here
    // and the menu has to be entered again.
    if (command == PlcCommand::kMonitor) {
        desk::Monitor(line, scr, desk.keys);
        scr.IdentityPalette();
        return MenuAfter::kEnterMenuAgain;
    }
    scr.SaveRect(kWindowSave);
    if (Parks(command)) ParkWorkBuffer(desk);
    DrawWindow(desk, LookOf(command));
    Outcome o;
    if (command == PlcCommand::kDownload) {
        o = Download(desk, line);
    } else if (command == PlcCommand::kUpload) {
        o = Upload(desk, line);
    } else {
        scr.ShowStatusMessage(kWaitText);
        o.result = plclink::RunStopCommand(line, command);
    }
    // Runs after a cancel or a failed transfer too, and before the wait for a key, so the buffer
    // is whole again while the result is being read.
    if (Parks(command)) UnparkWorkBuffer(desk);
    if (!o.cancelled) {
        ShowResult(desk, command, o);
        scr.DrawGlyphTextCentred(284, 102, kAnyKeyText);
        desk.keys.WaitKey();
    }
    CloseWindow(desk);
    return MenuAfter::kMenuKept;
}

MenuAfter DownloadEntry(Desk& desk) {
    return LinkMenuCommand(desk, plclink::PlcCommand::kDownload);
}
MenuAfter UploadEntry(Desk& desk) { return LinkMenuCommand(desk, plclink::PlcCommand::kUpload); }
MenuAfter StopEntry(Desk& desk) { return LinkMenuCommand(desk, plclink::PlcCommand::kStop); }
MenuAfter ResumeEntry(Desk& desk) { return LinkMenuCommand(desk, plclink::PlcCommand::kResume); }
MenuAfter MonitorEntry(Desk& desk) { return LinkMenuCommand(desk, plclink::PlcCommand::kMonitor); }

}  // namespace desk
