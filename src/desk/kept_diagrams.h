// The diagrams kept by the program's ends (unsaved_diagram.h), found again: plcdesk --recover
// lists them newest first, plcdesk --recover N [NAME] copies one into the current folder
// under a name no diagram file there has, and start-up says in one line when some are kept.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace desk {

struct KeptDiagram {
    std::string path;   // the kept file
    std::string shown;  // its path below the unsaved folder, as the list shows it
    std::string stamp;  // YYYYMMDD-HHMMSS of the end that kept it
    int suffix = 1;     // N of STAMP-N, the later of ends in the same second; 1 without
    std::string name;   // the diagram name a copy takes (TableName)
};

// NAME.sav in a folder STAMP or STAMP-N, and NAME-STAMP.sav or NAME-STAMP-N.sav in the
// unsaved folder itself (where earlier versions kept them); newest first. Links are not
// followed, so that everything listed lies inside the folder; other entries are left out.
std::vector<KeptDiagram> ListKeptDiagrams(const std::string& unsaved_folder);

// name (1 to 8 characters) when no NAME.sav of folder has it, in any case, and no diagram of
// the table would show as it; else the name with 1, 2, 3, ... at its end, its last characters
// giving way where the number would make it longer than 8 (NONAME## gives NONAME#1).
std::string FreeDiagramName(const std::string& folder, const std::string& name);

// plcdesk --recover with the words after it, on kept, the list of unsaved_folder: no words list
// the kept diagrams on out; N [NAME] copies diagram N of the list into current_folder (as
// NAME, else its own name; a free name in either case) and says on out which file it made.
// Exit status: 0 done, 1 the copy failed or no unsaved folder is known, 2 words that do not
// name a diagram of the list.
int RecoverCommand(const std::string& unsaved_folder, const std::vector<KeptDiagram>& kept,
                   const std::string& current_folder, const std::vector<std::string>& words,
                   std::ostream& out, std::ostream& err);

// The start-up line when diagrams are kept, without a line end; empty when none are.
std::string KeptDiagramsNotice(const std::string& unsaved_folder);

// The command line's words after the program's name: when the first is --recover, the
// command's exit status, run on the environment's unsaved folder and the current folder.
std::optional<int> AnswerRecoverOption(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err);

}  // namespace desk
