// The user's nine colour bytes as plc.h51 stores them and the screen applies them.
#pragma once

#include <array>
#include <cstdint>

namespace auxfile {

using ColourBlock = std::array<uint8_t, 9>;  // background RGB, text RGB, grey masks RGB

constexpr ColourBlock kDefaultColourSettings = {18, 14, 11, 32, 63, 63, 0xFF, 0xFF, 0xFF};

}  // namespace auxfile
