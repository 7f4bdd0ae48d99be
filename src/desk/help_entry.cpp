#include "desk/help_entry.h"

#include "desk/fatal_exit.h"
#include "screen/help.h"

namespace desk {

void RunHelp(Desk& desk) {
    pc::DosFile& file = desk.work_file;
    screen::HelpSource source{
        .open =
            [&] {
                if (OpenAuxFile(desk.aux, file) != auxfile::AuxStatus::kOk) DiskErrorFatal(desk);
            },
        .read =
            [&](int topic, std::span<uint8_t> buffer, uint32_t* length) {
                return ReadHelpText(desk.aux, file, topic, buffer, length) == auxfile::AuxStatus::kOk;
            },
        .read_failed = [&] { DiskErrorFatal(desk); },
        .close = [&] { (void)auxfile::CloseAuxFile(file); },
    };
    screen::ShowHelp(desk.screen, desk.keys, source);
}

}  // namespace desk
