/*
 * Loads the settings, printer pictures, texts and help index of one fixed-layout file into
 * AuxData, and writes single settings back at their offsets. IndexAuxFile has to come first: it
 * makes the path absolute, checks the size and finds the help texts that ReadHelpText later
 * fetches. ReadAuxFile then decodes the tables at the front of the file. The operations share the
 * caller's DosFile, and ReadHelpText expects it to be open already. All setting writers go through
 * WriteInPlace, which may switch aux_path to the user's copy.
 */
#include "auxfile/aux_data_file.h"

#include <algorithm>

#include "auxfile/aux_file_location.h"

namespace auxfile {

namespace {

// Closes the file whatever happened before, and keeps the first failure.
AuxStatus CloseAfter(pc::DosFile& file, AuxStatus status) {
    const AuxStatus closed = CloseAuxFile(file);
    return status == AuxStatus::kOk ? closed : status;
}

bool ReadAt(pc::DosFile& file, uint32_t offset, uint8_t* buf, uint32_t n) {
    file.seek(offset);
    if (file.io_result() != 0) return false;
    file.block_read(buf, n);
    return file.io_result() == 0;
}

// Finds the seven help marks in the help area and fills the index.
AuxStatus IndexHelpMarks(AuxData& aux, std::span<const uint8_t> area) {
    // Seven marks enclose six texts, so the last mark only ends the sixth text.
    std::array<uint32_t, aux::kHelpTopics + 1> marks{};  // file offsets of the marks
    size_t pos = 0;
    for (uint32_t& mark : marks) {
        const auto it = std::find(area.begin() + pos, area.end(), aux::kHelpMark);
        if (it == area.end()) return AuxStatus::kHelpMarksMissing;
        pos = static_cast<size_t>(it - area.begin());
        mark = aux::kHelpAreaOffset + static_cast<uint32_t>(pos);
        // Step past this mark, or the next search would find it again.
        ++pos;
    }
    for (int k = 1; k <= aux::kHelpTopics; ++k) {
        // Marks at 2000 and 2500 give start 2001 and length 499. The 16-bit casts lose nothing, as
        // IndexAuxFile refuses files above 30000 bytes.
        aux.help_start[k] = static_cast<uint16_t>(marks[k - 1] + 1);
        aux.help_length[k] = static_cast<uint16_t>(marks[k] - marks[k - 1] - 1);
    }
    return AuxStatus::kOk;
}

void DecodePictures(AuxData& aux, const uint8_t* stored) {
    // The key follows the stored position across all pictures, so index is not reset between them:
    // the second picture starts at stored byte 18.
    uint32_t index = 0;
    for (PrinterPicture& picture : aux.printer_pictures) {
        // The back-spaces that survive, at 7..12 and 20..25, carry the print position back six
        // columns after each line feed.
        picture.fill(0x08);
        for (int line = 0; line < 3; ++line) {
            uint8_t* out = &picture[line * aux::kPictureLinePitch];
            for (int c = 0; c < aux::kPictureLineLength; ++c, ++index) {
                out[c] = aux::UnscramblePicture(index, stored[index]);
            }
            // The third line starts at 26, so a line feed after it would land at index 32, one
            // past the end.
            if (line < 2) out[aux::kPictureLineLength] = 0x0A;
        }
    }
}

std::string DecodeText(const uint8_t* stored, uint32_t n, uint8_t (*unscramble)(uint8_t)) {
    std::string text(n, ' ');
    for (uint32_t i = 0; i < n; ++i) text[i] = static_cast<char>(unscramble(stored[i]));
    return text;
}

// Writes n bytes at offset (or at the last byte when at_end) of the file that may be written,
// making the user's copy first when the file found cannot be written.
AuxStatus WriteInPlace(AuxData& aux, pc::DosFile& file, uint32_t offset, bool at_end,
                       const uint8_t* bytes, uint32_t n) {
    const std::string path =
        AuxWritePath(aux.aux_path, aux.user_folder, AuxFileWritable(aux.aux_path));
    if (path.empty()) return AuxStatus::kWriteFailed;
    // OpenAuxFile opens whatever aux_path names, so the new path must be in place before the call.
    aux.aux_path = path;
    const AuxStatus opened = OpenAuxFile(aux, file);
    if (opened != AuxStatus::kOk) return opened;
    if (at_end) {
        const uint32_t size = file.file_size();
        // An empty file has no last byte, and size - 1 would wrap round to 4294967295.
        if (file.io_result() != 0 || size == 0) return CloseAfter(file, AuxStatus::kWriteFailed);
        offset = size - 1;
    }
    file.seek(offset);
    if (file.io_result() != 0) return CloseAfter(file, AuxStatus::kWriteFailed);
    file.block_write(bytes, n);
    if (file.io_result() != 0) return CloseAfter(file, AuxStatus::kWriteFailed);
    return CloseAuxFile(file);
}

}  // namespace

AuxStatus OpenAuxFile(const AuxData& aux, pc::DosFile& file) {
    file.assign(aux.aux_path);
    file.reset();
    return file.io_result() == 0 ? AuxStatus::kOk : AuxStatus::kOpenFailed;
}

AuxStatus CloseAuxFile(pc::DosFile& file) {
    file.close();
    return file.io_result() == 0 ? AuxStatus::kOk : AuxStatus::kCloseFailed;
}

AuxStatus IndexAuxFile(AuxData& aux, pc::DosFile& file, std::span<uint8_t> scratch) {
    // A name found in the current directory must still lead to the file after a directory
    // change, when the settings are written back.
    aux.aux_path = AuxFullPath(aux.aux_path);
    const AuxStatus opened = OpenAuxFile(aux, file);
    if (opened != AuxStatus::kOk) return opened;
    const uint32_t size = file.file_size();
    if (file.io_result() != 0) return CloseAfter(file, AuxStatus::kReadFailed);
    // This check must precede the subtraction below, which would wrap for a file shorter than the
    // help area's offset. Accepted sizes give n from 10275 to 28275.
    if (size < aux::kMinFileSize || size > aux::kMaxFileSize) {
        return CloseAfter(file, AuxStatus::kBadSize);
    }
    const uint32_t n = size - aux::kHelpAreaOffset;
    if (scratch.size() < n) return CloseAfter(file, AuxStatus::kReadFailed);
    if (!ReadAt(file, aux::kHelpAreaOffset, scratch.data(), n)) {
        return CloseAfter(file, AuxStatus::kReadFailed);
    }
    const AuxStatus closed = CloseAuxFile(file);
    if (closed != AuxStatus::kOk) return closed;
    // The area runs to the end of the file, so its last byte is also the file's last byte.
    aux.plc_address = scratch[n - 1];
    return IndexHelpMarks(aux, scratch.first(n));
}

AuxStatus ReadAuxFile(AuxData& aux, pc::DosFile& file) {
    const AuxStatus opened = OpenAuxFile(aux, file);
    if (opened != AuxStatus::kOk) return opened;
    // One read brings in all the tables. AuxData changes only after the file has closed without
    // error, so a disk failure leaves the earlier values standing.
    std::array<uint8_t, aux::kTablesEnd> head{};
    if (!ReadAt(file, 0, head.data(), aux::kTablesEnd)) {
        return CloseAfter(file, AuxStatus::kReadFailed);
    }
    const AuxStatus closed = CloseAuxFile(file);
    if (closed != AuxStatus::kOk) return closed;

    std::copy_n(head.begin() + aux::kColourOffset, aux.colour_settings.size(),
                aux.colour_settings.begin());
    const uint8_t baud = head[aux::kBaudOffset];
    const uint8_t port = head[aux::kComPortOffset];
    // A stored baud index of 7 becomes 4, and a stored port of 0 or 3 becomes 1.
    aux.baud_index = baud < aux::kBaudIndexCount ? baud : aux::kDefaultBaudIndex;
    aux.com_port = (port == 1 || port == 2) ? port : aux::kDefaultComPort;
    DecodePictures(aux, &head[aux::kPicturesOffset]);
    aux.conn_error_text =
        DecodeText(&head[aux::kConnErrorOffset], aux::kConnErrorLength, aux::UnscrambleConnError);
    aux.notice_line =
        DecodeText(&head[aux::kNoticeOffset], aux::kNoticeLength, aux::UnscrambleNotice);
    return AuxStatus::kOk;
}

// Relies on the index built by IndexAuxFile. On failure *length is 0 and the file is left for the
// caller to close.
AuxStatus ReadHelpText(const AuxData& aux, pc::DosFile& file, int topic, std::span<uint8_t> buffer,
                       uint32_t* length) {
    *length = 0;
    if (topic < 1 || topic > aux::kHelpTopics) return AuxStatus::kReadFailed;
    const uint32_t n = aux.help_length[topic];
    if (buffer.size() < n) return AuxStatus::kReadFailed;
    if (!ReadAt(file, aux.help_start[topic], buffer.data(), n)) return AuxStatus::kReadFailed;
    *length = n;
    return AuxStatus::kOk;
}

AuxStatus WriteColourSettings(AuxData& aux, pc::DosFile& file, const ColourBlock& colours) {
    // Memory takes the new bytes before the write, so AuxData holds them even when the write
    // fails.
    aux.colour_settings = colours;
    return WriteInPlace(aux, file, aux::kColourOffset, false, colours.data(),
                        static_cast<uint32_t>(colours.size()));
}

AuxStatus WriteBaudIndex(AuxData& aux, pc::DosFile& file, uint8_t baud_index) {
    aux.baud_index = baud_index;
    return WriteInPlace(aux, file, aux::kBaudOffset, false, &baud_index, 1);
}

AuxStatus WriteComPort(AuxData& aux, pc::DosFile& file, uint8_t com_port) {
    aux.com_port = com_port;
    return WriteInPlace(aux, file, aux::kComPortOffset, false, &com_port, 1);
}

AuxStatus WritePlcAddress(AuxData& aux, pc::DosFile& file, uint8_t address) {
    aux.plc_address = address;
    // With at_end set, WriteInPlace works out the offset from the file size and ignores the 0
    // given here.
    return WriteInPlace(aux, file, 0, true, &address, 1);
}

}  // namespace auxfile
