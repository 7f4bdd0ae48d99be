// plcdesk's icon, drawn here: a rung of ladder logic between two power rails (a contact feeding
// a coil) on a dark square. The window shows it, and the build writes it as the PNG that the
// desktop's menu shows.
#pragma once
#include <cstdint>
#include <vector>

namespace host {

inline constexpr int kIconSize = 48;

// kIconSize x kIconSize pixels, 0x00RRGGBB, row by row from the top.
std::vector<uint32_t> DrawIcon();

}  // namespace host
