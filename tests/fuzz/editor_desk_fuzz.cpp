// Any keys typed into the editor as the program wires it (the program object's diagram table,
// save and load with their pick lists, and the hooks for compile, simulate, comments, the rung
// clipboard and search), in a folder holding diagram files: the editor must stay inside the
// grid and the screen, every diagram file it writes must load again, and no pending file may be
// left. Input: a count k (and whether to draw), then k keys of two bytes (which key, which of
// Shift/Ctrl/Alt are held), then a diagram file (fuzz::KeyScript), put in the folder as A.sav
// (when it loads) and as B.sav.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "desk/desk.h"
#include "desk/editor_entry.h"
#include "diagram/diagram_file.h"
#include "diagram/sav_table.h"
#include "fuzz/fresh_object.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_keys.h"
#include "platform/dos_file.h"
#include "platform/pc.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The editor's keys, the function keys (F4 saves, F3 loads, ...) and keys it does not know.
constexpr fuzz::KeyDef kKeys[] = {
    {0x02, '1'},  {0x02, '!'},  {0x0B, '0'},  {0x0B, ')'},  {0x04, '3'},  {0x06, '5'},  {0x29, '`'},
    {0x23, 'h'},  {0x1E, 'a'},  {0x26, 'l'},  {0x30, 'b'},  {0x15, 'y'},  {0x14, 't'},  {0x2E, 'c'},
    {0x10, 'q'},  {0x03, '2'},  {0x08, '7'},  {0x0A, '9'},  {0x39, ' '},  {0x0F, 0x09}, {0x0F, 0},
    {0x1C, 0x0D}, {0x0E, 0x08}, {0x01, 0x1B}, {0x47, 0},    {0x48, 0},    {0x49, 0},    {0x4B, 0},
    {0x4D, 0},    {0x4F, 0},    {0x50, 0},    {0x51, 0},    {0x52, 0},    {0x53, 0},    {0x3B, 0},
    {0x3C, 0},    {0x3D, 0},    {0x3E, 0},    {0x3F, 0},    {0x40, 0},    {0x41, 0},    {0x42, 0},
    {0x43, 0},    {0x44, 0},    {0x85, 0},    {0x86, 0},    {0x5E, 0},    {0x62, 0},    {0x92, 0},
    {0x93, 0},    {0x31, 0x0E}, {0x2E, 0x03}, {0x2F, 0x16}, {0x21, 0x06}, {0x1E, 'A'},  {0x2D, 'x'},
    {0x1F, 's'},  {0x30, 'B'},  {0x12, 'e'},  {0x32, 'm'},
};

void WriteFile(const char* name, std::span<const uint8_t> bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& name) { return fuzz::ReadFile(name); }

// What the editor wrote loads again; nothing half-written stays.
void CheckFolder(const std::vector<uint8_t>& input_file) {
    fuzz::Fresh<diagram::Diagram> d;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string name = e.path().filename();
        Check(name.find(pc::kPendingSuffix) == std::string::npos);
        if (name.size() < 4 || name.substr(name.size() - 4) != ".sav") continue;
        const std::vector<uint8_t> bytes = ReadAll(e.path());
        if (name == "B.sav" && bytes == input_file) continue;
        Check(diagram::DecodeDiagram(bytes, *d) == diagram::DecodeStatus::Ok);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fuzz::KeyScript script = fuzz::ReadKeyScript(data, size);
    const std::span<const uint8_t> file = script.file;
    const std::vector<uint8_t> input_file(file.begin(), file.end());

    fuzz::InScratch here;
    {
        fuzz::Fresh<diagram::Diagram> probe;
        if (diagram::DecodeDiagram(file, *probe) == diagram::DecodeStatus::Ok)
            WriteFile("A.sav", file);
        WriteFile("B.sav", file);
    }
    fuzz::KeyPorts ports(kKeys, script.keys);
    pc::Pc machine(ports.host());
    ports.attach(&machine.keyboard);
    machine.vga.skip_drawing = !script.draw;
    fuzz::Fresh<desk::Desk> desk(machine);
    desk->screen_state.fast_start = true;
    desk->aux.conn_error_text = "lo{e veze        ";
    try {
        diagram::ScanSavFiles(machine.dos, desk->sav_table);
        diagram::NewDiagram(desk->diagram);
        desk->screen.OpenGraphics();
        for (;;) desk::RunEditor(*desk);
    } catch (const pc::ProgramEnd&) {
    }
    fuzz::CheckEditState(desk->diagram.edit);
    CheckFolder(input_file);
    fuzz::ClearScratch();
    return 0;
}
