// A fuzz target gone wrong for the seed check's test: its first input takes it out of the
// working folder for good, as a target that enters its scratch folder and stays there would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) {
    static const bool left = ::chdir("/") == 0;
    if (!left) std::abort();
    return 0;
}
