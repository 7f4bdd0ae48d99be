// Requests a workbench sends, built by hand for the tests: download blocks of PLC words and the
// preset table, low byte first, in the lines of the link.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plc_wire.h"
#include "plcemu/hex_line.h"

namespace plcemu_test {

inline std::vector<uint8_t> WordBytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(w >> 8);
        bytes.push_back(w & 0xFF);
    }
    return bytes;
}

// The lines of a download after the echo: program blocks of 126 bytes, then four table blocks.
inline std::vector<std::string> DownloadLines(const std::vector<uint16_t>& words,
                                              const std::vector<uint8_t>& table = {}) {
    const std::vector<uint8_t> bytes = WordBytes(words);
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size(); at += 126) {
        const size_t n = std::min<size_t>(126, bytes.size() - at);
        lines.push_back(plcemu::EncodeHexLine({bytes.data() + at, n}));
    }
    std::vector<uint8_t> full(256, 0);
    std::copy(table.begin(), table.end(), full.begin());
    for (int k = 0; k < 4; ++k) lines.push_back(plcemu::EncodeHexLine({full.data() + 64 * k, 64}));
    return lines;
}

// A whole download; the answers to every line, the final reply last.
inline std::vector<std::string> Download(PlcWire& w, const std::vector<uint16_t>& words,
                                         const std::vector<uint8_t>& table = {}) {
    std::vector<std::string> replies;
    replies.push_back(w.ask("#A"));
    replies.push_back(w.ask("s"));
    for (const std::string& line : DownloadLines(words, table)) {
        replies.push_back(w.ask(line));
    }
    replies.push_back(w.take(3000000));
    w.send("#\xF4");
    return replies;
}

// A table with timer n's preset p (low byte first, as a download sends it).
inline std::vector<uint8_t> TimerTable(int n, uint16_t p) {
    std::vector<uint8_t> t(256, 0);
    t[2 * n] = p & 0xFF;
    t[2 * n + 1] = p >> 8;
    return t;
}

// The 6 data bytes of the monitor's status line, read in one monitor transaction.
inline std::vector<uint8_t> StatusBytes(PlcWire& w) {
    w.ask("#A");
    w.ask("m");
    std::string line = w.ask("M");
    w.ask("-");
    w.send("#\xF4");
    if (!line.empty()) line.pop_back();
    const auto decoded = plcemu::DecodeHexLine(line);
    return {decoded.data().begin(), decoded.data().end()};
}

// The 39 blocks of one monitor transaction, data bytes only.
inline std::vector<std::vector<uint8_t>> MonitorBlocks(PlcWire& w) {
    w.ask("#A");
    w.ask("m");
    w.ask("M");
    std::vector<std::vector<uint8_t>> blocks;
    for (int b = 0; b < 39; ++b) {
        std::string line = w.ask(".");
        if (!line.empty()) line.pop_back();
        const auto decoded = plcemu::DecodeHexLine(line);
        blocks.emplace_back(decoded.data().begin(), decoded.data().end());
    }
    w.ask("-");
    w.send("#\xF4");
    return blocks;
}

}  // namespace plcemu_test
