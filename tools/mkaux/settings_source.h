// The settings and messages the file ships with, from two key-value sources:
//   settings.txt  background R G B / text R G B (0..63), grey_masks on|off x3, baud_index 0..6,
//                 com_port 1|2, plc_address C (one character 24h..80h, or a hex byte like 41h)
//   messages.txt  conn_error "..." (at most 17 characters), notice "..." (exactly 44)
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "source_file.h"

namespace mkaux {

struct Settings {
    std::array<uint8_t, 9> colours{};
    uint8_t baud_index = 0;
    uint8_t com_port = 0;
    uint8_t plc_address = 0;
};

struct Messages {
    std::string conn_error;  // program bytes, blank-padded to 17
    std::string notice;      // program bytes, 44
};

Settings ParseSettings(const SourceFile& source);
Messages ParseMessages(const SourceFile& source);

}  // namespace mkaux
