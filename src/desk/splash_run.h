// Running the splash program at an ordinary start and judging how it ended.
#pragma once
#include "desk/desk.h"
#include "platform/dos_system.h"

namespace desk {

inline constexpr char kSplashToken[] = "qodrane";
inline constexpr char kNoMemoryMessage[] = "manjak memorije";
inline constexpr char kSplashFailedMessage[] = "greska pri izvrsenju zorvik.exe";

enum class SplashVerdict {
    kGoOn,       // a key other than Esc
    kQuietEnd,   // Esc on the splash screen
    kNoMemory,   // DOS could not find the memory to run it
    kEventWait,  // its BIOS event wait failed
    kFailed,     // not started, or an exit code it never gives
};

// From the DOS error and the whole exit word (termination type in the high byte).
SplashVerdict JudgeSplash(const pc::ExecResult& result);

// Runs SplashPath with the token; returns only when the start may go on.
void RunSplash(Desk& desk);

}  // namespace desk
