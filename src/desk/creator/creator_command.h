// 'k' in PROGRAMI: the diagram creator over the menu, then the diagram table read again with
// the first created diagram offered first in the editor's load list.
#pragma once
#include "desk/desk.h"

namespace desk {

void RunDiagramCreator(Desk& desk);

}  // namespace desk
