// Writes a picture of 0x00RRGGBB pixels as an 8-bit RGB PNG file.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// False, with a reason in *error, when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height,
              std::string* error);

}  // namespace host
