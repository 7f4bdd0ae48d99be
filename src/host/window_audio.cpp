#include "host/window_audio.h"

#include <cstdint>

namespace host {

SquareWave::~SquareWave() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SquareWave::set_frequency(unsigned hz) {
    hz_.store(hz);
    if (hz != 0 && !tried_) open();
}

bool SquareWave::open() {
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Opening the default device of a machine without one makes the sound libraries complain on
    // the terminal; a list that is known to be empty says so quietly.
    if (SDL_GetNumAudioDevices(0) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: short beeps stay short
    want.callback = &SquareWave::Fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = got.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SquareWave::Fill(void* self, Uint8* stream, int len) {
    auto* w = static_cast<SquareWave*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int n = len / static_cast<int>(sizeof(int16_t));
    const unsigned hz = w->hz_.load();
    constexpr int16_t kLevel = 4000;  // the speaker is loud enough at an eighth of full scale
    for (int i = 0; i < n; ++i) {
        if (hz == 0) {
            out[i] = 0;
            continue;
        }
        w->phase_ += static_cast<double>(hz) / w->rate_;
        if (w->phase_ >= 1.0) w->phase_ -= static_cast<int>(w->phase_);
        out[i] = w->phase_ < 0.5 ? kLevel : static_cast<int16_t>(-kLevel);
    }
}

}  // namespace host
