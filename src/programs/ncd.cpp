#include "host/host_select.h"
#include "ncd/ncd.h"

int main(int argc, char** argv) {
    return host::RunUnderChosenHost({"ncd", ncd::NcdMain}, argc, argv);
}
