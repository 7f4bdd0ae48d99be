/*
 * Writes the bytes under a pending name and replaces the target only after write, flush and close
 * succeeded; otherwise the pending file is erased.
 */
#include "creator/whole_file.h"

#include "platform/dos_file.h"

namespace creator {

bool WriteWholeFile(const std::string& target, std::span<const uint8_t> bytes) {
    pc::DosFile file;
    file.assign(pc::PendingName(target));
    file.rewrite();
    if (file.io_result() != pc::doserr::kOk) return false;
    if (!bytes.empty()) file.block_write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.flush();
    bool ok = file.io_result() == pc::doserr::kOk;
    file.close();
    // io_result stands first so that the close is checked even when ok is already false.
    ok = file.io_result() == pc::doserr::kOk && ok;
    if (ok) {
        file.replace(target);
        if (file.io_result() == pc::doserr::kOk) return true;
    }
    file.erase();
    file.io_result();
    return false;
}

}  // namespace creator
