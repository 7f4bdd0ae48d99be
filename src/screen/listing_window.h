// The listing window: a panel of n lines over an open listing whose line table is built, titled
// with the listing's file name, scrolled with the cursor keys, Home, End, PgUp and PgDn (and Enter
// in the small window) until Esc. The listing viewer shows it with 23 lines, the compile command
// with 17.
#pragma once
#include <string_view>

#include "screen/keyboard.h"
#include "screen/listing_window_lines.h"
#include "screen/screen.h"

namespace screen {

constexpr int kViewerWindowLines = 23;
constexpr int kCompileWindowLines = 17;

// Shows the listing until Esc, then closes its file (a failed close ends the program).
void ShowListingWindow(Screen& scr, Keys& keys, OpenListing& listing, int n,
                       std::string_view title);

}  // namespace screen
