/*
 * Runs the three link-setting dialogs for the menu and hands out the stored settings. Each entry
 * gives its dialog one byte of desk.aux to change and a callback that writes it to disk;
 * CurrentLinkSettings reads the same bytes.
 */
#include "desk/comms/link_settings_menu.h"

#include "desk/comms/link_settings_dialogs.h"
#include "desk/fatal_exit.h"

namespace desk {

namespace {

desk::DialogUnits Units(Desk& desk) { return {desk.screen, desk.keys, desk.sounds}; }

// A setting that cannot be written ends the program, as every disk error of the short file
// operations does.
desk::SaveSetting Saver(Desk& desk,
                        auxfile::AuxStatus (*write)(auxfile::AuxData&, pc::DosFile&, uint8_t)) {
    // Holds desk by reference, so the callback must not outlive it.
    return [&desk, write](uint8_t value) {
        if (write(desk.aux, desk.work_file, value) != auxfile::AuxStatus::kOk) DiskErrorFatal(desk);
    };
}

}  // namespace

plclink::LinkSettings CurrentLinkSettings(const auxfile::AuxData& aux) {
    return {aux.baud_index, aux.com_port, aux.plc_address};
}

MenuAfter BaudSetting(Desk& desk) {
    // The dialog's result is dropped: a confirmed value was already saved through the callback,
    // and the menu stays either way.
    desk::BaudDialog(Units(desk), desk.aux.baud_index, Saver(desk, auxfile::WriteBaudIndex));
    return MenuAfter::kMenuKept;
}

MenuAfter ComPortSetting(Desk& desk) {
    desk::ComPortDialog(Units(desk), desk.aux.com_port, Saver(desk, auxfile::WriteComPort));
    return MenuAfter::kMenuKept;
}

MenuAfter AddressSetting(Desk& desk) {
    desk::AddressDialog(Units(desk), desk.aux.plc_address, Saver(desk, auxfile::WritePlcAddress));
    return MenuAfter::kMenuKept;
}

}  // namespace desk
