#include "desk/creator/creator_command.h"

#include "desk/creator/creator_panel.h"
#include "desk/fatal_exit.h"
#include "diagram/sav_table.h"
#include "platform/dos_file.h"

namespace desk {

void RunDiagramCreator(Desk& desk) {
    const creator::CreateResult r = desk::RunCreatorPanel(desk.screen, desk.keys, desk.creator);
    if (r.status == creator::status::kListingWriteError && r.listing_base != "*") {
        // A listing that failed is never left half written: only its pending copy can remain.
        desk.work_file.assign(pc::PendingName(r.listing_base + ".L$T"));
        desk.work_file.erase();
        desk.work_file.io_result();
    }
    if (diagram::ScanSavFiles(desk.pc.dos, desk.sav_table) == diagram::ScanStatus::TooManyFiles) {
        FatalExit(desk, diagram::kTooManyFilesMessage);
    }
    // The editor keeps its own diagram and file name; the new one is offered for loading.
    if (r.created_name != "*")
        diagram::FindInSavTable(desk.sav_table, diagram::PadName(r.created_name));
}

}  // namespace desk
