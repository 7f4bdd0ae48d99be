/*
 * Lets the user type an operand, preset or label directly into the cell under the cursor.
 * OperandInput builds a FieldInput, whose Run shows the prompt and passes keys to Key, which
 * changes the field, stores it in the grid and redraws it. Enter hands the field to CompleteEntry;
 * a refusal goes back to Start with a fresh field. The grid therefore holds the unfinished text
 * during typing, the former entry is overwritten at once, and there is no cancel key.
 */
#include "ladder/operand_input.h"

#include <algorithm>

#include "ladder/pick_list.h"
#include "ladder/view_render.h"
#include "plc/relay_address.h"

namespace ladder {

namespace {

constexpr char kCaret[] = "\xB1";

struct ModeInfo {
    const char* prompt;
    int length;
    int x, y;  // the field inside the cell
};

ModeInfo InfoOf(InputMode mode) {
    switch (mode) {
        case InputMode::Operand:
            return {"unesite oznaku", diagram::kOperandLen, 8, 0};
        case InputMode::Value:
            return {"vrednost ?", 4, 8, 33};
        case InputMode::Label:
            break;
    }
    return {"unesite labelu", diagram::kTextLen, 0, 33};
}

bool IsContact(uint8_t code) {
    return code == diagram::CodeContactNO || code == diagram::CodeContactNC;
}

// The prefix a key gives on this element, if it gives one there.
const char* PrefixOfKey(screen::KeyCode k, uint8_t code) {
    // A contact takes all three prefixes, a coil only tm, a counter only ct and a latch only hr.
    // After nullptr the key goes on to AcceptsCharacter, which refuses letters in an operand, so
    // it has no effect.
    switch (k) {
        case 'c':
            return code == diagram::CodeCounter || IsContact(code) ? "ct" : nullptr;
        case 't':
            return code == diagram::CodeCoil || IsContact(code) ? "tm" : nullptr;
        case 'h':
            return code == diagram::CodeLatch || IsContact(code) ? "hr" : nullptr;
        default:
            return nullptr;
    }
}

bool AcceptsCharacter(InputMode mode, screen::KeyCode k) {
    switch (mode) {
        case InputMode::Operand:
            return k >= '0' && k <= '7';
        case InputMode::Value:
            return k >= '0' && k <= '9';
        case InputMode::Label:
            break;
    }
    return k >= 0x20 && k <= 0x7E;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits right-aligned with zeros: behind a prefix in positions 3-4, else in all four.
std::string RightAligned(std::string f) {
    const int first_digit = IsLetter(f[0]) ? 2 : 0;
    // Each pass shifts the digits one place right and puts a zero in front: "ct5 " becomes "ct05",
    // "12  " becomes "0012" and a blank field "0000". The field must have at least four
    // characters.
    while (f[3] == ' ') {
        for (int i = 3; i > first_digit; --i) f[i] = f[i - 1];
        f[first_digit] = '0';
    }
    return f;
}

class FieldInput {
public:
    FieldInput(Editor& ed, InputMode mode)
        : ed_(ed),
          mode_(mode),
          info_(InfoOf(mode)),
          column_(ed.edit().cursor_col),
          row_(ed.CursorGridRow()),
          code_(ed.grid().cell(column_, row_)) {}

    void Run();

private:
    void Start();
    void Key(screen::KeyCode k);
    void Store(const std::string& s);
    void Draw(bool caret);

    Editor& ed_;
    InputMode mode_;
    ModeInfo info_;
    int column_, row_;
    // Declared after column_ and row_, because the constructor reads the grid with them and
    // members are initialised in declaration order.
    uint8_t code_;
    std::string field_;
    int caret_ = 0;
};

void FieldInput::Start() {
    field_.assign(info_.length, ' ');
    caret_ = 0;
    if (mode_ == InputMode::Operand &&
        (code_ == diagram::CodeLatch || code_ == diagram::CodeCounter)) {
        field_.replace(0, 2, code_ == diagram::CodeLatch ? "hr" : "ct");
        caret_ = 2;
    }
    Store(field_);
    Draw(true);
}

void FieldInput::Key(screen::KeyCode k) {
    const int last = info_.length - 1;
    if (k == screen::KeyBackspace || k == screen::KeyDel) {
        // The caret stops on the last position, so "1234" first loses its 4 in place; the next
        // press finds a blank there, steps back and clears the 3.
        if (caret_ > 0 && field_[last] == ' ') --caret_;
        field_[caret_] = ' ';
    } else if (const char* prefix = mode_ == InputMode::Operand ? PrefixOfKey(k, code_) : nullptr) {
        // A prefix replaces the whole field, dropping digits already typed.
        field_ = std::string(prefix) + "  ";
        caret_ = 2;
    } else if (AcceptsCharacter(mode_, k)) {
        field_[caret_] = static_cast<char>(k);
        if (caret_ < last) ++caret_;
    } else {
        return;
    }
    Store(field_);
    Draw(true);
}

void FieldInput::Store(const std::string& s) {
    if (mode_ == InputMode::Operand) {
        diagram::SetOperand(ed_.grid(), column_, row_, s);
    } else {
        diagram::SetText(ed_.grid(), column_, row_, s);
    }
}

void FieldInput::Draw(bool caret) {
    screen::Screen& scr = ed_.scr;
    const int x = kCellPixels * column_ + info_.x;
    const int y = kCellPixels * ed_.ViewRowOf(row_) + info_.y;
    // The box is 16 lines high but is cut at the cell's last line, so a field at offset 33 does
    // not paint into the cell below.
    scr.FillBox(x, y, x + 8 * info_.length - 1, std::min(y + 15, y - info_.y + kCellPixels - 1), 0);
    scr.SetCellOrigin(x, y);
    scr.DrawGlyphTextFast(0, 0, field_);
    if (caret) scr.DrawGlyphTextFast(8 * caret_, 0, kCaret);
}

void FieldInput::Run() {
    if (mode_ == InputMode::Label) HideCursor(ed_);
    screen::Screen& scr = ed_.scr;
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 2);
    scr.DrawStrokeText(4, 460, info_.prompt);
    for (;;) {
        Start();
        screen::KeyCode k;
        while ((k = ed_.keys.WaitKey()) != screen::KeyEnter) Key(k);
        if (const auto done = CompleteEntry(field_, mode_, code_)) {
            field_ = *done;
            Store(field_);
            break;
        }
    }
    ClearMessageArea(scr);
    RedrawCell(ed_, column_, row_);
}

}  // namespace

std::optional<std::string> CompleteEntry(const std::string& field, InputMode mode, uint8_t code) {
    if (mode == InputMode::Label) return field;
    const std::string f = RightAligned(field);
    if (mode == InputMode::Value) {
        // An empty field is refused here too, as its blanks were completed to zeros.
        if (f == "0000") return std::nullopt;
        // A coil's six characters are printed from the cell's left edge, so the blanks centre the
        // digits: 50 becomes " 0050 ". For a counter the page printing indents the four digits
        // itself.
        return code == diagram::CodeCoil ? " " + f + " " : f;
    }
    const plc::RelayKind kind = plc::RelayTextKind(f);
    if (kind == plc::RelayKind::Invalid) return std::nullopt;
    // A latch or counter accepts only its own kind of relay; for other elements any valid
    // designation passes.
    if (code == diagram::CodeLatch && kind != plc::RelayKind::HoldingRelay) return std::nullopt;
    if (code == diagram::CodeCounter && kind != plc::RelayKind::Counter) return std::nullopt;
    return f;
}

void OperandInput(Editor& ed, InputMode mode) { FieldInput(ed, mode).Run(); }

}  // namespace ladder
