/*
 * Answers the two options that just print something. AnswerInfoOption compares one argument,
 * writes the text to the given stream and returns the exit status; for any other argument it
 * writes nothing and returns an empty optional, so that the caller can go on. The help is a fixed
 * text followed by the ports as the environment sets them at that moment.
 */
#include "desk/info_options.h"

#include <cstdlib>
#include <string>

namespace desk {

namespace {

// A raw string, printed as it stands, so line breaks and leading blanks count. It is kept by hand:
// a change to an option, a variable or an exit status must be made here too; status 1, for one, is
// kErrorEnd in fatal_exit.h.
constexpr char kHelp[] = R"(usage: plcdesk [/EDIT | /FAST | NAME]
       plcdesk --recover [N [NAME]]
       plcdesk --help | --version

Draw relay-ladder diagrams, compile them for the PLC, simulate them and talk to the PLC.
Diagrams are NAME.sav files in the current folder; compiling writes NAME.cod and NAME.LST.

  (none)    the splash screen, the title screen, then the main menu
  /EDIT     straight into the editor with an empty diagram
  /FAST     straight to the main menu, without splash, title or fades
  NAME      straight into the editor with NAME.sav (1 to 8 letters, in this folder)
  --recover the unsaved diagrams kept, newest first (see Files)
  --recover N [NAME]
            copies kept diagram N into this folder as NAME.sav (else its own name), or
            under a name with a number at its end when that one is taken, and says which
  --help    this text
  --version the version

Keys: the main menu's h (help); KEYS.md (docs/ of the source, share/doc/plcdesk/ when
installed) lists them all. Ctrl+Q in the editor quits at once.

Environment:
  PLCDESK_HOST    window (the default) or headless
  PLCDESK_SCALE   window size as a whole multiple of 640 x 480, 1..8 (default 2)
  PLCDESK_KEYS    headless: the key script that plays the user
  PLCDESK_SHOTS   headless: the folder the script's shots go to
  PLCDESK_LOG     headless: the file the run's events are appended to
  PLCDESK_COM1    the serial device behind COM1 (a USB adapter: /dev/ttyUSB0); unset:
  PLCDESK_COM2    nothing is plugged into that port
  PLCDESK_SERIAL_TRACE  a file that gets one line per byte on a serial device
  PLCDESK_PRINTER where LPT1 prints: pdf[:PATH] (the default), png:DIR, raw:PATH,
                  device:PATH, lp[:QUEUE], lp-pdf[:QUEUE] or none
  PLCDESK_PAPER   the paper of the PDF and PNG pages: a4 or letter (default: the
                  locale's LC_PAPER, else letter)
  PATH            also searched for plc.h51 and zorvik
  XDG_CONFIG_HOME the settings folder (default ~/.config)
  XDG_STATE_HOME  the state folder (default ~/.local/state)

Files:
  plc.h51 holds the settings, colours, link settings and help texts. It is looked for in
  the user's folder ($XDG_CONFIG_HOME/plcdesk), the current folder, PATH, the folder of
  plcdesk and, installed, PREFIX/share/plcdesk. A setting changed where plc.h51 cannot be
  written goes into the user's copy, $XDG_CONFIG_HOME/plcdesk/plc.h51, used from then on.
  A changed diagram not saved when the program ends (Ctrl+Q, a closed window, an error,
  SIGTERM, SIGHUP) is kept in $XDG_STATE_HOME/plcdesk/unsaved/DATE-TIME/NAME.sav; a
  start says on stderr when diagrams are kept. F8 loads one in plcdesk started in its
  DATE-TIME folder, or in any folder after plcdesk --recover N copied it there.

Exit status: 0 for an ordinary end; 1 when plcdesk ends on an error message (a refused
start, a missing diagram, a fatal disk error, a --recover copy that failed); 2 for a
headless run whose key script ran out or a host set up wrongly, and for --recover words
that name no kept diagram.
)";

// Which device each port has in this run, so that a user sees what the link will use.
std::string PortsNow() {
    // Starts with a line break although the help already ends in one, which leaves a blank line
    // between them.
    std::string text = "\nNow:";
    for (const char* port : {"COM1", "COM2"}) {
        // For COM1 this looks up PLCDESK_COM1, the name the help gives.
        const char* device = std::getenv((std::string("PLCDESK_") + port).c_str());
        // Null is tested before the first character is read, and an empty value counts as no
        // device. The value is shown as written; the device is not opened here.
        text += std::string("\n  ") + port + "  " +
                (device && *device
                     ? device
                     : "nothing plugged in (PLCDESK_" + std::string(port) + " is not set)");
    }
    return text + '\n';
}

}  // namespace

// The match is exact: -h or --Help gives the empty result. A returned 0 is a real answer, so the
// caller must test whether the optional holds a value, not whether it is zero.
std::optional<int> AnswerInfoOption(std::string_view arg, std::ostream& out) {
    if (arg == "--help") {
        out << kHelp << PortsNow();
        return 0;
    }
    if (arg == "--version") {
        out << "plcdesk " << PLCDESK_VERSION << '\n';
        return 0;
    }
    return std::nullopt;
}

}  // namespace desk
