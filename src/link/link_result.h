// LinkResult: the one result every PLC link command returns, and the line the link window shows
// for it.
#pragma once
#include <cstdint>
#include <string_view>

namespace plclink {

enum class LinkResult : uint8_t {
    kSuccess = 0,
    kNoAnswer = 1,            // nothing came back to the select message, or a time-out
    kUnknownCode = 2,         // the code file holds an instruction the compressor does not know
    kDoesNotFit = 3,          // "eE", or the compressed program is over 2047 bytes, or no END
    kCommunication = 4,       // a reply differs from the echo, or a hex line stays bad
    kEepromWrite = 5,         // the PLC answered "eX"
    kTooLarge = 6,            // an upload of more than 2047 bytes or 1024 instructions
    kWrongFormat = 7,         // a wrong echo to a command letter, or a hex line of wrong length
    kDiskError = 8,           // the code file of an upload could not be written
    kInvalidInstruction = 10  // the uploaded program holds a bad instruction or index
};

// The PLC commands of the communication column.
enum class PlcCommand : uint8_t { kDownload, kUpload, kStop, kResume, kMonitor };

// The message of a result in the link window; the success text depends on the command.
std::string_view LinkResultMessage(LinkResult result, PlcCommand command);
// A stop or resume whose answer went wrong: the PLC may or may not have obeyed, which
// kUnsureOutcomeLine says under the message.
bool OutcomeUnknown(PlcCommand command, LinkResult result);
inline constexpr std::string_view kUnsureOutcomeLine =
    "nije poznato da li je komanda uspe{no izvr{ena";

}  // namespace plclink
