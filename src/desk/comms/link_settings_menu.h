// The main menu's link settings: the baud rate ('z'), the COM port ('p') and the PLC address
// ('a'), each saved into plc.h51 in place as the user confirms it.
#pragma once
#include "desk/desk.h"
#include "desk/menu_commands.h"
#include "link/link_settings.h"

namespace desk {

// The settings as the next InitPort is to use them.
plclink::LinkSettings CurrentLinkSettings(const auxfile::AuxData& aux);

// The menu's entries: each dialog puts back what it covered.
MenuAfter BaudSetting(Desk& desk);
MenuAfter ComPortSetting(Desk& desk);
MenuAfter AddressSetting(Desk& desk);

}  // namespace desk
