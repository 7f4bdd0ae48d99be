/*
 * Builds listing lines, either as a string or in a stack buffer, and passes them to the pending
 * output.
 */
#include "compiler/listing_file.h"

#include "plc/instruction_set.h"

namespace compiler {

std::string ListingLine(unsigned number, std::string_view text) {
    std::string line = plc::FourDigits(number);
    line += ' ';
    line += text;
    line += "\r\n";
    return line;
}

bool ListingFile::Create(const std::string& dos_name, std::span<uint8_t> buffer) {
    return out_.Open(dos_name, buffer);
}

bool ListingFile::Write(std::string_view line) { return out_.Write(line); }

bool ListingFile::WriteLine(unsigned number, plc::Instruction ins, std::string_view relay_text) {
    // Holds number, blank, longest text and CR LF, with no terminator. A three-character text puts
    // CR at 8 and LF at 9, making 10 bytes.
    char line[4 + 1 + plc::kMaxMnemonicText + 2];
    plc::FormatFourDigits(number, line);
    line[4] = ' ';
    const size_t text = plc::FormatMnemonic(ins, relay_text, line + 5);
    line[5 + text] = '\r';
    line[6 + text] = '\n';
    return out_.Write(std::string_view(line, 7 + text));
}

}  // namespace compiler
