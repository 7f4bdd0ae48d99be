// The current folder is a fresh temporary folder while this lives; the files a test writes
// by their bare names land there and go with it.
#pragma once
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace plc_test {

class CurrentDirIn {
public:
    CurrentDirIn() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    ~CurrentDirIn() { std::filesystem::current_path(previous_); }
    CurrentDirIn(const CurrentDirIn&) = delete;
    CurrentDirIn& operator=(const CurrentDirIn&) = delete;
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

}  // namespace plc_test
