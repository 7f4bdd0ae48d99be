// The ladder editor as the menu and the start-up enter it. Returns when the user goes back to
// the menu (Esc); the caller enters the menu again.
#pragma once
#include "core/desk.h"

namespace core {

void RunEditor(Desk& desk);

}  // namespace core
