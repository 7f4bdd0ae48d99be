// Any set of files (names NUL-separated in the input, each with a byte for its time) in the
// folder the listing viewer lists: the table holds exactly the listings of the kind asked for
// whose names DOS could show, oldest first with ties in directory order, and each entry's file
// name finds its file again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "platform/dos_file.h"
#include "platform/dos_system.h"
#include "screen/listing_viewer_files.h"

namespace {

using namespace screen;

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr const char* kExtensions[] = {".LST", ".lst", ".L$T", ".l$t", ".sav", "", ".LST.bak"};

// Makes the files, naming them in made; returns how many of the kind the viewer should list.
int MakeFiles(const uint8_t* data, size_t size, ListingKind kind, std::set<std::string>& made) {
    int expected = 0;
    size_t at = 0;
    while (at < size && made.size() < 40) {
        const uint8_t time = data[at++];
        const uint8_t ext = at < size ? data[at++] : 0;
        std::string base;
        while (at < size && data[at] != 0 && base.size() < 12) {
            const char c = static_cast<char>(data[at++]);
            if (c != '/') base += c;
        }
        ++at;
        std::string name = base + kExtensions[ext % std::size(kExtensions)];
        if (name.empty() || name == "." || name == ".." || made.count(name)) continue;
        made.insert(name);
        // Through the system, not a stream: a stream's buffer and locale cost more than the file.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        Check(fd >= 0 && ::write(fd, "x\r\n", 3) == 3);
        const timespec times[2] = {{1'000'000'000 + time * 7200L, 0},
                                   {1'000'000'000 + time * 7200L, 0}};
        ::futimens(fd, times);
        ::close(fd);
        const std::string wanted = ListingExtension(kind);
        const size_t dot = name.rfind('.');
        const bool kind_matches =
            dot != std::string::npos && name.size() - dot == wanted.size() &&
            std::equal(wanted.begin(), wanted.end(), name.begin() + dot,
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); });
        const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        expected += kind_matches && !stem.empty() && stem.size() <= 8 &&
                    stem.find_first_of(" \\") == std::string::npos;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ListingKind kind = (data[0] & 1) ? ListingKind::kCreated : ListingKind::kCompiled;
    fuzz::InScratch here;
    std::set<std::string> made;
    const int expected = MakeFiles(data + 1, size - 1, kind, made);
    std::vector<uint8_t> bytes(kListingTableBytes);
    ListingEntryTable table(bytes);
    pc::DosSystem dos;
    Check(CollectListings(dos, kind, table) == CollectStatus::kOk);
    Check(table.count() == expected);
    SortByTime(table);
    for (int i = 0; i < table.count(); ++i) {
        const ListingFileEntry e = table.Get(i);
        if (i > 0) Check(table.Get(i - 1).time <= e.time);
        Check(std::filesystem::exists(pc::ResolveDosName(ListingFileName(e, kind))));
        Check(e.size == 3);
    }
    // Only the files made lie there: removed by name, without reading the folder again.
    for (const std::string& name : made) Check(::unlink(name.c_str()) == 0);
    return 0;
}
