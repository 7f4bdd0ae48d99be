/*
 * Feeds a code file to the scan engine in fixed-size records until the data runs out, AddRecord
 * returns false or the file reports an error.
 */
#include "sim/code_file_load.h"

#include "platform/dos_file.h"
#include "plc/code_record.h"
#include "plc/scan_engine.h"

namespace sim {

int LoadCodeFile(plc::SimState& s, pc::DosFile& file) {
    plc::StartLoad(s);
    file.seek(0);
    uint8_t record[plc::kRecordSize];
    for (;;) {
        uint32_t got = 0;
        file.block_read(record, plc::kRecordSize, &got);
        if (const int code = file.io_result(); code != pc::doserr::kOk) return code;
        // A partial record at the end is dropped and still counts as success.
        if (got < plc::kRecordSize) return pc::doserr::kOk;
        if (!plc::AddRecord(s, plc::DecodeRecord(record))) return pc::doserr::kOk;
    }
}

}  // namespace sim
