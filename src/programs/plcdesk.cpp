#include <iostream>

#include "desk/info_options.h"
#include "desk/plcdesk_main.h"
#include "host/host_select.h"

int main(int argc, char** argv) {
    if (argc == 2) {
        if (const auto code = desk::AnswerInfoOption(argv[1], std::cout)) return *code;
    }
    return host::RunUnderChosenHost({"plcdesk", desk::PlcdeskMain}, argc, argv);
}
