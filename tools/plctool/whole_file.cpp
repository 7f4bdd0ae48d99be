#include "whole_file.h"

#include "platform/dos_file.h"

namespace plctool {

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    pc::DosFile file;
    file.assign(pc::PendingName(path));
    file.rewrite();
    file.block_write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.flush();
    file.close();
    file.replace(path);
    if (file.io_result() == pc::doserr::kOk) return true;
    pc::DosFile pending;
    pending.assign(pc::PendingName(path));
    pending.erase();
    pending.io_result();
    return false;
}

}  // namespace plctool
