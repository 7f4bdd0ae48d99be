/*
 * Looks for the folder chooser in one place after another, and turns what it wrote into a full
 * path or a refusal. ReadChoiceFile gives the raw bytes, and ReadChosenFolder strips and judges
 * them. Both use the same length limit, the reader taking one byte more so that a name too long
 * can be told from one that just fits.
 */
#include "desk/directory_choice.h"

#include <algorithm>

#include "platform/dos_file.h"

namespace desk {

namespace {

bool IsAbsolute(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
    // A drive without a separator, as in C:PLC, counts as relative.
    return name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

}  // namespace

std::string FindChooser(pc::DosSystem& dos, const std::string& program_folder) {
    std::string found = dos.fsearch(kChooserName, dos.get_env("PATH"));
    if (found.empty() && !program_folder.empty()) {
        found = dos.fsearch(program_folder + "/" + kChooserName, "");
    }
    if (found.empty() && !program_folder.empty()) {
        found =
            dos.fsearch(program_folder + "/" + kInstalledChooserFolder + "/" + kChooserName, "");
    }
    return found.empty() ? "" : dos.fexpand(found);
}

ChosenFolder ReadChosenFolder(pc::DosSystem& dos, const std::string& written,
                              const std::string& started_in) {
    std::string name = written;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    // A lone line end means no change, like an empty file.
    if (name.empty()) return {};
    if (name.size() > kChosenFolderMax || name.find('\0') != std::string::npos) {
        return {ChosenFolder::kRefused, ""};
    }
    const std::string full = IsAbsolute(name) ? name : started_in + "/" + name;
    return {ChosenFolder::kFolder, dos.fexpand(full)};
}

std::string ReadChoiceFile(const std::string& path) {
    pc::DosFile file;
    file.assign(path);
    file.reset();
    if (file.io_result() != 0) return "";
    const uint32_t size = file.file_size();
    bool read = file.io_result() == 0;
    std::string text;
    if (read && size > 0) {
        // 5000 bytes without a line end give 4096, which is refused as over 4095 instead of
        // passing as a shortened name.
        text.resize(std::min<size_t>(size, kChosenFolderMax + 1));
        file.block_read(text.data(), static_cast<uint32_t>(text.size()));
        read = file.io_result() == 0;
    }
    file.close();
    file.io_result();
    return read ? text : "";
}

}  // namespace desk
