// Helpers of the creator tests: code files written from instruction lists, the creator run
// with answers given in advance, and the diagram files it wrote read back.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "creator/create_diagrams.h"
#include "creator/creator_dialogs.h"
#include "diagram/ladder_grid.h"
#include "platform/dos_system.h"
#include "plc/instruction_set.h"
#include "support/current_dir.h"

namespace creator_test {

// The answers of a run; every status line shown is kept.
class ScriptedDialogs : public creator::CreatorDialogs {
public:
    std::deque<std::string> names;  // diagrams 2, 3, ...
    creator::BlankRowsAnswer blank{};
    std::vector<std::string> statuses;
    std::vector<std::pair<int, int>> asked;  // the ranges of the blocks asked about

    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    std::optional<std::string> NextDiagramName(int) override {
        if (names.empty()) return std::nullopt;
        std::string n = names.front();
        names.pop_front();
        return n;
    }
    creator::BlankRowsAnswer AskBlankRows(int first, int last, int) override {
        asked.emplace_back(first, last);
        return blank;
    }
};

// Contacts and coils by relay text.
plc::Instruction Bit(uint8_t opcode, const std::string& relay);
std::vector<uint8_t> Records(const std::vector<plc::Instruction>& program);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
bool Exists(const std::string& path);

// A run in a fresh current folder.
class CreatorRun {
public:
    CreatorRun();
    // Writes NAME.cod and runs the creator on it.
    creator::CreateResult Run(const std::string& name,
                              const std::vector<plc::Instruction>& program);
    creator::CreateResult RunOnFile(const std::string& name);
    ScriptedDialogs dialogs;

private:
    plc_test::CurrentDirIn dir_;
    pc::DosSystem dos_;
    std::unique_ptr<creator::CreatorState> state_ = std::make_unique<creator::CreatorState>();
};

// The rows of a diagram file's cell stream, each as text: wire and element codes, an
// element's address after ':' (and its value after '/' when not blank), cells separated by
// blanks; "" for a file that does not load.
std::vector<std::string> StreamRows(const std::vector<uint8_t>& file);

// NAME.sav loaded as the editor loads it; false for a bad file.
bool LoadCreated(const std::string& name, diagram::Diagram& d);

}  // namespace creator_test
