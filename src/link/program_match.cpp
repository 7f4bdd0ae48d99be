#include "link/program_match.h"

#include <algorithm>

namespace plclink {

bool UploadJudgesProgram(LinkResult r) {
    return r == LinkResult::kSuccess || r == LinkResult::kInvalidInstruction ||
           r == LinkResult::kTooLarge;
}

ProgramMatch MatchProgram(const Compressed& ours, const UploadedProgram& theirs) {
    if (theirs.result != LinkResult::kSuccess) return ProgramMatch::kPlcProgramInvalid;
    if (ours.words != theirs.words) return ProgramMatch::kDiffers;
    // A download sends each preset low byte first; an upload returns it high byte first.
    for (size_t at = 0; at + 1 < ours.presets.size(); at += 2) {
        if (ours.presets[at] != theirs.presets[at + 1] ||
            ours.presets[at + 1] != theirs.presets[at]) {
            return ProgramMatch::kDiffers;
        }
    }
    return ProgramMatch::kSame;
}

}  // namespace plclink
