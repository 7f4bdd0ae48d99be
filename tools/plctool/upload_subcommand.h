// plctool upload NAME: the PLC's program into NAME.cod, which is replaced only when complete.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

int UploadCommand(std::span<const std::string> args, std::string_view conn_error_text,
                  std::ostream& out, std::ostream& err);

}  // namespace plctool
