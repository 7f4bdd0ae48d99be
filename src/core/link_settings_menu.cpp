#include "core/link_settings_menu.h"

#include "core/fatal_exit.h"
#include "link/link_settings_dialogs.h"

namespace core {

namespace {

plclink::DialogUnits Units(Desk& desk) { return {desk.screen, desk.keys, desk.sounds}; }

// A setting that cannot be written ends the program, as every disk error of the short file
// operations does.
plclink::SaveSetting Saver(Desk& desk, AuxStatus (*write)(AuxData&, pc::DosFile&, uint8_t)) {
    return [&desk, write](uint8_t value) {
        if (write(desk.aux, desk.work_file, value) != AuxStatus::kOk) DiskErrorFatal(desk);
    };
}

}  // namespace

plclink::LinkSettings CurrentLinkSettings(const AuxData& aux) {
    return {aux.baud_index, aux.com_port, aux.plc_address};
}

MenuAfter BaudSetting(Desk& desk) {
    plclink::BaudDialog(Units(desk), desk.aux.baud_index, Saver(desk, WriteBaudIndex));
    return MenuAfter::kMenuKept;
}

MenuAfter ComPortSetting(Desk& desk) {
    plclink::ComPortDialog(Units(desk), desk.aux.com_port, Saver(desk, WriteComPort));
    return MenuAfter::kMenuKept;
}

MenuAfter AddressSetting(Desk& desk) {
    plclink::AddressDialog(Units(desk), desk.aux.plc_address, Saver(desk, WritePlcAddress));
    return MenuAfter::kMenuKept;
}

}  // namespace core
