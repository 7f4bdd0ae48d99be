/*
 * Puts results and failures of the link, the compiler, the merge and the creator into English. The
 * public functions choose a sentence by enum value, table row or message text and hand it to
 * WithOwnText together with the workbench's own text. That text stays in the workbench's encoding
 * until then, because compiler faults are recognised by comparing the raw messages.
 */
#include "english_messages.h"

#include <algorithm>
#include <iterator>

#include "compiler/compile_messages.h"
#include "diagram/diagram_file.h"
#include "diagram/yu_text.h"
#include "link/monitor_texts.h"

namespace plctool {

namespace {

using plclink::LinkResult;

// kSuccess has no row, because its sentence depends on the command; LinkResultEnglish deals with
// it before it searches here.
constexpr struct {
    LinkResult result;
    const char* english;
} kLinkResults[] = {
    {LinkResult::kNoAnswer, "the PLC did not answer"},
    {LinkResult::kUnknownCode, "the code file holds an instruction the PLC does not know"},
    {LinkResult::kDoesNotFit, "the compressed program does not fit the PLC's EEPROM"},
    {LinkResult::kCommunication, "communication error (try a lower baud rate)"},
    {LinkResult::kEepromWrite, "the PLC could not write its EEPROM"},
    {LinkResult::kTooLarge, "the program is too large for this PLC"},
    {LinkResult::kWrongFormat, "communication error: the PLC's answer is of a wrong format"},
    {LinkResult::kDiskError, "disk error while writing the code file"},
    {LinkResult::kInvalidInstruction, "the program holds a wrong instruction or index"},
};

// Failures read the same for every command, so command matters only for kSuccess. A result without
// a row gets the general sentence at the end.
const char* LinkResultEnglish(LinkResult result, plclink::PlcCommand command) {
    if (result == LinkResult::kSuccess) {
        switch (command) {
            case plclink::PlcCommand::kDownload:
                return "the program is in the PLC";
            case plclink::PlcCommand::kUpload:
                return "the program is read from the PLC";
            case plclink::PlcCommand::kStop:
                return "the PLC stopped its program";
            case plclink::PlcCommand::kResume:
                return "the PLC runs its program";
            case plclink::PlcCommand::kMonitor:
                return "done";
        }
    }
    for (const auto& r : kLinkResults) {
        if (r.result == result) return r.english;
    }
    return "the PLC link failed";
}

// The compiler's own messages for a diagram's fault; ConnErrorText, the shorted element and
// the internal checks are told apart below.
constexpr struct {
    // The message exactly as the compiler gives it, compared whole and before any conversion to
    // UTF-8.
    const char* own;
    const char* english;
} kCompileErrors[] = {
    {compiler::msg::kEmptyDiagram, "the diagram is empty"},
    {compiler::msg::kUnknownElement, "an unknown element"},
    {compiler::msg::kNoInputs, "the inputs are missing"},
    {compiler::msg::kDeadEnd, "wrongly connected, closed or going back"},
    {compiler::msg::kTooDeep, "the block is too large (downwards)"},
    {compiler::msg::kTooHigh, "the block is too large (upwards)"},
    {compiler::msg::kNotOneOutput, "a block must have exactly one output"},
    {compiler::msg::kTooComplex, "too complicated"},
    {compiler::msg::kNoContacts, "the relays are missing"},
};

constexpr char kDiskFailed[] = "the disk failed or is full";

// Tells the faults apart by their text. Fixed messages are compared whole; the short circuit and
// the internal checks are matched by their beginning, since what follows it varies. A text that
// matches nothing still gets a general sentence, and the caller quotes the original beside it.
std::string DiagramFault(const std::string& own, std::string_view conn_error_text) {
    if (own == conn_error_text) return "badly connected";
    for (const auto& e : kCompileErrors) {
        if (own == e.own) return e.english;
    }
    const std::string_view shorted = compiler::msg::kShortedPrefix;
    if (own.starts_with(shorted)) {
        std::string operand = own.substr(shorted.size());
        // Cuts trailing blanks: for "0001  " the last other character is at 3, so erasing from 4
        // leaves "0001". If there are only blanks, or nothing, the search gives npos, npos + 1
        // wraps to 0 and the whole operand goes, which selects the sentence without an element
        // name.
        operand.erase(operand.find_last_not_of(' ') + 1);
        return operand.empty() ? "an element is short-circuited"
                               : "element " + diagram::YuToUtf8(operand) + " is short-circuited";
    }
    // The 0 is only a sample number: the text before the first '(' serves as the prefix, so a
    // message with another number matches as well.
    const std::string internal = compiler::msg::Internal(0);
    if (own.starts_with(internal.substr(0, internal.find('(')))) {
        return "an internal check of the compiler failed";
    }
    return "the diagram does not compile";
}

// Rows are found by status, so their order does not matter. A status left out here is still
// reported, as "a malformed program".
constexpr struct {
    creator::CreatorStatus status;
    const char* english;
} kCreatorStatuses[] = {
    {creator::status::kTooManyDiagrams, "the program makes more than 12 diagrams"},
    {creator::status::kNoCodeFile, "the code file does not exist or the disk failed"},
    {creator::status::kBadSize, "the code file is not of a fitting format"},
    {creator::status::kNoDiskSpace, "at least 42.5 kilobytes must be free on the disk"},
    {creator::status::kReadError, "the disk failed"},
    {creator::status::kEndMissing, "the file ends before its END instruction"},
    {creator::status::kListingWriteError, kDiskFailed},
    {creator::status::kDiagramWriteError, kDiskFailed},
    {creator::status::kEndBeforeFileEnd, "an END instruction comes before the end of the file"},
    {creator::status::kBadPreset, "a timer or counter out of place or with a preset above 9999"},
    {creator::status::kBadHoldingRelay, "a holding relay out of place or above hr77"},
    {creator::status::kBadOperand, "an operand outside the relays"},
    {creator::status::kBadOutput, "an output that is not OUT or OUT NOT"},
    {creator::status::kBadOutputOperand, "an output to a bit that cannot be driven"},
    {creator::status::kNoLoad, "a block that does not start with LD or LD NOT"},
    {creator::status::kBadBranchCount, "a block whose LD and AND LD or OR LD do not pair"},
    {creator::status::kNeedsSingleOutput,
     "a block of one network that does not end in OUT, OUT NOT or TIM"},
    {creator::status::kNeedsTwoInputOutput,
     "a block of two networks that does not end in HR or CNT"},
    {creator::status::kNoSecondNetwork, "a block whose second network is not found"},
    {creator::status::kNoContactBeforeBranch, "a branch without a contact before it"},
    {creator::status::kBadOpcode, "an instruction the creator does not know"},
    {creator::status::kNoOutputLine, "an output whose line meets no element"},
    {creator::status::kBufferFull, "a diagram too large for the creator"},
    {creator::status::kEndInsideBlock, "an END inside a block"},
};

}  // namespace

// Only own_text is converted here. Callers must pass it unconverted, and anything they build into
// english, such as a file name, goes out as it stands.
std::string WithOwnText(std::string_view english, std::string_view own_text) {
    return std::string(english) + " (\"" + diagram::YuToUtf8(own_text) + "\")";
}

std::string LinkResultText(LinkResult result, plclink::PlcCommand command) {
    return WithOwnText(LinkResultEnglish(result, command),
                       plclink::LinkResultMessage(result, command));
}

std::string UnsureOutcomeText() {
    return WithOwnText("it is not known whether the command took effect",
                       plclink::kUnsureOutcomeLine);
}

// The opening words are in the Yugoslav 7-bit character set, where '{' is the letter š, and must
// stay so until WithOwnText converts the whole line.
std::string MonitorFailureText(LinkResult result) {
    return WithOwnText(
        LinkResultEnglish(result, plclink::PlcCommand::kMonitor),
        "Gre{ka u komunikaciji " + std::string(plclink::MonitorFailureReason(result)));
}

// kFits leaves the switch and gives a truly empty string, without the quoted part, so a caller can
// test for it. The switch has no default, which lets the compiler warn when a new check has no
// sentence.
std::string CodeFileCheckText(plclink::CodeFileCheck check) {
    const std::string_view own = plclink::CodeFileCheckMessage(check);
    switch (check) {
        case plclink::CodeFileCheck::kFits:
            break;
        case plclink::CodeFileCheck::kMissing:
            return WithOwnText("not found or unreadable", own);
        case plclink::CodeFileCheck::kBadFormat:
            return WithOwnText("of a bad format (empty, or not whole records)", own);
        case plclink::CodeFileCheck::kTooLong:
            return WithOwnText("longer than the 4 K a download takes", own);
    }
    return "";
}

// Only kInDiagram needs the message examined, and so conn_error_text. kNone shares the disk
// sentence with kDiskFull, so call this only for a compilation that failed.
std::string CompileErrorText(const compiler::CompileResult& result,
                             std::string_view conn_error_text) {
    switch (result.error) {
        case compiler::CompileError::kInDiagram:
            return WithOwnText(DiagramFault(result.message, conn_error_text), result.message);
        case compiler::CompileError::kFilesNotCreated:
            return WithOwnText(std::string("cannot be created: ") + kDiskFailed, result.message);
        case compiler::CompileError::kDiskFull:
        case compiler::CompileError::kNone:
            break;
    }
    return WithOwnText(kDiskFailed, result.message);
}

std::string BadDiagramFileText() {
    return WithOwnText("not a diagram file", diagram::kBadFileMessage);
}

// For kBadListing the extension is added here, while for kBadCodeFile result.file is printed as it
// stands. kNone shares the sentence of kDiskError, so it has to be ruled out before the call.
std::string MergeFailureText(const compiler::MergeResult& result) {
    std::string english;
    switch (result.failure) {
        case compiler::MergeFailure::kBadCodeFile:
            english = result.file + " is of a bad format or cannot be read";
            break;
        case compiler::MergeFailure::kNoSpace:
            english = "not enough room on the disk";
            break;
        case compiler::MergeFailure::kNoSpaceForListing:
            english =
                std::string("not enough room on the disk for ") + compiler::kMergedListingName;
            break;
        case compiler::MergeFailure::kBadListing:
            english = result.file + ".LST has a line of a wrong length or cannot be read";
            break;
        case compiler::MergeFailure::kDiskError:
        case compiler::MergeFailure::kNone:
            english = kDiskFailed;
            break;
    }
    return WithOwnText(english, compiler::MergeMessage(result));
}

std::string MergeNoListingText() {
    return WithOwnText(std::string("warning: a listing is missing, so ") +
                           compiler::kMergedListingName + " is not made",
                       compiler::kMergeNoListingWarning);
}

std::string CreatorStatusText(creator::CreatorStatus status) {
    // Without a match this points past the table, so it may be read only after the comparison with
    // std::end.
    const auto* found = std::find_if(std::begin(kCreatorStatuses), std::end(kCreatorStatuses),
                                     [status](const auto& s) { return s.status == status; });
    std::string english =
        found != std::end(kCreatorStatuses) ? found->english : "a malformed program";
    // Only program errors show their status byte, as two hexadecimal digits: the upper four bits
    // pick the first and the lower four the second, so 0x2A would add ", status 2Ah".
    if (creator::IsProgramError(status)) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        english += std::string(", status ") + kHex[status >> 4] + kHex[status & 15] + "h";
    }
    return WithOwnText(english, creator::StatusMessage(status));
}

// The workbench's text comes in two lines, numbered 0 and 1; a blank joins them so that both stand
// in one pair of quotes. The English wording turns plural from two diagrams on.
std::string EndBeforeFileEndText(int diagrams_begun, const std::string& listing) {
    const std::string english =
        std::string(diagrams_begun <= 1 ? "the diagram holds" : "the diagrams hold") +
        " the program up to its first END, " + listing + " the whole listing";
    return WithOwnText(english, creator::EndBeforeFileEndLine(0, diagrams_begun) + " " +
                                    creator::EndBeforeFileEndLine(1, diagrams_begun));
}

}  // namespace plctool
