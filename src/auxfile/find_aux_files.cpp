/*
 * Looks for both companion files through a fixed order of places and succeeds only when both are
 * found. The current directory is tried for the pair first, then SearchFile looks for each file
 * separately, and a user's copy finally overrides the data file's path.
 */
#include "auxfile/find_aux_files.h"

#include <sys/stat.h>

#include "auxfile/aux_file_location.h"

namespace auxfile {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The current directory, PATH, the executable's folder, then the data folder of an installed
// program beside it (PREFIX/bin/plcdesk finds PREFIX/share/plcdesk); the full path, or empty.
std::string SearchFile(pc::DosSystem& dos, const std::string& name, const AuxFilePlaces& places) {
    std::string found = dos.fsearch(name, places.path_list);
    // Without the folder check, an empty program folder would turn the name into a path in the
    // root directory.
    if (found.empty() && !places.program_folder.empty()) {
        found = dos.fsearch(places.program_folder + "/" + name, "");
    }
    if (found.empty() && !places.program_folder.empty()) {
        found = dos.fsearch(places.program_folder + "/" + kInstalledDataFolder + "/" + name, "");
    }
    return found.empty() ? found : dos.fexpand(found);
}

}  // namespace

bool FileMissingHere(pc::DosSystem& dos, const std::string& name) {
    return dos.fsearch(name, "").empty();
}

std::optional<AuxFilesFound> FindAuxFiles(pc::DosSystem& dos, const AuxFilePlaces& places) {
    AuxFilesFound found;
    // Bare names are used only when both files are here. If one is missing, the other goes through
    // SearchFile too and gets an expanded path.
    if (!FileMissingHere(dos, kSplashFileName) && !FileMissingHere(dos, kAuxFileName)) {
        found = {kSplashFileName, kAuxFileName};
    } else {
        found = {SearchFile(dos, kSplashFileName, places), SearchFile(dos, kAuxFileName, places)};
    }
    const std::string user_copy = AuxUserCopyPath(places.user_folder);
    if (!user_copy.empty() && IsRegularFile(user_copy)) found.aux_path = user_copy;
    if (found.splash_path.empty() || found.aux_path.empty()) return std::nullopt;
    return found;
}

}  // namespace auxfile
