// A program that runs on the stand-in PC: plcdesk or zorvik. It returns by ending through
// pc::ProgramEnd (DOS function 4Ch); returning normally counts as exit code 0.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace host {

using ProgramMain = std::function<void(pc::Pc&, const std::vector<std::string>& args)>;

struct ProgramInfo {
    std::string name;  // "plcdesk" or "zorvik": window title, log
    ProgramMain main;
};

}  // namespace host
