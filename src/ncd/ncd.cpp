/*
 * Runs the chooser as a loop of draw, wait for a key, act on it. Movement keys go to the
 * FolderTree and ordinary characters extend a search text. That text is always a prefix, case
 * aside, of the selected row's name: it grows only when JumpTo finds a match and is cleared by
 * every movement key. The current directory changes only on Enter.
 */
#include "ncd/ncd.h"

#include "ncd/folder_tree.h"
#include "ncd/tree_view.h"

namespace ncd {

namespace {

constexpr uint8_t kTextMode = 3;
constexpr uint16_t kHiddenCursor = 0x2020;
constexpr uint8_t kEsc = 0x1B, kEnter = 0x0D, kBackspace = 0x08;
constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kPgUp = 0x49, kPgDn = 0x51,
                  kHome = 0x47, kEnd = 0x4F;
constexpr unsigned kRefusedHz = 440;
constexpr uint64_t kRefusedUs = 60000;
constexpr size_t kTypedMax = 40;

// A host that asks the program to quit (its window closed) gets Esc: nothing changes.
uint16_t WaitKey(pc::BiosKeyboard& keyboard) {
    for (;;) {
        if (keyboard.quit_requested) return kEsc;
        if (auto key = keyboard.read_key()) return *key;
    }
}

// Sounds 440 Hz for 60 ms and holds the program up for that time.
void Refuse(pc::Pc& pc) {
    pc.speaker.on(kRefusedHz);
    pc.clock.idle_until(pc.clock.now_us() + kRefusedUs);
    pc.speaker.off();
}

// An extended key; false when the scan code is none of the tree's keys.
bool MoveKey(FolderTree& tree, uint8_t scan) {
    // The sums below may leave the list, such as -1 from the top row, because Select clamps them.
    const int sel = tree.selected();
    switch (scan) {
        case kUp:
            tree.Select(sel - 1);
            return true;
        case kDown:
            tree.Select(sel + 1);
            return true;
        case kPgUp:
            tree.Select(sel - kTreeRows);
            return true;
        case kPgDn:
            tree.Select(sel + kTreeRows);
            return true;
        case kHome:
            tree.Select(0);
            return true;
        case kEnd:
            tree.Select(static_cast<int>(tree.rows().size()) - 1);
            return true;
        case kRight:
            tree.OpenOrEnter();
            return true;
        case kLeft:
            tree.CloseOrLeave();
            return true;
        // False tells the caller to keep the typed text. A movement key returns true even when the
        // selection could not move.
        default:
            return false;
    }
}

// Typing: the name so far, each letter narrowing it; a letter that matches no folder is refused.
void TypeKey(pc::Pc& pc, FolderTree& tree, std::string& typed, uint8_t ch) {
    if (ch == kBackspace) {
        // Only the text gets shorter. The selection stays, as its name still begins with what is
        // left.
        if (!typed.empty()) typed.pop_back();
        return;
    }
    // Control characters and anything beyond 40 characters are ignored without a sound.
    if (ch < 0x20 || typed.size() >= kTypedMax) return;
    // The longer text is tried before it is stored, so a refused letter changes neither the text
    // nor the selection.
    if (tree.JumpTo(typed + static_cast<char>(ch))) {
        typed += static_cast<char>(ch);
    } else {
        Refuse(pc);
    }
}

}  // namespace

int RunNcd(pc::Pc& pc, const std::vector<std::string>& args) {
    pc.video.set_mode(kTextMode);
    // Parameters end the run after the mode is set but before the tree is read.
    if (!args.empty()) return kExitUsage;
    pc.video.set_cursor_shape(kHiddenCursor);
    FolderTree tree(pc.dos, pc.dos.get_dir());
    TreeView view(pc);
    std::string typed;
    // Drops keys pressed before the first drawing, which could otherwise choose a folder unseen.
    pc.keyboard.flush();
    for (;;) {
        view.Draw(tree, typed);
        const uint16_t key = WaitKey(pc.keyboard);
        // The low byte is the character, the high byte the scan code. The Esc that WaitKey makes
        // up has scan code 0, so Esc is tested by character.
        const auto ch = static_cast<uint8_t>(key & 0xFF);
        const auto scan = static_cast<uint8_t>(key >> 8);
        if (ch == kEsc) return kExitDone;
        if (ch == kEnter) {
            // On failure the loop goes on with the tree, the selection and the typed text as they
            // were.
            if (pc.dos.ch_dir(tree.selected_row().path) == 0) return kExitDone;
            Refuse(pc);  // gone since it was listed
            continue;
        }
        // The BIOS marks extended keys with character 0, or 0xE0 for the grey keys, so a typed
        // character 0xE0 cannot reach the search.
        if (ch == 0 || ch == 0xE0) {
            if (MoveKey(tree, scan)) typed.clear();
            continue;
        }
        TypeKey(pc, tree, typed, ch);
    }
}

void NcdMain(pc::Pc& pc, const std::vector<std::string>& args) {
    // RunNcd has returned before the throw, so its tree and view are already destroyed.
    throw pc::ProgramEnd{RunNcd(pc, args)};
}

}  // namespace ncd
