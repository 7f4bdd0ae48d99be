// Any bytes as NAME.sav on the disk, through the diagram file layer as the editor uses it: the
// load (with its read limit), and for what it accepts a save under another name and over a
// read-only file or a blocked pending name. A save that succeeds gives back what was loaded;
// one that fails keeps the old file; no pending file is ever left behind.
// Input: a flag byte, then the file.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "ladder/model/diagram_file.h"
#include "ladder/model/diagram_file_io.h"
#include "platform/dos_file.h"

namespace {

using namespace ladder;
namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<uint8_t> ReadAll(const char* name) {
    return fuzz::ReadFile(name);
}

void WriteAll(const char* name, const uint8_t* data, size_t size) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void CheckNothingPending() {
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string name = e.path().filename();
        Check(name.find(pc::kPendingSuffix) == std::string::npos || fs::is_directory(e.path()));
    }
}

void SaveRoundTrip(pc::DosFile& file, Diagram& d, SavTable& t) {
    const std::vector<uint8_t> bytes = EncodeDiagram(d);
    const int count = t.count;
    Check(WriteDiagramFile(file, "COPY", d, t) == WriteOutcome::Written);
    Check(t.count == count + 1 && !d.edit.modified);
    Check(ReadAll("COPY.sav") == bytes);
    auto again = std::make_unique<Diagram>();
    Check(LoadDiagramFile(file, "copy", *again, t) == LoadOutcome::Loaded);
    Check(EncodeDiagram(*again) == bytes);
}

void RefusedSaves(pc::DosFile& file, Diagram& d, SavTable& t, uint8_t flags) {
    const std::vector<uint8_t> old_bytes = ReadAll("FUZZ.sav");
    d.edit.modified = true;
    if (flags & 2) {
        ::chmod("FUZZ.sav", 0444);
        Check(WriteDiagramFile(file, "FUZZ", d, t) == WriteOutcome::WriteError);
    } else {
        fs::create_directory(pc::PendingName("FUZZ.sav"));
        Check(WriteDiagramFile(file, "FUZZ", d, t) == WriteOutcome::WriteError);
    }
    Check(d.edit.modified);
    Check(ReadAll("FUZZ.sav") == old_bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    fuzz::InScratch here;
    WriteAll("FUZZ.sav", data + 1, size - 1);
    auto d = std::make_unique<Diagram>();
    NewDiagram(*d);
    SavTable table;
    if (flags & 1) AppendToSavTable(table, "FUZZ    ");
    pc::DosFile file;
    Check(DiagramFileExists(file, "fuzz"));
    const LoadOutcome loaded = LoadDiagramFile(file, "fuzz", *d, table);
    Check(!file.is_open());
    Check(loaded == LoadOutcome::Loaded || loaded == LoadOutcome::NotInSavTable ||
          loaded == LoadOutcome::BadFile);
    Check((loaded == LoadOutcome::Loaded) == ((flags & 1) != 0 && loaded != LoadOutcome::BadFile));
    if (loaded != LoadOutcome::BadFile && !FindLastUsedRow(*d)) {
        SaveRoundTrip(file, *d, table);
        RefusedSaves(file, *d, table, flags);
    }
    CheckNothingPending();
    fuzz::ClearScratch();
    return 0;
}
