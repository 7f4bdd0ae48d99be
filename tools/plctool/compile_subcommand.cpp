/*
 * Runs one compile from the command line and turns its result into text and an exit status.
 * CompileCommand deals with help, options and the name; Compile then loads the diagram, compiles
 * it, closes the files and reports. Success is written to out and failures to err, so the two can
 * be redirected apart.
 */
#include "compile_subcommand.h"

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "compiler/compile_diagram.h"
#include "compiler/compile_messages.h"
#include "diagram/diagram_name.h"
#include "english_messages.h"
#include "tool_diagram.h"

namespace plctool {

namespace {

constexpr int kCompiled = 0, kCompileFailed = 1, kUsageOrFile = 2;

// Expects a name already checked by CompileCommand, since it is used to build the file names in
// the messages.
int Compile(const std::string& name, std::string_view conn_error_text, std::ostream& out,
            std::ostream& err) {
    auto diagram = std::make_unique<diagram::Diagram>();
    if (!LoadToolDiagram(name, "compile", *diagram, err)) return kUsageOrFile;
    auto state = std::make_unique<compiler::CompilerState>();
    const compiler::CompileRequest request{name, true, conn_error_text};
    compiler::CompileResult result = compiler::CompileDiagram(*diagram, request, *state);
    // Takes result as a modifiable reference, so the outcome is read only after this call. It runs
    // for failed compiles too.
    compiler::CloseCompileFiles(*state, result);
    if (result.ok()) {
        const uint32_t n = state->files.code.records();
        out << name << ".cod, " << name << ".LST: " << n
            << (n == 1 ? " instruction\n" : " instructions\n");
        return kCompiled;
    }
    // Tested before the general report because this case has its own wording and counts as a file
    // problem, status 2, not as an error in the diagram.
    if (!result.unreplaced_file.empty()) {
        err << "plctool compile: " << result.unreplaced_file << " cannot be replaced; " << name
            << ".cod and " << name << ".LST stay as they were\n";
        return kUsageOrFile;
    }
    // The message opens with the file at fault: the output that could not be created, or else the
    // diagram itself.
    err << "plctool compile: "
        << (result.files_not_created() ? result.uncreated_file : name + ".sav");
    if (result.error == compiler::CompileError::kInDiagram) {
        // error_row counts from 0, so row 0 is printed as row 1.
        err << ", row " << result.error_row + 1;
    }
    err << ": " << CompileErrorText(result, conn_error_text) << '\n';
    return result.files_not_created() ? kUsageOrFile : kCompileFailed;
}

}  // namespace

int CompileCommand(std::span<const std::string> args, std::string_view conn_error_text,
                   std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kCompileUsage << "\n"
            << "Compiles NAME.sav of the current directory into NAME.cod and NAME.LST.\n"
            << "Exit status: 0 compiled, 1 the diagram has an error (its row and message on\n"
            << "stderr), 2 usage error, file missing or bad, files not created.\n";
        return kCompiled;
    }
    // Runs before the name is looked at, so that a mistyped option is named in the message instead
    // of ending in the general usage text.
    for (const std::string& a : args) {
        if (a.starts_with("--")) {
            err << "plctool compile: unknown option " << a << '\n';
            return kUsageOrFile;
        }
    }
    // No word and more than one word both give an empty name, and so share the usage message with
    // a malformed one.
    const std::optional<diagram::DiagramName> name =
        args.size() == 1 ? diagram::DiagramName::FromWord(args[0]) : std::nullopt;
    if (!name) {
        err << kCompileUsage << "\n"
            << "NAME: a diagram name of 1 to 8 characters (letters, digits, # $ _ - ...)\n";
        return kUsageOrFile;
    }
    return Compile(name->str(), conn_error_text, out, err);
}

}  // namespace plctool
