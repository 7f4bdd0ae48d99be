#include "auxfile/aux_file_location.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dos_file.h"

namespace auxfile {

namespace fs = std::filesystem;

std::string AuxUserFolder(const std::string& xdg_config_home, const std::string& home) {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    if (!xdg_config_home.empty() && xdg_config_home.front() == '/') {
        return (fs::path(xdg_config_home) / "plcdesk").string();
    }
    if (!home.empty()) return (fs::path(home) / ".config" / "plcdesk").string();
    return {};
}

std::string AuxUserCopyPath(const std::string& user_folder) {
    if (user_folder.empty()) return {};
    return (fs::path(user_folder) / kAuxFileName).string();
}

std::string AuxFullPath(const std::string& dos_name) {
    std::error_code ec;
    const fs::path full = fs::absolute(pc::ResolveDosName(dos_name), ec);
    return ec ? dos_name : full.lexically_normal().string();
}

bool AuxFileWritable(const std::string& dos_name) {
    return ::access(pc::ResolveDosName(dos_name).c_str(), W_OK) == 0;
}

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

bool ReadWhole(const std::string& source, std::vector<uint8_t>& bytes) {
    pc::DosFile in;
    in.assign(source);
    in.reset();
    bytes.resize(in.file_size());
    in.block_read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool read = in.io_result() == pc::doserr::kOk;
    if (in.is_open()) in.close();
    return in.io_result() == pc::doserr::kOk && read;
}

bool MakeCopy(const std::string& source, const std::string& copy) {
    std::error_code ec;
    fs::create_directories(fs::path(copy).parent_path(), ec);
    if (ec) return false;
    std::vector<uint8_t> bytes;
    // Written whole through the atomic replace: a run killed half way never leaves a short copy
    // that later runs would take for the settings.
    pc::DosFile out;
    if (!ReadWhole(source, bytes) || !pc::WriteWholeFile(out, copy, bytes)) return false;
    // A system-wide file is often read-only; its copy must not inherit that.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    return !ec;
}

}  // namespace

std::string AuxWritePath(const std::string& found, const std::string& user_folder,
                         bool found_writable) {
    if (found_writable) return found;
    const std::string copy = AuxUserCopyPath(user_folder);
    if (copy.empty()) return {};
    const std::string source = pc::ResolveDosName(found);
    if (SameFile(source, copy)) return {};  // the copy itself is what cannot be written
    std::error_code ec;
    if (fs::exists(copy, ec)) return copy;
    return MakeCopy(source, copy) ? copy : std::string();
}

}  // namespace auxfile
