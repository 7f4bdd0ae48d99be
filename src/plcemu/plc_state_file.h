// The PLC's lasting memory kept in a text file between runs: the EEPROM's program and presets,
// the size class, run or stop, and the holding relays, which a real PLC keeps without power.
#pragma once
#include <string>

#include "plcemu/plc_memory.h"

namespace plcemu {

// Reads path into m. A file that does not exist leaves m alone and is no error; a file that
// cannot be read or is not a state file gives its reason.
std::string LoadPlcState(const std::string& path, PlcMemory& m);
// Writes the state whole, through the pending name and one atomic replace; the reason when it
// fails (the pending file is erased then).
std::string SavePlcState(const std::string& path, const PlcMemory& m);

// The text of a state and its reading, apart from the file.
std::string StateText(const PlcMemory& m);
std::string ParseStateText(const std::string& text, PlcMemory& m);

}  // namespace plcemu
