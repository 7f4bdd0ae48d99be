/*
 * Reads one snapshot of the PLC over the serial line and prints it as JSON or as text.
 * MonitorCommand takes the options, lets WithPlcLine run the read, and formats the snapshot only
 * after both the device and the link have proved good. The two formatters share no output code but
 * read the same status bytes, flags and relay table, so a change in the meaning of a bit concerns
 * both. The text form is built in a 7-bit national character set and converted to UTF-8 as its
 * last step.
 */
#include "monitor_subcommand.h"

#include <sstream>

#include "diagram/yu_text.h"
#include "english_messages.h"
#include "exit_status.h"
#include "link/monitor_texts.h"
#include "plc_line.h"

namespace plctool {

namespace {

using plclink::MonitorSnapshot;

constexpr char kUsage[] =
    "usage: plctool monitor [--json] [--port DEVICE] [--baud N] [--address C]";
// Serves as the count of timers, of counters and of holding relays alike.
constexpr int kUnits = 64;
constexpr int kShownRelays = 1024;

const char* Bool(bool b) { return b ? "true" : "false"; }

// Writes the lowest bit first, so the array index is the bit number. For bits 5 and count 4 the
// result is [true,false,true,false]; bits from count upwards are ignored.
void BitList(std::ostream& o, uint8_t bits, int count) {
    o << '[';
    for (int i = 0; i < count; ++i) o << (i ? "," : "") << Bool(bits >> i & 1);
    o << ']';
}

// Timers and counters have the same layout and differ in the accessors and in the relay base. The
// "on" state comes from the relay table at base + n and is not worked out from preset and value.
void Units(std::ostream& o, const MonitorSnapshot& s, bool timers) {
    o << '[';
    for (int n = 0; n < kUnits; ++n) {
        const uint16_t relay = static_cast<uint16_t>(
            (timers ? plclink::kTimerRelayBase : plclink::kCounterRelayBase) + n);
        o << (n ? "," : "") << "{\"n\":" << n
          << ",\"preset\":" << (timers ? s.timer_preset(n) : s.counter_preset(n))
          << ",\"value\":" << (timers ? s.timer_value(n) : s.counter_value(n))
          << ",\"on\":" << Bool(s.relay_on(relay)) << '}';
    }
    o << ']';
}

}  // namespace

std::string SnapshotJson(const MonitorSnapshot& s) {
    const uint8_t f = plclink::StatusFlags(s);
    std::ostringstream o;
    o << "{\"status\":{\"outputs\":";
    BitList(o, s.status[0], 6);
    o << ",\"inputs\":";
    BitList(o, s.status[1], 4);
    // Two flags are reported inverted: the PLC flags an invalid program and a slow cycle, while
    // the JSON states valid and short_cycle. The low two bits of the flags select the EEPROM size
    // by shifting: 0 gives 256 bytes, 1 gives 512, 2 gives 1024 and 3 gives 2048.
    o << ",\"running\":" << Bool(f & plclink::kStatusRunning)
      << ",\"valid\":" << Bool(!(f & plclink::kStatusInvalid))
      << ",\"short_cycle\":" << Bool(!(f & plclink::kStatusSlowCycle))
      << ",\"communication_error\":" << Bool(f & plclink::kStatusCommError)
      << ",\"cycle_error\":" << Bool(f & plclink::kStatusCycleError)
      << ",\"eeprom_bytes\":" << (256 << (f & 3))
      << ",\"eeprom_alarm\":" << Bool(f & plclink::kStatusSizeAlarm) << ",\"cycles\":" << s.cycles()
      << "},\"relays\":[";
    // The relay number cannot decide about the comma, because relays that are off are skipped: if
    // relay 5 is the first one on, it must still be written without a comma.
    bool first = true;
    for (int r = 0; r < kShownRelays; ++r) {
        if (!s.relay_on(static_cast<uint16_t>(r))) continue;
        o << (first ? "" : ",") << '"' << plclink::RelayDesignation(static_cast<uint16_t>(r))
          << '"';
        first = false;
    }
    o << "],\"holding_relays\":[";
    // Unlike the list above, this array has an entry for each holding relay, on or off, so its
    // index is the relay's number.
    for (int n = 0; n < kUnits; ++n) {
        o << (n ? "," : "")
          << Bool(s.relay_on(static_cast<uint16_t>(plclink::kHoldingRelayBase + n)));
    }
    o << "],\"timers\":";
    Units(o, s, true);
    o << ",\"counters\":";
    Units(o, s, false);
    o << "}\n";
    return o.str();
}

std::string SnapshotText(const MonitorSnapshot& s) {
    const uint8_t f = plclink::StatusFlags(s);
    std::ostringstream o;
    for (int i = 0; i < 6; ++i) o << plclink::IoText("010*", i, s.status[0] >> i & 1) << '\n';
    for (int i = 0; i < 4; ++i) o << plclink::IoText("000*", i, s.status[1] >> i & 1) << '\n';
    // The { in these words is the 7-bit code of the letter š, and it becomes that letter in the
    // conversion at the end of this function. Text added here has to use the same set.
    o << "program se izvr{ava: " << (f & plclink::kStatusRunning ? "DA" : "NE") << '\n'
      << "program ispravan: " << (f & plclink::kStatusInvalid ? "NE" : "DA") << '\n'
      << "zadnji ciklus < 0.1s: " << (f & plclink::kStatusSlowCycle ? "NE" : "DA") << '\n';
    const plclink::ErrorBoxText box = plclink::ErrorBox(f);
    o << box.first << ' ' << box.second << ": " << box.detail[0];
    if (!box.detail[1].empty()) o << ", " << box.detail[1];
    o << '\n' << plclink::CycleText(s.cycles()) << '\n' << plclink::EepromText(f) << '\n';
    o << "relays on:";
    for (int r = 0; r < kShownRelays; ++r) {
        if (s.relay_on(static_cast<uint16_t>(r))) {
            o << ' ' << plclink::RelayDesignation(static_cast<uint16_t>(r));
        }
    }
    for (int n = 0; n < kUnits; ++n) {
        if (s.relay_on(static_cast<uint16_t>(plclink::kHoldingRelayBase + n))) {
            o << ' ' << plclink::UnitDesignation("HR", n);
        }
    }
    o << '\n';
    for (const bool timers : {true, false}) {
        for (int n = 0; n < kUnits; ++n) {
            const uint16_t preset = timers ? s.timer_preset(n) : s.counter_preset(n);
            const uint16_t value = timers ? s.timer_value(n) : s.counter_value(n);
            // A unit with neither preset nor value gets no line, even if its relay is on, because
            // the relay is looked at only afterwards. The JSON form lists such units too.
            if (preset == 0 && value == 0) continue;
            const uint16_t relay = static_cast<uint16_t>(
                (timers ? plclink::kTimerRelayBase : plclink::kCounterRelayBase) + n);
            o << plclink::UnitDesignation(timers ? "TIM" : "CNT", n) << ' ';
            bool running = false;
            // A unit whose relay is on shows its preset in brackets; otherwise the remaining
            // amount is worked out from preset and value.
            if (s.relay_on(relay)) {
                o << "( " << plclink::PresetText(preset) << " )";
            } else {
                o << plclink::RemainingText(preset, value, running);
            }
            o << '\n';
        }
    }
    // Line by line: the 7-bit set has no line feed.
    std::istringstream lines(o.str());
    std::string utf8;
    // getline takes the line feed off, so one is added back after each converted line.
    for (std::string l; std::getline(lines, l);) utf8 += diagram::YuToUtf8(l) + '\n';
    return utf8;
}

int MonitorCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                   std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage
            << "\nReads one snapshot of the PLC's state. Exit status: 0 done, 1 no answer, 2 "
               "usage, 4 bad lines, 7 wrong format, 11 the device cannot be used.\n";
        return kExitDone;
    }
    LineOptions o = ParseLineOptions(args);
    bool json = false;
    // ParseLineOptions leaves --json among the words, and LineOptionsOk below accepts no words at
    // all here, so it has to be taken out in between. The predicate sets json as a side effect and
    // yields true for the same word, which removes it; a repeated --json does no harm.
    std::erase_if(o.words,
                  [&json](const std::string& w) { return w == "--json" && (json = true); });
    if (!LineOptionsOk(o, 0, "monitor", kUsage, err)) return kExitUsageOrFile;
    MonitorSnapshot shot;
    const LineOutcome outcome = WithPlcLine(o.target, [&shot](plclink::SerialLink& line) {
        return plclink::ReadMonitorSnapshot(line, shot);
    });
    // The device comes before the link result: when the command was never run, the result still
    // has its initial kSuccess, and testing that first would print a snapshot nobody had read.
    if (!outcome.device_problem.empty()) {
        return ReportDeviceProblem(o.target, outcome, "monitor", err);
    }
    if (const plclink::LinkResult r = outcome.result; r != plclink::LinkResult::kSuccess) {
        return Fail(err, "monitor", MonitorFailureText(r), ExitOf(r));
    }
    out << (json ? SnapshotJson(shot) : SnapshotText(shot));
    return 0;
}

}  // namespace plctool
