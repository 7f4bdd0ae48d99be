/*
 * A lone argument that AnswerInfoOption answers ends the run with its code; otherwise PlcdeskMain
 * runs under the chosen host.
 */
#include <iostream>

#include "core/info_options.h"
#include "core/plcdesk_main.h"
#include "host/host_select.h"

int main(int argc, char** argv) {
    if (argc == 2) {
        if (const auto code = core::AnswerInfoOption(argv[1], std::cout)) return *code;
    }
    return host::RunUnderChosenHost({"plcdesk", core::PlcdeskMain}, argc, argv);
}
