/*
 * Splits the arguments into blank-separated words, then accepts none or one: a start option or a
 * diagram name.
 */
#include "desk/command_line.h"

#include <algorithm>

namespace desk {

namespace {

constexpr size_t kMaxNameLength = 8;

std::vector<std::string> DosParameters(const std::vector<std::string>& args) {
    std::vector<std::string> params;
    for (const std::string& arg : args) {
        size_t start = 0;
        while ((start = arg.find_first_not_of(" \t", start)) != std::string::npos) {
            // The last word has no blank after it; min turns npos into the argument's end, where
            // the next search stops the loop.
            const size_t end = std::min(arg.find_first_of(" \t", start), arg.size());
            params.push_back(arg.substr(start, end - start));
            start = end;
        }
    }
    return params;
}

// Changes only a to z; other bytes pass unchanged.
std::string UpperCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace

// A refused line keeps the ordinary mode, so callers must look at error before mode.
CommandLine ReadCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    const std::vector<std::string> params = DosParameters(args);
    if (params.empty()) return line;
    if (params.size() > 1) {
        line.error = kOneParameterMessage;
        return line;
    }
    if (params[0].size() > kMaxNameLength) {
        line.error = kNameTooLongMessage;
        return line;
    }
    const std::string param = UpperCase(params[0]);
    if (param == "/EDIT") {
        line.mode = StartMode::kEdit;
    } else if (param == "/FAST") {
        line.mode = StartMode::kFast;
    } else {
        line.mode = StartMode::kDiagram;
        line.name = param;
    }
    return line;
}

}  // namespace desk
