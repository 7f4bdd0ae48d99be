/*
 * Answers information and recovery options directly; otherwise it reports kept diagrams, if there
 * are any, and starts the desk under the chosen host.
 */
#include <iostream>
#include <string>
#include <vector>

#include "desk/info_options.h"
#include "desk/kept_diagrams.h"
#include "desk/plcdesk_main.h"
#include "desk/unsaved_diagram.h"
#include "host/host_select.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // An information option counts only when it is the sole argument.
    if (args.size() == 1) {
        if (const auto code = desk::AnswerInfoOption(args[0], std::cout)) return *code;
    }
    if (const auto code = desk::AnswerRecoverOption(args, std::cout, std::cerr)) return *code;
    if (const std::string notice = desk::KeptDiagramsNotice(desk::UnsavedFolderHere());
        !notice.empty()) {
        std::cerr << notice << '\n';
    }
    return host::RunUnderChosenHost({"plcdesk", desk::PlcdeskMain}, argc, argv);
}
