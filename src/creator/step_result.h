// What a step over one block gives back: done, a block too complicated to draw (it becomes
// blank rows and the run goes on), or a status that ends the run.
#pragma once
#include "creator/creator_status.h"

namespace creator {

struct StepResult {
    enum class Kind { Done, TooComplicated, Failed } kind = Kind::Done;
    CreatorStatus status = status::kOk;

    static StepResult Done() { return {}; }
    static StepResult TooComplicated() { return {Kind::TooComplicated, status::kOk}; }
    static StepResult Failed(CreatorStatus s) { return {Kind::Failed, s}; }
    bool done() const { return kind == Kind::Done; }
};

}  // namespace creator
