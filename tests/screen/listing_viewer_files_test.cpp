#include "screen/listing_viewer_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/dos_system.h"
#include "support/temp_dir.h"

namespace screen {
namespace {

namespace fs = std::filesystem;

// Only names the viewer could open again under the name it shows are listed: a '*' in a name
// is kept, a blank or a '\' (a folder to DOS) is passed over.
TEST(ListingFiles, ListsTheNamesTheViewerCanOpen) {
    plc_test::TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    for (const char* name : {"A.LST", "ok.lst", "*x.LST", "b c.LST", "x\\y.LST", "NINECHARS.LST",
                             "pic.L$T", "z.sav"}) {
        std::ofstream(name) << "x\r\n";
    }
    std::vector<uint8_t> bytes(kListingTableBytes);
    ListingEntryTable table(bytes);
    pc::DosSystem dos;
    ASSERT_EQ(CollectListings(dos, ListingKind::kCompiled, table), CollectStatus::kOk);
    std::set<std::string> names;
    for (int i = 0; i < table.count(); ++i) names.insert(TrimmedListingName(table.Get(i)));
    EXPECT_EQ(names, (std::set<std::string>{"*X", "A", "OK"}));
    fs::current_path(before);
}

}  // namespace
}  // namespace screen
