// Any arguments (NUL-separated in the input) as plcdesk's command line: the reading must end in
// exactly one of its outcomes, and a diagram name it takes is 1 to 8 characters, upper case,
// without blanks, as the start-up then looks it up.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "desk/command_line.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<std::string> Arguments(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    if (size == 0) args.clear();
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const desk::CommandLine line = desk::ReadCommandLine(Arguments(data, size));
    if (!line.error.empty()) {
        Check(line.error == desk::kOneParameterMessage || line.error == desk::kNameTooLongMessage);
        return 0;
    }
    if (line.mode != desk::StartMode::kDiagram) {
        Check(line.name.empty());
        return 0;
    }
    Check(!line.name.empty() && line.name.size() <= 8);
    for (const char c : line.name) {
        Check(c != ' ' && c != '\t' && !(c >= 'a' && c <= 'z'));
    }
    Check(line.name != "/EDIT" && line.name != "/FAST");
    return 0;
}
