// The help of the main menu on the auxiliary data file: its texts read through the help index,
// a disk error ending the program.
#pragma once
#include "core/desk.h"

namespace core {

void RunHelp(Desk& desk);

}  // namespace core
