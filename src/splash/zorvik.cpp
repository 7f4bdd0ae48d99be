#include "splash/zorvik.h"

#include <array>
#include <optional>

#include "splash/splash_palette.h"
#include "splash/splash_picture.h"
#include "splash/splash_screen.h"

namespace splash {
namespace {

constexpr uint8_t kTextMode = 0x03, kGraphicsMode = 0x12;
constexpr uint8_t kEsc = 0x1B, kExtendedKey = 0xFF;
constexpr uint32_t kRisePauseMs = 400, kFallPauseMs = 250, kStepMs = 25;

class Splash {
public:
    explicit Splash(const SplashDevices& devices) : d_(devices) {}

    int run() {
        d_.video.set_mode(kGraphicsMode);
        HideColours();
        FillScreen(d_.vga, 1);
        DrawBand(d_.vga);
        DrawPicture(d_.vga, kSplashPicture);
        ShowColours();
        d_.keyboard.flush();  // keys typed while the picture was drawn do not count
        return Animate();
    }

private:
    // Drawing happens unseen: every colour black, the palette registers straight.
    void HideColours() {
        for (int reg = 15; reg >= 0; --reg)
            d_.video.set_palette_reg(static_cast<uint8_t>(reg), static_cast<uint8_t>(reg));
        const std::array<uint8_t, 16 * 3> black{};
        d_.video.set_dac_block(0, 16, black.data());
    }

    // The band's colours equal the background's, so the band stays hidden until it pulses.
    void ShowColours() {
        d_.video.set_dac_block(0, 16, kSplashPalette.data());
        d_.video.set_overscan(0);
    }

    // Rises and falls for ever; returns the exit code once a key or the BIOS ends it.
    int Animate() {
        for (;;) {
            if (!Delay(d_.wait, timer_flag_, kRisePauseMs)) return exit_code::kEventWaitFailed;
            for (int k = kPulseMin + 1; k <= kPulseMax; ++k)
                if (const auto code = PulseStep(k)) return *code;
            if (!Delay(d_.wait, timer_flag_, kFallPauseMs)) return exit_code::kEventWaitFailed;
            for (int k = kPulseMax - 1; k >= kPulseMin; --k)
                if (const auto code = PulseStep(k)) return *code;
        }
    }

    // One step of the pulse; the exit code when it ended the splash.
    std::optional<int> PulseStep(int k) {
        d_.video.set_dac_block(2, kBandColours, PulseColours(k));
        if (!Delay(d_.wait, timer_flag_, kStepMs)) return exit_code::kEventWaitFailed;
        if (!d_.keyboard.key_waiting()) return std::nullopt;
        return TakeKey() == kEsc ? exit_code::kEsc : exit_code::kGoOn;
    }

    // The key as DOS direct input gives it; an extended key (00h, then its scan code) is FFh.
    uint8_t TakeKey() {
        auto& kb = d_.keyboard;
        kb.set_flags(static_cast<uint8_t>(kb.flags() & ~pc::shift::kScrollLock));
        const uint8_t ch = kb.dos_direct_input().value_or(0);
        kb.flush();
        return ch == 0 ? kExtendedKey : ch;
    }

    SplashDevices d_;
    uint8_t timer_flag_ = 0;
};

}  // namespace

int RunZorvik(const SplashDevices& devices, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0] != kInvocationToken) {
        devices.video.set_mode(kTextMode);
        return exit_code::kNoToken;
    }
    return Splash(devices).run();
}

}  // namespace splash
