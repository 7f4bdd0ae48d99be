#include "host/key_script.h"

#include <array>
#include <cctype>

namespace host {
namespace {

constexpr uint16_t W(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// One key of the US keyboard: what the BIOS stores for it plain, with Shift, with Ctrl and with
// Alt (0: that combination gives no key). `name` is the script's name of the key; for the
// character keys it is the unshifted character, `shifted` the character Shift gives.
struct KeyDef {
    const char* name;
    char shifted;
    uint16_t plain, shift, ctrl, alt;
};

constexpr std::array kKeys = {
    // The character keys, row by row.
    KeyDef{"`", '~', W(0x29, '`'), W(0x29, '~'), 0, W(0x29, 0)},
    KeyDef{"1", '!', W(0x02, '1'), W(0x02, '!'), 0, W(0x78, 0)},
    KeyDef{"2", '@', W(0x03, '2'), W(0x03, '@'), W(0x03, 0), W(0x79, 0)},
    KeyDef{"3", '#', W(0x04, '3'), W(0x04, '#'), 0, W(0x7A, 0)},
    KeyDef{"4", '$', W(0x05, '4'), W(0x05, '$'), 0, W(0x7B, 0)},
    KeyDef{"5", '%', W(0x06, '5'), W(0x06, '%'), 0, W(0x7C, 0)},
    KeyDef{"6", '^', W(0x07, '6'), W(0x07, '^'), W(0x07, 0x1E), W(0x7D, 0)},
    KeyDef{"7", '&', W(0x08, '7'), W(0x08, '&'), 0, W(0x7E, 0)},
    KeyDef{"8", '*', W(0x09, '8'), W(0x09, '*'), 0, W(0x7F, 0)},
    KeyDef{"9", '(', W(0x0A, '9'), W(0x0A, '('), 0, W(0x80, 0)},
    KeyDef{"0", ')', W(0x0B, '0'), W(0x0B, ')'), 0, W(0x81, 0)},
    KeyDef{"-", '_', W(0x0C, '-'), W(0x0C, '_'), W(0x0C, 0x1F), W(0x82, 0)},
    KeyDef{"=", '+', W(0x0D, '='), W(0x0D, '+'), 0, W(0x83, 0)},
    KeyDef{"[", '{', W(0x1A, '['), W(0x1A, '{'), W(0x1A, 0x1B), W(0x1A, 0)},
    KeyDef{"]", '}', W(0x1B, ']'), W(0x1B, '}'), W(0x1B, 0x1D), W(0x1B, 0)},
    KeyDef{"\\", '|', W(0x2B, '\\'), W(0x2B, '|'), W(0x2B, 0x1C), W(0x2B, 0)},
    KeyDef{";", ':', W(0x27, ';'), W(0x27, ':'), 0, W(0x27, 0)},
    KeyDef{"'", '"', W(0x28, '\''), W(0x28, '"'), 0, W(0x28, 0)},
    KeyDef{",", '<', W(0x33, ','), W(0x33, '<'), 0, W(0x33, 0)},
    KeyDef{".", '>', W(0x34, '.'), W(0x34, '>'), 0, W(0x34, 0)},
    KeyDef{"/", '?', W(0x35, '/'), W(0x35, '?'), 0, W(0x35, 0)},
    KeyDef{"Space", 0, W(0x39, ' '), W(0x39, ' '), W(0x39, ' '), W(0x39, ' ')},
// Letters: Ctrl gives 01h..1Ah, Alt the scan code alone.
#define LETTER(c, scan)                                                           \
    KeyDef {                                                                      \
#c, static_cast < char>(#c[0] - 32), W(scan, #c[0]), W(scan, #c[0] - 32), \
            W(scan, #c[0] - 'a' + 1), W(scan, 0)                                  \
    }
    LETTER(q, 0x10),
    LETTER(w, 0x11),
    LETTER(e, 0x12),
    LETTER(r, 0x13),
    LETTER(t, 0x14),
    LETTER(y, 0x15),
    LETTER(u, 0x16),
    LETTER(i, 0x17),
    LETTER(o, 0x18),
    LETTER(p, 0x19),
    LETTER(a, 0x1E),
    LETTER(s, 0x1F),
    LETTER(d, 0x20),
    LETTER(f, 0x21),
    LETTER(g, 0x22),
    LETTER(h, 0x23),
    LETTER(j, 0x24),
    LETTER(k, 0x25),
    LETTER(l, 0x26),
    LETTER(z, 0x2C),
    LETTER(x, 0x2D),
    LETTER(c, 0x2E),
    LETTER(v, 0x2F),
    LETTER(b, 0x30),
    LETTER(n, 0x31),
    LETTER(m, 0x32),
#undef LETTER
    // Named keys.
    KeyDef{"Esc", 0, W(0x01, 0x1B), W(0x01, 0x1B), W(0x01, 0x1B), W(0x01, 0)},
    KeyDef{"Backspace", 0, W(0x0E, 0x08), W(0x0E, 0x08), W(0x0E, 0x7F), W(0x0E, 0)},
    KeyDef{"Tab", 0, W(0x0F, 0x09), W(0x0F, 0), W(0x94, 0), W(0xA5, 0)},
    KeyDef{"Enter", 0, W(0x1C, 0x0D), W(0x1C, 0x0D), W(0x1C, 0x0A), W(0x1C, 0)},
#define FKEY(n) \
    KeyDef { "F" #n, 0, W(0x3A + n, 0), W(0x53 + n, 0), W(0x5D + n, 0), W(0x67 + n, 0) }
    FKEY(1),
    FKEY(2),
    FKEY(3),
    FKEY(4),
    FKEY(5),
    FKEY(6),
    FKEY(7),
    FKEY(8),
    FKEY(9),
    FKEY(10),
#undef FKEY
    KeyDef{"F11", 0, W(0x85, 0), W(0x87, 0), W(0x89, 0), W(0x8B, 0)},
    KeyDef{"F12", 0, W(0x86, 0), W(0x88, 0), W(0x8A, 0), W(0x8C, 0)},
    // The cursor block: Shift changes nothing, Ctrl and Alt have codes of their own.
    KeyDef{"Ins", 0, W(0x52, 0), W(0x52, 0), W(0x92, 0), W(0xA2, 0)},
    KeyDef{"Del", 0, W(0x53, 0), W(0x53, 0), W(0x93, 0), W(0xA3, 0)},
    KeyDef{"Home", 0, W(0x47, 0), W(0x47, 0), W(0x77, 0), W(0x97, 0)},
    KeyDef{"End", 0, W(0x4F, 0), W(0x4F, 0), W(0x75, 0), W(0x9F, 0)},
    KeyDef{"PgUp", 0, W(0x49, 0), W(0x49, 0), W(0x84, 0), W(0x99, 0)},
    KeyDef{"PgDn", 0, W(0x51, 0), W(0x51, 0), W(0x76, 0), W(0xA1, 0)},
    KeyDef{"Up", 0, W(0x48, 0), W(0x48, 0), W(0x8D, 0), W(0x98, 0)},
    KeyDef{"Down", 0, W(0x50, 0), W(0x50, 0), W(0x91, 0), W(0xA0, 0)},
    KeyDef{"Left", 0, W(0x4B, 0), W(0x4B, 0), W(0x73, 0), W(0x9B, 0)},
    KeyDef{"Right", 0, W(0x4D, 0), W(0x4D, 0), W(0x74, 0), W(0x9D, 0)},
};

bool IsCharacterKey(const KeyDef& k) { return k.name[1] == '\0'; }

// ---------------------------------------------------------------------------------------------
// The script's words: quoted texts and plain tokens, with the line each starts on.

struct Word {
    bool quoted = false;
    std::string text;
    int line = 0;
};

class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    // The next word; false at the end of the script or on an error (then error() tells).
    bool next(Word& w) {
        skip_space_and_comments();
        if (pos_ >= s_.size()) return false;
        w = Word{};
        w.line = line_;
        if (s_[pos_] == '"') return quoted(w);
        while (pos_ < s_.size() && !IsSpace(s_[pos_])) w.text += s_[pos_++];
        return true;
    }
    const std::string& error() const { return error_; }
    int line() const { return line_; }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skip_space_and_comments() {
        while (pos_ < s_.size()) {
            if (s_[pos_] == '#') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (IsSpace(s_[pos_])) {
                if (s_[pos_] == '\n') ++line_;
                ++pos_;
            } else {
                return;
            }
        }
    }

    bool quoted(Word& w) {
        w.quoted = true;
        ++pos_;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_];
            if (c == '\\') {
                char e = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
                if (e != '"' && e != '\\') return fail("in a text only \\\" and \\\\ are escapes");
                c = e;
                ++pos_;
            } else if (c == '\n') {
                return fail("text not closed on its line (a missing '\"')");
            } else if (static_cast<unsigned char>(c) < 0x20 ||
                       static_cast<unsigned char>(c) > 0x7E) {
                return fail("a text holds only characters 20h..7Eh");
            }
            w.text += c;
            ++pos_;
        }
        if (pos_ >= s_.size()) return fail("text not closed (a missing '\"')");
        ++pos_;
        if (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != '#') {
            return fail("white space must follow a text's closing '\"'");
        }
        return true;
    }

    bool fail(const std::string& what) {
        error_ = what;
        pos_ = s_.size();
        return false;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
};

// ---------------------------------------------------------------------------------------------

std::optional<uint8_t> ModifierByName(std::string_view name) {
    if (name == "Shift") return mod::kShift;
    if (name == "Ctrl") return mod::kCtrl;
    if (name == "Alt") return mod::kAlt;
    return std::nullopt;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string UnknownKeyMessage(const std::string& token, std::string_view name) {
    std::string msg = "unknown key '" + token + "'";
    for (const KeyDef& k : kKeys) {
        if (!IsCharacterKey(k) && SameIgnoringCase(k.name, name)) {
            return msg + " (did you mean " + k.name + "?)";
        }
    }
    if (name == "hold" || name == "release" || name == "wait" || name == "shot") {
        return msg + " (" + std::string(name) + " takes no prefix)";
    }
    return msg;
}

// A key token: any of Shift+ Ctrl+ Alt+, then a named key or one character.
std::optional<KeyPress> ParseKeyToken(const std::string& token, std::string& error) {
    std::string_view rest = token;
    uint8_t prefixes = 0;
    for (;;) {
        size_t plus = rest.find('+');
        if (plus == std::string_view::npos || plus == 0) break;
        auto m = ModifierByName(rest.substr(0, plus));
        if (!m) break;
        if (prefixes & *m) {
            error = "'" + token + "' names a modifier twice";
            return std::nullopt;
        }
        prefixes |= *m;
        rest.remove_prefix(plus + 1);
    }
    if (rest.empty()) {
        error = "'" + token + "' lacks the key after its modifiers";
        return std::nullopt;
    }
    if (ModifierByName(rest)) {
        error = "'" + token + "': a modifier alone is no key (use hold/release)";
        return std::nullopt;
    }
    std::optional<KeyPress> press;
    if (rest.size() == 1) {
        char c = rest[0];
        // With a prefix a letter names its key (Ctrl+Q is Ctrl and the Q key, not Shift too);
        // alone it is typed, so a capital comes with Shift.
        if (prefixes != 0 && std::isalpha(static_cast<unsigned char>(c))) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        press = TypeCharacter(c);
    } else if (auto key = KeyByName(rest)) {
        press = KeyPress{*key, 0};
    }
    if (!press) {
        error = UnknownKeyMessage(token, rest);
        return std::nullopt;
    }
    press->mods |= prefixes;
    if (!BiosKeyCode(*press)) {
        error = "'" + token + "' gives no key on a PC keyboard";
        return std::nullopt;
    }
    return press;
}

std::optional<uint64_t> ParseMilliseconds(const std::string& s) {
    constexpr uint64_t kMax = 1000000000;  // a little over eleven days
    if (s.empty() || s.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > kMax) return std::nullopt;
    return v;
}

// A shot's name becomes a file name inside the shots folder, so it may not leave that folder.
bool IsShotName(const std::string& s) {
    if (s.empty() || s[0] == '.') return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

class Parser {
public:
    explicit Parser(std::string_view text) : scan_(text) {}

    KeyScriptParse run() {
        KeyScriptParse out;
        Word w;
        while (scan_.next(w)) {
            ScriptItem item;
            item.line = w.line;
            if (!item_from(w, item)) {
                out.error = "line " + std::to_string(w.line) + ": " + error_;
                return out;
            }
            out.script.items.push_back(std::move(item));
        }
        if (!scan_.error().empty()) {
            out.error = "line " + std::to_string(scan_.line()) + ": " + scan_.error();
            out.script.items.clear();
        }
        return out;
    }

private:
    bool item_from(const Word& w, ScriptItem& item) {
        if (w.quoted) {
            item.kind = ItemKind::kText;
            item.text = w.text;
            return true;
        }
        if (w.text == "hold" || w.text == "release") {
            item.kind = w.text == "hold" ? ItemKind::kHold : ItemKind::kRelease;
            std::string arg;
            std::optional<uint8_t> m;
            if (argument(arg)) m = ModifierByName(arg);
            if (!m) return fail(w.text + " takes Shift, Ctrl or Alt");
            item.modifier = *m;
            return true;
        }
        if (w.text == "wait") {
            item.kind = ItemKind::kWait;
            std::string arg;
            std::optional<uint64_t> ms;
            if (argument(arg)) ms = ParseMilliseconds(arg);
            if (!ms) return fail("wait takes a number of milliseconds (0..1000000000)");
            item.wait_ms = *ms;
            return true;
        }
        if (w.text == "shot") {
            item.kind = ItemKind::kShot;
            if (!argument(item.text) || !IsShotName(item.text)) {
                return fail("shot takes a name of letters, digits, '_', '-' and '.'");
            }
            return true;
        }
        item.kind = ItemKind::kKey;
        auto press = ParseKeyToken(w.text, error_);
        if (!press) return false;
        item.press = *press;
        return true;
    }

    // The plain word after a keyword, on any line.
    bool argument(std::string& out) {
        Word w;
        if (!scan_.next(w) || w.quoted) return false;
        out = w.text;
        return true;
    }

    bool fail(const std::string& what) {
        error_ = what;
        return false;
    }

    Scanner scan_;
    std::string error_;
};

}  // namespace

std::optional<uint16_t> BiosKeyCode(KeyPress press) {
    if (press.key.index < 0 || press.key.index >= static_cast<int>(kKeys.size())) {
        return std::nullopt;
    }
    const KeyDef& k = kKeys[static_cast<size_t>(press.key.index)];
    // The BIOS looks at Alt first, then Ctrl, then Shift.
    uint16_t code = k.plain;
    if (press.mods & mod::kAlt) {
        code = k.alt;
    } else if (press.mods & mod::kCtrl) {
        code = k.ctrl;
    } else if (press.mods & (mod::kShift | pc::shift::kRightShift)) {
        code = k.shift;
    }
    if (code == 0) return std::nullopt;
    return code;
}

std::optional<KeyPress> TypeCharacter(char c) {
    if (c == ' ') return KeyPress{*KeyByName("Space"), 0};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const KeyDef& k = kKeys[i];
        if (!IsCharacterKey(k)) continue;
        if (k.name[0] == c) return KeyPress{PhysicalKey{static_cast<int>(i)}, 0};
        if (k.shifted == c) return KeyPress{PhysicalKey{static_cast<int>(i)}, mod::kShift};
    }
    return std::nullopt;
}

std::optional<PhysicalKey> KeyByName(std::string_view name) {
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (!IsCharacterKey(kKeys[i]) && name == kKeys[i].name) {
            return PhysicalKey{static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

KeyScriptParse ParseKeyScript(std::string_view text) { return Parser(text).run(); }

}  // namespace host
