// A scratch folder for the fuzz targets that write files: made once per process and removed at
// its end. A target that works in the current directory enters it for one input only and comes
// back, so that libFuzzer's relative corpus and artifact paths keep meaning what they said.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_dir.h"

namespace fuzz {

// In memory where the system has a folder there (/dev/shm): the writers force every file onto
// the disk, which on a real disk costs milliseconds an input.
// What the program keeps for the user at a forced end (an unsaved diagram in XDG_STATE_HOME)
// lands in the scratch folder too, and goes with it, instead of in the user's home.
inline const plc_test::TempDir& ScratchFolder() {
    static const plc_test::TempDir folder = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0)
            return plc_test::TempDir(shm);
        return plc_test::TempDir();
    }();
    static const bool state_here =
        ::setenv("XDG_STATE_HOME", (folder.path() / "state").c_str(), 1) == 0;
    (void)state_here;
    return folder;
}

inline std::string ScratchPath(const std::string& name) { return ScratchFolder() / name; }

// Empties the scratch folder, whatever an input left there (read-only files, folders).
inline void ClearScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ScratchFolder().path(), ec)) {
        std::filesystem::remove_all(e.path(), ec);
    }
}

// A file's bytes in one read (none when it cannot be read): taken one character at a time
// through the instrumented stream iterators, a file of some kilobytes costs milliseconds.
inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size > 0 && ::lseek(fd, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

// The scratch folder is the current directory while this lives.
class InScratch {
public:
    InScratch() : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (back_ < 0 || ::chdir(ScratchFolder().path().c_str()) != 0) std::abort();
    }
    ~InScratch() {
        if (::fchdir(back_) != 0) std::abort();
        ::close(back_);
    }
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

private:
    int back_;
};

}  // namespace fuzz
