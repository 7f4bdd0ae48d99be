// The one-line name inputs: the file-name line at the bottom left of the screen (editor,
// diagram table, simulator) and the 8-character name field inside the dialog panels whose
// corner is (34, 315) (diagram creator, program transfers).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "screen/keyboard.h"
#include "screen/screen.h"

namespace screen {

constexpr uint8_t kOfferExistingFile = 0x80;  // InputFileName spec bit 7: F6 chooses a file
constexpr uint8_t kFileNameLengthMask = 0x7F;

// InputFileName(spec): field of n = spec & 7Fh characters (1..8). With kOfferExistingFile and a
// current diagram name (the editor's, blank-padded to 8; empty when there is none) the field
// starts with that name in lower case. Result in NameText:
//   " " (length 1)      - cancelled with Esc
//   first byte KeyF6    - the user asked to choose an existing file
//   otherwise           - the name typed, blank-padded to n (typed blanks as '_')
// A field for a diagram's name (FieldText::kName) takes a capital as its lower-case letter:
// names are matched without regard to case, and with Caps Lock on the field still types.
enum class FieldText { kAsTyped, kName };
void InputFileName(Screen& screen, Keys& keys, uint8_t spec,
                   std::string_view current_diagram_name = {},
                   FieldText field_text = FieldText::kAsTyped);

constexpr const char* kDiagramExistsWarning =
    "Dijagram postoji! Pritisnite ESC ako `elite unos novog imena.";

struct PanelNameOptions {
    // Warn when NAME.sav exists in the current directory; Esc on the warning starts the input
    // again, any other key accepts the name.
    bool check_existing = false;
    // The creator's second and later diagram names: Esc does not cancel.
    bool esc_ignored = false;
    // Receives the accepted name without trailing blanks (the creator's current name).
    std::string* accepted_name = nullptr;
    // NameFieldShift: pixels the field and its echo move right (left when negative) to follow
    // a prompt of another length.
    int field_shift = 0;
};

// InputPanelName(name, check): name receives 8 characters (blank-filled, typed blanks as '_');
// a blank first character means cancelled.
void InputPanelName(Screen& screen, Keys& keys, std::string& name, const PanelNameOptions& options);

}  // namespace screen
