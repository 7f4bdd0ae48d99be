// The line below the simulator's view (y 468, the library's default font at size 1): the pass
// count, the first row shown, the keys, and the answers of the relay query.
#pragma once
#include <cstdint>
#include <string_view>

#include "sim/sim_session.h"

namespace sim {

void DrawStatusLine(Session& s);
void ShowPassCount(Session& s, uint32_t count);
void ShowTopRow(Session& s, int top_row);
// "prolaza:" again where a relay answer or the input line stood.
void RestorePassLabel(Session& s);
void ShowRelayAnswer(Session& s, std::string_view answer);

}  // namespace sim
