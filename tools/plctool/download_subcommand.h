// plctool download NAME: NAME.cod compressed and sent into the PLC.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

int DownloadCommand(std::span<const std::string> args, std::string_view conn_error_text,
                    std::ostream& out, std::ostream& err);

}  // namespace plctool
