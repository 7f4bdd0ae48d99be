// The window host: the stand-in PC in an SDL2 window of 640 x 480 scaled by a whole factor,
// in real time, with text typed in the desktop's layout given as a US PC keyboard gives it and the
// speaker as a square wave. Events are taken whenever the program looks at the keyboard or waits,
// which is also when the picture is shown again (60 times a second while it changes, not at all
// while it stays).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/frame_pacing.h"
#include "host/handoff.h"
#include "host/host_select.h"
#include "host/icon_picture.h"
#include "host/link_wait_pacing.h"
#include "host/printer_choice.h"
#include "host/surface_picture.h"
#include "host/termination_signals.h"
#include "host/timer_slack.h"
#include "host/window_audio.h"
#include "host/window_keys.h"
#include "platform/picture_watch.h"
#include "serialdev/tty_serial_line.h"

namespace host {
namespace {

constexpr uint64_t kLookUs = 1000;  // a keyboard polling loop looks at most once a ms
// Looks that keep finding nothing (no event, the picture unchanged, no timer wait running) rest
// longer: a key still answers within a few milliseconds, and a waiting program sleeps.
constexpr uint64_t kQuietLookUs = 4000;
constexpr int kLooksBeforeRest = 20;
constexpr uint8_t kModifiers =
    pc::shift::kLeftShift | pc::shift::kRightShift | pc::shift::kCtrl | pc::shift::kAlt;

// What closing the window does: zorvik gets the key it takes as "quit", pushed at each look
// until it ends; plcdesk is asked to quit as its Ctrl+Q does (its keys mean other things in other
// screens). A second close ends the run at once with the program's quiet exit code.
struct CloseKey {
    uint8_t scan, ch, flags;
    int forced_exit_code;
    bool by_request;
};

CloseKey CloseKeyFor(const std::string& program) {
    if (program == "zorvik") return {0x01, 0x1B, 0, 1, false};  // Esc
    return {0, 0, 0, 0, true};
}

int ScaleFromEnvironment() {
    const char* s = std::getenv("PLCDESK_SCALE");
    if (!s || !*s) return 2;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (*end != '\0' || v < 1 || v > 8) {
        std::cerr << "PLCDESK_SCALE must be a whole number 1..8; using 2\n";
        return 2;
    }
    return static_cast<int>(v);
}

// Whether the environment names a display at all; without one SDL's drivers are not even
// tried, which keeps their complaints off the terminal.
bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

// Whether the renderer draws on the processor: SDL's own software renderer, or OpenGL on a
// software rasteriser (Mesa's llvmpipe and the like, as on a machine without a graphics card).
// Scaling the picture on the processor and sending only what changed then costs far less.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::string(info.name).rfind("opengl", 0) != 0 ||
        !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string gl(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (gl.find(soft) != std::string::npos) return true;
    }
    return false;
}

class WindowHost final : public pc::Clock,
                         public pc::KeySource,
                         public pc::SoundSink,
                         public pc::EventLog,
                         public pc::ChildHooks {
public:
    explicit WindowHost(const ProgramInfo& program)
        : program_(program),
          close_key_(CloseKeyFor(program.name)),
          start_(std::chrono::steady_clock::now()),
          frame_(static_cast<size_t>(pc::kScreenW) * pc::kScreenH) {
        pc_ = std::make_unique<pc::Pc>(pc::HostPorts{*this, *this, *this, *this, *this},
                                       PrinterFromEnvironment());
        if (const char* path = std::getenv("PLCDESK_KEY_WAITS"); path && *path) {
            key_waits_ = std::fopen(path, "ae");
        }
        serial_.attach(*pc_);
        serial_.set_state_watch([this](const std::string& port, const std::string& state) {
            port_states_[port == "COM2" ? 1 : 0] = state.empty() ? "" : port + ": " + state;
            show_title();
        });
        if (!open_window()) {
            // Nobody can type without a window: the program is asked to quit at its first
            // look, and the PC answers "no VGA" so plcdesk ends with its own message.
            pc_->vga.present = false;
            close_requests_ = 1;
            std::cerr << program_.name
                      << ": no display could be opened; PLCDESK_HOST=headless runs without one\n";
        }
    }

    ~WindowHost() override {
        if (key_waits_) std::fclose(key_waits_);
        pc_.reset();
        let_go_of_keys();
        close_window();
        SDL_Quit();  // the process's only user of SDL: this also lets go of its D-Bus link
    }

    int run(const std::vector<std::string>& args) {
        int code = 0;
        try {
            program_.main(*pc_, args);
        } catch (const pc::ProgramEnd& end) {
            code = end.code;
        }
        hand_back_directory();
        return code;
    }

    // Clock
    uint64_t now_us() override {
        auto d = std::chrono::steady_clock::now() - start_;
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(d).count());
    }

    // A timer or a delay: slept to. A program waiting for a retrace edge reads it again right
    // after the wait and must find the edge still there: the end of that wait is spun through.
    void idle_until(uint64_t t_us) override { wait_until(t_us, WaitEnd::kDeadline); }
    void idle_until_edge(uint64_t t_us) override { wait_until(t_us, WaitEnd::kEdge); }

    // A link wait: paced to about a microsecond a look at the UART, sleeping on the device and
    // still taking window events and showing frames. Keys typed meanwhile are dropped: the
    // program reads no keys during a transfer (unless a screen asks to keep them).
    void serial_wait(pc::SerialLine& line, const pc::SerialWait& wait) override {
        pacer_.poll(line, wait.starts, link_wait_, wait.tx_empty_us);
    }

    // KeySource
    void on_keyboard_look(bool buffer_empty) override {
        take_events();
        if (!buffer_empty || !pc_->keyboard.empty()) return;
        // A program that polls the keyboard in a loop would spin the processor: its empty looks
        // come at most once a millisecond, as under the headless host.
        uint64_t now = now_us();
        const uint64_t pause = look_pause(now);
        if (pause > 0 && now < last_empty_look_us_ + pause) {
            // Nothing here moves by itself: the event wait may end the pause a little late.
            wait_for_events((last_empty_look_us_ + pause - now + 999) / 1000);
            take_events();
            now = now_us();
        }
        last_empty_look_us_ = now;
        if (++empty_looks_since_key_ == kLooksBeforeRest) SayWaitingForAKey();
    }

    // No rest after a program that drew or got events since its last look (the simulator
    // running passes); a millisecond between empty looks that find nothing, longer once many in
    // a row found nothing changing.
    uint64_t look_pause(uint64_t now) {
        const bool still = !events_taken_ && !look_watch_.changed(pc_->vga);
        look_watch_.shown(pc_->vga);
        events_taken_ = false;
        quiet_looks_ = still ? quiet_looks_ + 1 : 0;
        if (!still) return 0;
        if (quiet_looks_ < kLooksBeforeRest) return kLookUs;
        const std::optional<uint64_t> due = pc_->timer.due_us();
        if (due && *due < now + kQuietLookUs) return kLookUs;
        return kQuietLookUs;
    }

    // The program has taken every key typed and keeps looking at the empty keyboard: one line
    // for whoever waits to type (PLCDESK_KEY_WAITS), once after the start and once after each key.
    void SayWaitingForAKey() {
        if (!key_waits_) return;
        std::fprintf(key_waits_, "%s waits for a key\n", program_.name.c_str());
        std::fflush(key_waits_);
    }

    // SoundSink
    void speaker(uint64_t, unsigned hz) override { sound_.set_frequency(hz); }

    // EventLog: text needs no log here; a message on the way out is what DOS leaves on the
    // console, so it goes to the standard output too.
    void text(int, int, int, std::string_view) override {}
    void message(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    // The title names the diagram, and a serial device's problem while it lasts, which a user
    // started from the desktop's menu sees nowhere else: "plcdesk - MOTOR - COM1: /dev/ttyUSB9
    // not found".
    void diagram_named(std::string_view name) override {
        diagram_name_ = std::string(name.substr(0, name.find_last_not_of(' ') + 1));
        show_title();
    }
    void show_title() {
        std::string title = program_.name;
        if (!diagram_name_.empty()) title += " - " + diagram_name_;
        for (const std::string& s : port_states_) {
            if (!s.empty()) title += " - " + s;
        }
        if (!window_ || title == title_) return;
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }

    // ChildHooks: the child opens a window of its own; this one steps aside meanwhile.
    void child_starting(std::vector<std::string>& env) override {
        if (window_) SDL_HideWindow(window_);
        env.push_back("PLCDESK_HOST=window");
        child_handoff_ = MakeHandoffFile();
        if (!child_handoff_.empty() && WriteHandoff(child_handoff_, Handoff{})) {
            env.push_back("PLCDESK_HANDOFF=" + child_handoff_);
        }
    }
    void child_ended() override {
        take_child_directory();
        if (!window_) return;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        scaled_.forget();
        present();
    }

private:
    // Sleeps in the window's event wait, taking events and showing frames as they come due,
    // until t_us, and ends as end says.
    void wait_until(uint64_t t_us, WaitEnd end) {
        for (;;) {
            take_events(t_us);
            const uint64_t now = now_us();
            uint64_t until = t_us;
            WaitEnd until_end = end;
            if (window_ && frames_.wanted(watch_.changed(pc_->vga)) &&
                frames_.next_due_us() > now && frames_.next_due_us() < until) {
                until = frames_.next_due_us();
                until_end = WaitEnd::kAbout;
            }
            const WaitStep step = NextWaitStep(now, until, until_end);
            switch (step.kind) {
                case WaitStep::kDone:
                    if (until == t_us) return;
                    break;
                case WaitStep::kEvents:
                    wait_for_events(step.amount);
                    break;
                case WaitStep::kSleep:
                    SleepUntil(start_ + std::chrono::microseconds(now + step.amount));
                    break;
                case WaitStep::kSpin:
                    std::this_thread::yield();
                    break;
            }
        }
    }

    void wait_for_events(uint64_t ms) {
        if (window_) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));  // leaves the event queued
            last_pump_us_ = now_us();  // the wait asked the display for its events
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }

    // A child of ours writes the directory it ended in into the hand-off file it was given.
    void hand_back_directory() {
        const char* path = std::getenv("PLCDESK_HANDOFF");
        if (!path || !*path) return;
        Handoff back;
        back.current_dir = pc_->dos.get_dir();
        if (!WriteHandoff(path, back)) {
            std::cerr << program_.name << ": cannot write the hand-off file " << path
                      << "; the directory chosen here is lost to the parent\n";
        }
    }

    void take_child_directory() {
        if (child_handoff_.empty()) return;
        const std::optional<Handoff> back = ReadHandoff(child_handoff_);
        std::remove(child_handoff_.c_str());
        child_handoff_.clear();
        if (back) TakeChildDirectory(pc_->dos, *back);
    }

    bool open_window() {
        if (!DisplayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // A window nobody can see or type into is no display.
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (driver == "offscreen" || driver == "dummy") return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        const int asked = ScaleFromEnvironment();
        int scale = asked;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            while (scale > 1 &&
                   (pc::kScreenW * scale > usable.w || pc::kScreenH * scale > usable.h)) {
                --scale;
            }
        }
        if (scale != asked) {
            std::cerr << program_.name << ": a scale of " << asked << " does not fit the screen ("
                      << usable.w << " x " << usable.h << " usable); using " << scale << '\n';
        }
        window_ =
            SDL_CreateWindow(program_.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             pc::kScreenW * scale, pc::kScreenH * scale, SDL_WINDOW_RESIZABLE);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, pc::kScreenW, pc::kScreenH);
        }
        if (!texture_) {
            close_window();
            return false;
        }
        if (DrawsOnTheProcessor(renderer_)) use_window_surface();
        if (!on_surface_ && !texture_) {
            close_window();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, pc::kScreenW / 2, pc::kScreenH / 2);
        show_icon();
        SDL_StartTextInput();
        if (SDL_GetModState() & KMOD_CAPS) {
            pc_->keyboard.set_flags(pc_->keyboard.flags() | pc::shift::kCapsLock);
        }
        present();
        return true;
    }

    // The window's own pixels instead of the renderer; the renderer stays when they are not
    // to be had in the picture's pixel format.
    void use_window_surface() {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface && surface->format->format == SDL_PIXELFORMAT_RGB888) {
            on_surface_ = true;
            return;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, pc::kScreenW, pc::kScreenH);
        }
    }

    // A program that ends on a key press ends before the key comes up: the window stays until
    // it does (a fifth of a second at most), so that the release finds it still there.
    void let_go_of_keys() {
        if (!window_) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        int count = 0;
        const Uint8* down = SDL_GetKeyboardState(&count);
        for (;;) {
            SDL_PumpEvents();
            if (std::none_of(down, down + count, [](Uint8 d) { return d != 0; })) return;
            if (std::chrono::steady_clock::now() >= until) return;
            SDL_WaitEventTimeout(nullptr, 10);
        }
    }

    void show_icon() {
        std::vector<uint32_t> icon = DrawIcon();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kIconSize, kIconSize, 32,
                                                            kIconSize * 4, SDL_PIXELFORMAT_RGB888);
        if (!s) return;
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }

    void close_window() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    // What happened at the window since the last look, then the picture if a frame is due and
    // the close key if the user asked to close. A wait that ends at deadline_us gets no picture
    // that would outlast it: a program waiting for a retrace edge must not miss it.
    void take_events(uint64_t deadline_us = UINT64_MAX) {
        // Asking the display for its events is a round of system calls: once a millisecond is
        // as often as a key could need it.
        if (window_ && now_us() >= last_pump_us_ + kLookUs) {
            SDL_PumpEvents();
            last_pump_us_ = now_us();
        }
        SDL_Event e;
        while (window_ && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            events_taken_ = true;
            switch (e.type) {
                case SDL_QUIT:
                    close_requested();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested();
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        frames_.redraw();
                        scaled_.forget();
                    }
                    break;
                case SDL_KEYDOWN:
                    key_down(e.key);
                    break;
                case SDL_KEYUP:
                    modifiers_from(e.key.keysym.mod);
                    text_events_.key_up();
                    break;
                case SDL_TEXTINPUT:
                    text_input(e.text.text);
                    break;
                default:
                    break;
            }
        }
        if (TerminationRequested() && close_requests_ == 0) close_requests_ = 1;
        const uint64_t now = now_us();
        if (window_ && frames_.due(now, watch_.changed(pc_->vga)) &&
            now + present_cost_us_ < deadline_us) {
            present();
        }
        if (close_requests_ > 0 && close_key_.by_request) {
            pc_->keyboard.quit_requested = true;
        } else if (close_requests_ > 0 && pc_->keyboard.empty()) {
            auto& kb = pc_->keyboard;
            kb.set_flags(static_cast<uint8_t>((kb.flags() & ~kModifiers) | close_key_.flags));
            kb.push(close_key_.scan, close_key_.ch);
        }
    }

    void close_requested() {
        if (++close_requests_ >= 2) throw pc::ProgramEnd{close_key_.forced_exit_code, true};
    }

    void modifiers_from(uint16_t sdl_mod) {
        auto& kb = pc_->keyboard;
        kb.set_flags(static_cast<uint8_t>((kb.flags() & ~kModifiers) | ModifierFlags(sdl_mod)));
    }

    void key_down(const SDL_KeyboardEvent& k) {
        modifiers_from(k.keysym.mod);
        auto& kb = pc_->keyboard;
        if (k.keysym.scancode == SDL_SCANCODE_RETURN && (k.keysym.mod & KMOD_ALT)) {
            if (!k.repeat) toggle_full_screen();
            return;
        }
        if (!k.repeat) {
            if (uint8_t bit = ToggleBitForScancode(k.keysym.scancode)) {
                kb.set_flags(static_cast<uint8_t>(kb.flags() ^ bit));
            }
        }
        // The character comes with the text event that follows, as the layout in force types it.
        if (KeyTypesText(k.keysym.scancode, k.keysym.mod)) {
            text_events_.key_down(true, false);
            return;
        }
        const std::optional<uint16_t> code = PcKeyForScancode(k.keysym.scancode, kb.flags());
        if (code) push(*code);
        text_events_.key_down(false, code.has_value());
    }

    void text_input(const char* utf8) {
        if (!text_events_.take_text()) return;
        for (uint16_t code : PcKeysForText(utf8)) push(code);
    }

    void push(uint16_t code) {
        empty_looks_since_key_ = 0;
        pc_->keyboard.push(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code));
    }

    void toggle_full_screen() {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        frames_.redraw();
        scaled_.forget();
    }

    // The picture, as large as the window allows at 4:3, the overscan colour around it.
    void present() {
        const uint64_t start = now_us();
        pc_->vga.scan_out(frame_.data());
        watch_.shown(pc_->vga);
        const bool full_screen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (on_surface_) {
            show_on_surface(full_screen);
        } else {
            show_with_renderer(full_screen);
        }
        const uint64_t end = now_us();
        frames_.shown(end);
        present_cost_us_ = end - start;
    }

    // Only the pixels that changed go to the display.
    void show_on_surface(bool full_screen) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
        if (!surface) return;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const PixelBox box = scaled_.update(
            frame_.data(), pc_->vga.overscan_rgb(), static_cast<uint32_t*>(surface->pixels),
            surface->pitch / 4, surface->w, surface->h, full_screen);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (box.empty()) return;
        const SDL_Rect changed{box.x, box.y, box.w, box.h};
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }

    void show_with_renderer(bool full_screen) {
        SDL_UpdateTexture(texture_, nullptr, frame_.data(), pc::kScreenW * 4);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const PixelBox place = PlacePicture(w, h, full_screen);
        const SDL_Rect dest{place.x, place.y, place.w, place.h};
        uint32_t border = pc_->vga.overscan_rgb();
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(border >> 16),
                               static_cast<Uint8>(border >> 8), static_cast<Uint8>(border), 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
        SDL_RenderPresent(renderer_);
    }

    ProgramInfo program_;
    CloseKey close_key_;
    std::chrono::steady_clock::time_point start_;
    std::vector<uint32_t> frame_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool on_surface_ = false;  // the picture goes into the window's own pixels
    ScaledPicture scaled_;
    FramePacer frames_;
    pc::PictureWatch watch_;
    pc::PictureWatch look_watch_;  // the picture as the last empty look saw it
    int quiet_looks_ = 0;          // empty looks in a row that found nothing changing
    std::FILE* key_waits_ = nullptr;
    int empty_looks_since_key_ = 0;
    bool events_taken_ = false;
    uint64_t present_cost_us_ = 0;  // how long the last picture took to show
    uint64_t last_empty_look_us_ = 0;
    uint64_t last_pump_us_ = 0;
    int close_requests_ = 0;
    std::string child_handoff_;  // the file a running child writes back into
    LinkWaitPacer pacer_;
    RealTimeWait link_wait_{
        [this] { return now_us(); },
        [this] {
            take_events();
            if (!pc_->keyboard.keys_during_link_waits) pc_->keyboard.flush();
        },
        [](uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }};
    TextEvents text_events_;
    std::string title_;
    std::string diagram_name_;
    std::string port_states_[2];  // COM1's and COM2's device problem for the title, or empty
    SquareWave sound_;
    serialdev::SerialDevices serial_;
    std::unique_ptr<pc::Pc> pc_;
};

}  // namespace

int RunInWindow(const ProgramInfo& program, const std::vector<std::string>& args) {
    WindowHost host(program);
    return host.run(args);
}

}  // namespace host
