// The disk error's two texts, for every part of the program: the message after which a command
// goes on (a save, a compile, a stored setting), and the one the program ends with when a file
// of its simple file layer fails (CheckIO, DiskErrorFatal).
#pragma once

namespace pc {

inline constexpr char kDiskErrorText[] = "GRE[KA NA DISKU ILI DISK PUN !";
inline constexpr char kDiskErrorFatalText[] = "GRESKA NA DISKU ILI DISK PUN";

}  // namespace pc
