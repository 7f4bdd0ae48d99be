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

#include "diagram/diagram_file.h"
#include "diagram/diagram_file_io.h"
#include "fuzz/fuzz_folder.h"
#include "platform/dos_file.h"

namespace {

using namespace diagram;
namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<uint8_t> ReadAll(const char* name) { return fuzz::ReadFile(name); }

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

void SaveRoundTrip(pc::DosFile& file, diagram::Diagram& d, diagram::SavTable& t) {
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
    const int count = t.count;
    Check(diagram::WriteDiagramFile(file, "COPY", d, t) == diagram::WriteOutcome::Written);
    Check(t.count == count + 1 && !d.edit.modified);
    Check(ReadAll("COPY.sav") == bytes);
    auto again = std::make_unique<diagram::Diagram>();
    Check(diagram::LoadDiagramFile(file, "copy", *again, t) == diagram::LoadOutcome::Loaded);
    Check(diagram::EncodeDiagram(*again) == bytes);
}

void RefusedSaves(pc::DosFile& file, diagram::Diagram& d, diagram::SavTable& t, uint8_t flags) {
    const std::vector<uint8_t> old_bytes = ReadAll("FUZZ.sav");
    d.edit.modified = true;
    if (flags & 2) {
        ::chmod("FUZZ.sav", 0444);
        Check(diagram::WriteDiagramFile(file, "FUZZ", d, t) == diagram::WriteOutcome::WriteError);
    } else {
        fs::create_directory(pc::PendingName("FUZZ.sav"));
        Check(diagram::WriteDiagramFile(file, "FUZZ", d, t) == diagram::WriteOutcome::WriteError);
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
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    diagram::SavTable table;
    if (flags & 1) diagram::AppendToSavTable(table, "FUZZ    ");
    pc::DosFile file;
    Check(diagram::DiagramFileExists(file, "fuzz"));
    const diagram::LoadOutcome loaded = diagram::LoadDiagramFile(file, "fuzz", *d, table);
    Check(!file.is_open());
    Check(loaded == diagram::LoadOutcome::Loaded || loaded == diagram::LoadOutcome::NotInSavTable ||
          loaded == diagram::LoadOutcome::BadFile);
    Check((loaded == diagram::LoadOutcome::Loaded) ==
          ((flags & 1) != 0 && loaded != diagram::LoadOutcome::BadFile));
    if (loaded != diagram::LoadOutcome::BadFile && !diagram::FindLastUsedRow(*d)) {
        SaveRoundTrip(file, *d, table);
        RefusedSaves(file, *d, table, flags);
    }
    CheckNothingPending();
    fuzz::ClearScratch();
    return 0;
}
