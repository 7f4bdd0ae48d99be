/*
 * Feeds ShowHelp from the auxiliary file, held open in desk.work_file from open to close, so
 * nothing else may use that file meanwhile.
 */
#include "desk/help_entry.h"

#include "desk/fatal_exit.h"
#include "desk/help/help.h"

namespace desk {

void RunHelp(Desk& desk) {
    pc::DosFile& file = desk.work_file;
    // The callbacks refer to locals, which works because ShowHelp finishes before they go.
    desk::HelpSource source{
        .open =
            [&] {
                if (OpenAuxFile(desk.aux, file) != auxfile::AuxStatus::kOk) DiskErrorFatal(desk);
            },
        .read =
            [&](int topic, std::span<uint8_t> buffer, uint32_t* length) {
                return ReadHelpText(desk.aux, file, topic, buffer, length) ==
                       auxfile::AuxStatus::kOk;
            },
        .read_failed = [&] { DiskErrorFatal(desk); },
        .close = [&] { (void)auxfile::CloseAuxFile(file); },
    };
    desk::ShowHelp(desk.screen, desk.keys, source);
}

}  // namespace desk
