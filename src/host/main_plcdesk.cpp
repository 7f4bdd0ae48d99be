#include "core/plcdesk_main.h"
#include "host/host_select.h"

int main(int argc, char** argv) {
    return host::RunUnderChosenHost({"plcdesk", core::PlcdeskMain}, argc, argv);
}
