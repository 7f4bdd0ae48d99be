// The PC speaker under the window host: a square wave at the speaker's frequency on the host's
// default audio device. The device opens at the first tone; without one the speaker is silent.
#pragma once
#include <SDL.h>

#include <atomic>

namespace host {

class SquareWave {
public:
    SquareWave() = default;
    ~SquareWave();
    SquareWave(const SquareWave&) = delete;
    SquareWave& operator=(const SquareWave&) = delete;

    void set_frequency(unsigned hz);  // 0: silent

private:
    bool open();
    static void Fill(void* self, Uint8* stream, int len);

    bool tried_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    std::atomic<unsigned> hz_{0};
    double phase_ = 0;  // in cycles; touched by the audio thread only
};

}  // namespace host
