// Linked into every fuzz target: the seeds given on the command line (the files of the folders
// listed, or files listed themselves) must reach the target, or the run ends with a loud
// failure. A target that loses its way (one that changes the working folder, say, so that
// relative seed paths name nothing) would otherwise run on nothing but the empty input and
// still pass. The target's own entry is compiled as FuzzTargetOneInput; this is the one libFuzzer
// calls, and it notes which seeds came through.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern "C" int FuzzTargetOneInput(const uint8_t* data, size_t size);

namespace {

struct Seed {
    std::string path;
    std::string bytes;
    bool ran = false;
};

std::vector<Seed>& Seeds() {
    static std::vector<Seed> seeds;
    return seeds;
}

size_t& SeedsRan() {
    static size_t ran = 0;
    return ran;
}

// The modes in which this process does not run the inputs itself, or not all of them.
bool RunsEveryInput(std::string_view flag) {
    for (std::string_view other : {"-merge=", "-set_cover_merge=", "-fork=", "-jobs=", "-workers=",
                                   "-minimize_crash=", "-cleanse_crash=", "-help=", "-max_len="}) {
        if (flag.starts_with(other)) return flag.substr(other.size()) == "0";
    }
    return true;
}

void AddSeed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return;  // libFuzzer runs the empty input once, of its own accord
    Seeds().push_back(Seed{file.string(), std::move(bytes)});
}

void CheckSeedsRan() {
    const std::vector<Seed>& seeds = Seeds();
    if (seeds.empty() || SeedsRan() == seeds.size()) return;
    for (const Seed& s : seeds) {
        if (!s.ran) {
            std::fprintf(stderr,
                         "seed check: %zu of %zu seed files never reached the target, the first "
                         "%s\n",
                         seeds.size() - SeedsRan(), seeds.size(), s.path.c_str());
            break;
        }
    }
    std::_Exit(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<std::filesystem::path> listed;
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        if (arg.starts_with("-")) {
            if (!RunsEveryInput(arg)) return 0;
            continue;
        }
        listed.emplace_back(arg);
    }
    std::error_code ec;
    for (const auto& p : listed) {
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec)) {
                if (e.is_regular_file(ec)) AddSeed(e.path());
            }
        } else if (std::filesystem::is_regular_file(p, ec)) {
            AddSeed(p);
        }
    }
    if (!Seeds().empty()) std::atexit(CheckSeedsRan);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (SeedsRan() < Seeds().size()) {
        const std::string_view input(reinterpret_cast<const char*>(data), size);
        for (Seed& s : Seeds()) {
            if (!s.ran && s.bytes == input) {
                s.ran = true;
                ++SeedsRan();
            }
        }
    }
    return FuzzTargetOneInput(data, size);
}
