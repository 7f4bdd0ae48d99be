/*
 * Starts ncd by passing its main function to the host selection.
 */
#include "ncd/ncd.h"

#include "host/host_select.h"

int main(int argc, char** argv) {
    return host::RunUnderChosenHost({"ncd", ncd::NcdMain}, argc, argv);
}
