// The editor's print command (F12): the notice about the printer's graphic characters, the
// page-gap question, then the diagram sent to LPT1 page by page, one byte at a time. The first
// byte the printer refuses sounds the siren and ends the print. The view is drawn again after.
#pragma once
#include <span>

#include "ladder/editor_context.h"
#include "ladder/print_pages.h"

namespace ladder {

// pictures: the printer pictures of plc.h51, one per cell code from 20h.
void PrintDiagram(Editor& ed, std::span<const PictureString> pictures);

}  // namespace ladder
