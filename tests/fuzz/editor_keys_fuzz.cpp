// Any keys typed into the editor over any diagram file the loader accepts: the editor must stay
// inside the grid and the screen, and keep its cursor and view in range. Input: a count k (and
// whether to draw), then k keys of two bytes (which key, which of Shift/Ctrl/Alt are held), then
// the diagram file (fuzz::KeyScript).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "diagram/diagram_file.h"
#include "fuzz/fresh_object.h"
#include "fuzz/fuzz_keys.h"
#include "ladder/editor.h"
#include "platform/dos_file.h"
#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace {

// The keys the editor knows and a few it does not; F4 (save) is left out so that nothing is
// written to disk.
constexpr fuzz::KeyDef kKeys[] = {
    {0x02, '1'},  {0x02, '!'},  {0x0B, '0'},  {0x0B, ')'},  {0x04, '3'}, {0x06, '5'},  {0x29, '`'},
    {0x23, 'h'},  {0x1E, 'a'},  {0x26, 'l'},  {0x30, 'b'},  {0x15, 'y'}, {0x14, 't'},  {0x2E, 'c'},
    {0x10, 'q'},  {0x03, '2'},  {0x08, '7'},  {0x0A, '9'},  {0x39, ' '}, {0x0F, 0x09}, {0x0F, 0},
    {0x1C, 0x0D}, {0x0E, 0x08}, {0x01, 0x1B}, {0x47, 0},    {0x48, 0},   {0x49, 0},    {0x4B, 0},
    {0x4D, 0},    {0x4F, 0},    {0x50, 0},    {0x51, 0},    {0x52, 0},   {0x53, 0},    {0x3C, 0},
    {0x42, 0},    {0x43, 0},    {0x86, 0},    {0x5E, 0},    {0x62, 0},   {0x92, 0},    {0x93, 0},
    {0x31, 0x0E}, {0x2E, 0x03}, {0x2F, 0x16}, {0x21, 0x06}, {0x1E, 'A'}, {0x2D, 'x'},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fuzz::KeyScript script = fuzz::ReadKeyScript(data, size);

    fuzz::Fresh<diagram::Diagram> diagram;
    if (diagram::DecodeDiagram(script.file, *diagram) != diagram::DecodeStatus::Ok) {
        diagram::NewDiagram(*diagram);
    }
    fuzz::KeyPorts ports(kKeys, script.keys);
    pc::Pc pc(ports.host());
    ports.attach(&pc.keyboard);
    pc.vga.skip_drawing = !script.draw;
    auto st = std::make_unique<screen::ScreenState>();
    st->fast_start = true;
    st->fatal_exit = [](const std::string&) { throw pc::ProgramEnd{0}; };
    screen::Screen scr(pc, *st);
    screen::Keys kb(pc, *st);
    screen::Sounds sounds(scr);
    pc::DosFile dos_file;
    diagram::SavTable table;
    ladder::EditorLoopState loop;
    const std::string start_name;
    ladder::Editor ed{scr, kb, sounds, dos_file, *diagram, table, loop, start_name};
    bool first_entry = true;
    try {
        scr.OpenGraphics();
        for (;;) ladder::EnterEditor(ed, first_entry, {});
    } catch (const pc::ProgramEnd&) {
    }
    fuzz::CheckEditState(diagram->edit);
    return 0;
}
