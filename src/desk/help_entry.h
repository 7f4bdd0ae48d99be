// The help of the main menu on the auxiliary data file: its texts read through the help index,
// a disk error ending the program.
#pragma once
#include "desk/desk.h"

namespace desk {

void RunHelp(Desk& desk);

}  // namespace desk
