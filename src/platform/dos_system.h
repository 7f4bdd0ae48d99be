// DOS beyond single files: directory search with packed date and time, the current directory,
// free disk space, the environment and PATH search with full-path expansion, and starting a
// program with a command tail (DOS error and exit code back). Programs named NAME.EXE are the
// host executables named NAME. Left out: drives, volume labels, file attributes beyond the
// directory bit. Result codes are those of doserr (dos_file.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dos_file.h"
#include "host_ports.h"

namespace pc {

struct SearchRec {
    std::string name;  // as stored on disk
    uint32_t size = 0;
    uint32_t time = 0;  // packed DOS date (high word) and time (low word), local time
    uint8_t attr = 0;   // 10h for a directory
};

namespace attr {
constexpr uint8_t kDirectory = 0x10, kArchive = 0x20, kAnyFile = 0x3F;
}

// Packs a host time stamp as DOS does (local time, two-second resolution).
uint32_t PackDosTime(int64_t unix_seconds);

struct ExecResult {
    int dos_error = 0;       // 2 not found, 8 not enough memory, ...
    uint16_t exit_code = 0;  // termination type in the high byte (0 normal), code in the low
};

class DosSystem {
public:
    // find_first/find_next over the current directory (or the pattern's directory); the
    // pattern's wildcards are matched without regard to case. Returns doserr codes (18: none).
    int find_first(const std::string& pattern, uint8_t attributes, SearchRec& rec);
    int find_next(SearchRec& rec);

    std::string get_dir();  // the full current directory, no trailing separator but the root
    int ch_dir(const std::string& dir);
    int64_t disk_free();  // bytes free on the current drive, -1 on failure
    std::string get_env(const std::string& name) const;
    // FSearch: the name in the current directory, then in each directory of list (';' or ':'
    // separated); the path found, or empty.
    std::string fsearch(const std::string& name, const std::string& dir_list);
    std::string fexpand(const std::string& name);         // full path
    size_t largest_free_block() const { return 400000; }  // a PC with enough memory
    // The folder of the running program's executable, where a program that is not on PATH
    // keeps its companion files; empty when the host cannot tell.
    std::string program_folder() const;

    // DOS function 5Ah: a new, empty file of a unique name, here in the host's temporary folder
    // (TMPDIR or /tmp); its full path, or empty when none can be made.
    std::string create_temp_file();

    void set_child_hooks(ChildHooks* hooks) { hooks_ = hooks; }
    // extra_env: NAME=VALUE settings the child gets besides the parent's environment.
    ExecResult exec(const std::string& program, const std::string& command_tail,
                    const std::vector<std::string>& extra_env = {});

private:
    ChildHooks* hooks_ = nullptr;
    std::vector<SearchRec> found_;
    size_t next_ = 0;
};

}  // namespace pc
