// Opening the listing chosen in the viewer: its summary (time, size, lines, keys) beside the
// listing window, or the message that refuses it.
#pragma once
#include <string_view>

#include "screen/keyboard.h"
#include "screen/listing_viewer_files.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace screen {

// Opens the entry's file, shows its summary and the window of 23 lines until Esc, and leaves
// the work area cleared with the palette black. A file that is empty, has too many lines or
// is not a listing is refused with its message.
void ShowChosenListing(Screen& scr, Keys& keys, Sounds& sounds, const ListingFileEntry& entry,
                       ListingKind kind);

// What a refusal clears first: the menu's work area, or the editor's view above its legend.
enum class RefusalBackground { kWorkArea, kScreenTop };

// A refusal shown alone on the cleared background, with ErrorBeep, until a key is pressed.
// Colours 13 and 14 are changed until the next ShowPalette.
void ShowListingRefusal(Screen& scr, Keys& keys, Sounds& sounds, std::string_view message,
                        RefusalBackground background = RefusalBackground::kWorkArea);

}  // namespace screen
