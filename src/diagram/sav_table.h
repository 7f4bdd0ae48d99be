// The table of the diagram files (NAME.sav) of the current directory, oldest file first, that
// feeds the pick lists and grows by one name with each save of a new file.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pc {
class DosSystem;
}

namespace diagram {

constexpr int kSavMaxNames = 1000;
constexpr int kNameLen = 8;

inline constexpr char kTooManyFilesMessage[] =
    "Maksimum od 1000 fajlova istog tipa po direktorijumu je predjen !";
inline constexpr char kSavTableFaultMessage[] =
    "Oops! Greska u tablici SAV fajlova - ili greska na disku";

struct SavTable {
    std::array<std::array<char, kNameLen>, kSavMaxNames> names{};  // blank-padded
    int count = 0;                                                 // SavCount
    int current = 0;  // SavCurrent: the diagram in the editor, after a load or save
};

// A diagram name as every table holds it: cut or blank-padded to 8 characters.
std::string PadName(const std::string& name);
// NAME.sav for a blank-padded name.
std::string SavFileName(const std::string& name8);
std::string SavName(const SavTable& t, int index);  // 8 characters

enum class ScanStatus { Ok, TooManyFiles };

// Rebuilds the table from the "*.SAV" files of the current directory, sorted by their DOS
// time stamps, oldest first; equal stamps keep the directory order. SavCurrent := the last
// name (left alone when there are none). With more than 1000 files the table is left as it
// was and the caller ends the program with kTooManyFilesMessage.
ScanStatus ScanSavFiles(pc::DosSystem& dos, SavTable& t);

// SavCurrent := the index of name8 (blank-padded, any case). False when it is not in the table; the
// caller ends the program with kSavTableFaultMessage.
bool FindInSavTable(SavTable& t, const std::string& name8);

// A newly written diagram file goes to the end: SavCurrent := its index. A full table is left
// as it is (the save command refuses to save then).
void AppendToSavTable(SavTable& t, const std::string& name8);

}  // namespace diagram
