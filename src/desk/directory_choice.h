// Finding the folder chooser and taking its answer. The chooser is NCD.EXE: in the current
// directory, then in the folders of PATH, then beside plcdesk, then where an install puts it
// (kInstalledChooserFolder beside plcdesk's bin folder). A chooser of ours changes the
// one current directory of the stand-in DOS itself; any other program writes the folder it
// chose into the file named by PLCDESK_CHOICE_FILE (an empty file: no change).
#pragma once
#include <optional>
#include <string>

#include "platform/dos_system.h"

namespace desk {

inline constexpr char kChooserName[] = "NCD.EXE";
inline constexpr char kInstalledChooserFolder[] = "../libexec/plcdesk";
inline constexpr char kChoiceFileVariable[] = "PLCDESK_CHOICE_FILE";
// The longest folder name taken from a chooser.
inline constexpr size_t kChosenFolderMax = 4095;

// The chooser's full path, or empty when it is nowhere.
std::string FindChooser(pc::DosSystem& dos, const std::string& program_folder);

struct ChosenFolder {
    enum Kind { kNone, kFolder, kRefused } kind = kNone;
    std::string path;  // kFolder: full path, not yet known to be a folder
};

// What the chooser wrote: nothing (kNone); a name too long, or with a NUL in it (kRefused); or
// a folder name, relative ones taken from started_in, the folder the chooser started in. The
// line end a shell command leaves is not part of the name.
ChosenFolder ReadChosenFolder(pc::DosSystem& dos, const std::string& written,
                              const std::string& started_in);

// The contents of the choice file, at most kChosenFolderMax + 1 bytes; empty when unreadable.
std::string ReadChoiceFile(const std::string& path);

}  // namespace desk
