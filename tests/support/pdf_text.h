// What a PDF says: the pages' text as laid out on them, read back by pdftotext (Debian's
// poppler-utils; the tests that need it skip without it), and their sizes.
#pragma once
#include <stdio.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace plc_test {

inline bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// The text of each page in its layout; nothing when pdftotext cannot read the file.
inline std::optional<std::vector<std::string>> PdfPageTexts(const std::string& path) {
    FILE* p = ::popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r");
    if (!p) return std::nullopt;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    if (::pclose(p) != 0) return std::nullopt;
    std::vector<std::string> pages;
    for (size_t start = 0, ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1) {
        pages.push_back(text.substr(start, ff - start));
    }
    return pages;
}

// Width and height of every page's MediaBox, as the file states them.
inline std::vector<std::pair<double, double>> PdfMediaBoxes(const std::string& pdf) {
    static const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    std::vector<std::pair<double, double>> sizes;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator();
         ++it) {
        sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    }
    return sizes;
}

}  // namespace plc_test
