// DOS directory search, current directory, disk space, environment, path search and program
// start on a POSIX host. A search lists its whole directory at find_first, in name order.
#include "dos_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string_view>

#include "dos_file.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace pc {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string WithSlashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// '*' matches any run of characters, '?' any one; "*.*" matches every name, as on DOS.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Without this, a name that has no dot, such as README, would not match.
    if (pattern == "*.*") pattern = "*";
    // star is the place of the last '*' and resume the first character it has not yet swallowed.
    // For "*.txt" on "a.b.txt", the first dot matches, then b fails against t; the star swallows
    // more until ".txt" lines up with the end.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        // A '*' is always the wildcard, even over a name that holds a '*' itself.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching restarts just
            // after it. Earlier stars need no second try.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over means no match: "ab" fails on "a".
    return p == pattern.size();
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::vector<std::string> SplitList(const std::string& list, std::string_view separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty fields are dropped, so "a;;b" gives a and b. The pass with start equal to the size
    // adds nothing and ends the loop, because start then moves past the size.
    while (start <= list.size()) {
        size_t end = list.find_first_of(separators, start);
        if (end == std::string::npos) end = list.size();
        if (end > start) parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// NAME=VALUE settings of the child replace the parent's of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> env;
    auto key_of = [](const std::string& s) { return s.substr(0, s.find('=')); };
    for (char** e = environ; e && *e; ++e) {
        const std::string setting = *e;
        // Whole names are compared, with regard to case, so a new PATH leaves PATHX alone.
        const bool replaced = std::any_of(added.begin(), added.end(), [&](const std::string& a) {
            return key_of(a) == key_of(setting);
        });
        if (!replaced) env.push_back(setting);
    }
    env.insert(env.end(), added.begin(), added.end());
    return env;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// closing null marks the end of the list for posix_spawn.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

int SpawnErrorCode(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return doserr::kFileNotFound;
        // Arguments and environment too big for the system count as lack of memory.
        case ENOMEM:
        case E2BIG:
            return doserr::kNotEnoughMemory;
        case ENOEXEC:
            return doserr::kBadFormat;
        default:
            return doserr::kAccessDenied;
    }
}

}  // namespace

// Packs local time with the date in the high word and the time in the low word, so later times
// compare as larger numbers. A time that cannot be converted gives 0.
uint32_t PackDosTime(int64_t unix_seconds) {
    const time_t t = static_cast<time_t>(unix_seconds);
    struct tm lt;
    if (!::localtime_r(&t, &lt)) return 0;
    // DOS dates run from 1980 to 2107; outside that the nearest end.
    if (lt.tm_year < 80) return (0u << 25) | (1u << 21) | (1u << 16);
    // tm_year counts from 1900, so 207 is 2107. The latest value is 31 December 2107, 23:59:58,
    // with seconds held as 29 pairs.
    if (lt.tm_year > 207)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    // Year since 1980, month and day take 7, 4 and 5 bits: 15 March 2024 is 44, 3, 15, or 586Fh.
    const uint32_t date =
        static_cast<uint32_t>((lt.tm_year - 80) << 9 | (lt.tm_mon + 1) << 5 | lt.tm_mday);
    // Hours, minutes and two-second units: 13:45:30 is 13, 45, 15, or 6DAFh. A leap second, 60, is
    // held at 59 so that the units stay within 0 to 29.
    const uint32_t time =
        static_cast<uint32_t>(lt.tm_hour << 11 | lt.tm_min << 5 | std::min(lt.tm_sec, 59) / 2);
    return date << 16 | time;
}

int DosSystem::find_first(const std::string& pattern, uint8_t attributes, SearchRec& rec) {
    found_.clear();
    next_ = 0;
    const std::string path = WithSlashes(pattern);
    const size_t slash = path.rfind('/');
    const std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string dir;
    if (slash == 0) dir = "/";
    if (slash != std::string::npos && slash > 0) dir = ResolveDosName(path.substr(0, slash)) + "/";
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return doserr::kPathNotFound;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || !WildcardMatch(mask, name)) continue;
        struct stat st;
        // Looked up in the open folder: no walk of its path again for each entry.
        if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
        const bool is_dir = S_ISDIR(st.st_mode);
        if (is_dir && !(attributes & attr::kDirectory)) continue;
        if (!is_dir && !S_ISREG(st.st_mode)) continue;
        SearchRec r;
        r.name = name;
        r.size = static_cast<uint32_t>(
            std::min<off_t>(st.st_size, std::numeric_limits<uint32_t>::max()));
        r.time = PackDosTime(st.st_mtime);
        r.attr = is_dir ? attr::kDirectory : attr::kArchive;
        found_.push_back(std::move(r));
    }
    ::closedir(d);
    std::sort(found_.begin(), found_.end(),
              [](const SearchRec& a, const SearchRec& b) { return a.name < b.name; });
    return find_next(rec);
}

// At the end of the list rec is left as it was.
int DosSystem::find_next(SearchRec& rec) {
    if (next_ >= found_.size()) return doserr::kNoMoreFiles;
    rec = found_[next_++];
    return doserr::kOk;
}

std::string DosSystem::get_dir() {
    std::string dir(4096, '\0');
    if (!::getcwd(dir.data(), dir.size())) return "";
    // getcwd ends the path with a null inside the larger buffer; the rest is cut off.
    dir.resize(dir.find('\0'));
    return dir;
}

// Trailing slashes go first, as they would add an empty last part to the lookup; a lone "/" is
// kept. The change holds for the whole process, so relative names used afterwards start from the
// new folder.
int DosSystem::ch_dir(const std::string& dir) {
    std::string path = WithSlashes(dir);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return doserr::kPathNotFound;
    path = ResolveDosName(path);
    return ::chdir(path.c_str()) == 0 ? doserr::kOk : doserr::kPathNotFound;
}

int64_t DosSystem::disk_free() {
    struct statvfs vfs;
    if (::statvfs(".", &vfs) != 0) return -1;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. A failed query
    // gives -1, which sets it apart from a full disk.
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

// A variable that is not set and one set to nothing look the same to the caller.
std::string DosSystem::get_env(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

std::string DosSystem::program_folder() const {
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink does not add a null and cuts a long path silently, so a result that fills the
    // buffer is refused.
    if (n <= 0 || static_cast<size_t>(n) >= exe.size()) return "";
    exe.resize(static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

// The current directory is tried before the list, as DOS does. A name that already has a folder
// part is not looked for along the list.
std::string DosSystem::fsearch(const std::string& name, const std::string& dir_list) {
    const std::string here = ResolveDosName(name);
    if (IsRegularFile(here)) return here;
    if (WithSlashes(name).find('/') != std::string::npos) return "";
    for (const std::string& dir : SplitList(dir_list, ";:")) {
        const std::string found = ResolveDosName(JoinPath(WithSlashes(dir), name));
        if (IsRegularFile(found)) return found;
    }
    return "";
}

// Works on the text alone: the path need not exist and its case is kept. From /home/u, "..\A\.\b"
// becomes /home/A/b. A ".." at the root has no effect.
std::string DosSystem::fexpand(const std::string& name) {
    const std::string path = WithSlashes(name);
    const std::string full = (!path.empty() && path[0] == '/') ? path : JoinPath(get_dir(), path);
    std::vector<std::string> parts;
    for (const std::string& part : SplitList(full, "/")) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string DosSystem::create_temp_file() {
    const std::string tmp = get_env("TMPDIR");
    std::string pattern = (tmp.empty() ? std::string("/tmp") : tmp) + "/plcdesk-XXXXXX";
    // mkstemp creates the file and writes the chosen name over the X's in pattern. The empty file
    // stays on disk for the caller to use and remove.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return "";
    ::close(fd);
    return pattern;
}

ExecResult DosSystem::exec(const std::string& program, const std::string& command_tail,
                           const std::vector<std::string>& extra_env) {
    ExecResult result;
    const std::string path = ResolveDosName(program);
    // Tested before the hooks run, so a missing program calls neither of them.
    if (!IsRegularFile(path)) {
        result.dos_error = doserr::kFileNotFound;
        return result;
    }
    std::vector<std::string> args = {path};
    // Splits at blanks and tabs with no regard to quotes: "a b" in quotes still becomes two
    // arguments.
    for (const std::string& a : SplitList(command_tail, " \t")) args.push_back(a);
    std::vector<std::string> added = extra_env;
    // The hook gets a copy, so the caller's extra_env stays untouched, and it runs before the
    // environment is built from that copy.
    if (hooks_) hooks_->child_starting(added);
    std::vector<std::string> env = ChildEnvironment(added);
    // These point into args and env, which must not change before the spawn.
    std::vector<char*> argv = CStrings(args), envp = CStrings(env);

    pid_t pid = 0;
    // posix_spawn returns its error code instead of setting errno.
    const int spawn_error =
        ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (spawn_error != 0) {
        result.dos_error = SpawnErrorCode(spawn_error);
    } else {
        int status = 0;
        pid_t waited;
        // A signal caught by this process can interrupt the wait, which is then taken up again.
        while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (waited < 0)
            result.dos_error = doserr::kInvalidHandle;  // the child's end cannot be known
        else if (WIFEXITED(status))
            result.exit_code = static_cast<uint16_t>(WEXITSTATUS(status) & 0xFF);
        else
            result.exit_code = 0x0100;  // ended by a signal: a Ctrl-C end, termination type 1
    }
    // Runs after a failed start too, so that each child_starting has its child_ended.
    if (hooks_) hooks_->child_ended();
    return result;
}

}  // namespace pc
