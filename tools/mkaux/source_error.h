// Errors in the data sources, reported with the file and line they were found at.
#pragma once
#include <stdexcept>
#include <string>

namespace mkaux {

class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& where, int line, const std::string& what)
        : std::runtime_error(where + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what) {}
};

}  // namespace mkaux
