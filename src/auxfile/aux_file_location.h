// Where settings go when the auxiliary data file found cannot be written (a system-wide
// install): a copy in the user's configuration folder, made once and used from then on. The
// start-up searches that folder before the usual places.
#pragma once
#include <string>

namespace auxfile {

constexpr const char* kAuxFileName = "plc.h51";

// $XDG_CONFIG_HOME/plcdesk when that is an absolute path, else $HOME/.config/plcdesk; empty when
// neither is known.
std::string AuxUserFolder(const std::string& xdg_config_home, const std::string& home);

// The path of the user's copy in that folder, whether or not it exists yet; empty for an empty
// folder.
std::string AuxUserCopyPath(const std::string& user_folder);

// The full host path of the file a DOS name stands for, so that it is still found after the
// user has changed the current directory.
std::string AuxFullPath(const std::string& dos_name);

// Whether this process may write the file that a DOS name stands for.
bool AuxFileWritable(const std::string& dos_name);

// The path a setting is to be written to: found itself when found_writable; otherwise the user's
// copy, copied from found when it does not exist yet (and made writable for its owner). Empty
// when no copy can be had; the caller treats that as a disk error.
std::string AuxWritePath(const std::string& found, const std::string& user_folder,
                         bool found_writable);

}  // namespace auxfile
