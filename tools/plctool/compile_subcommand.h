// plctool compile: compiles NAME.sav of the current directory into NAME.cod and NAME.LST with
// the workbench's own loader and compiler, exactly as the editor's compile command does.
//   plctool compile NAME
// A refused diagram is reported with its message (in UTF-8) and the row the editor would show,
// counted from 1, and writes nothing: the code file and listing of the last good compile stay.
// Exit status: 0 compiled, 1 the compile failed, 2 a usage error, a diagram file that cannot
// be read, or output files that cannot be created.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

inline constexpr char kCompileUsage[] = "usage: plctool compile NAME";

// args are the words after "compile"; conn_error_text is the compiler's message for a faulty
// connection (ConnErrorText of the auxiliary data file).
int CompileCommand(std::span<const std::string> args, std::string_view conn_error_text,
                   std::ostream& out, std::ostream& err);

}  // namespace plctool
