// The auxiliary data file plc.h51: the user's colour and link settings, the printer pictures of
// the ladder cells, the compiler's connection error text, the title notice line and the six help
// texts. Start-up indexes and reads it, the setting dialogs write their bytes back in place, the
// help reads its texts from it. The file is never created or resized here.
//
// Every operation returns an AuxStatus. Anything but kOk is a disk error for the program: the
// caller ends it with FatalExit("GRESKA NA DISKU ILI DISK PUN") (DiskErrorFatal). The help reads
// a text first and reports the failure only after its switch to text mode, so the status is
// handed back instead of ending the program here.
//
// The colour bytes are kept in AuxData as read; the start-up copies them into the screen state
// (ScreenState::colour_settings) and applies them. WriteColourSettings takes the bytes to store
// from its caller and refreshes the copy in AuxData.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "auxfile/colour_block.h"
#include "platform/dos_file.h"

namespace auxfile {

namespace aux {
// File layout.
constexpr uint32_t kMinFileSize = 12000;
constexpr uint32_t kMaxFileSize = 30000;
constexpr uint32_t kColourOffset = 0;
constexpr uint32_t kBaudOffset = 9;
constexpr uint32_t kComPortOffset = 10;
constexpr uint32_t kPicturesOffset = 11;
constexpr int kPictureCount = 92;  // cell codes 20h..7Bh
constexpr uint8_t kFirstPictureCode = 0x20;
constexpr uint32_t kPictureRecordSize = 18;  // 3 lines of 6 printer characters
constexpr uint32_t kPicturesSize = kPictureCount * kPictureRecordSize;  // 1656
constexpr uint32_t kConnErrorOffset = kPicturesOffset + kPicturesSize;  // 1667
constexpr uint32_t kConnErrorLength = 17;
constexpr uint32_t kNoticeOffset = kConnErrorOffset + kConnErrorLength;  // 1684
constexpr uint32_t kNoticeLength = 44;
constexpr uint32_t kTablesEnd = kNoticeOffset + kNoticeLength;  // 1728
// The search for the help marks starts inside the notice line; the file's maker sees to it that
// no stored notice byte there is a mark.
constexpr uint32_t kHelpAreaOffset = 1725;
constexpr int kHelpTopics = 6;
constexpr uint8_t kHelpMark = '%';

// Printer picture strings: three 6-character lines joined by a line feed and six back-spaces.
constexpr int kPictureLineLength = 6;
constexpr int kPictureStringLength = 32;
constexpr int kPictureLinePitch = 13;  // line L starts at index 13 L

// Scrambling of the stored tables. The file's maker (tools/mkaux) applies the inverse.
constexpr uint8_t kPictureKeyStart = 0x6B;  // key of stored picture byte i: 6Bh + i (mod 256)
constexpr uint8_t kConnErrorShift = 11;     // stored = character + 11 (mod 256)
constexpr uint8_t kNoticeKey = 0x9D;        // stored = character XOR 9Dh

constexpr uint8_t PictureKey(uint32_t index) {
    return static_cast<uint8_t>(kPictureKeyStart + index);
}
constexpr uint8_t UnscramblePicture(uint32_t index, uint8_t stored) {
    return stored ^ PictureKey(index);
}
constexpr uint8_t ScramblePicture(uint32_t index, uint8_t plain) {
    return plain ^ PictureKey(index);
}
constexpr uint8_t UnscrambleConnError(uint8_t stored) {
    return static_cast<uint8_t>(stored - kConnErrorShift);
}
constexpr uint8_t ScrambleConnError(uint8_t plain) {
    return static_cast<uint8_t>(plain + kConnErrorShift);
}
constexpr uint8_t UnscrambleNotice(uint8_t stored) { return stored ^ kNoticeKey; }
constexpr uint8_t ScrambleNotice(uint8_t plain) { return plain ^ kNoticeKey; }

// Corrections applied to stored link bytes that are out of range.
constexpr uint8_t kDefaultBaudIndex = 4;  // 19200 bit/s
constexpr uint8_t kBaudIndexCount = 7;
constexpr uint8_t kDefaultComPort = 1;
}  // namespace aux

using PrinterPicture = std::array<uint8_t, aux::kPictureStringLength>;

// Everything the program keeps from the auxiliary data file, one instance for the whole run.
struct AuxData {
    // AuxPath: the file found at start-up; after a copy-on-write (aux_file_location.h) the copy.
    std::string aux_path;
    // Folder for the user's writable copy ($XDG_CONFIG_HOME/plcdesk or ~/.config/plcdesk).
    std::string user_folder;

    ColourBlock colour_settings = kDefaultColourSettings;
    uint8_t baud_index = aux::kDefaultBaudIndex;  // BaudIndex, 0..6
    uint8_t com_port = aux::kDefaultComPort;      // ComPort, 1 or 2
    uint8_t plc_address = 0;                      // PlcAddress: the file's last byte, unchanged

    // PrinterPictures[code - 20h] for the cell codes 20h..7Bh.
    std::array<PrinterPicture, aux::kPictureCount> printer_pictures{};
    std::string conn_error_text;  // ConnErrorText, 17 characters
    std::string notice_line;      // NoticeLine, 44 characters

    // HelpStart[k], HelpLength[k] for the topics k = 1..6 (index 0 unused).
    std::array<uint16_t, aux::kHelpTopics + 1> help_start{};
    std::array<uint16_t, aux::kHelpTopics + 1> help_length{};
};

enum class AuxStatus {
    kOk,
    kOpenFailed,        // not there, or cannot be opened
    kBadSize,           // outside 12000..30000 bytes
    kReadFailed,        // seek or read error
    kHelpMarksMissing,  // fewer than seven '%' in the help area
    kWriteFailed,       // seek or write error, or the user's copy could not be made
    kCloseFailed,
};

// Opens aux_path through file for reading and writing (read only where it cannot be written),
// one-byte records, position 0.
[[nodiscard]] AuxStatus OpenAuxFile(const AuxData& aux, pc::DosFile& file);
[[nodiscard]] AuxStatus CloseAuxFile(pc::DosFile& file);

// Start-up: size check, help index and PlcAddress. scratch receives the help area (WorkBuffer,
// at least kMaxFileSize - kHelpAreaOffset bytes). Leaves the file closed. aux_path becomes the
// full path of the file, so that later directory changes do not lose it.
[[nodiscard]] AuxStatus IndexAuxFile(AuxData& aux, pc::DosFile& file, std::span<uint8_t> scratch);

// Start-up: colour bytes, link settings (out-of-range bytes corrected in memory only), printer
// pictures, ConnErrorText and NoticeLine. Leaves the file closed.
[[nodiscard]] AuxStatus ReadAuxFile(AuxData& aux, pc::DosFile& file);

// The help, on the file it opened with OpenAuxFile: reads text k (1..6) into the start of buffer
// (at least HelpLength[k] bytes); *length receives HelpLength[k].
[[nodiscard]] AuxStatus ReadHelpText(const AuxData& aux, pc::DosFile& file, int topic,
                                     std::span<uint8_t> buffer, uint32_t* length);

// The setting writers: each opens the file, writes its bytes in place and closes it, and keeps
// the value in AuxData. When the file found cannot be written, the user's copy is made first
// and used from then on (aux_path changes to it).
[[nodiscard]] AuxStatus WriteColourSettings(AuxData& aux, pc::DosFile& file,
                                            const ColourBlock& colours);
[[nodiscard]] AuxStatus WriteBaudIndex(AuxData& aux, pc::DosFile& file, uint8_t baud_index);
[[nodiscard]] AuxStatus WriteComPort(AuxData& aux, pc::DosFile& file, uint8_t com_port);
[[nodiscard]] AuxStatus WritePlcAddress(AuxData& aux, pc::DosFile& file, uint8_t address);

}  // namespace auxfile
