/*
 * Parses both key-value sources in the same way. ReadEntries collects the lines into a map by key,
 * Need fetches a key with its exact number of values, and small converters check each value and
 * turn it into bytes. Keys may come in any order. A final count of the entries catches keys that
 * nobody asked for.
 */
#include "settings_source.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "auxfile/aux_data_file.h"
#include "char_map.h"
#include "source_error.h"

namespace mkaux {

namespace {

// The values after the key, with the line they stood on so that later checks can report it.
struct Entry {
    std::vector<std::string> values;
    int line = 0;
};
using Entries = std::map<std::string, Entry>;

Entries ReadEntries(const SourceFile& source) {
    Entries entries;
    for (size_t i = 0; i < source.lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        std::vector<std::string> tokens;
        if (!SplitTokens(StripComment(source.lines[i]), tokens)) {
            throw SourceError(source.path, line, "unclosed quote");
        }
        // Blank lines and lines with only a comment leave no tokens.
        if (tokens.empty()) continue;
        const std::string key = tokens.front();
        // Refusing duplicates also makes the entry count at the end of each parser a count of
        // distinct keys.
        if (entries.count(key)) throw SourceError(source.path, line, key + " given twice");
        tokens.erase(tokens.begin());
        entries[key] = Entry{tokens, line};
    }
    return entries;
}

// The reference points into entries, so the map must outlive it. A missing key has no line to
// report and passes 0.
const Entry& Need(const SourceFile& source, const Entries& entries, const std::string& key,
                  size_t count) {
    const auto it = entries.find(key);
    if (it == entries.end()) throw SourceError(source.path, 0, key + " missing");
    if (it->second.values.size() != count) {
        throw SourceError(source.path, it->second.line,
                          key + " needs " + std::to_string(count) + " value(s)");
    }
    return it->second;
}

// The bounds must lie within 0..255, as the result is cut to a byte.
uint8_t Number(const SourceFile& source, const Entry& entry, size_t i, int lo, int hi) {
    const std::string& text = entry.values[i];
    size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Comparing used with the whole length refuses trailing characters, as in "12x", where stoi
    // stops after 2. An empty value passes that test with used 0 and is refused only because value
    // is still -1, so lo must not be negative.
    if (used != text.size() || value < lo || value > hi) {
        throw SourceError(
            source.path, entry.line,
            text + " is not a number " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return static_cast<uint8_t>(value);
}

uint8_t Mask(const SourceFile& source, const Entry& entry, size_t i) {
    if (entry.values[i] == "on") return 0xFF;
    if (entry.values[i] == "off") return 0x00;
    throw SourceError(source.path, entry.line, "a grey mask is on or off");
}

// Takes a single character as its own code or two hex digits followed by h: "A" and "41h" both
// give 65. A lone digit is a character too, so "5" means 35h. Other forms leave value at -1 and
// fail the range check.
uint8_t Address(const SourceFile& source, const Entry& entry) {
    const std::string& text = entry.values[0];
    int value = -1;
    if (text.size() == 1) {
        value = static_cast<uint8_t>(text[0]);
    } else if (text.size() == 3 && (text[2] == 'h' || text[2] == 'H')) {
        const std::string hex = text.substr(0, 2);
        char* end = nullptr;
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (end == hex.c_str() + 2) value = static_cast<int>(v);
    }
    // '#' starts every message of the link, so it can never be an address.
    if (value < 0x24 || value > 0x80) {
        throw SourceError(source.path, entry.line, "the PLC address is a character 24h..80h");
    }
    return static_cast<uint8_t>(value);
}

// The result is in program bytes, one per character, so callers can check its size against the
// field lengths.
std::string Text(const SourceFile& source, const Entry& entry, CharUse use) {
    std::string bytes, error;
    if (!MapLine(entry.values[0], use, bytes, error)) {
        throw SourceError(source.path, entry.line, error);
    }
    return bytes;
}

}  // namespace

Settings ParseSettings(const SourceFile& source) {
    const Entries entries = ReadEntries(source);
    Settings s;
    const Entry& background = Need(source, entries, "background", 3);
    const Entry& text = Need(source, entries, "text", 3);
    const Entry& masks = Need(source, entries, "grey_masks", 3);
    // The nine bytes are three groups of three: background at 0..2, text at 3..5, masks at 6..8.
    for (size_t i = 0; i < 3; ++i) {
        s.colours[i] = Number(source, background, i, 0, 63);
        s.colours[3 + i] = Number(source, text, i, 0, 63);
        s.colours[6 + i] = Mask(source, masks, i);
    }
    s.baud_index = Number(source, Need(source, entries, "baud_index", 1), 0, 0,
                          auxfile::aux::kBaudIndexCount - 1);
    s.com_port = Number(source, Need(source, entries, "com_port", 1), 0, 1, 2);
    s.plc_address = Address(source, Need(source, entries, "plc_address", 1));
    // The Need calls above have found six distinct keys, so a different count means extra ones. A
    // misspelt key is therefore reported as the missing right one. A new setting has to raise this
    // number.
    if (entries.size() != 6) throw SourceError(source.path, 0, "unknown keys");
    return s;
}

Messages ParseMessages(const SourceFile& source) {
    const Entries entries = ReadEntries(source);
    Messages m;
    const Entry& conn = Need(source, entries, "conn_error", 1);
    m.conn_error = Text(source, conn, CharUse::kScreen);
    // Must precede the resize below, which would silently cut a longer text.
    if (m.conn_error.empty() || m.conn_error.size() > auxfile::aux::kConnErrorLength) {
        throw SourceError(source.path, conn.line, "conn_error has 1..17 characters");
    }
    // The image has a fixed field for this text; a shorter one would shift the notice and fail the
    // size check in BuildAuxImage.
    m.conn_error.resize(auxfile::aux::kConnErrorLength, ' ');
    const Entry& notice = Need(source, entries, "notice", 1);
    m.notice = Text(source, notice, CharUse::kPlain);
    // The notice is not padded, so blanks needed to reach the length must be written inside the
    // quotes.
    if (m.notice.size() != auxfile::aux::kNoticeLength) {
        throw SourceError(source.path, notice.line, "notice has exactly 44 characters");
    }
    if (entries.size() != 2) throw SourceError(source.path, 0, "unknown keys");
    return m;
}

}  // namespace mkaux
