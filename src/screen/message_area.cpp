/*
 * Clears an L-shaped area as two rectangles, then undoes the viewport that ClearArea leaves set.
 */
#include "screen/message_area.h"

namespace screen {

void ClearMessageArea(Screen& scr) {
    scr.ClearArea(1, 440, 223, 479);
    scr.ClearArea(223, 458, 238, 479);
    scr.ResetViewPort();
}

}  // namespace screen
