// DOS names on a host file system, and the untyped file over a POSIX descriptor (unbuffered,
// as DOS handles are, so reads and writes may follow each other in any order).
#include "dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

namespace pc {

namespace {

// Folds ASCII letters only; bytes outside A to Z must match exactly. The length test stands first
// so that std::equal cannot run past the end of b.
bool SameNoCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The regular-file test is needed because folders usually carry the execute bit too.
bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The entries of dir that match one of the names without regard to case, sorted: a folder
// holds far more names than match, and sorting them all cost more than the look-up.
std::vector<std::string> SortedMatches(const std::string& dir, std::string_view name,
                                       std::string_view stem) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (SameNoCase(entry, name) || (!stem.empty() && SameNoCase(entry, stem)))
            names.emplace_back(entry);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// DOS tells a missing file from a missing directory.
int MissingCode(const std::string& path) {
    struct stat st;
    const std::string dir = DirectoryOf(path);
    return (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? doserr::kFileNotFound
                                                                  : doserr::kPathNotFound;
}

// missing_code says what ENOENT means to the caller. Calls that need an existing file pass
// kFileNotFound, and the folder is then examined to choose between 2 and 3; calls that create a
// name pass kPathNotFound, since only a missing folder can stop them that way.
int DosCode(int error, const std::string& path, int missing_code) {
    switch (error) {
        case ENOENT:
            return missing_code == doserr::kFileNotFound ? MissingCode(path) : missing_code;
        case ENOTDIR:
            return doserr::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return doserr::kTooManyFiles;
        case ENOSPC:
            return doserr::kDiskWrite;
        default:
            return doserr::kAccessDenied;
    }
}

// One component of a path: as given when it exists, else the first entry of its directory
// that matches without regard to case; a NAME.EXE last component may find the executable NAME.
std::string ResolveComponent(const std::string& dir, const std::string& name, bool last,
                             bool known_missing = false) {
    if (name.empty() || name == "." || name == ".." || (!known_missing && Exists(dir + name)))
        return name;
    // Our programs are host executables without the extension DOS gives them.
    constexpr std::string_view kExe = ".exe";
    const bool exe = last && name.size() > kExe.size() &&
                     SameNoCase(std::string_view(name).substr(name.size() - kExe.size()), kExe);
    const std::string_view stem =
        exe ? std::string_view(name).substr(0, name.size() - kExe.size()) : std::string_view();
    const std::vector<std::string> entries = SortedMatches(dir.empty() ? "." : dir, name, stem);
    for (const std::string& e : entries)
        if (SameNoCase(e, name)) return e;
    for (const std::string& e : entries)
        if (SameNoCase(e, stem) && IsExecutableFile(dir + e)) return e;
    return name;
}

}  // namespace

std::string ResolveDosName(const std::string& dos_name) {
    std::string path = dos_name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (Exists(path)) return path;
    // A name in the current folder was just looked for as it stands.
    if (path.find('/') == std::string::npos) return ResolveComponent("", path, true, true);
    std::string resolved;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const bool last = slash == std::string::npos;
        const std::string name = path.substr(start, last ? std::string::npos : slash - start);
        resolved += ResolveComponent(resolved, name, last);
        if (last) return resolved;
        resolved += '/';
        start = slash + 1;
    }
}

// The suffix goes on the end of the whole path, so the pending file lies in the target's folder
// and the later rename does not have to cross file systems, which rename cannot do.
std::string PendingName(const std::string& target_dos_name) {
    return target_dos_name + kPendingSuffix;
}

// An error from this close is lost; a caller that needs to know must call close() first.
DosFile::~DosFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Only the name changes: a file already open stays open, and a waiting failure stays waiting.
void DosFile::assign(const std::string& dos_name) { name_ = dos_name; }

bool DosFile::may_run() { return result_ == 0; }

bool DosFile::check_open() {
    if (fd_ >= 0) return true;
    fail(doserr::kNotOpen);
    return false;
}

// Keeps the first failure, so a later one cannot hide the cause.
void DosFile::fail(int code) {
    if (result_ == 0) result_ = code;
}

// Reading clears the code and lets the other calls run again, so a second read in a row gives 0.
int DosFile::io_result() {
    const int r = result_;
    result_ = 0;
    return r;
}

void DosFile::open(int flags, int missing_code) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    const std::string path = ResolveDosName(name_);
    struct stat st;
    // Refusing a folder here keeps the read-only retry below from opening one.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fail(doserr::kAccessDenied);
        return;
    }
    read_only_ = false;
    // The mode counts only when O_CREAT makes a file, and the umask narrows it. O_CLOEXEC keeps
    // the descriptor out of child programs.
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    // Only reset() can get this second try; rewrite() passes O_CREAT, and a file it may not
    // truncate is a failure. The retry is remembered in read_only_, so block_write can refuse with
    // code 5.
    if (fd_ < 0 && !(flags & O_CREAT) && (errno == EACCES || errno == EROFS)) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        read_only_ = fd_ >= 0;
    }
    if (fd_ < 0) fail(DosCode(errno, path, missing_code));
}

void DosFile::reset() {
    if (may_run()) open(O_RDWR, doserr::kFileNotFound);
}

void DosFile::rewrite() {
    if (may_run()) open(O_RDWR | O_CREAT | O_TRUNC, doserr::kPathNotFound);
}

// The count is zeroed before the checks, so a skipped or failed call reports 0. With 60 bytes left
// and n = 100, a caller with got sees 60 and no error; one without it gets error 100.
void DosFile::block_read(void* buf, uint32_t n, uint32_t* got) {
    if (got) *got = 0;
    if (!may_run() || !check_open()) return;
    uint32_t done = 0;
    // One read may return less than was asked for before the end of the file, so only a return of
    // 0 ends the loop.
    while (done < n) {
        const ssize_t r = ::read(fd_, static_cast<char*>(buf) + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            fail(doserr::kDiskRead);
            return;
        }
        if (r == 0) break;
        done += static_cast<uint32_t>(r);
    }
    if (got)
        *got = done;
    else if (done < n)
        fail(doserr::kDiskRead);
}

void DosFile::block_write(const void* buf, uint32_t n, uint32_t* put) {
    if (put) *put = 0;
    if (!may_run() || !check_open()) return;
    if (read_only_) {
        fail(doserr::kAccessDenied);
        return;
    }
    uint32_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_, static_cast<const char*>(buf) + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        // With put, a write error shows up only as a count below n, and io_result() stays 0.
        if (w <= 0) break;
        done += static_cast<uint32_t>(w);
    }
    if (put)
        *put = done;
    else if (done < n)
        fail(doserr::kDiskWrite);
}

// A position past the end is accepted; the file grows only when something is written there.
void DosFile::seek(uint32_t pos) {
    if (!may_run() || !check_open()) return;
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) fail(doserr::kDiskRead);
}

// 0 is also the answer on failure, so only io_result() tells that from the start of the file.
// Positions beyond 32 bits are held at 4294967295.
uint32_t DosFile::file_pos() {
    if (!may_run() || !check_open()) return 0;
    const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0) {
        fail(doserr::kDiskRead);
        return 0;
    }
    return static_cast<uint32_t>(std::min<off_t>(pos, std::numeric_limits<uint32_t>::max()));
}

uint32_t DosFile::file_size() {
    if (!may_run() || !check_open()) return 0;
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
        fail(doserr::kDiskRead);
        return 0;
    }
    return static_cast<uint32_t>(std::min<off_t>(st.st_size, std::numeric_limits<uint32_t>::max()));
}

void DosFile::close() {
    if (!may_run() || !check_open()) return;
    const int r = ::close(fd_);
    // The descriptor is forgotten whatever close returned: Linux has released it even on an error,
    // and a second close could hit another file that got the same number.
    fd_ = -1;
    if (r != 0 && errno != EINTR) fail(doserr::kDiskWrite);
}

void DosFile::erase() {
    if (!may_run()) return;
    if (fd_ >= 0) {
        fail(doserr::kAccessDenied);
        return;
    }
    const std::string path = ResolveDosName(name_);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        fail(DosCode(errno, path, doserr::kFileNotFound));
    } else if (S_ISDIR(st.st_mode)) {
        fail(doserr::kAccessDenied);
    } else if (::unlink(path.c_str()) != 0) {
        fail(DosCode(errno, path, doserr::kFileNotFound));
    }
}

void DosFile::rename(const std::string& new_dos_name) {
    if (!may_run()) return;
    if (fd_ >= 0) {
        fail(doserr::kAccessDenied);
        return;
    }
    const std::string from = ResolveDosName(name_);
    struct stat from_st, to_st;
    if (::stat(from.c_str(), &from_st) != 0) {
        fail(DosCode(errno, from, doserr::kFileNotFound));
        return;
    }
    std::string to = new_dos_name;
    std::replace(to.begin(), to.end(), '\\', '/');
    // The lookup ignores case, so renaming to B.TXT collides with an existing b.txt. Renaming
    // readme to README finds the same device and inode and goes through.
    const std::string existing = ResolveDosName(to);
    // DOS never renames over another file; a change of case only is the same file.
    if (::stat(existing.c_str(), &to_st) == 0 &&
        !(to_st.st_dev == from_st.st_dev && to_st.st_ino == from_st.st_ino)) {
        fail(doserr::kAccessDenied);
        return;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail(DosCode(errno, to, doserr::kPathNotFound));
        return;
    }
    // The name follows the file, so a later reset() opens it under its new name.
    name_ = new_dos_name;
}

void DosFile::flush() {
    if (!may_run() || !check_open()) return;
    // EINVAL means the descriptor is of a kind that cannot be synced, which is not counted as a
    // failed write.
    if (::fsync(fd_) != 0 && errno != EINVAL) fail(doserr::kDiskWrite);
}

namespace {

// The rename is only durable once the folder's entry is on the disk too.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept, so "/x" gives "/" and not an empty name. Errors here are ignored, as the
    // rename has already taken place.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void DosFile::replace(const std::string& target_dos_name) {
    if (!may_run()) return;
    if (fd_ >= 0) {
        fail(doserr::kAccessDenied);
        return;
    }
    const std::string from = ResolveDosName(name_);
    // Resolving the target finds a file spelled in another case, which is then replaced under its
    // existing spelling.
    const std::string to = ResolveDosName(target_dos_name);
    struct stat to_st;
    // A folder, and a file this process could not write in place, are not replaced: DOS keeps
    // a read-only file, and a rename would swap it without a word.
    if (::stat(to.c_str(), &to_st) == 0 &&
        (S_ISDIR(to_st.st_mode) || (to_st.st_mode & S_IWUSR) == 0 ||
         ::access(to.c_str(), W_OK) != 0)) {
        // The owner's write bit is tested beside access() because root passes access() even on a
        // file of mode 0444.
        fail(doserr::kAccessDenied);
        return;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail(DosCode(errno, to, doserr::kPathNotFound));
        return;
    }
    SyncFolderOf(to);
    name_ = target_dos_name;
}

namespace {

void ErasePending(DosFile& file, const std::string& target) {
    if (file.is_open()) file.close();
    file.io_result();
    file.assign(PendingName(target));
    file.erase();
    file.io_result();
}

std::span<const uint8_t> Bytes(std::string_view text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

bool WritePendingFile(DosFile& file, const std::string& target, std::span<const uint8_t> bytes) {
    file.assign(PendingName(target));
    file.rewrite();
    if (!bytes.empty()) file.block_write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.flush();
    const bool written = file.io_result() == doserr::kOk;
    if (file.is_open()) file.close();
    if (file.io_result() == doserr::kOk && written) return true;
    ErasePending(file, target);
    return false;
}

bool WritePendingFile(DosFile& file, const std::string& target, std::string_view bytes) {
    return WritePendingFile(file, target, Bytes(bytes));
}

bool WriteWholeFile(DosFile& file, const std::string& target, std::span<const uint8_t> bytes) {
    if (!WritePendingFile(file, target, bytes)) return false;
    file.replace(target);
    if (file.io_result() == doserr::kOk) return true;
    ErasePending(file, target);
    return false;
}

bool WriteWholeFile(DosFile& file, const std::string& target, std::string_view bytes) {
    return WriteWholeFile(file, target, Bytes(bytes));
}

}  // namespace pc
