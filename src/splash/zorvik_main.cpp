/*
 * Runs the splash on the PC's devices and never returns: the exit code leaves as a thrown
 * ProgramEnd.
 */
#include "splash/zorvik_main.h"

#include "splash/zorvik.h"

namespace splash {

void ZorvikMain(pc::Pc& pc, const std::vector<std::string>& args) {
    BiosEventWait wait(pc.timer);
    throw pc::ProgramEnd{RunZorvik({pc.vga, pc.video, pc.keyboard, wait}, args)};
}

}  // namespace splash
