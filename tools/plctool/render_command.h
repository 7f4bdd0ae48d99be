// plctool render: a picture of NAME.sav of the current directory as the editor draws it.
//   plctool render NAME [--png FILE] [--svg FILE] [--rows A-B]  (at least one of the two)
// Every used row (or rows A to B, counted from 1 as plctool compile reports them), 48 pixel
// rows each and 640 wide, with rung numbers and comment rows, in the colours of plc.h51.
// Exit status: 0 drawn, 1 the picture could not be written or there is nothing to draw,
// 2 a usage or file error.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

inline constexpr char kRenderUsage[] =
    "usage: plctool render NAME --png FILE | --svg FILE [--rows A-B]";

int RenderCommand(std::span<const std::string> args, std::string_view conn_error_text,
                  std::ostream& out, std::ostream& err);

}  // namespace plctool
