/*
 * Hands ScreenDemoMain to the host runner and returns its exit status.
 */
#include "host/host_select.h"
#include "screen_demo.h"

int main(int argc, char** argv) {
    return host::RunUnderChosenHost({"screen_demo", screen_demo::ScreenDemoMain}, argc, argv);
}
