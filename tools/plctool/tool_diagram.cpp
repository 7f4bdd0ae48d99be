/*
 * Loads a subcommand's diagram through the editor's loader, which also wants a table of diagram
 * names. A fresh table holding just this name is made for the call, and the loader's outcome
 * becomes either true or a message on err and false.
 */
#include "tool_diagram.h"

#include <memory>
#include <ostream>

#include "diagram/diagram_file_io.h"
#include "diagram/sav_table.h"
#include "english_messages.h"
#include "platform/dos_file.h"

namespace plctool {

bool LoadToolDiagram(const std::string& name, std::string_view command, diagram::Diagram& diagram,
                     std::ostream& err) {
    auto table = std::make_unique<diagram::SavTable>();
    diagram::AppendToSavTable(*table, diagram::PadName(name));
    pc::DosFile file;
    switch (diagram::LoadDiagramFile(file, name, diagram, *table)) {
        case diagram::LoadOutcome::NotFound:
            err << "plctool " << command << ": " << name << ".sav not found\n";
            return false;
        case diagram::LoadOutcome::Unreadable:
            err << "plctool " << command << ": " << name << ".sav cannot be read\n";
            return false;
        case diagram::LoadOutcome::BadFile:
            err << "plctool " << command << ": " << name << ".sav: " << BadDiagramFileText()
                << '\n';
            return false;
        case diagram::LoadOutcome::Loaded:
        // Counts as success like Loaded, so a subcommand goes on with the diagram in both cases.
        case diagram::LoadOutcome::NotInSavTable:
            break;
    }
    return true;
}

}  // namespace plctool
