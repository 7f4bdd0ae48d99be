// Runs plcdesk in this process under the headless host, in a fresh folder that is the current
// directory while it runs, with a key script playing the user. The program object and the host
// outlive the run, so a test can look at both afterwards. zorvik and plc.h51 are found in the
// build's program folder unless a test points elsewhere; PATH and the user's configuration
// folder lead into the test's own folder.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desk/desk.h"
#include "desk/startup.h"
#include "host/headless_host.h"
#include "support/aux_test_dir.h"
#include "support/scoped_env.h"

namespace core_test {

namespace fs = std::filesystem;

// A diagram file of the trailer alone: the empty diagram, cursor in column 1.
inline const std::string kEmptyDiagram("!\x01\0\0\0", 5);

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A whole file as text; empty when it cannot be read.
inline std::string ReadText(const fs::path& path) {
    const std::vector<uint8_t> b = aux_test::ReadBytes(path.string());
    return std::string(b.begin(), b.end());
}

// An executable shell script standing in for zorvik, ending with the given exit code.
inline void WriteFakeSplash(const std::string& path, int exit_code) {
    WriteText(path, "#!/bin/sh\nexit " + std::to_string(exit_code) + "\n");
    ::chmod(path.c_str(), 0755);
}

class DeskRunTest : public ::testing::Test {
public:
    DeskRunTest() {
        fs::create_directories(work_);
        fs::create_directories(config_);
        fs::create_directories(path_dir_);
    }
    ~DeskRunTest() override {
        desk_.reset();
        host_.reset();
    }

    // Runs plcdesk with args; returns the exit code.
    int Run(const std::vector<std::string>& args, const std::string& script) {
        desk_.reset();
        host_ = std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{.script = script, .log_path = log_path_});
        desk_ = desk::MakeDesk(host_->pc());
        desk_->startup.program_folder = program_folder_;
        const fs::path before = fs::current_path();
        fs::current_path(work_);
        const int code = host_->run(
            {"plcdesk",
             [this](pc::Pc&, const std::vector<std::string>& a) { desk::RunStartup(*desk_, a); }},
            args);
        end_dir_ = fs::current_path();
        fs::current_path(before);
        return code;
    }

    std::vector<std::string> LogLines() const {
        std::ifstream in(log_path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> LogLinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : LogLines()) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
    bool LogHas(const std::string& line) const {
        const auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    void ClearLog() { fs::remove(log_path_); }

    std::string Work(const std::string& name) const { return (work_ / name).string(); }
    void CopyBuiltAuxFileHere() const {
        fs::copy_file(aux_test::kBuiltAuxFile, Work("plc.h51"),
                      fs::copy_options::overwrite_existing);
    }

    plc_test::TempDir dir_;
    fs::path work_ = dir_.path() / "work";
    fs::path config_ = dir_.path() / "config";
    fs::path path_dir_ = dir_.path() / "on_path";
    std::string log_path_ = dir_ / "log.txt";
    std::string program_folder_ = PLCDESK_BIN_DIR;
    plc_test::ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.string()};
    plc_test::ScopedEnv path_{"PATH", path_dir_.string()};

    std::unique_ptr<host::HeadlessHost> host_;
    std::unique_ptr<desk::Desk> desk_;
    fs::path end_dir_;  // the current directory the last run ended in
};

}  // namespace core_test
