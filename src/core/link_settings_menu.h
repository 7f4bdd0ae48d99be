// The main menu's link settings: the baud rate ('z'), the COM port ('p') and the PLC address
// ('a'), each saved into plc.h51 in place as the user confirms it.
#pragma once
#include "core/desk.h"
#include "core/menu_commands.h"
#include "link/link_settings.h"

namespace core {

// The settings as the next InitPort is to use them.
plclink::LinkSettings CurrentLinkSettings(const AuxData& aux);

// The menu's entries: each dialog puts back what it covered.
MenuAfter BaudSetting(Desk& desk);
MenuAfter ComPortSetting(Desk& desk);
MenuAfter AddressSetting(Desk& desk);

}  // namespace core
