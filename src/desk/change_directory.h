// The directory change of the main menu: the folder chooser runs in text mode, the menu is
// drawn again, and the table of diagram files follows the current directory.
#pragma once
#include "desk/desk.h"

namespace desk {

inline constexpr char kChooserNotFound[] = "nije na|en u pathu.";
inline constexpr char kChooserNoMemory1[] = "Manjak memorije";
inline constexpr char kChooserNoMemory2[] = "za izvr{enje NCD.EXE";
inline constexpr char kChooserDosError[] = "DOS gre{ka";

// Leaves the menu screen as it was (drawn again after the chooser's text mode).
void ChangeDirectory(Desk& desk);

}  // namespace desk
