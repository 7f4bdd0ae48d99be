/*
 * Finds the auxiliary data file, reads it whole and hands out either all of it or just the
 * connection message. Both ways go through ReadAuxData, so they use the same file and give the
 * same reasons for failure.
 */
#include "conn_error_text.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "core/aux_data_file.h"
#include "core/aux_file_location.h"
#include "core/find_aux_files.h"
#include "platform/dos_system.h"

namespace plctool {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first hit wins: the user's copy, then the search along PATH, then the program's folder and
// its data subfolder. An empty result means not found.
std::string FindAuxFile(pc::DosSystem& dos, const std::string& user_folder) {
    const std::string user_copy = core::AuxUserCopyPath(user_folder);
    if (IsRegularFile(user_copy)) return user_copy;
    std::string found = dos.fsearch(core::kAuxFileName, dos.get_env("PATH"));
    for (const std::string& folder :
         {dos.program_folder(), dos.program_folder() + "/" + core::kInstalledDataFolder}) {
        // With an empty program folder the path would begin with a slash and point at the root of
        // the file system.
        if (found.empty() && !dos.program_folder().empty()) {
            found = dos.fsearch(folder + "/" + core::kAuxFileName, "");
        }
    }
    return found;
}

}  // namespace

std::unique_ptr<core::AuxData> ReadAuxData(std::string& problem) {
    pc::DosSystem dos;
    auto aux = std::make_unique<core::AuxData>();
    aux->user_folder = core::AuxUserFolder(dos.get_env("XDG_CONFIG_HOME"), dos.get_env("HOME"));
    aux->aux_path = FindAuxFile(dos, aux->user_folder);
    if (aux->aux_path.empty()) {
        problem = std::string(core::kAuxFileName) + " not found";
        return nullptr;
    }
    pc::DosFile file;
    std::vector<uint8_t> scratch(core::aux::kMaxFileSize);
    // The index is built first, and the read is tried only if that worked, on the same file
    // object.
    if (core::IndexAuxFile(*aux, file, scratch) != core::AuxStatus::kOk ||
        core::ReadAuxFile(*aux, file) != core::AuxStatus::kOk) {
        problem = "cannot read " + aux->aux_path;
        return nullptr;
    }
    return aux;
}

std::optional<std::string> ReadConnErrorText(std::string& problem) {
    const std::unique_ptr<core::AuxData> aux = ReadAuxData(problem);
    if (!aux) return std::nullopt;
    // The text is copied into the result before the data it belongs to is freed.
    return aux->conn_error_text;
}

}  // namespace plctool
