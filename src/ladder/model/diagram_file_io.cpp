/*
 * Loads and saves ladder diagrams as DOS files and reports whether the name is also listed in the
 * SAV table. Names are padded and upper-cased first, so loading and saving agree on one file name
 * and one table key. A save writes the whole diagram to a temporary file and only then renames it
 * into place, so a failed write leaves the old file as it was. Everything goes through the
 * caller's one DosFile, so the name is assigned again before each open, erase or rename.
 */
#include "ladder/model/diagram_file_io.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/dos_file.h"

namespace ladder {

namespace {

std::string UpperName(const std::string& name) {
    std::string s = PadName(name);
    // Where char is signed, the cast keeps characters above 7Fh from reaching toupper as negative
    // values, for which its behaviour is undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The leading part of the file that can matter to the decoder.
bool ReadDiagramBytes(pc::DosFile& file, std::vector<uint8_t>& bytes) {
    const uint32_t size = file.file_size();
    if (file.io_result() != 0) return false;
    // A longer file is cut to kMaxDiagramFileBytes rather than refused; an empty one gives an
    // empty vector, which is left to the decoder to judge.
    bytes.resize(std::min<size_t>(size, kMaxDiagramFileBytes));
    file.block_read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return file.io_result() == 0;
}

void CloseQuietly(pc::DosFile& file) {
    if (file.is_open()) file.close();
    // Reads and drops the status, so that a failed close is not taken for the result of the next
    // operation.
    file.io_result();
}

void EraseQuietly(pc::DosFile& file, const std::string& dos_name) {
    file.assign(dos_name);
    file.erase();
    file.io_result();
}

bool WriteWholeFile(pc::DosFile& file, const std::string& dos_name,
                    const std::vector<uint8_t>& bytes) {
    file.assign(dos_name);
    file.rewrite();
    if (file.io_result() != 0) return false;
    file.block_write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool written = file.io_result() == 0;
    file.close();
    // The status of close is read first, so it is consumed even when the write had already failed.
    return file.io_result() == 0 && written;
}

bool Rename(pc::DosFile& file, const std::string& from, const std::string& to) {
    file.assign(from);
    file.rename(to);
    return file.io_result() == 0;
}

// Puts the complete temporary file in place of target. The old file is kept under the
// backup name until the new one holds the target name, and is put back if that fails.
bool ReplaceWithTemp(pc::DosFile& file, const std::string& target, bool target_exists) {
    if (target_exists) {
        // DOS does not rename onto an existing name, so a backup left by an earlier save has to go
        // first.
        EraseQuietly(file, kSaveBackupName);
        if (!Rename(file, target, kSaveBackupName)) return false;
    }
    if (!Rename(file, kSaveTempName, target)) {
        if (target_exists) Rename(file, kSaveBackupName, target);
        return false;
    }
    if (target_exists) EraseQuietly(file, kSaveBackupName);
    return true;
}

}  // namespace

bool DiagramFileExists(pc::DosFile& file, const std::string& name8) {
    file.assign(SavFileName(UpperName(name8)));
    file.reset();
    const bool exists = file.io_result() == 0;
    CloseQuietly(file);
    return exists;
}

LoadOutcome LoadDiagramFile(pc::DosFile& file, const std::string& name, Diagram& d, SavTable& t) {
    const std::string name8 = UpperName(name);
    file.assign(SavFileName(name8));
    file.reset();
    if (file.io_result() != 0) return LoadOutcome::NotFound;

    std::vector<uint8_t> bytes;
    const bool read = ReadDiagramBytes(file, bytes);
    CloseQuietly(file);
    if (!read) {
        // A failed read leaves a new diagram in d, whereas NotFound above leaves d untouched.
        NewDiagram(d);
        return LoadOutcome::BadFile;
    }
    if (DecodeDiagram(bytes, d) != DecodeStatus::Ok) return LoadOutcome::BadFile;

    d.edit.file_name = name8;
    d.edit.diagram_name = name8;
    return FindInSavTable(t, name8) ? LoadOutcome::Loaded : LoadOutcome::NotInSavTable;
}

WriteOutcome WriteDiagramFile(pc::DosFile& file, const std::string& name, Diagram& d, SavTable& t) {
    const std::string name8 = UpperName(name);
    const std::string target = SavFileName(name8);
    const bool existed = DiagramFileExists(file, name8);

    if (!WriteWholeFile(file, kSaveTempName, EncodeDiagram(d)) ||
        !ReplaceWithTemp(file, target, existed)) {
        CloseQuietly(file);
        EraseQuietly(file, kSaveTempName);
        return WriteOutcome::WriteError;
    }

    d.edit.file_name = name8;
    d.edit.diagram_name = name8;
    // Reached only on success; after a write error the diagram keeps its modified flag.
    d.edit.modified = false;
    if (!existed) {
        AppendToSavTable(t, name8);
        return WriteOutcome::Written;
    }
    return FindInSavTable(t, name8) ? WriteOutcome::Written : WriteOutcome::NotInSavTable;
}

}  // namespace ladder
