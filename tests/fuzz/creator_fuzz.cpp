// Raw bytes as a code file into the diagram creator: the run must end without a fault and
// with a status of its table, and every diagram it writes must load in the editor.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "creator/create_diagrams.h"
#include "diagram/diagram_file.h"
#include "diagram/ladder_grid.h"
#include "fuzz/fuzz_folder.h"
#include "platform/dos_system.h"

namespace {

class FuzzDialogs : public creator::CreatorDialogs {
public:
    explicit FuzzDialogs(int rows) : rows_(rows) {}
    void ShowStatus(const std::string&) override {}
    std::optional<std::string> NextDiagramName(int number) override {
        return "F" + std::to_string(number);
    }
    creator::BlankRowsAnswer AskBlankRows(int, int, int) override { return {rows_, asked_++ < 3}; }

private:
    int rows_;
    int asked_ = 0;
};

bool KnownStatus(creator::CreatorStatus s) {
    return s <= creator::status::kEndBeforeFileEnd || creator::IsProgramError(s) ||
           s == creator::status::kCancelled;
}

std::vector<uint8_t> Read(const std::string& path) { return fuzz::ReadFile(path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::ClearScratch();
    const fuzz::InScratch in_scratch;
    // The first byte: blank rows for complicated blocks, and whether the file is cut to
    // whole records (most inputs then get past the size check).
    const int blank_rows = data[0] % 18;
    size_t length = size - 1;
    if (data[0] & 0x80) length -= length % 3;
    {
        std::ofstream out("F.cod", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(length));
    }
    static pc::DosSystem dos;
    static const auto state = std::make_unique<creator::CreatorState>();
    FuzzDialogs dialogs(blank_rows);
    const creator::CreateResult r = creator::CreateDiagrams(dos, "F", dialogs, *state);
    if (!KnownStatus(r.status)) std::abort();
    static const auto d = std::make_unique<diagram::Diagram>();
    for (const std::string& name : r.written) {
        if (diagram::DecodeDiagram(Read(name + ".sav"), *d) != diagram::DecodeStatus::Ok)
            std::abort();
        std::filesystem::remove(name + ".sav");
    }
    return 0;
}
