// Any keys typed into the editor over any diagram file the loader accepts: the editor must stay
// inside the grid and the screen, and keep its cursor and view in range. Input: a count k, then
// k keys of two bytes (which key, which of Shift/Ctrl/Alt are held), then the diagram file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ladder/editor.h"
#include "ladder/model/diagram_file.h"
#include "platform/dos_file.h"
#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"
#include "support/quiet_ports.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct KeyDef {
    uint8_t scan, ch;
};

// The keys the editor knows and a few it does not; F4 (save) is left out so that nothing is
// written to disk.
constexpr KeyDef kKeys[] = {
    {0x02, '1'},  {0x02, '!'},  {0x0B, '0'},  {0x0B, ')'},  {0x04, '3'}, {0x06, '5'},  {0x29, '`'},
    {0x23, 'h'},  {0x1E, 'a'},  {0x26, 'l'},  {0x30, 'b'},  {0x15, 'y'}, {0x14, 't'},  {0x2E, 'c'},
    {0x10, 'q'},  {0x03, '2'},  {0x08, '7'},  {0x0A, '9'},  {0x39, ' '}, {0x0F, 0x09}, {0x0F, 0},
    {0x1C, 0x0D}, {0x0E, 0x08}, {0x01, 0x1B}, {0x47, 0},    {0x48, 0},   {0x49, 0},    {0x4B, 0},
    {0x4D, 0},    {0x4F, 0},    {0x50, 0},    {0x51, 0},    {0x52, 0},   {0x53, 0},    {0x3C, 0},
    {0x42, 0},    {0x43, 0},    {0x86, 0},    {0x5E, 0},    {0x62, 0},   {0x92, 0},    {0x93, 0},
    {0x31, 0x0E}, {0x2E, 0x03}, {0x2F, 0x16}, {0x21, 0x06}, {0x1E, 'A'}, {0x2D, 'x'},
};
constexpr uint8_t kModifiers[] = {0, pc::shift::kLeftShift, pc::shift::kCtrl, pc::shift::kAlt};

class FuzzPorts : public plc_test::QuietPorts {
public:
    explicit FuzzPorts(std::span<const uint8_t> keys) : keys_(keys) {}
    void attach(pc::BiosKeyboard* kb) { kb_ = kb; }

    // A key at every look at an empty keyboard; the run ends when they are used up.
    void on_keyboard_look(bool empty) override {
        if (!empty) return;
        now += 1000;
        if (next_ + 1 >= keys_.size()) throw pc::ProgramEnd{2};
        const KeyDef k = kKeys[keys_[next_] % std::size(kKeys)];
        const uint8_t mods = kModifiers[keys_[next_ + 1] % std::size(kModifiers)];
        next_ += 2;
        kb_->set_flags(static_cast<uint8_t>((kb_->flags() & 0xF0) | mods));
        kb_->push(k.scan, k.ch);
    }

private:
    std::span<const uint8_t> keys_;
    size_t next_ = 0;
    pc::BiosKeyboard* kb_ = nullptr;
};

void CheckEditState(const ladder::EditState& e) {
    Check(e.view_top >= 0 && e.view_top <= ladder::kMaxViewTop);
    Check(e.cursor_row >= 0 && e.cursor_row < ladder::kViewRows);
    Check(e.cursor_col >= 1 && e.cursor_col <= ladder::kLastColumn);
    Check(e.last_used_row >= 0 && e.last_used_row < ladder::kRows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t key_bytes = std::min<size_t>(2 * size_t{data[0]}, size - 1);
    const std::span<const uint8_t> keys(data + 1, key_bytes);
    const std::span<const uint8_t> file(data + 1 + key_bytes, size - 1 - key_bytes);

    auto diagram = std::make_unique<ladder::Diagram>();
    if (ladder::DecodeDiagram(file, *diagram) != ladder::DecodeStatus::Ok) {
        ladder::NewDiagram(*diagram);
    }
    FuzzPorts ports(keys);
    pc::Pc pc(ports.host());
    ports.attach(&pc.keyboard);
    auto st = std::make_unique<screen::ScreenState>();
    st->fast_start = true;
    st->fatal_exit = [](const std::string&) { throw pc::ProgramEnd{0}; };
    screen::Screen scr(pc, *st);
    screen::Keys kb(pc, *st);
    screen::Sounds sounds(scr);
    pc::DosFile dos_file;
    ladder::SavTable table;
    ladder::EditorLoopState loop;
    const std::string start_name;
    ladder::Editor ed{scr, kb, sounds, dos_file, *diagram, table, loop, start_name};
    bool first_entry = true;
    try {
        scr.OpenGraphics();
        for (;;) ladder::EnterEditor(ed, first_entry, {});
    } catch (const pc::ProgramEnd&) {
    }
    CheckEditState(diagram->edit);
    return 0;
}
