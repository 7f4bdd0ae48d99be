/*
 * Runs the splash program as a child process and turns its DOS error and exit word into a verdict.
 * One verdict lets the start go on; the others end the program through FatalExit, with an empty
 * message when the user simply pressed Esc.
 */
#include "desk/splash_run.h"

#include "desk/fatal_exit.h"

namespace desk {

namespace {
constexpr uint16_t kHiddenCursor = 0x2020;
constexpr uint16_t kEscExit = 1, kEventWaitExit = 3;
}  // namespace

SplashVerdict JudgeSplash(const pc::ExecResult& result) {
    if (result.dos_error == pc::doserr::kNotEnoughMemory) return SplashVerdict::kNoMemory;
    if (result.dos_error == 0 && result.exit_code == kEventWaitExit) {
        return SplashVerdict::kEventWait;
    }
    // The whole exit word is compared, so an abnormal termination with a nonzero high byte, such
    // as 0x0100, is above 1 and counts as failed even if its low byte is 0.
    if (result.dos_error != 0 || result.exit_code > kEscExit) return SplashVerdict::kFailed;
    if (result.exit_code == kEscExit) return SplashVerdict::kQuietEnd;
    return SplashVerdict::kGoOn;
}

void RunSplash(Desk& desk) {
    const pc::ExecResult result = desk.pc.dos.exec(desk.startup.splash_path, kSplashToken);
    // Hides the cursor again, whatever shape the child left.
    desk.pc.video.set_cursor_shape(kHiddenCursor);
    switch (JudgeSplash(result)) {
        case SplashVerdict::kGoOn:
            return;
        case SplashVerdict::kQuietEnd:
            FatalExit(desk, "");
        case SplashVerdict::kNoMemory:
            FatalExit(desk, kNoMemoryMessage);
        case SplashVerdict::kEventWait:
            FatalExit(desk, screen::kEventWaitMessage);
        case SplashVerdict::kFailed:
            FatalExit(desk, kSplashFailedMessage);
    }
}

}  // namespace desk
