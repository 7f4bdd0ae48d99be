// Lays out the bytes of plc.h51: settings, scrambled tables, the six help texts between their
// marks, padding up to the smallest size the program accepts, and the PLC address last.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "auxfile/aux_data_file.h"
#include "picture_source.h"
#include "settings_source.h"

namespace mkaux {

struct AuxSources {
    Settings settings;
    Messages messages;
    PictureTable pictures;
    std::array<std::string, auxfile::aux::kHelpTopics> help;  // encoded texts, topics 1..6
};

// Throws std::runtime_error when the result would be too large, or when a stored notice byte
// inside the help area would read as a help mark.
std::vector<uint8_t> BuildAuxImage(const AuxSources& sources);

}  // namespace mkaux
