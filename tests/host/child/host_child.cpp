// A small program for the hand-off tests: polls the keyboard (so waits cost it looks), reads
// keys until an x, then ends with ten more than the number of keys it read.
#include "host/host_select.h"

int main(int argc, char** argv) {
    auto main = [](pc::Pc& pc, const std::vector<std::string>&) {
        int keys = 0;
        for (;;) {
            if (!pc.keyboard.key_waiting()) continue;
            const uint16_t key = *pc.keyboard.read_key();
            ++keys;
            if (((key & 0xFF) | 0x20) == 'x') throw pc::ProgramEnd{10 + keys};
        }
    };
    return host::RunUnderChosenHost({"host_child", main}, argc, argv);
}
