#include "compile_subcommand.h"

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "compiler/compile_diagram.h"
#include "compiler/compile_messages.h"
#include "ladder/diagram_file_io.h"
#include "ladder/sav_table.h"
#include "platform/dos_file.h"
#include "screen/screen_state.h"
#include "yu_text.h"

namespace plctool {

namespace {

constexpr int kCompiled = 0, kCompileFailed = 1, kUsageOrFile = 2;

// A diagram name as the editor takes it: 1 to 8 characters that DOS allows in a name, upper
// case; a ".sav" typed after it is dropped.
std::optional<std::string> DiagramName(std::string_view word) {
    if (word.size() > 4) {
        std::string ext(word.substr(word.size() - 4));
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".sav") word.remove_suffix(4);
    }
    if (word.empty() || word.size() > ladder::kNameLen) return std::nullopt;
    std::string name;
    for (const char c : word) {
        if (c <= 0x20 || c > 0x7E ||
            std::string_view(".\"/\\[]:|<>+=;,*?").find(c) != std::string_view::npos) {
            return std::nullopt;
        }
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return name;
}

int Compile(const std::string& name, std::string_view conn_error_text, std::ostream& out,
            std::ostream& err) {
    auto diagram = std::make_unique<ladder::Diagram>();
    auto table = std::make_unique<ladder::SavTable>();
    ladder::AppendToSavTable(*table, ladder::PadName(name));
    pc::DosFile file;
    switch (ladder::LoadDiagramFile(file, name, *diagram, *table)) {
        case ladder::LoadOutcome::NotFound:
            err << "plctool compile: " << name << ".sav not found\n";
            return kUsageOrFile;
        case ladder::LoadOutcome::Unreadable:
            err << "plctool compile: " << name << ".sav cannot be read\n";
            return kUsageOrFile;
        case ladder::LoadOutcome::BadFile:
            err << "plctool compile: " << name << ".sav: " << YuToUtf8(ladder::kBadFileMessage)
                << '\n';
            return kUsageOrFile;
        case ladder::LoadOutcome::Loaded:
        case ladder::LoadOutcome::NotInSavTable:
            break;
    }
    auto state = std::make_unique<compiler::CompilerState>();
    std::vector<uint8_t> work_buffer(screen::kWorkBufferSize);
    const compiler::CompileRequest request{name, true, conn_error_text, work_buffer};
    compiler::CompileResult result = compiler::CompileDiagram(*diagram, request, *state);
    compiler::CloseCompileFiles(*state, result);
    if (result.ok()) {
        const uint32_t n = state->files.code.records();
        out << name << ".cod, " << name << ".LST: " << n
            << (n == 1 ? " instruction\n" : " instructions\n");
        return kCompiled;
    }
    err << "plctool compile: "
        << (result.files_not_created ? result.uncreated_file : name + ".sav");
    if (result.message != compiler::msg::kDiskFull && !result.files_not_created) {
        err << ", row " << result.error_row + 1;
    }
    err << ": " << YuToUtf8(result.message) << '\n';
    return result.files_not_created ? kUsageOrFile : kCompileFailed;
}

}  // namespace

int CompileCommand(std::span<const std::string> args, std::string_view conn_error_text,
                   std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kCompileUsage << "\n"
            << "Compiles NAME.sav of the current directory into NAME.cod and NAME.LST.\n";
        return kCompiled;
    }
    const std::optional<std::string> name = args.size() == 1 ? DiagramName(args[0]) : std::nullopt;
    if (!name) {
        err << kCompileUsage << "\n"
            << "NAME: a diagram name of 1 to 8 characters (letters, digits, # $ _ - ...)\n";
        return kUsageOrFile;
    }
    return Compile(*name, conn_error_text, out, err);
}

}  // namespace plctool
