// The ordinary start's first sight: the text screen DOS left is pushed off to the left, one
// character cell per vertical retrace.
#pragma once
#include "platform/pc.h"

namespace desk {

void SlideTextScreenLeft(pc::Pc& pc);

}  // namespace desk
