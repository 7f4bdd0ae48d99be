/*
 * Plays a key script to a program in place of a user and keeps a virtual clock that moves only
 * when the program waits, looks in vain for a key or comes back from a child. The PC calls this
 * host through its ports: a look at an empty keyboard buffer draws the next items from the script
 * player, and these become keys, modifier flags or PNG shots. The end of the script, or a failed
 * shot, throws pc::ProgramEnd through the program's own frames, so a program has to be started by
 * run(), which catches it.
 */
#include "host/headless_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/png_writer.h"
#include "host/printer_choice.h"
#include "host/termination_signals.h"

namespace host {
namespace {

// Bytes as the log writes them: printable ASCII as it is, everything else (and the quote and
// backslash, so that a line always parses back) as \xHH.
std::string Quoted(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : bytes) {
        // A plain char may be negative, and the shifts below index kHex: as an unsigned byte 0xE4
        // gives digits 14 and 4, written \xE4.
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b <= 0x7E && b != '"' && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out + "\"";
}

// Throws from the constructor's initialiser list, so a malformed script stops the run before the
// log is opened or the PC is built.
KeyScript ParseOrThrow(const std::string& text) {
    KeyScriptParse parsed = ParseKeyScript(text);
    if (!parsed.error.empty()) throw HostUsageError("key script, " + parsed.error);
    return std::move(parsed.script);
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// PLCDESK_KEYS names the script file; a value that names no file may be the script itself.
std::string ScriptFromEnvironment() {
    std::string keys = EnvOrEmpty("PLCDESK_KEYS");
    if (keys.empty()) return "";
    // With an error code the folder test does not throw when the value is script text that makes
    // no valid path.
    std::error_code ec;
    if (std::filesystem::is_directory(keys, ec)) {
        throw HostUsageError("PLCDESK_KEYS: " + keys + " is a folder, not a key script");
    }
    std::ifstream in(keys, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) throw HostUsageError("PLCDESK_KEYS: cannot read " + keys);
        return text.str();
    }
    // Kept now, as the parse below may change errno before the message is put together.
    const std::string no_file = std::strerror(errno);
    KeyScriptParse parsed = ParseKeyScript(keys);
    if (!parsed.error.empty()) {
        throw HostUsageError("PLCDESK_KEYS is neither a readable key script file (" + keys + ": " +
                             no_file + ") nor a key script (" + parsed.error + ")");
    }
    return keys;
}

}  // namespace

// Members are initialised in the order the class declares them: options_ has to come before
// script_ and player_, which are built from it.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)),
      script_(ParseOrThrow(options_.script)),
      player_(script_, options_.start),
      now_us_(options_.start_us) {
    // The program may change directory (and a child starts in the one it is in): the folders the
    // host writes to are those the names meant at the start.
    std::error_code ec;
    options_.shots_dir =
        std::filesystem::absolute(options_.shots_dir.empty() ? "." : options_.shots_dir, ec)
            .lexically_normal();
    if (!options_.log_path.empty()) {
        options_.log_path = std::filesystem::absolute(options_.log_path, ec);
        // Appending lets parent and child add to one log; the "e" closes this descriptor in a
        // started program, which opens the log by its path.
        log_ = std::fopen(options_.log_path.c_str(), "ae");
        if (!log_) {
            throw HostUsageError("PLCDESK_LOG: cannot open " + options_.log_path + ": " +
                                 std::strerror(errno));
        }
    }
    // This one object serves as all five ports. The PC is built last, so a call from it already
    // finds the time and the log set.
    pc_ = std::make_unique<pc::Pc>(pc::HostPorts{*this, *this, *this, *this, *this},
                                   options_.printer);
    serial_.attach(*pc_);
    auto& kb = pc_->keyboard;
    kb.set_flags(static_cast<uint8_t>((kb.flags() & ~mod::kAll) | player_.state().held));
}

HeadlessHost::~HeadlessHost() {
    // The PC goes first, while the log it may still write to is open. The hand-off file is left
    // here only when child_ended() did not get to it.
    pc_.reset();
    if (log_) std::fclose(log_);
    if (!child_handoff_.empty()) std::remove(child_handoff_.c_str());
}

int HeadlessHost::run(const ProgramInfo& program, const std::vector<std::string>& args) {
    int code = 0;
    try {
        program.main(*pc_, args);
    } catch (const pc::ProgramEnd& end) {
        code = end.code;
    }
    log_line("exit " + std::to_string(code));
    flush_log();
    // Only a child has this path. A failed write is reported but does not change the exit code.
    if (!options_.handoff_path.empty() && !WriteHandoff(options_.handoff_path, handoff())) {
        std::cerr << program.name << ": cannot write the hand-off file " << options_.handoff_path
                  << "; the parent replays this program's keys\n";
    }
    return code;
}

// A moment already past leaves the clock alone, so time does not run backwards.
void HeadlessHost::idle_until(uint64_t t_us) { now_us_ = std::max(now_us_, t_us); }

void HeadlessHost::serial_wait(pc::SerialLine& line, const pc::SerialWait& wait) {
    // The clock jumps first; a wall-paced line then gets both ends of the jump to hold against
    // real time.
    const uint64_t before = now_us_;
    idle_until(wait.until_us);
    if (line.wall_paced()) wire_.wait(line, wait, before, now_us_);
}

void HeadlessHost::on_keyboard_look(bool buffer_empty) {
    if (TerminationRequested()) pc_->keyboard.quit_requested = true;
    // A key still unread holds the script back, so keys arrive no faster than the program reads
    // them.
    if (!buffer_empty) return;
    take_script_items();
    // Still no key: the look itself costs 1 ms, or a program that only polls the keyboard would
    // never get through a script wait. Fifty such looks pass 50 ms.
    if (pc_->keyboard.empty()) now_us_ += 1000;
}

// A look found the buffer empty: the last key's modifiers come up, and the script goes on until
// a key enters the buffer or a wait holds it back.
void HeadlessHost::take_script_items() {
    auto& kb = pc_->keyboard;
    auto set_modifiers = [&kb](uint8_t mods) {
        // Only the modifier bits are replaced; the other keyboard flags stay as the program or the
        // PC left them.
        kb.set_flags(static_cast<uint8_t>((kb.flags() & ~mod::kAll) | mods));
    };
    for (;;) {
        PlayStep step = player_.next(now_us_);
        switch (step.kind) {
            case PlayStep::kKey:
                set_modifiers(step.mods);
                if (step.code) {
                    // The high byte goes first: code 0x1E61 is pushed as 0x1E, 0x61.
                    kb.push(static_cast<uint8_t>(*step.code >> 8),
                            static_cast<uint8_t>(*step.code));
                    return;
                }
                break;  // held modifiers made a combination that gives no key: nothing to read
            case PlayStep::kShot:
                // Drops the last key's own modifiers but keeps those the script holds down. The
                // loop then goes on, so a shot does not use up the look.
                set_modifiers(player_.state().held);
                write_shot(step.shot);
                break;
            case PlayStep::kWaiting:
                set_modifiers(player_.state().held);
                return;
            case PlayStep::kEnd:
                log_line("end keys");
                throw pc::ProgramEnd{2};
        }
    }
}

void HeadlessHost::write_shot(const std::string& name) {
    std::vector<uint32_t> rgb(static_cast<size_t>(pc::kScreenW) * pc::kScreenH);
    pc_->vga.scan_out(rgb.data());
    const std::string path = (std::filesystem::path(options_.shots_dir) / (name + ".png")).string();
    std::string error;
    if (!WritePng(path, rgb.data(), pc::kScreenW, pc::kScreenH, &error)) {
        end_run("shot " + name + ": " + error);
    }
}

// Gives the same status as a used-up script, but the log then has no "end keys" line and the
// reason is on stderr.
void HeadlessHost::end_run(const std::string& why) {
    std::cerr << "headless host: " << why << '\n';
    throw pc::ProgramEnd{2};
}

// The lines are formatted only when there is a log to take them.
void HeadlessHost::speaker(uint64_t t_us, unsigned hz) {
    if (!log_) return;
    log_line("sound " + std::to_string(t_us / 1000) + " " + std::to_string(hz));
}

void HeadlessHost::text(int x, int y, int colour, std::string_view bytes) {
    if (!log_) return;
    log_line("text " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(colour) +
             " " + Quoted(bytes));
}

void HeadlessHost::message(std::string_view bytes) {
    if (log_) log_line("message " + Quoted(bytes));
}

void HeadlessHost::log_line(const std::string& line) {
    if (!log_) return;
    std::fputs(line.c_str(), log_);
    std::fputc('\n', log_);
}

void HeadlessHost::flush_log() {
    if (log_) std::fflush(log_);
}

// Serves both directions: a parent's state for its child and a child's final state for its parent.
// The paths were made absolute at the start, so they hold in whatever directory the other program
// runs.
Handoff HeadlessHost::handoff() const {
    return Handoff{options_.script,   player_.state(),    now_us_,
                   options_.log_path, options_.shots_dir, pc_->dos.get_dir()};
}

void HeadlessHost::child_starting(std::vector<std::string>& env) {
    flush_log();  // the child appends to the same file while this one waits
    child_handoff_ = MakeHandoffFile();
    // Without the file the child could not take over the script, so the run ends before it starts.
    if (child_handoff_.empty() || !WriteHandoff(child_handoff_, handoff())) {
        end_run("cannot make a hand-off file for the child program in the temporary folder");
    }
    env.push_back("PLCDESK_HOST=headless");
    env.push_back("PLCDESK_HANDOFF=" + child_handoff_);
}

void HeadlessHost::child_ended() {
    if (child_handoff_.empty()) return;
    // A child that wrote nothing back leaves the parent's own state in the file, and the script
    // goes on from where it stood.
    std::optional<Handoff> back = ReadHandoff(child_handoff_);
    std::remove(child_handoff_.c_str());
    // Cleared so that the destructor does not remove the file a second time.
    child_handoff_.clear();
    if (!back) return;  // the child left nothing readable: go on from where it started
    TakeChildDirectory(pc_->dos, *back);
    player_.set_state(back->play);
    now_us_ = std::max(now_us_, back->now_us);
    auto& kb = pc_->keyboard;
    kb.set_flags(static_cast<uint8_t>((kb.flags() & ~mod::kAll) | back->play.held));
}

HeadlessOptions HeadlessOptionsFromEnvironment() {
    HeadlessOptions o;
    o.printer = PrinterFromEnvironment();
    const std::string handoff_path = EnvOrEmpty("PLCDESK_HANDOFF");
    // A hand-off takes the place of the script, shots and log variables, which are then not read;
    // the printer setting still comes from the environment.
    if (!handoff_path.empty()) {
        std::optional<Handoff> h = ReadHandoff(handoff_path);
        if (!h) throw HostUsageError("PLCDESK_HANDOFF: cannot read " + handoff_path);
        o.script = h->script;
        o.shots_dir = h->shots_dir;
        o.log_path = h->log_path;
        o.start = h->play;
        o.start_us = h->now_us;
        o.handoff_path = handoff_path;
        return o;
    }
    o.script = ScriptFromEnvironment();
    o.shots_dir = EnvOrEmpty("PLCDESK_SHOTS");
    o.log_path = EnvOrEmpty("PLCDESK_LOG");
    return o;
}

}  // namespace host
