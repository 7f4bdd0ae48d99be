// The listing viewer of the main menu: the compiler's (.LST) and the diagram creator's (.L$T)
// listings of the current directory in two lists side by side, oldest first, with a throbbing
// selection; Enter shows the chosen file's summary and its lines in the listing window.
#pragma once
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace desk {

inline constexpr char kNoListingsLine1[] = "NEMA LST/L$T FAJLOVA";
inline constexpr char kNoListingsLine2[] = "U OVOM DIREKTORIJUMU";

enum class ViewerEnd {
    kMenuKept,     // only the error box was shown, and the menu screen is as it was
    kMenuCleared,  // the work area was cleared: the menu is drawn again
};

// More than 1000 listings of one kind end the program (through the fatal handler).
ViewerEnd ViewListings(screen::Screen& scr, screen::Keys& keys, screen::Sounds& sounds);

}  // namespace desk
