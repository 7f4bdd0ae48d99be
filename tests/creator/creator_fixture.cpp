/*
 * Turns instruction lists into code files, runs the creator on them and turns the diagrams it
 * wrote back into text that a test can compare. Bit and Records build the bytes, WriteBytes stores
 * them as NAME.cod, and CreateDiagrams gets just the name. StreamRows and LoadCreated then decode
 * the .sav. The steps meet through relative file names, so they depend on the current folder that
 * a CreatorRun holds.
 */
#include "creator_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "compiler/code_file.h"
#include "diagram/diagram_file.h"
#include "plc/relay_address.h"

namespace creator_test {

using namespace compiler;
using namespace plc;

Instruction Bit(uint8_t opcode, const std::string& relay) {
    return {opcode, BitOperand(RelayTextToIndex(relay))};
}

std::vector<uint8_t> Records(const std::vector<Instruction>& program) {
    std::vector<uint8_t> bytes;
    for (const Instruction& ins : program) {
        uint8_t r[kRecordSize];
        EncodeRecord(ins, r);
        bytes.insert(bytes.end(), r, r + kRecordSize);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file; use Exists where
// the difference matters.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

CreatorRun::CreatorRun() = default;

creator::CreateResult CreatorRun::Run(const std::string& name,
                                      const std::vector<Instruction>& program) {
    WriteBytes(name + ".cod", Records(program));
    return RunOnFile(name);
}

// Dialogs and state_ are shared by all runs of one object, so unused names and recorded questions
// carry over to the next run.
creator::CreateResult CreatorRun::RunOnFile(const std::string& name) {
    return creator::CreateDiagrams(dos_, name, dialogs, *state_);
}

std::vector<std::string> StreamRows(const std::vector<uint8_t>& file) {
    auto d = std::make_unique<diagram::Diagram>();
    if (diagram::DecodeDiagram(file, *d) != diagram::DecodeStatus::Ok) return {""};
    std::vector<std::string> rows;
    // Rows count from 0, so a last used row of 0 would still print one row. The size tells a file
    // of the trailer alone from one with a single row.
    const bool empty = file.size() == diagram::kTrailerBytes;
    for (int r = 0; !empty && r <= d->edit.last_used_row; ++r) {
        std::string line;
        for (int c = 1; c <= 12; ++c) {
            const uint8_t code = d->grid.cell(c, r);
            if (c > 1) line += ' ';
            line += code == diagram::CodeBlank ? '.' : static_cast<char>(code);
            if (diagram::HasFields(code)) {
                // The address and text fields are read by fixed length, four and six characters,
                // and not up to a terminating zero.
                line += ':' + std::string(reinterpret_cast<const char*>(d->grid.operand(c, r)), 4);
                const std::string text(reinterpret_cast<const char*>(d->grid.text(c, r)), 6);
                if (text != "      ") line += '/' + text;
            }
        }
        rows.push_back(line);
    }
    return rows;
}

bool LoadCreated(const std::string& name, diagram::Diagram& d) {
    return diagram::DecodeDiagram(ReadBytes(name + ".sav"), d) == diagram::DecodeStatus::Ok;
}

}  // namespace creator_test
