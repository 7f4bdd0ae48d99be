// A DOS name given in another case than the file's, in a folder of 200 files: the look-up that
// opening a diagram or a listing by the name the user typed makes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/dos_file.h"
#include "support/temp_dir.h"

namespace {

void BM_ResolveDosNameOtherCase(benchmark::State& state) {
    const plc_test::TempDir dir;
    for (int i = 0; i < 200; ++i) {
        const std::string name = (dir.path() / ("diag" + std::to_string(i) + ".sav")).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            state.SkipWithError("cannot make the folder's files");
            return;
        }
        ::close(fd);
    }
    const std::string asked = (dir.path() / "DIAG117.SAV").string();
    for (auto _ : state) benchmark::DoNotOptimize(pc::ResolveDosName(asked));
}
BENCHMARK(BM_ResolveDosNameOtherCase)->Unit(benchmark::kMicrosecond);

}  // namespace
