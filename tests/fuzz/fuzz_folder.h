// A scratch folder for the fuzz targets that write files: made once per process and removed at
// its end. A target that works in the current directory enters it for one input only and comes
// back, so that libFuzzer's relative corpus and artifact paths keep meaning what they said.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/temp_dir.h"

namespace fuzz {

inline const plc_test::TempDir& ScratchFolder() {
    static const plc_test::TempDir folder;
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
