// A parent for the directory hand-off tests: runs the program named by its parameter on the
// stand-in DOS and then prints the current directory it finds itself in.
#include <cstdio>

#include "host/host_select.h"

int main(int argc, char** argv) {
    auto main = [](pc::Pc& pc, const std::vector<std::string>& args) {
        if (args.size() != 1) throw pc::ProgramEnd{2};
        const pc::ExecResult result = pc.dos.exec(args[0], "");
        std::printf("%s\n", pc.dos.get_dir().c_str());
        std::fflush(stdout);
        throw pc::ProgramEnd{result.dos_error == 0 ? 0 : 3};
    };
    return host::RunUnderChosenHost({"dir_parent", main}, argc, argv);
}
