// The three small dialogs of the main menu that change the link settings: the baud rate ('z'),
// the COM port ('p') and the PLC address ('a'). Each saves its one byte through save as soon as
// the user confirms with Enter (the caller writes it into plc.h51 in place and ends the program
// on a disk error); Esc leaves the setting as it was. The new values take effect at the next
// InitPort. Each puts back the part of the menu it covered and the menu's palette.
#pragma once
#include <cstdint>
#include <functional>

#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace desk {

using SaveSetting = std::function<void(uint8_t)>;

struct DialogUnits {
    screen::Screen& screen;
    screen::Keys& keys;
    screen::Sounds& sounds;
};

// The four notes that confirm a choice.
void ConfirmTone(screen::Sounds& sounds);

// true when Enter saved a new value.
bool BaudDialog(const DialogUnits& u, uint8_t& baud_index, const SaveSetting& save);
bool ComPortDialog(const DialogUnits& u, uint8_t& com_port, const SaveSetting& save);
// The address typed is in use at once, also when the dialog then ends with Esc; only Enter
// saves it.
bool AddressDialog(const DialogUnits& u, uint8_t& plc_address, const SaveSetting& save);

}  // namespace desk
