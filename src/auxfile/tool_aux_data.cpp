/*
 * Gives a separate tool the same decoded settings as the main program, without asking for the
 * splash file. FindAuxFile picks the path, then IndexAuxFile and ReadAuxFile fill an AuxData that
 * the caller owns. A failure returns null and puts the reason in problem.
 */
#include "auxfile/tool_aux_data.h"

#include <sys/stat.h>

#include <vector>

#include "auxfile/aux_file_location.h"
#include "auxfile/find_aux_files.h"
#include "platform/dos_file.h"
#include "platform/dos_system.h"

namespace auxfile {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindAuxFile(pc::DosSystem& dos, const std::string& user_folder) {
    const std::string user_copy = AuxUserCopyPath(user_folder);
    if (IsRegularFile(user_copy)) return user_copy;
    std::string found = dos.fsearch(kAuxFileName, dos.get_env("PATH"));
    // The first hit wins, since later folders are tried only while found is empty.
    for (const std::string& folder :
         {dos.program_folder(), dos.program_folder() + "/" + kInstalledDataFolder}) {
        if (found.empty() && !dos.program_folder().empty()) {
            found = dos.fsearch(folder + "/" + kAuxFileName, "");
        }
    }
    return found;
}

}  // namespace

std::unique_ptr<AuxData> ReadToolAuxData(std::string& problem) {
    pc::DosSystem dos;
    auto aux = std::make_unique<AuxData>();
    aux->user_folder = AuxUserFolder(dos.get_env("XDG_CONFIG_HOME"), dos.get_env("HOME"));
    aux->aux_path = FindAuxFile(dos, aux->user_folder);
    if (aux->aux_path.empty()) {
        problem = std::string(kAuxFileName) + " not found";
        return nullptr;
    }
    pc::DosFile file;
    std::vector<uint8_t> scratch(aux::kMaxFileSize);
    // The order matters: indexing checks the file size before ReadAuxFile reads the tables, and a
    // failure there skips the second call.
    if (IndexAuxFile(*aux, file, scratch) != AuxStatus::kOk ||
        ReadAuxFile(*aux, file) != AuxStatus::kOk) {
        problem = "cannot read " + aux->aux_path;
        return nullptr;
    }
    return aux;
}

}  // namespace auxfile
