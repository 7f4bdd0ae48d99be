// The colour settings of the main menu, stored by the settings writer of the auxiliary data
// file (in place, or in the user's copy when plc.h51 cannot be written).
#pragma once
#include "desk/desk.h"

namespace desk {

void RunColourSettings(Desk& desk);

}  // namespace desk
