/*
 * Maps the outcome of a PLC command to the line shown for it. The texts are string literals, so
 * the returned views stay valid for the whole run. Inside words, {, ~, } and [ are letters of the
 * 7-bit Yugoslav character set and must stay as typed.
 */
#include "link/link_result.h"

namespace plclink {

std::string_view LinkResultMessage(LinkResult result, PlcCommand command) {
    switch (result) {
        case LinkResult::kSuccess:
            if (command == PlcCommand::kDownload) return "Program uspe{no preba~en na PLC.";
            if (command == PlcCommand::kUpload) return "Program uspe{no u~itan sa PLC-a.";
            return "Funkcija uspe{no izvr{ena.";
        case LinkResult::kNoAnswer:
            return "gre{ka u komunikaciji: PLC NE ODGOVARA";
        case LinkResult::kUnknownCode:
            return "format fajla ne odgovara";
        case LinkResult::kDoesNotFit:
            return "kompresovan program ne}e stati u eeprom";
        case LinkResult::kCommunication:
            return "gre{ka u komunikaciji (smanjiti bodnu brzinu?)";
        case LinkResult::kEepromWrite:
            return "gre{ka pri upisu u eeprom";
        case LinkResult::kTooLarge:
            return "prevelik program za ovaj tip PLCa";
        case LinkResult::kWrongFormat:
            return "gre{ka u komunikaciji: LO[ FORMAT PORUKE PRIMLJENE OD PLC-A";
        case LinkResult::kDiskError:
            return "gre{ka na disku prilikom upisa u COD fajl";
        case LinkResult::kInvalidInstruction:
            return "pogre{na komanda ili indeks u programu";
    }
    // Reached only by a value with no enumerator, such as 9.
    return "";
}

// Depends on both arguments: a stop with kNoAnswer gives false, and so does a download with
// kCommunication.
bool OutcomeUnknown(PlcCommand command, LinkResult result) {
    return (command == PlcCommand::kStop || command == PlcCommand::kResume) &&
           result == LinkResult::kCommunication;
}

}  // namespace plclink
