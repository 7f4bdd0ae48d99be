// plctool run and plctool stop: the PLC's program resumed or stopped.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

int RunCommand(std::span<const std::string> args, std::string_view conn_error_text,
               std::ostream& out, std::ostream& err);
int StopCommand(std::span<const std::string> args, std::string_view conn_error_text,
                std::ostream& out, std::ostream& err);

}  // namespace plctool
