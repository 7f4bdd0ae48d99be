// Whether the PLC holds the program of the diagram on the screen: the diagram's code as a
// download would send it against what an upload brings back, word for word and preset for
// preset.
#pragma once
#include <cstdint>
#include <span>

#include "link/program_codec.h"
#include "link/program_transfer.h"

namespace plclink {

enum class ProgramMatch : uint8_t {
    kSame,
    kDiffers,
    kPlcProgramInvalid,  // the PLC's program does not decode, or the PLC says it is not valid
};

// ours: CompressCode of the diagram's code (a success). theirs: a FetchProgram whose lines all
// came in (a success, or a decoding refusal of the PLC's program).
ProgramMatch MatchProgram(const Compressed& ours, const UploadedProgram& theirs);

// Whether an upload's result is about the program rather than the link: the lines came in and
// what they hold is judged.
bool UploadJudgesProgram(LinkResult r);

}  // namespace plclink
