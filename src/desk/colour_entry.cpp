#include "desk/colour_entry.h"

#include "desk/colours/colour_settings.h"

namespace desk {

void RunColourSettings(Desk& desk) {
    // A disk error loses nothing: the colours stay for this run and the diagram in the editor
    // is kept, so the grid reports it instead of ending the program.
    desk::EditColours(desk.screen, desk.keys, desk.sounds,
                      [&desk](const screen::ColourBlock& colours) {
                          return WriteColourSettings(desk.aux, desk.work_file, colours) ==
                                 auxfile::AuxStatus::kOk;
                      });
}

}  // namespace desk
