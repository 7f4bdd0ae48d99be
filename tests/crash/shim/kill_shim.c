/* Preloaded into a program under test: counts the steps of its file writes (creating a file,
 * each write, flush and close of such a file, each rename and unlink) and kills the process
 * with SIGKILL just before step PLCDESK_KILL_AT, as a power cut or a kill -9 would. Opening a
 * file whose last path part is PLCDESK_DENY fails with EACCES, as for a file the user may not
 * read (which root could otherwise always read). The first rename onto a file whose last path
 * part is PLCDESK_FAIL_RENAME fails with EIO, as a disk that fails in the middle of a replace. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { kMaxTracked = 1024 };

static long steps_done;
static unsigned char written_fd[kMaxTracked];

static void step(void) {
    static long kill_at = -2;
    if (kill_at == -2) {
        const char* v = getenv("PLCDESK_KILL_AT");
        kill_at = v ? atol(v) : -1;
    }
    if (++steps_done == kill_at) raise(SIGKILL);
}

static int named(const char* path, const char* variable) {
    const char* name = getenv(variable);
    if (!name || !*name || !path) return 0;
    const char* base = strrchr(path, '/');
    return strcmp(base ? base + 1 : path, name) == 0;
}

static int denied(const char* path) { return named(path, "PLCDESK_DENY"); }

static int open_as(const char* symbol, const char* path, int flags, mode_t mode) {
    if (denied(path)) {
        errno = EACCES;
        return -1;
    }
    const int creates = (flags & O_CREAT) != 0;
    if (creates) step();
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, symbol);
    const int fd = real(path, flags, mode);
    if (fd >= 0 && fd < kMaxTracked) written_fd[fd] = (unsigned char)creates;
    return fd;
}

static int tracked(int fd) { return fd >= 0 && fd < kMaxTracked && written_fd[fd]; }

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(ap, int) : 0;
    va_end(ap);
    return open_as("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(ap, int) : 0;
    va_end(ap);
    return open_as("open64", path, flags, mode);
}

ssize_t write(int fd, const void* buf, size_t n) {
    if (tracked(fd)) step();
    ssize_t (*real)(int, const void*, size_t) =
        (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    return real(fd, buf, n);
}

int fsync(int fd) {
    if (tracked(fd)) step();
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real(fd);
}

int close(int fd) {
    if (tracked(fd)) {
        step();
        written_fd[fd] = 0;
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
    return real(fd);
}

int rename(const char* from, const char* to) {
    step();
    static int failed_once;
    if (!failed_once && named(to, "PLCDESK_FAIL_RENAME")) {
        failed_once = 1;
        errno = EIO;
        return -1;
    }
    int (*real)(const char*, const char*) =
        (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return real(from, to);
}

int unlink(const char* path) {
    step();
    int (*real)(const char*) = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    return real(path);
}
