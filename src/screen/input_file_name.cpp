// The file-name input line at the bottom left of the screen, in the default stroked font at
// size 2 (16 x 16 pixel cells).
#include <algorithm>
#include <string>

#include "screen/input_line.h"
#include "screen/name_characters.h"

namespace screen {

namespace {

constexpr int kFieldX = 36, kFieldY = 464, kCell = 16;
constexpr size_t kNameLen = 8;
constexpr char kCursorBlock = '\xB1';

void ClearInputRegion(Screen& scr) {
    scr.ClearArea(1, 440, 223, 479);
    scr.ClearArea(223, 458, 238, 479);
    scr.ResetViewPort();
}

// Clears the few cells around the cursor that the last key may have changed, then draws the
// text and, while there is room, the cursor behind it.
void RedrawField(Screen& scr, const std::string& text, int p, int n, int stretch) {
    const int first = std::max(p - 2, 0);
    const int count = std::min(stretch, n - first);
    if (count > 0) scr.StrokeTextBox(kFieldX + kCell * first, kFieldY, count);
    std::string shown(WithoutTrailingBlanks(std::string_view(text).substr(0, kNameLen)));
    if (p < n) shown += kCursorBlock;
    scr.DrawStrokeText(kFieldX, kFieldY, shown);
}

std::string LoweredName(std::string_view name) {
    std::string s(name.substr(0, kNameLen));
    s.resize(kNameLen, ' ');
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    }
    return s;
}

}  // namespace

void InputFileName(Screen& scr, Keys& keys, uint8_t spec, std::string_view current_diagram_name,
                   FieldText field_text) {
    ScreenState& st = scr.state();
    const int n = std::clamp(spec & kFileNameLengthMask, 1, static_cast<int>(kNameLen));
    const bool offer_existing = spec & kOfferExistingFile;
    st.stroke_size = 2;
    ClearInputRegion(scr);
    scr.FillBox(kFieldX, kFieldY, kCell * n + kFieldX - 1, 479, 1);
    ++st.stroke_box_colour;
    if (offer_existing) {
        scr.SetCellOrigin(0, 0);
        scr.DrawGlyphTextFast(12, 443, "F6: postoje}i fajl");
    }
    scr.DrawStrokeText(4, kFieldY, "?");

    std::string& text = st.name_text;
    int p = 0;
    if (offer_existing && !current_diagram_name.empty()) {
        text = LoweredName(current_diagram_name);
        p = static_cast<int>(WithoutTrailingBlanks(text).size());
        if (text.size() < static_cast<size_t>(n)) text.resize(n, ' ');
    } else {
        text.assign(n, ' ');
    }
    // The starting text is shown before the first key.
    RedrawField(scr, text, p, n, 3);

    for (;;) {
        KeyCode k = keys.WaitKey();
        if (field_text == FieldText::kName && k >= 'A' && k <= 'Z') k += 'a' - 'A';
        if (IsNameCharacter(k)) {
            if (p < n) ++p;
            text[p - 1] = StoredNameCharacter(k);
        } else if (k == KeyF6 && offer_existing) {
            text[0] = static_cast<char>(KeyF6);
            break;
        } else if (k == KeyBackspace) {
            if (p > 0) text[p-- - 1] = ' ';
        } else if (k == KeyEsc) {
            text.assign(1, ' ');  // Esc: a blank name
            break;
        } else if (k == KeyEnter && text[0] != ' ') {
            break;
        }
        // After a deletion the old cursor stands one cell further right.
        RedrawField(scr, text, p, n, k == KeyBackspace || k == KeyDel ? 4 : 3);
    }
    --st.stroke_box_colour;
    ClearInputRegion(scr);
}

}  // namespace screen
