/*
 * Turns a key script into a list of items in one pass. Scanner cuts the text into words and Parser
 * asks it for one at a time, fetching a second where a keyword needs an argument; a word that is
 * neither quoted nor a keyword goes through ParseKeyToken. The first error ends the parse: the
 * result then carries a message with its line and no items, so a caller checks error before using
 * the script.
 */
#include "host/key_script.h"

#include <cctype>

namespace host {
namespace {

// ---------------------------------------------------------------------------------------------
// The script's words: quoted texts and plain tokens, with the line each starts on.

struct Word {
    // Keeps a text apart from a keyword of the same spelling: "wait" in quotes is typed, a bare
    // wait is a command.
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
        // The error stays empty here, which is how Parser::run tells the plain end from a failure.
        if (pos_ >= s_.size()) return false;
        w = Word{};
        w.line = line_;
        if (s_[pos_] == '"') return quoted(w);
        while (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != '#') w.text += s_[pos_++];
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
                // A backslash as the last character of the script gives '\0' here, which fails the
                // test below instead of reading past the end.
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
        // Refuses "ab"c, where it would be unclear whether c is a word of its own; a comment may
        // follow the quote directly.
        if (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != '#') {
            return fail("white space must follow a text's closing '\"'");
        }
        return true;
    }

    bool fail(const std::string& what) {
        error_ = what;
        // Jumping to the end makes later calls of next() return false as well, so nothing is
        // parsed after an error.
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

std::string UnknownKeyMessage(const std::string& token, std::string_view name) {
    std::string msg = "unknown key '" + token + "'";
    // Key names count with their case; a second lookup without it serves only to suggest the right
    // spelling.
    if (auto key = KeyByName(name, /*ignore_case=*/true)) {
        return msg + " (did you mean " + KeyName(*key) + "?)";
    }
    // These words get here only behind a prefix, as in Ctrl+wait, because item_from takes them
    // first when they stand alone.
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
        // A plus at the front is the key itself, not a separator: Ctrl++ loses its Ctrl+ and
        // leaves +, which is then handled as one character.
        if (plus == std::string_view::npos || plus == 0) break;
        auto m = ModifierByName(rest.substr(0, plus));
        // Not an error yet: the rest, plus sign included, is looked up as a key name and reported
        // with the whole token if unknown.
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
            // Shift+a and Shift+A therefore mean the same key, with Shift coming from the prefix.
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
    // Added to what is there, since TypeCharacter may already have set Shift for the character.
    press->mods |= prefixes;
    // Checked here so that a combination without a key code stops the script before the run, with
    // its line, rather than being passed over during play.
    if (!BiosKeyCode(*press)) {
        error = "'" + token + "' gives no key on a PC keyboard";
        return std::nullopt;
    }
    return press;
}

std::optional<uint64_t> ParseMilliseconds(const std::string& s) {
    constexpr uint64_t kMax = 1000000000;  // a little over eleven days
    // Ten digits at most keep v below 10^10, so the sum cannot overflow. Leading zeros count too:
    // eleven digits are refused even if the value is small.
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
    // Refusing a leading dot rules out "." and ".." as well as hidden files, and the loop below
    // lets no slash through; a dot further on, as in menu.2, is fine.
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
                // Names the line of the item's first word, even when its argument stands on a
                // later one.
                out.error = "line " + std::to_string(w.line) + ": " + error_;
                out.script.items.clear();
                return out;
            }
            out.script.items.push_back(std::move(item));
        }
        // The loop also ends when the scanner fails, so its error must be asked for before the
        // items count as complete.
        if (!scan_.error().empty()) {
            out.error = "line " + std::to_string(scan_.line()) + ": " + scan_.error();
            out.script.items.clear();
        }
        return out;
    }

private:
    bool item_from(const Word& w, ScriptItem& item) {
        // Comes before the keyword tests, which compare only the spelling.
        if (w.quoted) {
            item.kind = ItemKind::kText;
            item.text = w.text;
            return true;
        }
        if (w.text == "hold" || w.text == "release") {
            item.kind = w.text == "hold" ? ItemKind::kHold : ItemKind::kRelease;
            std::string arg;
            std::optional<uint8_t> m;
            // A missing, quoted or unknown argument leaves m empty, so the three cases share one
            // message.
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
        // ParseKeyToken writes its message straight into error_, so a false return needs no fail()
        // here.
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

KeyScriptParse ParseKeyScript(std::string_view text) { return Parser(text).run(); }

}  // namespace host
