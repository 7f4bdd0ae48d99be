/*
 * Checks the settings shared by both hosts, then runs the program under the one chosen. A bad
 * printer or host value ends with status 2 before any host is built.
 */
#include "host/host_select.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "host/headless_host.h"
#include "host/printer_choice.h"
#include "host/termination_signals.h"
#include "platform/printer.h"

namespace host {
namespace {

// Reading the options and building the host both happen inside the try, so a usage error from
// either becomes a message and status 2.
int RunHeadless(const ProgramInfo& program, const std::vector<std::string>& args) {
    try {
        HeadlessHost host(HeadlessOptionsFromEnvironment());
        return host.run(program, args);
    } catch (const HostUsageError& e) {
        std::cerr << program.name << ": " << e.what() << '\n';
        return 2;
    }
}

}  // namespace

int RunUnderChosenHost(const ProgramInfo& program, int argc, char** argv) {
    // Skips the program's name; with argc 0 the range is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string printer = PrinterVariableValue();
    const std::optional<pc::PrinterSetting> setting = pc::ParsePrinterSetting(printer);
    if (!setting) {
        std::cerr << program.name << ": " << kPrinterVariable << " is '" << printer
                  << "'; it must be " << pc::kPrinterChoices << '\n';
        return 2;
    }
    // Only a warning, and only for a printer setting that renders pages: the run goes on.
    if (const std::string paper = PaperVariableProblem();
        !paper.empty() && pc::RendersPages(setting->kind)) {
        std::cerr << program.name << ": " << paper << '\n';
    }
    InstallTerminationSignals();
    const char* chosen = std::getenv("PLCDESK_HOST");
    // An unset variable counts as an empty one, and both mean the window.
    const std::string which = chosen ? chosen : "";
    if (which.empty() || which == "window") return RunInWindow(program, args);
    if (which == "headless") return RunHeadless(program, args);
    std::cerr << program.name << ": PLCDESK_HOST is '" << which
              << "'; it must be window (the default) or headless\n";
    return 2;
}

}  // namespace host
