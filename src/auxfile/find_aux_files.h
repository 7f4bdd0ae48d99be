// Finding the two companion files of plcdesk: the splash program "zorvik.exe" and the
// auxiliary data file "plc.h51". The user's own copy of plc.h51 (made when the file found could
// not take a setting) comes first; then the current directory, the folders of PATH and, since
// the programs are not installed into a PATH folder, the folder of the plcdesk executable and
// the data folder an install puts beside it.
#pragma once
#include <optional>
#include <string>

#include "platform/dos_system.h"

namespace auxfile {

inline constexpr char kSplashFileName[] = "zorvik.exe";
inline constexpr char kMissingAuxFilesMessage[] = "nedostaju pomocni fajlovi";
// Where an install puts plc.h51, relative to the folder of the installed executables.
inline constexpr char kInstalledDataFolder[] = "../share/plcdesk";

// Whether name is missing from the current directory (a path search limited to it).
bool FileMissingHere(pc::DosSystem& dos, const std::string& name);

struct AuxFilePlaces {
    std::string user_folder;     // where the user's copy of plc.h51 would be
    std::string path_list;       // the PATH variable
    std::string program_folder;  // the executable's folder
};

struct AuxFilesFound {
    std::string splash_path;  // SplashPath
    std::string aux_path;     // AuxPath
};

// Both paths, or nothing when either file is nowhere to be found. Found in the current
// directory, each is its bare name; found elsewhere, its full path.
std::optional<AuxFilesFound> FindAuxFiles(pc::DosSystem& dos, const AuxFilePlaces& places);

}  // namespace auxfile
