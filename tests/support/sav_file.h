// A diagram written as its .sav file, for tests that run the programs on it.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/diagram_file.h"

namespace plc_test {

inline void WriteSav(const std::string& file_name, diagram::Diagram& d) {
    diagram::FindLastUsedRow(d);
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
    std::ofstream(file_name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace plc_test
