#include "desk/comms/link_window.h"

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

constexpr screen::Rect kWindowSave{34, 315, 610, 448};
constexpr screen::Rect kWindowPanel{34, 315, 602, 438};
constexpr uint8_t kWindowAttr = 0x8E;
constexpr int kUploadNameShift = -108;
constexpr char kWaitText[] = "sa~ekajte...";
constexpr char kAnyKeyText[] = "pritisnite bilo koje dugme...";
constexpr char kMissingFile[] = "FAJL NE POSTOJI ILI GRE[KA NA DISKU";
constexpr char kBadFormat[] = "FAJL JE LO[EG FORMATA";
constexpr char kTooLong[] = "FAJL NE SME BITI DUZI OD 4 K !";
// 60h is the letter z with caron of the 7-bit set.
constexpr char kProgramExists[] = "Program postoji! Pritisnite ESC ako `elite unos novog imena...";

struct WindowLook {
    char letter;
    screen::Rgb dac14;
    bool sets_dac12;
    screen::Rgb dac12;
    const char* title;
    uint8_t text_colour;
};

constexpr WindowLook kLooks[] = {
    {'s', {63, 33, 1}, true, {31, 16, 0}, "SPU[TANJE PROGRAMA NA PLC", 12},
    {'d', {63, 36, 36}, true, {31, 0, 9}, "DIZANJE PROGRAMA SA PLC-A", 12},
    {'k', {47, 47, 63}, true, {31, 0, 9}, "PREKID RADA PROGRAMA NA PLC-U", 12},
    {'r', {31, 63, 31}, false, {}, "NASTAVAK RADA PROGRAMA NA PLC-U", 5},
};

const WindowLook& LookOf(char letter) {
    for (const WindowLook& l : kLooks) {
        if (l.letter == letter) return l;
    }
    return kLooks[0];
}

bool Parks(char letter) { return letter == 's' || letter == 'd'; }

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
    desk.screen_state.name_field_shift = static_cast<int16_t>(shift);
    std::string name;
    screen::InputPanelName(desk.screen, desk.keys, name, {});
    desk.screen_state.name_field_shift = 0;
    if (name.empty() || name[0] == ' ') return {};
    return name;
}

struct Outcome {
    bool cancelled = false;
    std::string check_failed{};  // a file check's message instead of a result
    plclink::LinkResult result = plclink::LinkResult::kSuccess;
};

// The code file's checks, its reading and the transfer.
Outcome Download(Desk& desk, plclink::SerialLink& line) {
    screen::Screen& scr = desk.screen;
    scr.DrawGlyphText(8, 30, "Unesite ime fajla, bez ekstenzije:");
    const std::string typed = TypedName(desk, 0);
    if (typed.empty()) return {.cancelled = true};
    const std::string name = plclink::CodeFileName(typed);
    if (!FileExists(desk, name)) return {.check_failed = kMissingFile};
    pc::DosFile f;
    f.assign(name);
    f.reset();
    CheckIO(desk, f);
    const uint32_t size = f.file_size();
    CheckIO(desk, f);
    if (size == 0 || size % 3 != 0 || size > plclink::kMaxCodeFileBytes) {
        f.close();
        (void)f.io_result();
        return {.check_failed =
                    size > plclink::kMaxCodeFileBytes && size % 3 == 0 ? kTooLong : kBadFormat};
    }
    scr.ShowStatusMessage(kWaitText);
    auto& buf = desk.screen_state.work_buffer;
    f.block_read(buf.data(), size);
    CheckIO(desk, f);
    f.close();
    CheckIO(desk, f);
    const plclink::Compressed c = plclink::CompressCode(std::span(buf.data(), size));
    if (c.result != plclink::kCodecOk)
        return {.result = static_cast<plclink::LinkResult>(c.result)};
    return {.result = plclink::DownloadProgram(line, c.words, c.presets)};
}

// The name, the warning for an existing file, the transfer.
Outcome Upload(Desk& desk, plclink::SerialLink& line) {
    screen::Screen& scr = desk.screen;
    scr.DrawGlyphText(8, 30, "Dodelite ime programu:");
    std::string name;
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

void ShowResult(Desk& desk, char letter, const Outcome& o) {
    screen::Screen& scr = desk.screen;
    if (!o.check_failed.empty()) {
        scr.ShowStatusMessage(o.check_failed);
        return;
    }
    scr.ClearStatusLine();
    scr.ShowStatusMessage(plclink::LinkResultMessage(o.result, letter));
    if ((letter == 'k' || letter == 'r') && o.result == plclink::LinkResult::kCommunication) {
        scr.DrawGlyphTextCentred(284, 65, plclink::kUnsureOutcomeLine);
    }
}

void CloseWindow(Desk& desk) {
    screen::Screen& scr = desk.screen;
    scr.FillBox(41, 347, 601, 437, 8);
    scr.ShowPalette();
    scr.RestoreRect(kWindowSave);
    scr.SetShadowColour(5);
}

}  // namespace

MenuAfter LinkMenuCommand(Desk& desk, char letter) {
    plclink::SerialLink line(desk.pc, desk.link);
    line.InitPort(CurrentLinkSettings(desk.aux));
    screen::Screen& scr = desk.screen;
    if (letter == 'm') {
        desk::Monitor(line, scr, desk.keys);
        scr.IdentityPalette();
        return MenuAfter::kEnterMenuAgain;
    }
    scr.SaveRect(kWindowSave);
    if (Parks(letter)) ParkWorkBuffer(desk);
    DrawWindow(desk, LookOf(letter));
    Outcome o;
    if (letter == 's') {
        o = Download(desk, line);
    } else if (letter == 'd') {
        o = Upload(desk, line);
    } else {
        scr.ShowStatusMessage(kWaitText);
        o.result = plclink::RunStopCommand(line, letter);
    }
    if (Parks(letter)) UnparkWorkBuffer(desk);
    if (!o.cancelled) {
        ShowResult(desk, letter, o);
        scr.DrawGlyphTextCentred(284, 102, kAnyKeyText);
        desk.keys.WaitKey();
    }
    CloseWindow(desk);
    return MenuAfter::kMenuKept;
}

MenuAfter DownloadEntry(Desk& desk) { return LinkMenuCommand(desk, 's'); }
MenuAfter UploadEntry(Desk& desk) { return LinkMenuCommand(desk, 'd'); }
MenuAfter StopEntry(Desk& desk) { return LinkMenuCommand(desk, 'k'); }
MenuAfter ResumeEntry(Desk& desk) { return LinkMenuCommand(desk, 'r'); }
MenuAfter MonitorEntry(Desk& desk) { return LinkMenuCommand(desk, 'm'); }

}  // namespace desk
