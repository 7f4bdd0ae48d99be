// The command line of plcdesk: nothing, "/EDIT", "/FAST" (either in any case) or the name of a
// diagram of up to 8 characters. Only the form is checked here; whether the diagram exists is
// the start-up's question.
#pragma once
#include <string>
#include <vector>

namespace desk {

inline constexpr char kOneParameterMessage[] = "SAMO JEDAN PARAMETAR JE DOZVOLJEN";
inline constexpr char kNameTooLongMessage[] = "IME MORA IMATI DO 8 SLOVA";
inline constexpr char kNoSuchDiagramMessage[] = "FAJL SPECIFICIRAN ZA UCITAVANJE NE POSTOJI";
inline constexpr char kUnreadableDiagramMessage[] =
    "FAJL SPECIFICIRAN ZA UCITAVANJE SE NE MOZE PROCITATI";

enum class StartMode { kOrdinary, kEdit, kFast, kDiagram };

struct CommandLine {
    StartMode mode = StartMode::kOrdinary;
    std::string name;   // kDiagram: the name, upper-cased
    std::string error;  // a message for FatalExit when the command line is refused
};

// args as the host passes them. DOS sees one command tail split at blanks, so an argument
// holding blanks counts as several parameters and an empty one as none.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

}  // namespace desk
