/*
 * Loads and writes diagram files through a DosFile that the caller lends, and keeps the diagram's
 * names and the SavTable in step with the disk. Loading and writing both upper-case and pad the
 * name first, and set the names in the diagram only after the file work has succeeded. Errors of
 * the DosFile calls are picked up through io_result, and the quiet helpers read that result and
 * drop it.
 */
#include "diagram/diagram_file_io.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/dos_file.h"

namespace diagram {

namespace {

std::string UpperName(const std::string& name) {
    std::string s = PadName(name);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The leading part of the file that can matter to the decoder.
bool ReadDiagramBytes(pc::DosFile& file, std::vector<uint8_t>& bytes) {
    const uint32_t size = file.file_size();
    if (file.io_result() != 0) return false;
    // Capped at 400 * 214 + 5 + 1 = 85606 bytes, so an oversized file does not claim memory for
    // its whole length.
    bytes.resize(std::min<size_t>(size, kMaxDiagramFileBytes));
    file.block_read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return file.io_result() == 0;
}

void CloseQuietly(pc::DosFile& file) {
    if (file.is_open()) file.close();
    file.io_result();
}

void EraseQuietly(pc::DosFile& file, const std::string& dos_name) {
    file.assign(dos_name);
    file.erase();
    file.io_result();
}

bool Missing(int dos_result) {
    return dos_result == pc::doserr::kFileNotFound || dos_result == pc::doserr::kPathNotFound;
}

}  // namespace

bool DiagramFileExists(pc::DosFile& file, const std::string& name8) {
    file.assign(SavFileName(UpperName(name8)));
    file.reset();
    // A file that fails to open for another reason still counts as existing, so WriteDiagramFile
    // does not append its name to the table.
    const bool exists = !Missing(file.io_result());
    CloseQuietly(file);
    return exists;
}

LoadOutcome LoadDiagramFile(pc::DosFile& file, const std::string& name, Diagram& d, SavTable& t) {
    const std::string name8 = UpperName(name);
    file.assign(SavFileName(name8));
    file.reset();
    if (const int result = file.io_result(); result != 0) {
        return Missing(result) ? LoadOutcome::NotFound : LoadOutcome::Unreadable;
    }

    std::vector<uint8_t> bytes;
    const bool read = ReadDiagramBytes(file, bytes);
    CloseQuietly(file);
    if (!read) {
        // DecodeDiagram has not run on this path, so the diagram is emptied here to match what
        // BadFile promises.
        NewDiagram(d);
        return LoadOutcome::BadFile;
    }
    if (DecodeDiagram(bytes, d) != DecodeStatus::Ok) return LoadOutcome::BadFile;

    // Set after decoding, because DecodeDiagram resets both names through NewDiagram.
    d.edit.file_name = name8;
    d.edit.diagram_name = name8;
    return FindInSavTable(t, name8) ? LoadOutcome::Loaded : LoadOutcome::NotInSavTable;
}

WriteOutcome WriteDiagramFile(pc::DosFile& file, const std::string& name, Diagram& d, SavTable& t) {
    const std::string name8 = UpperName(name);
    const std::string target = SavFileName(name8);
    // Asked before the write, since after a successful one the file is there in either case.
    const bool existed = DiagramFileExists(file, name8);

    if (!pc::WriteWholeFile(file, target, EncodeDiagram(d))) {
        CloseQuietly(file);
        EraseQuietly(file, pc::PendingName(target));
        return WriteOutcome::WriteError;
    }

    d.edit.file_name = name8;
    d.edit.diagram_name = name8;
    d.edit.modified = false;
    if (!existed) {
        AppendToSavTable(t, name8);
        return WriteOutcome::Written;
    }
    return FindInSavTable(t, name8) ? WriteOutcome::Written : WriteOutcome::NotInSavTable;
}

}  // namespace diagram
