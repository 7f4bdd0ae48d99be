/*
 * Turns the argument list into a CommandLine, or into the text of the first error found.
 * ParseCommandLine walks the arguments once, taking three flags alone and the other options
 * together with the argument that follows. The small readers check a value's form and range and
 * write their output only on success. Repeated --address, --on and --fault options add up, while
 * for the other options with a value the last one wins.
 */
#include "plcemu/plcemu_options.h"

#include <charconv>

#include "plcemu/console_commands.h"
#include "plcemu/plc_faults.h"

namespace plcemu {

namespace {

constexpr uint32_t kDefaultLineRate = 19200;  // the rate plc.h51 ships with

bool ReadNumber(const std::string& text, uint32_t lo, uint32_t hi, uint32_t& out) {
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be digits: from_chars takes no leading space or plus sign and stops at
    // the first foreign character, so "20ms" fails on the end test. A number too large for 32 bits
    // fails through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// One character 24h..80h (but '#'), or its code as two hex digits and 'h', as 41h.
bool ReadAddress(const std::string& text, uint8_t& out) {
    unsigned v = 0;
    if (text.size() == 1) {
        // The cast keeps a byte of 80h from turning negative where char is signed, which would put
        // it outside the range below.
        v = static_cast<unsigned char>(text[0]);
    } else if (text.size() == 3 && (text[2] == 'h' || text[2] == 'H')) {
        // Only the first two characters are parsed, so "41h" gives 41h, the same address as "A",
        // and "4gh" fails because parsing stops after one digit.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + 2, v, 16);
        if (ec != std::errc() || end != text.data() + 2) return false;
    } else {
        return false;
    }
    if (v < 0x24 || v > 0x80) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

bool ReadEeprom(const std::string& text, int& size_class) {
    const char* names[] = {"256", "512", "1K", "2K"};
    for (int c = 0; c < 4; ++c) {
        // The position in the list is the size class, as 256 << 2 is 1K. The match is exact, so
        // "1k" is refused.
        if (text == names[c]) {
            size_class = c;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string UsageText() {
    return "usage: plcemu [--link PATH] [--address C]... [--baud N] [--eeprom 256|512|1K|2K]\n"
           "              [--scan MS] [--write-ms MS] [--state FILE] [--trace FILE] [--stats]\n"
           "              [--script FILE]\n"
           "              [--on RELAY]... [--fault KIND@WHERE[xTIMES]]...\n"
           "       plcemu --help | --version\n"
           "kinds: none cut delay[MS] digit nonhex odd length long endless crlf nul[N] stale\n"
           "       address echo eE eX baud[N]\n"
           "where: any select echo block[N] write line[N] status mblock[N] stop resume\n"
           "console: on RELAY, off RELAY, run, stop, status, quit\n"
           "script (a file or a pipe, instead of the console): lines MS COMMAND, the console\n"
           "        command MS milliseconds after the start, or +MS COMMAND, MS after the line\n"
           "        before; '#' begins a comment line\n";
}

CommandLineParse ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineParse out;
    CommandLine& c = out.line;
    // These defaults are set before the loop so that --baud can still replace the rate.
    c.plc.initial_rate = kDefaultLineRate;
    c.plc.real_time = true;
    c.plc.turnaround_us = 0;
    bool addresses_given = false;
    // The result goes back with the options read so far still in it, so a caller must look at
    // error before using line.
    auto fail = [&](std::string why) {
        out.error = std::move(why);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        // Parsing goes on after a flag, so a bad option later in the line still gives an error
        // even when help was asked for.
        if (opt == "--help" || opt == "-h") {
            c.help = true;
            continue;
        }
        if (opt == "--version") {
            c.version = true;
            continue;
        }
        if (opt == "--stats") {
            c.stats = true;
            continue;
        }
        // A last argument has no value to take. This is tested before the name is looked up, so
        // even an unknown option starting with "--" is reported as needing a value.
        if (i + 1 >= args.size()) {
            if (opt.rfind("--", 0) == 0) return fail(opt + " needs a value");
            return fail("unknown argument " + opt);
        }
        // The next argument is taken whatever it looks like: "--link --stats" makes "--stats" the
        // link path and does not set the flag.
        const std::string& value = args[++i];
        uint32_t n = 0;
        if (opt == "--link") {
            c.link_path = value;
        } else if (opt == "--state") {
            c.state_path = value;
        } else if (opt == "--trace") {
            c.trace_path = value;
        } else if (opt == "--script") {
            c.script_path = value;
        } else if (opt == "--address") {
            uint8_t a = 0;
            if (!ReadAddress(value, a) || a == '#') {
                return fail(
                    "--address takes a character 24h..80h other than '#', or its code as 41h");
            }
            // The first --address drops the default list; later ones add to it, so the PLC answers
            // to just the addresses given.
            if (!addresses_given) c.plc.addresses.clear();
            addresses_given = true;
            c.plc.addresses.push_back(a);
        } else if (opt == "--baud") {
            if (!ReadNumber(value, 50, 460800, n))
                return fail("--baud takes a rate of 50 to 460800 bit/s");
            c.plc.fixed_rate = n;
            c.plc.initial_rate = n;
        } else if (opt == "--eeprom") {
            if (!ReadEeprom(value, c.plc.size_class))
                return fail("--eeprom takes 256, 512, 1K or 2K");
        } else if (opt == "--scan") {
            if (!ReadNumber(value, 1, 10000, n)) return fail("--scan takes 1 to 10000 ms");
            // Milliseconds become microseconds, so 20 is stored as 20000.
            c.plc.scan_period_us = uint64_t{n} * 1000;
        } else if (opt == "--write-ms") {
            // The workbench waits at least three seconds for the end of the write.
            if (!ReadNumber(value, 0, 2999, n)) return fail("--write-ms takes 0 to 2999 ms");
            c.plc.write_time_us = uint64_t{n} * 1000;
        } else if (opt == "--on") {
            const auto relay = ParseRelay(value);
            if (!relay) return fail("--on takes a relay of four octal digits 0000..1777");
            c.inputs_on.push_back(*relay);
        } else if (opt == "--fault") {
            const FaultParse f = ParseFault(value);
            // The reason from ParseFault is put after the value, so the message shows which of
            // several faults was refused.
            if (!f.spec) return fail("--fault " + value + ": " + f.error);
            c.plc.faults.push_back(*f.spec);
        } else {
            return fail("unknown option " + opt);
        }
    }
    return out;
}

}  // namespace plcemu
