/*
 * Scans the unsaved folder into a sorted list and copies single entries out of it.
 * ListKeptDiagrams accepts two layouts, folders named by a stamp and files with a stamp in their
 * name, and turns both into KeptDiagram records through one stamp parser. AnswerRecoverOption
 * makes the list afresh in each run and RecoverCommand prints it or copies one entry, so the
 * number a user types is a place in the sort order and not a stored id. A copy checks the words,
 * reads and decodes the kept file, finds a free name and only then writes.
 */
#include "desk/kept_diagrams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "desk/unsaved_diagram.h"
#include "diagram/diagram_file.h"
#include "diagram/diagram_name.h"
#include "diagram/sav_table.h"
#include "platform/dos_file.h"

namespace desk {

namespace fs = std::filesystem;

namespace {

// Larger than any diagram file (400 rows of 12 elements with their fields, and the trailer).
constexpr off_t kMaxDiagramBytes = 65536;

// 8 date digits, the dash at index 8 and 6 time digits; ParseStamp and ShownTime rely on these
// places.
constexpr size_t kStampLen = 15;  // YYYYMMDD-HHMMSS

// Changes ASCII letters only, whatever the locale; bytes from 0x80 up stay as they are.
std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return u;
}

// An empty string is refused, which lets ParseStamp look at n[0] and std::stoi run without a
// further check.
bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// STAMP or STAMP-N (N from 2 up, as an end makes it) and nothing else.
bool ParseStamp(std::string_view s, std::string& stamp, int& suffix) {
    // The length test comes first, so the indexes and substrings after it lie inside s. Only
    // digits are checked, not the calendar: month 13 would pass.
    if (s.size() < kStampLen || !AllDigits(s.substr(0, 8)) || s[8] != '-' ||
        !AllDigits(s.substr(9, 6))) {
        return false;
    }
    stamp = std::string(s.substr(0, kStampLen));
    suffix = 1;
    if (s.size() == kStampLen) return true;
    // s has at least 16 characters here, so the substr cannot throw; for a bare trailing dash n is
    // empty and AllDigits refuses it.
    const std::string_view n = s.substr(kStampLen + 1);
    // At most 4 digits keep std::stoi in range, and a leading zero is refused so that each suffix
    // has one spelling.
    if (s[kStampLen] != '-' || n.size() > 4 || !AllDigits(n) || n[0] == '0') return false;
    suffix = std::stoi(std::string(n));
    // A written suffix of 1 is refused, because 1 already stands for the stamp without a suffix.
    // The outputs may be set even when the result is false.
    return suffix >= 2;
}

// The stem of FILE.sav (any case of the extension); empty when it is not one.
std::string_view SavStem(std::string_view file_name) {
    // The result is a view into file_name, so the caller's string must outlive it. A file called
    // just .sav has no stem and counts as no diagram.
    const size_t ext = std::string_view(diagram::kSavExtension).size();
    if (file_name.size() <= ext || Upper(file_name.substr(file_name.size() - ext)) != ".SAV")
        return {};
    return file_name.substr(0, file_name.size() - ext);
}

// What the list may print of a name it did not make: no control characters.
std::string Printable(std::string s) {
    for (char& c : s) {
        // The cast keeps bytes from 0x80 up from comparing as negative numbers, which would turn
        // them into question marks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return s;
}

// A link is never followed: what the list holds lies in the unsaved folder. The types come
// from the directory read itself where the system gives them.
bool IsPlainFile(const fs::directory_entry& e) {
    std::error_code ec;
    // is_regular_file alone would follow a link to its target, hence the first test. An entry
    // whose type cannot be read gives false and is left out.
    return !e.is_symlink(ec) && e.is_regular_file(ec);
}

bool IsPlainFolder(const fs::directory_entry& e) {
    std::error_code ec;
    return !e.is_symlink(ec) && e.is_directory(ec);
}

// The diagram files of one end's folder.
void ListEndFolder(const fs::path& folder, const std::string& stamp, int suffix,
                   std::vector<KeptDiagram>& out) {
    // With the error code a folder that cannot be opened gives an empty range and adds nothing to
    // out.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string file = e.path().filename().string();
        const std::string_view stem = SavStem(file);
        if (stem.empty() || !IsPlainFile(e)) continue;
        // path keeps the real bytes for opening the file, while only shown passes through
        // Printable. Every file of the folder gets the stamp and suffix of the folder's name.
        out.push_back({e.path().string(), Printable(folder.filename().string() + "/" + file), stamp,
                       suffix, TableName(std::string(stem))});
    }
}

// NAME-STAMP.sav or NAME-STAMP-N.sav: the stamp and suffix are the tail of the stem.
bool ParseOldStem(std::string_view stem, std::string& name, std::string& stamp, int& suffix) {
    // Tries tails of 15 to 20 characters, the longest being a stamp with -9999, and leaves room
    // for a dash and one character of name. PUMP-20240131-120000-2 has 22 characters: at tail 17
    // the dash is at index 4, the tail parses with suffix 2 and the name is PUMP. An empty stem
    // never enters the loop.
    for (size_t tail = kStampLen; tail <= kStampLen + 5 && tail + 2 <= stem.size(); ++tail) {
        if (stem[stem.size() - tail - 1] == '-' &&
            ParseStamp(stem.substr(stem.size() - tail), stamp, suffix)) {
            name = std::string(stem.substr(0, stem.size() - tail - 1));
            return true;
        }
    }
    return false;
}

// Needs a stamp that ParseStamp accepted: 20240131-120000 becomes 2024-01-31 12:00:00.
std::string ShownTime(const std::string& stamp) {
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

// The kept file's bytes when they are a diagram file; nothing else is copied.
std::optional<std::vector<uint8_t>> ReadDiagramFile(const std::string& path) {
    // O_NOFOLLOW refuses a link that took the file's place since the listing, and O_NONBLOCK keeps
    // the open from waiting on a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::vector<uint8_t> bytes;
    // The type and size are asked of the open descriptor, so they belong to the file that is read,
    // and the size limit holds before any memory is taken for it.
    bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxDiagramBytes;
    if (whole) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            // A read may deliver less than asked, so the loop goes on until the size from fstat is
            // reached. A file that became shorter meanwhile ends the loop early and is refused as
            // not whole.
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        whole = got == bytes.size();
    }
    ::close(fd);
    if (!whole) return std::nullopt;
    // The check needs a grid to read into; one is kept for it rather than made for each file.
    static diagram::Diagram check;
    // Only the status is used: the bytes returned are those read, so the copy equals the kept file
    // byte for byte.
    if (diagram::DecodeDiagram(bytes, check) != diagram::DecodeStatus::Ok) return std::nullopt;
    return bytes;
}

int ListCommand(const std::string& unsaved_folder, const std::vector<KeptDiagram>& kept,
                std::ostream& out) {
    // An empty list is an answer, not a failure, hence status 0.
    if (kept.empty()) {
        out << "No unsaved diagrams are kept in " << unsaved_folder << ".\n";
        return 0;
    }
    out << "Unsaved diagrams kept in " << unsaved_folder << ", newest first:\n";
    for (size_t i = 0; i < kept.size(); ++i) {
        std::string name = kept[i].name;
        // Pads or cuts the name to one width, so the column after it lines up.
        name.resize(diagram::kNameLen, ' ');
        // The spaces shrink as the number grows, which lines up the last digits up to 999. Numbers
        // start at 1, and CopyCommand takes 1 off again.
        out << (i + 1 < 10    ? "   "
                : i + 1 < 100 ? "  "
                              : " ")
            << i + 1 << "  " << ShownTime(kept[i].stamp) << "  " << name << "  " << kept[i].shown
            << '\n';
    }
    out << "plcdesk --recover N [NAME] copies diagram N into the current folder.\n";
    return 0;
}

int CopyCommand(const std::string& unsaved_folder, const std::vector<KeptDiagram>& kept,
                const std::string& current_folder, const std::vector<std::string>& words,
                std::ostream& out, std::ostream& err) {
    const std::string& n_word = words[0];
    // Up to 6 digits cannot overflow std::stoul. Any other word becomes 0, which no list entry
    // has, so one test below refuses both bad words and numbers past the end.
    const size_t n = AllDigits(n_word) && n_word.size() <= 6 ? std::stoul(n_word) : 0;
    if (n == 0 || n > kept.size()) {
        err << "plcdesk --recover: " << Printable(n_word)
            << " is not the number of a kept diagram; ";
        if (kept.empty())
            err << "none are kept in " << unsaved_folder << '\n';
        else
            err << "`plcdesk --recover` lists the " << kept.size() << " kept, 1 to " << kept.size()
                << '\n';
        return 2;
    }
    std::string wanted = kept[n - 1].name;
    if (words.size() == 2) {
        const auto name = diagram::DiagramName::FromWord(words[1]);
        if (!name) {
            err << "plcdesk --recover: " << Printable(words[1])
                << " is not a diagram name (1 to 8 letters a DOS name may hold)\n";
            return 2;
        }
        wanted = name->str();
    }
    // Read before a name is looked for, so an unreadable kept file leaves the current folder
    // untouched.
    const std::optional<std::vector<uint8_t>> bytes = ReadDiagramFile(kept[n - 1].path);
    if (!bytes) {
        err << "plcdesk --recover: " << kept[n - 1].path
            << " cannot be read as a diagram file; nothing is copied\n";
        return 1;
    }
    const std::string name = FreeDiagramName(current_folder, wanted);
    const std::string file = name + diagram::kSavExtension;
    pc::DosFile dos_file;
    // An empty name means that the folder could not be listed or no name was free; testing it
    // first keeps a file called only by the extension from being written.
    if (name.empty() ||
        !pc::WriteWholeFile(dos_file, (fs::path(current_folder) / file).string(), *bytes)) {
        err << "plcdesk --recover: " << (name.empty() ? wanted + diagram::kSavExtension : file)
            << " could not be written in " << current_folder << '\n';
        return 1;
    }
    out << "plcdesk: unsaved diagram " << n << " (" << kept[n - 1].name << " of "
        << ShownTime(kept[n - 1].stamp) << ") is copied to " << file;
    if (name != wanted) out << " (" << wanted << diagram::kSavExtension << " is taken)";
    out << "; the editor's F8 loads it, and so does plcdesk " << name << '\n';
    return 0;
}

}  // namespace

std::vector<KeptDiagram> ListKeptDiagrams(const std::string& unsaved_folder) {
    std::vector<KeptDiagram> kept;
    std::error_code ec;
    if (unsaved_folder.empty()) return kept;
    for (const auto& e : fs::directory_iterator(unsaved_folder, ec)) {
        const std::string entry = e.path().filename().string();
        std::string stamp, name;
        int suffix = 1;
        if (IsPlainFolder(e)) {
            // The stamp comes from the folder's name, not from file times, so copying the folder
            // elsewhere does not change the order.
            if (ParseStamp(entry, stamp, suffix)) ListEndFolder(e.path(), stamp, suffix, kept);
        } else if (IsPlainFile(e) && ParseOldStem(SavStem(entry), name, stamp, suffix)) {
            kept.push_back({e.path().string(), Printable(entry), stamp, suffix, TableName(name)});
        }
    }
    // Stamps have a fixed width, so comparing them as text compares the times. Suffixes compare as
    // numbers, which puts 10 before 9 in this newest-first order. The shown path orders the files
    // of one end, so a number from the list still fits in the next run if the folder is unchanged.
    std::sort(kept.begin(), kept.end(), [](const KeptDiagram& a, const KeptDiagram& b) {
        if (a.stamp != b.stamp) return a.stamp > b.stamp;
        if (a.suffix != b.suffix) return a.suffix > b.suffix;
        return a.shown < b.shown;
    });
    return kept;
}

std::string FreeDiagramName(const std::string& folder, const std::string& name) {
    // Taken: NAME.sav in any case, NAME.sav with more after it (a pending file a killed run
    // left, which a write must not go through), and the first 8 characters of a longer
    // NAME.sav, which is what the table shows of it.
    std::set<std::string> taken;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string u = Upper(e.path().filename().string());
        const size_t dot = u.find('.');
        // The first dot decides: PUMP.SAV.X takes PUMP, while A.B.SAV is passed over.
        if (dot == std::string::npos || u.compare(dot, 4, ".SAV") != 0) continue;
        taken.insert(u.substr(0, dot));
        if (u.size() == dot + 4)
            taken.insert(u.substr(0, std::min(dot, size_t{diagram::kNameLen})));
    }
    // A folder that could not be opened gives no name, since nothing is known of what it holds.
    if (ec) return {};
    const std::string base = Upper(name);
    if (!taken.count(base)) return base;
    // Numbers below 10000000 have at most 7 digits, so at least one character of an 8-character
    // name remains. With MOTORS12 taken, 1 gives MOTORS11 and 10 gives MOTORS10.
    for (int n = 1; n < 10000000; ++n) {
        const std::string digits = std::to_string(n);
        const std::string candidate =
            base.substr(0, std::min(base.size(), size_t{diagram::kNameLen} - digits.size())) +
            digits;
        if (!taken.count(candidate)) return candidate;
    }
    return {};
}

int RecoverCommand(const std::string& unsaved_folder, const std::vector<KeptDiagram>& kept,
                   const std::string& current_folder, const std::vector<std::string>& words,
                   std::ostream& out, std::ostream& err) {
    // The count of words is checked first, so a wrong command line gives status 2 even when no
    // folder is known.
    if (words.size() > 2) {
        err << "plcdesk --recover: too many words; plcdesk --recover [N [NAME]]\n";
        return 2;
    }
    if (unsaved_folder.empty()) {
        err << "plcdesk --recover: neither XDG_STATE_HOME nor HOME is set, so no kept diagrams "
               "can be found\n";
        return 1;
    }
    // CopyCommand reads words[0] unasked; this line and the test above leave it one or two words.
    if (words.empty()) return ListCommand(unsaved_folder, kept, out);
    return CopyCommand(unsaved_folder, kept, current_folder, words, out, err);
}

std::string KeptDiagramsNotice(const std::string& unsaved_folder) {
    // Counts by the same scan that the list uses, so the notice and the list agree on what is a
    // kept diagram.
    const size_t n = ListKeptDiagrams(unsaved_folder).size();
    if (n == 0) return {};
    return "plcdesk: " + std::to_string(n) +
           (n == 1 ? " unsaved diagram is kept; `plcdesk --recover` lists it"
                   : " unsaved diagrams are kept; `plcdesk --recover` lists them");
}

std::optional<int> AnswerRecoverOption(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err) {
    // No value tells the caller that the command line is not for this command; nothing has been
    // read or printed then.
    if (args.empty() || args[0] != "--recover") return std::nullopt;
    const std::string folder = UnsavedFolderHere();
    return RecoverCommand(folder, ListKeptDiagrams(folder), ".",
                          std::vector<std::string>(args.begin() + 1, args.end()), out, err);
}

}  // namespace desk
