// plc.h51 as the programs beside plcdesk (plctool, plcgate) find it: the user's copy, else the
// current directory, the folders of PATH, the folder of the executable and the installed data
// folder beside it.
#pragma once

#include <memory>
#include <string>

#include "auxfile/aux_data_file.h"

namespace auxfile {

// Everything plcdesk reads from plc.h51 at start-up; nothing when no readable file is found,
// problem then says why ("plc.h51 not found", "cannot read PATH").
std::unique_ptr<AuxData> ReadToolAuxData(std::string& problem);

}  // namespace auxfile
