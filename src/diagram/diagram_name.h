// The name of a diagram and of the program compiled from it: at most 8 characters that a DOS
// name may hold, without the blanks that the tables pad it with. Its files are the name and an
// extension (NAME.sav, NAME.cod, NAME.LST) in the current directory, found without regard to
// case as DOS finds them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace diagram {

inline constexpr char kSavExtension[] = ".sav";
inline constexpr char kCodeExtension[] = ".cod";
inline constexpr char kListingExtension[] = ".LST";

// What a DOS name may hold: not the characters DOS refuses, nor the dot of an extension.
bool IsDosNameCharacter(char c);

// How a name from a command line is kept: upper-case as the diagram table keeps names, or as
// typed, for a file the user names that is new (an upload, as the link dialog writes it).
enum class NameCase { kUpper, kAsTyped };

class DiagramName {
public:
    DiagramName() = default;

    // What a table slot or a typed field holds: trailing blanks off, cut to 8 characters. A
    // folder given before the name ("dir/NAME") stays in front of it.
    static DiagramName FromField(std::string_view field);
    // A command-line word: `extension` typed after the name is dropped (any case); 1 to 8
    // characters that DOS allows in a name.
    static std::optional<DiagramName> FromWord(std::string_view word,
                                               std::string_view extension = kSavExtension,
                                               NameCase name_case = NameCase::kUpper);

    const std::string& str() const { return name_; }
    bool empty() const { return name_.empty(); }
    // Blank-padded to 8 characters, as the tables and the editor hold it.
    std::string Padded() const;
    // NAME and the extension, as the program names the file in its messages and creates it.
    std::string File(std::string_view extension) const { return name_ + std::string(extension); }
    // The host path of File(extension) in the current directory, whatever the case of the name
    // on disk; the name as written when no such file exists.
    std::string FoundFile(std::string_view extension) const;

    friend bool operator==(const DiagramName&, const DiagramName&) = default;

private:
    explicit DiagramName(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace diagram
