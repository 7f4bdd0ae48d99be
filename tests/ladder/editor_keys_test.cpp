/*
 * Checks the mapping from a key code and its shift flags to an editor command, without a screen or
 * a diagram. One table pairs each input with the command wanted, and one loop passes every row
 * through MapEditorKey and compares the results. A command that places an element carries the
 * element's code, others carry 0, and both carry the shift state expected back. A refused key must
 * equal a default-made command. The rows are independent of each other, so their order is free.
 */
#include "ladder/editor_keys.h"

#include <gtest/gtest.h>

#include "diagram/cell_codes.h"
#include "platform/bios_keyboard.h"

namespace ladder {
namespace {

using namespace screen;

// The left and right Shift keys have separate flags. The table uses the left one for '!' and the
// right one for ')', so a mapping that looked at only one of them would fail a row.
constexpr uint8_t kNone = 0, kShift = pc::shift::kLeftShift, kRShift = pc::shift::kRightShift,
                  kCtrl = pc::shift::kCtrl, kAlt = pc::shift::kAlt;

// The flags are needed beside the key because the code alone does not settle the command: 'c'
// compiles with no flags, merges with Shift, and as KeyCtrl('C') with Ctrl copies a rung.
struct KeyCase {
    KeyCode key;
    uint8_t flags;
    EditorCommand expected;
};

// The shift argument is part of the expected value: Tab wants the horizontal line with false,
// Shift+Tab the same code with true.
EditorCommand Put(uint8_t code, bool shift = false) { return {Command::Place, code, shift}; }
EditorCommand Do(Command c, bool shift = false) { return {c, 0, shift}; }
const EditorCommand kIgnored{};

TEST(EditorKeys, KeysMapToCommandsByTheShiftState) {
    const KeyCase cases[] = {
        // Elements, with the characters that would name a code themselves refused.
        {'1', kNone, Put(diagram::CodeContactNO)},
        {'!', kShift, Put(diagram::CodeContactNC, true)},
        {'!', kNone, kIgnored},
        {'0', kNone, Put(diagram::CodeCoil)},
        {')', kRShift, Put(diagram::CodeCoilNot, true)},
        {'{', kNone, kIgnored},
        {'<', kShift, kIgnored},
        {'d', kNone, kIgnored},
        {'3', kNone, Put(diagram::CodeLatch)},
        {'5', kNone, Put(diagram::CodeCounter)},
        {KeyTab, kNone, Put(diagram::CodeHLine)},  // also F9
        {KeyShiftTab, kShift, Put(diagram::CodeHLine, true)},
        {'`', kNone, Put(diagram::CodeVLine)},
        {'y', kNone, Put(diagram::CodeTeeDown)},
        {KeyHomePolled, kNone, Put(diagram::CodeCornerDownRight)},
        {KeyPgUp, kNone, Put(diagram::CodeCornerDownLeft)},
        {KeyEnd, kNone, Put(diagram::CodeCornerUpRight)},
        {KeyPgDn, kNone, Put(diagram::CodeCornerUpLeft)},
        {' ', kNone, Put(diagram::CodeBlank)},
        {' ', kShift, Put(diagram::CodeBlank, true)},  // also Shift+F7
        {'g', kNone, kIgnored},
        {'q', kNone, kIgnored},
        {'n', kNone, kIgnored},
        // Moves and the rest.
        {KeyUp, kShift, Do(Command::MoveUp, true)},
        {KeyLeft, kNone, Do(Command::MoveLeft)},
        {KeyEnter, kNone, Do(Command::NextLine)},
        {KeyEnter, kShift, kIgnored},
        {KeyBackspace, kNone, Do(Command::BackOneCell)},
        {KeyIns, kNone, Do(Command::EditLabel)},
        {KeyIns, kShift, kIgnored},
        {'c', kNone, Do(Command::Compile)},
        {'c', kShift, Do(Command::Merge, true)},
        {'t', kNone, Do(Command::Comment)},
        {KeyF2, kNone, Do(Command::Simulate)},
        {KeyF4, kNone, Do(Command::Save)},
        {KeyF6, kNone, kIgnored},
        {KeyF8, kNone, Do(Command::Load)},
        {KeyF12, kNone, Do(Command::Print)},
        {KeyEsc, kNone, Do(Command::Menu)},
        {KeyShiftF1 + 1, kShift, kIgnored},  // Shift+F2 folds onto Esc
        {KeyShiftF1 + 9, kShift, kIgnored},  // Shift+F10
        {KeyCtrlF1, kNone, kIgnored},
        // Ctrl.
        {KeyCtrl('N'), kCtrl, Do(Command::New)},  // the same code as Up
        {KeyCtrl('Q'), kCtrl, Do(Command::Quit)},
        {KeyCtrl('F'), kCtrl, Do(Command::FindNew)},
        {KeyCtrl('F'), kCtrl | kShift, Do(Command::FindNext, true)},
        {KeyCtrlF1, kCtrl, Do(Command::FirstPage)},
        {KeyCtrlF1 + 4, kCtrl, Do(Command::LastPage)},
        {KeyCtrlF1 + 1, kCtrl, Do(Command::Watch)},  // Ctrl+F2
        {KeyIns, kCtrl, Do(Command::InsertRow)},     // also Ctrl+X
        {KeyDel, kCtrl, Do(Command::DeleteRow)},     // also Ctrl+Y
        {KeyCtrl('C'), kCtrl, Do(Command::CopyRung)},
        {KeyCtrl('V'), kCtrl, Do(Command::PasteRung)},
        {KeyCtrl('Z'), kCtrl, Do(Command::Undo)},
        {KeyCtrl('Z'), kCtrl | kShift, Do(Command::Redo, true)},
        {'1', kCtrl, kIgnored},
        {KeyF4, kCtrl, kIgnored},
        // Alt, with or without Ctrl.
        {'1', kAlt, kIgnored},
        {KeyCtrl('Q'), kAlt | kCtrl, kIgnored},
    };
    // A mismatch does not stop the loop, so one run reports every wrong row. The flags are a
    // uint8_t and would print as a character without the int conversion.
    for (const KeyCase& c : cases) {
        EXPECT_EQ(MapEditorKey(c.key, c.flags), c.expected)
            << "key " << int(c.key) << " flags " << int(c.flags);
    }
}

}  // namespace
}  // namespace ladder
