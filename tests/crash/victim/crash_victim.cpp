// The settings' one-time copy into the user's folder, alone in a run, for a test that kills the
// run at each of its file steps:   crash_victim SOURCE FOLDER
// Exit status 0 when the copy reports success, 1 when it reports a failure.
#include <cstdio>

#include "auxfile/aux_file_location.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_victim SOURCE FOLDER\n");
        return 2;
    }
    return auxfile::AuxWritePath(argv[1], argv[2], false).empty() ? 1 : 0;
}
