#include "platform/replace_together.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos_file.h"

namespace pc {

namespace {

struct Step {
    std::string pending;  // host paths
    std::string target;
    std::string kept;  // the old target's second name while the set is replaced
    bool had_old = false;
    bool replaced = false;
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

int CodeOf(int err) {
    switch (err) {
        case ENOENT:
            return doserr::kFileNotFound;
        case ENOTDIR:
            return doserr::kPathNotFound;
        case ENOSPC:
        case EIO:
        case EDQUOT:
            return doserr::kDiskWrite;
        default:
            return doserr::kAccessDenied;
    }
}

// The checks of DosFile::replace, made for the whole set before the first rename; 0 when the
// step can be taken.
int Refusal(Step& s) {
    struct stat st;
    if (::stat(s.pending.c_str(), &st) != 0) return CodeOf(errno);
    if (!S_ISREG(st.st_mode)) return doserr::kAccessDenied;
    if (::access(FolderOf(s.target).c_str(), W_OK | X_OK) != 0) return CodeOf(errno);
    if (::stat(s.target.c_str(), &st) != 0) return errno == ENOENT ? 0 : CodeOf(errno);
    if (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || ::access(s.target.c_str(), W_OK) != 0)
        return doserr::kAccessDenied;
    s.had_old = true;
    return 0;
}

// A second name for the old target: a hard link where the file system has them, else a copy
// forced onto the disk.
bool Keep(const Step& s) {
    ::unlink(s.kept.c_str());  // a name left by a killed run
    if (::link(s.target.c_str(), s.kept.c_str()) == 0) return true;
    const int in = ::open(s.target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(s.kept.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = out >= 0;
    char buffer[8192];
    while (ok) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = ::write(out, buffer, static_cast<size_t>(got)) == got;
    }
    ::close(in);
    if (out >= 0) {
        ok = ::fsync(out) == 0 && ok;
        ok = ::close(out) == 0 && ok;
    }
    if (!ok) ::unlink(s.kept.c_str());
    return ok;
}

void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The targets replaced so far get their old contents back (or go, when there was none).
void PutBack(std::vector<Step>& steps) {
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
        if (s->replaced) {
            if (s->had_old) {
                ::rename(s->kept.c_str(), s->target.c_str());
            } else {
                ::unlink(s->target.c_str());
            }
            SyncFolder(s->target);
        } else if (s->had_old) {
            ::unlink(s->kept.c_str());
        }
        ::unlink(s->pending.c_str());
    }
}

ReplaceOutcome Failed(std::vector<Step>& steps, size_t index, int code) {
    PutBack(steps);
    return ReplaceOutcome{false, index, code};
}

}  // namespace

ReplaceOutcome ReplaceTogether(std::span<const std::string> targets) {
    std::vector<Step> steps;
    steps.reserve(targets.size());
    for (const std::string& t : targets) {
        Step s;
        s.pending = ResolveDosName(PendingName(t));
        s.target = ResolveDosName(t);
        s.kept = s.target + "#old" + kPendingSuffix;
        steps.push_back(std::move(s));
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        if (const int code = Refusal(steps[i]); code != 0) return Failed(steps, i, code);
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        if (s.had_old && !Keep(s)) {
            s.had_old = false;  // nothing was kept that could be removed again
            return Failed(steps, i, CodeOf(errno));
        }
        if (::rename(s.pending.c_str(), s.target.c_str()) != 0) {
            return Failed(steps, i, CodeOf(errno));
        }
        s.replaced = true;
        SyncFolder(s.target);
    }
    for (const Step& s : steps) {
        if (s.had_old) ::unlink(s.kept.c_str());
    }
    return ReplaceOutcome{};
}

}  // namespace pc
