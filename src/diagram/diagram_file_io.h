// Diagram files on disk: loading NAME.sav into the diagram and writing the diagram into it,
// with the bookkeeping of the names (FileName, DiagramName, SavTable, Modified). No screen
// work here; the editor's load and save commands show the messages and redraw.
#pragma once
#include <string>

#include "diagram/diagram_file.h"
#include "diagram/ladder_grid.h"
#include "diagram/sav_table.h"

namespace pc {
class DosFile;
}

namespace diagram {

// A diagram file that is there but cannot be opened (no permission, or a folder of that name).
inline constexpr char kUnreadableMessage[] = "Fajl se ne mo`e pro~itati!";

// Whether NAME.sav is in the current directory (any case), readable or not. Goes through file
// and closes it.
bool DiagramFileExists(pc::DosFile& file, const std::string& name8);

enum class LoadOutcome {
    Loaded,
    NotFound,       // nothing changed
    BadFile,        // the diagram is empty: kBadFileMessage, or kBadFileFatalMessage at the
                    // fatal end of a run started with a diagram name
    NotInSavTable,  // loaded, but the caller ends the program with kSavTableFaultMessage
    Unreadable,     // there but cannot be opened: kUnreadableMessage; nothing changed
};

// Loads NAME.sav (name upper-cased and padded to 8) into d. Loaded: FileName and DiagramName
// := the name, SavCurrent := its index, Modified clear. The file goes through `file`, which
// is closed again.
LoadOutcome LoadDiagramFile(pc::DosFile& file, const std::string& name, Diagram& d, SavTable& t);

enum class WriteOutcome {
    Written,
    WriteError,     // pc::kDiskErrorText; the old file, the names, the table and Modified stay
    NotInSavTable,  // written, but the caller ends the program with kSavTableFaultMessage
};

// Writes d into NAME.sav. The caller has made LastUsedRow exact and refused an empty grid
// and a full table. The bytes go to the pending name first, which replaces the old file in
// one step only once it is complete and on the disk, so neither a failed nor a killed save
// costs the file saved before. A read-only NAME.sav is refused as a write error. Written:
// FileName and DiagramName := the name, a new name is appended to the table (an existing
// one looked up), Modified clear.
WriteOutcome WriteDiagramFile(pc::DosFile& file, const std::string& name, Diagram& d, SavTable& t);

}  // namespace diagram
