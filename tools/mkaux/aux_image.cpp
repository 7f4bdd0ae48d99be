/*
 * Lays the image out in one growing byte vector, so the order of the appends is the file layout:
 * colours, baud index, port, pictures, connection message, notice, help, padding, address. The
 * Append helpers write only at the end and know no offsets. The size check after the notice is
 * what ties that running order to the fixed offset kTablesEnd.
 */
#include "aux_image.h"

#include <stdexcept>

namespace mkaux {

namespace {

using namespace auxfile::aux;

// The index passed to the scrambler runs on through the whole table and does not restart with each
// picture.
void AppendPictures(std::vector<uint8_t>& out, const PictureTable& pictures) {
    uint32_t index = 0;
    for (const PictureRecord& record : pictures) {
        for (uint8_t b : record) out.push_back(ScramblePicture(index++, b));
    }
}

void AppendHelp(std::vector<uint8_t>& out, const AuxSources& sources) {
    for (const std::string& text : sources.help) {
        if (text.find(static_cast<char>(kHelpMark)) != std::string::npos) {
            throw std::runtime_error("a help text holds the help mark");
        }
        out.push_back(kHelpMark);
        out.insert(out.end(), text.begin(), text.end());
    }
    // Closes the last text: six texts give seven marks, one before each and this one.
    out.push_back(kHelpMark);
}

void CheckHelpAreaStart(const std::vector<uint8_t>& out) {
    // Reads the bytes as stored, after scrambling, and without a bounds check, so out must already
    // reach kTablesEnd.
    for (uint32_t i = kHelpAreaOffset; i < kTablesEnd; ++i) {
        if (out[i] == kHelpMark) {
            throw std::runtime_error("a stored notice byte reads as a help mark: change it");
        }
    }
}

}  // namespace

std::vector<uint8_t> BuildAuxImage(const AuxSources& sources) {
    std::vector<uint8_t> out(sources.settings.colours.begin(), sources.settings.colours.end());
    out.push_back(sources.settings.baud_index);
    out.push_back(sources.settings.com_port);
    AppendPictures(out, sources.pictures);
    for (char c : sources.messages.conn_error) {
        out.push_back(ScrambleConnError(static_cast<uint8_t>(c)));
    }
    for (char c : sources.messages.notice) out.push_back(ScrambleNotice(static_cast<uint8_t>(c)));
    if (out.size() != kTablesEnd) throw std::logic_error("table layout");
    CheckHelpAreaStart(out);
    AppendHelp(out, sources);
    // Blank padding after the last mark is no text; the address byte closes the file.
    if (out.size() + 1 < kMinFileSize) out.resize(kMinFileSize - 1, ' ');
    // Pushed after the padding to kMinFileSize - 1, so a padded file comes to exactly
    // kMinFileSize.
    out.push_back(sources.settings.plc_address);
    if (out.size() > kMaxFileSize) {
        throw std::runtime_error("the file would have " + std::to_string(out.size()) +
                                 " bytes, more than " + std::to_string(kMaxFileSize));
    }
    return out;
}

}  // namespace mkaux
