#include "conn_error_text.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "auxfile/aux_data_file.h"
#include "auxfile/aux_file_location.h"
#include "auxfile/find_aux_files.h"
#include "platform/dos_system.h"

namespace plctool {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindAuxFile(pc::DosSystem& dos, const std::string& user_folder) {
    const std::string user_copy = auxfile::AuxUserCopyPath(user_folder);
    if (IsRegularFile(user_copy)) return user_copy;
    std::string found = dos.fsearch(auxfile::kAuxFileName, dos.get_env("PATH"));
    for (const std::string& folder :
         {dos.program_folder(), dos.program_folder() + "/" + auxfile::kInstalledDataFolder}) {
        if (found.empty() && !dos.program_folder().empty()) {
            found = dos.fsearch(folder + "/" + auxfile::kAuxFileName, "");
        }
    }
    return found;
}

}  // namespace

std::unique_ptr<auxfile::AuxData> ReadAuxData(std::string& problem) {
    pc::DosSystem dos;
    auto aux = std::make_unique<auxfile::AuxData>();
    aux->user_folder = auxfile::AuxUserFolder(dos.get_env("XDG_CONFIG_HOME"), dos.get_env("HOME"));
    aux->aux_path = FindAuxFile(dos, aux->user_folder);
    if (aux->aux_path.empty()) {
        problem = std::string(auxfile::kAuxFileName) + " not found";
        return nullptr;
    }
    pc::DosFile file;
    std::vector<uint8_t> scratch(auxfile::aux::kMaxFileSize);
    if (auxfile::IndexAuxFile(*aux, file, scratch) != auxfile::AuxStatus::kOk ||
        auxfile::ReadAuxFile(*aux, file) != auxfile::AuxStatus::kOk) {
        problem = "cannot read " + aux->aux_path;
        return nullptr;
    }
    return aux;
}

std::optional<std::string> ReadConnErrorText(std::string& problem) {
    const std::unique_ptr<auxfile::AuxData> aux = ReadAuxData(problem);
    if (!aux) return std::nullopt;
    return aux->conn_error_text;
}

}  // namespace plctool
