/*
 * Hands ZorvikMain to the host runner and exits with its result.
 */
#include "host/host_select.h"
#include "splash/zorvik_main.h"

int main(int argc, char** argv) {
    return host::RunUnderChosenHost({"zorvik", splash::ZorvikMain}, argc, argv);
}
