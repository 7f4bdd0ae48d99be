/*
 * Stores a run's state as text, one keyed field after another, and reads it back in the same fixed
 * order. The first line names the format, and ReadHandoff gives up at the first field whose key or
 * value does not fit, so the lists of fields in the two functions must change together.
 * MakeHandoffFile only creates an empty file; a later WriteHandoff truncates and fills it.
 */
#include "host/handoff.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace host {
namespace {

constexpr const char* kMagic = "plcdesk-handoff 1";

// A string field: its length, a blank, the bytes (so any byte may stand in it).
void PutString(std::ostream& out, const char* key, const std::string& s) {
    out << key << ' ' << s.size() << ' ' << s << '\n';
}

bool GetString(std::istream& in, const char* key, std::string& s) {
    std::string k;
    size_t n = 0;
    // The single get() takes just the separating blank, so a string that itself begins with a
    // blank keeps it; n then counts the bytes, line breaks included.
    if (!(in >> k >> n) || k != key || in.get() != ' ') return false;
    s.resize(n);
    if (n > 0 && !in.read(s.data(), static_cast<std::streamsize>(n))) return false;
    return in.get() == '\n';
}

template <typename T>
bool GetNumber(std::istream& in, const char* key, T& v) {
    std::string k;
    return static_cast<bool>(in >> k >> v) && k == key;
}

}  // namespace

bool WriteHandoff(const std::string& path, const Handoff& h) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kMagic << '\n';
    out << "time_us " << h.now_us << '\n';
    out << "item " << h.play.item << '\n';
    out << "offset " << h.play.offset << '\n';
    out << "held " << static_cast<unsigned>(h.play.held) << '\n';
    out << "waiting " << (h.play.wait_until_us ? 1 : 0) << '\n';
    // Written even without a deadline, since the reader expects the field; the waiting flag tells
    // no deadline from a deadline of 0.
    out << "wait_until_us " << h.play.wait_until_us.value_or(0) << '\n';
    out << "last_done_us " << h.play.last_done_us << '\n';
    PutString(out, "log", h.log_path);
    PutString(out, "shots", h.shots_dir);
    PutString(out, "script", h.script);
    PutString(out, "dir", h.current_dir);
    // Closing flushes the buffer, so a write that fails only then still shows in the state
    // returned below.
    out.close();
    return static_cast<bool>(out);
}

std::optional<Handoff> ReadHandoff(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!std::getline(in, magic) || magic != kMagic) return std::nullopt;
    Handoff h;
    unsigned held = 0;
    int waiting = 0;
    uint64_t wait_until_us = 0;
    if (!GetNumber(in, "time_us", h.now_us) || !GetNumber(in, "item", h.play.item) ||
        !GetNumber(in, "offset", h.play.offset) || !GetNumber(in, "held", held) ||
        !GetNumber(in, "waiting", waiting) || !GetNumber(in, "wait_until_us", wait_until_us) ||
        !GetNumber(in, "last_done_us", h.play.last_done_us) || !GetString(in, "log", h.log_path) ||
        !GetString(in, "shots", h.shots_dir) || !GetString(in, "script", h.script) ||
        !GetString(in, "dir", h.current_dir)) {
        return std::nullopt;
    }
    h.play.held = static_cast<uint8_t>(held);
    if (waiting) h.play.wait_until_us = wait_until_us;
    return h;
}

std::string MakeHandoffFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/plcdesk-handoff-XXXXXX";
    // mkstemp fills in the X's in place and creates the file, so pattern then holds the real name;
    // the descriptor can go, as the file is opened again by name.
    int fd = mkstemp(pattern.data());
    if (fd < 0) return "";
    close(fd);
    return pattern;
}

void TakeChildDirectory(pc::DosSystem& dos, const Handoff& back) {
    if (back.current_dir.empty() || back.current_dir == dos.get_dir()) return;
    dos.ch_dir(back.current_dir);
}

}  // namespace host
