// The command line of plcemu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plcemu/virtual_plc.h"

namespace plcemu {

struct CommandLine {
    PlcOptions plc;
    std::string link_path;
    std::string state_path;
    std::string trace_path;
    std::string script_path;  // timed console lines, read instead of the console
    bool stats = false;
    bool help = false;
    bool version = false;
    std::vector<uint16_t> inputs_on;
};

struct CommandLineParse {
    CommandLine line;
    std::string error;  // empty when the line was good
};

CommandLineParse ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace plcemu
