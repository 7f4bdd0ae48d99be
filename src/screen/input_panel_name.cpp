// The 8-character name field inside the dialog panels whose corner is (34, 315), read with the
// creator's key reader.
#include <string>

#include "platform/dos_system.h"
#include "screen/input_line.h"
#include "screen/name_characters.h"

namespace screen {

namespace {

constexpr int kNameLen = 8;
constexpr int kFieldX = 362, kFieldY1 = 345, kFieldY2 = 360, kPitch = 9;

// Reads the name until Enter accepts a non-blank one or Esc cancels. Returns false on Esc.
bool TypeName(Screen& scr, Keys& keys, std::string& name, bool esc_ignored, int shift) {
    name.assign(kNameLen, ' ');
    int p = 0;
    scr.FillBox(kFieldX + shift, kFieldY1, kFieldX + 72 + shift, kFieldY2, 8);
    for (;;) {
        const int q = p == kNameLen ? kNameLen - 1 : p;
        scr.FillBox(kFieldX + kPitch * q + shift, kFieldY1, kFieldX + kPitch * (q + 1) + shift,
                    kFieldY2, 8);
        scr.DrawGlyphText(328 + shift, 30, name);
        const KeyCode k = keys.ReadNameFieldKey();
        if (IsNameCharacter(k)) {
            if (p < kNameLen) ++p;
            name[p - 1] = StoredNameCharacter(k);
        } else if (k == KeyBackspace) {
            if (p > 0) name[p-- - 1] = ' ';
        } else if (k == KeyEnter && name[0] != ' ') {
            return true;
        } else if (k == KeyEsc && !esc_ignored) {
            name[0] = ' ';
            return false;
        }
    }
}

bool SavFileExists(pc::Pc& pc, std::string_view name) {
    pc::SearchRec rec;
    return pc.dos.find_first(std::string(name) + ".sav", 0, rec) == pc::doserr::kOk;
}

// The creator's status line warns; Esc there asks for the name again.
bool ConfirmExistingName(Screen& scr, Keys& keys) {
    scr.FillBox(34, 363, 601, 378, 8);
    scr.ShowStatusMessage(kDiagramExistsWarning);
    const KeyCode k = keys.ReadNameKey(0);
    scr.FillBox(34, 363, 601, 378, 8);
    return k != KeyEsc;
}

}  // namespace

void InputPanelName(Screen& scr, Keys& keys, std::string& name, const PanelNameOptions& options) {
    for (;;) {
        if (!TypeName(scr, keys, name, options.esc_ignored, options.field_shift)) return;
        const std::string_view accepted = WithoutTrailingBlanks(name);
        if (options.accepted_name) *options.accepted_name = std::string(accepted);
        if (!options.check_existing || !SavFileExists(scr.pc(), accepted)) return;
        if (ConfirmExistingName(scr, keys)) return;
    }
}

}  // namespace screen
