// A DOS untyped file (record size 1) with the calls the program makes: assign, reset, rewrite,
// block read and write, seek, size, close, erase, rename. Failures give DOS result codes through
// io_result(), never exceptions; as with I/O checking off, once a call has failed the following
// ones do nothing until io_result() has been read. Names are looked up without regard to case;
// creating a name that exists in another case replaces that file.
// '\' and '/' both separate directories. Left out: drives, attributes, sharing, text files.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pc {

namespace doserr {
constexpr int kOk = 0, kFileNotFound = 2, kPathNotFound = 3, kTooManyFiles = 4, kAccessDenied = 5,
              kInvalidHandle = 6, kNotEnoughMemory = 8, kBadFormat = 11, kNoMoreFiles = 18,
              kReadFault = 30, kDiskRead = 100, kDiskWrite = 101, kNotAssigned = 102,
              kNotOpen = 103;
}

// The host path a DOS name refers to: separators made '/', each part matched without regard
// to case against what exists (a part that matches nothing stays as given). A last part
// NAME.EXE that matches nothing else finds a host executable NAME.
std::string ResolveDosName(const std::string& dos_name);

// The name beside target under which its new contents are written before the replace; a run
// killed in between leaves a file of this form, which start-up removes (kPendingPattern).
std::string PendingName(const std::string& target_dos_name);
inline constexpr char kPendingSuffix[] = "#new#.$$$";
inline constexpr char kPendingPattern[] = "*#new#.$$$";

class DosFile {
public:
    DosFile() = default;
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    void assign(const std::string& dos_name);
    const std::string& name() const { return name_; }
    void reset();    // open existing for read and write (read only if it cannot be written)
    void rewrite();  // create or truncate
    // Reads up to n bytes; *got receives the count. Without got, a short read is error 100.
    void block_read(void* buf, uint32_t n, uint32_t* got = nullptr);
    // Writes n bytes; *put receives the count. Without put, a short write is error 101.
    void block_write(const void* buf, uint32_t n, uint32_t* put = nullptr);
    void seek(uint32_t pos);
    uint32_t file_pos();
    uint32_t file_size();
    void close();
    void erase();                                  // the assigned name; the file must be closed
    void rename(const std::string& new_dos_name);  // the file must be closed
    // Forces what was written onto the disk (the file must be open), so that a replace that
    // follows can never expose a file whose bytes are still only in the cache.
    void flush();
    // The one atomic replace of whole-file writes: the closed file, flushed before its close,
    // takes target's place in one rename (target in another case is the same file, and is
    // replaced). At every instant either the old or the new target exists, never half of one.
    // A target that is read-only (or could not be written) is refused with access denied.
    void replace(const std::string& target_dos_name);
    bool is_open() const { return fd_ >= 0; }

    int io_result();  // the code of the call that failed since the last io_result(), then 0

private:
    bool may_run();  // false while a failure waits to be read
    bool check_open();
    void open(int flags, int missing_code);
    void fail(int code);
    std::string name_;
    int fd_ = -1;
    bool read_only_ = false;
    int result_ = 0;
};

// Writes bytes whole under target's pending name: written, forced onto the disk and closed,
// ready for a replace (ReplaceTogether for files that go together). False when any step
// failed; the pending file is then erased.
bool WritePendingFile(DosFile& file, const std::string& target, std::span<const uint8_t> bytes);
bool WritePendingFile(DosFile& file, const std::string& target, std::string_view bytes);

// The one atomic replace for a file written whole from bytes in memory: under the pending
// name, flushed, closed, then in target's place. False when any step failed; the pending file
// is then erased and target is as it was. file is left closed, its result read.
bool WriteWholeFile(DosFile& file, const std::string& target, std::span<const uint8_t> bytes);
bool WriteWholeFile(DosFile& file, const std::string& target, std::string_view bytes);

}  // namespace pc
