// zorvik, the splash program that plcdesk runs at start-up: the title picture with a pulsing
// light band until a key is pressed; the key comes back as the exit code.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/video_bios.h"
#include "splash/event_wait.h"

namespace splash {

// The only parameter plcdesk passes; anything else is not a start by plcdesk.
inline constexpr std::string_view kInvocationToken = "qodrane";

namespace exit_code {
constexpr int kGoOn = 0;             // a key other than Esc
constexpr int kEsc = 1;              // the user wants no more of plcdesk either
constexpr int kNoToken = 2;          // wrong parameters: text mode set, nothing else done
constexpr int kEventWaitFailed = 3;  // the BIOS refused the event wait
}  // namespace exit_code

// The parts of the PC zorvik uses.
struct SplashDevices {
    pc::Vga& vga;
    pc::VideoBios& video;
    pc::BiosKeyboard& keyboard;
    EventWait& wait;
};

// Runs zorvik with its parameters until it ends; returns its exit code.
int RunZorvik(const SplashDevices& devices, const std::vector<std::string>& args);

}  // namespace splash
