// A fixed number of scans of the benchmark's sample program, for counting machine instructions
// per executed program instruction under callgrind (docs/PERFORMANCE.md):
//   scan_instruction_count [engine|reference] [SCANS]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scan_sample.h"
#include "support/reference_scan_engine.h"

int main(int argc, char** argv) {
    const bool reference = argc > 1 && std::strcmp(argv[1], "reference") == 0;
    const long scans = argc > 2 ? std::atol(argv[2]) : 1000;
    auto s = bench::LoadedSample();
    for (long i = 0; i < scans; ++i) {
        if (reference) {
            plc_test::ReferenceRunScan(*s);
        } else {
            plc::RunScan(*s);
        }
    }
    std::printf("%ld scans of %d instructions\n", scans, s->program_length);
    return 0;
}
