/*
 * Loads a named diagram for a subcommand and turns each way the load can fail into one message on
 * err, which begins with that subcommand's name. The loader needs a table of names, so a temporary
 * one holding just this name is built for the call and dropped afterwards.
 */
#include "tool_diagram.h"

#include <memory>
#include <ostream>

#include "ladder/model/diagram_file_io.h"
#include "ladder/model/sav_table.h"
#include "platform/dos_file.h"
#include "yu_text.h"

namespace plctool {

bool LoadToolDiagram(const std::string& name, std::string_view command, ladder::Diagram& diagram,
                     std::ostream& err) {
    auto table = std::make_unique<ladder::SavTable>();
    ladder::AppendToSavTable(*table, ladder::PadName(name));
    pc::DosFile file;
    switch (ladder::LoadDiagramFile(file, name, diagram, *table)) {
        case ladder::LoadOutcome::NotFound:
            err << "plctool " << command << ": " << name << ".sav not found\n";
            return false;
        case ladder::LoadOutcome::Unreadable:
            err << "plctool " << command << ": " << name << ".sav cannot be read\n";
            return false;
        case ladder::LoadOutcome::BadFile:
            err << "plctool " << command << ": " << name
                << ".sav: " << YuToUtf8(ladder::kBadFileMessage) << '\n';
            return false;
        // Both outcomes count as success, as the table matters only within this call.
        case ladder::LoadOutcome::Loaded:
        case ladder::LoadOutcome::NotInSavTable:
            break;
    }
    return true;
}

}  // namespace plctool
