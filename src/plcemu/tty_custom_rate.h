// Rates outside the standard termios speeds (28800 bit/s among them), which Linux keeps as a
// number of their own beside the speed code.
#pragma once
#include <cstdint>

namespace plcemu {

// The rate a terminal is set to by number; 0 when it has a standard speed or cannot be read.
uint32_t ReadCustomRate(int fd);
// Sets a terminal to a rate by number, both directions; false when it cannot.
bool SetCustomRate(int fd, uint32_t rate);

}  // namespace plcemu
