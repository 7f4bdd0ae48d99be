/*
 * Finds the first END on a record boundary and turns its position, and the file's length, into
 * warning sentences; sound input gives an empty list.
 */
#include "plc/code_file_check.h"

#include "plc/code_record.h"
#include "plc/instruction_set.h"
#include "plc/sim_state.h"

namespace plc {

std::vector<std::string> CodeFileWarnings(std::span<const uint8_t> code, uint64_t file_size) {
    constexpr size_t kRecord = kRecordSize;
    std::vector<std::string> warnings;
    const size_t records = code.size() / kRecord;
    // Stays equal to records when no END is found.
    size_t end_at = records;
    for (size_t i = 0; i < records; ++i) {
        if (code[i * kRecord] == OpEnd) {
            end_at = i;
            break;
        }
    }
    if (end_at >= static_cast<size_t>(kProgramCapacity)) {
        warnings.push_back("more than " + std::to_string(kProgramCapacity) +
                           " instructions before END: only the first " +
                           std::to_string(kProgramCapacity) + " are run");
    } else if (end_at == records) {
        warnings.push_back("no END: every scan runs to the last record");
    }
    // Uses the file's length, since code may hold only its beginning: 3001 bytes leave 1 over.
    if (file_size % kRecord != 0) {
        warnings.push_back("the last record is short (" + std::to_string(file_size % kRecord) +
                           (file_size % kRecord == 1 ? " byte" : " bytes") + ") and is left out");
    }
    return warnings;
}

}  // namespace plc
