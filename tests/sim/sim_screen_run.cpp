/*
 * Plays a key script against the simulator on a headless machine and reads the results back from
 * the machine and its log. Run builds the screen state and the host, and its program opens
 * graphics, notes the palette and enters the simulator. The readers below parse the log file
 * afresh at each call, so they make sense only after Run. Pixels and palette come from the host,
 * which is kept until the next Run.
 */
#include "sim_screen_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"
#include "sim/sim_control.h"

namespace sim_test {

namespace {

constexpr char kLogName[] = "run.log";

// Takes 0 to 9 and upper-case A to F only; other characters give a meaningless value.
int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// The bytes of a quoted log field, \xHH escapes undone.
std::string Unquoted(std::string_view q) {
    std::string out;
    // Starting at 1 and stopping before the last character drops the quotes.
    for (size_t i = 1; i + 1 < q.size(); ++i) {
        if (q[i] == '\\' && i + 3 < q.size() && q[i + 1] == 'x') {
            out += static_cast<char>(HexDigit(q[i + 2]) * 16 + HexDigit(q[i + 3]));
            // The loop's own step adds the fourth character: \xE3 is read as 14 * 16 + 3 = 227 and
            // passed over whole.
            i += 3;
        } else {
            out += q[i];
        }
    }
    return out;
}

}  // namespace

std::string Query(std::string_view question) {
    return "hold Ctrl wait 5 release Ctrl \"" + std::string(question) + "\" Enter Space ";
}

// For {"0001"} the script is: F12 "0001" Enter Esc.
std::string InitialStates(const std::vector<std::string>& inputs) {
    std::string script = "F12 ";
    for (const std::string& in : inputs) script += "\"" + in + "\" Enter ";
    return script + "Esc ";
}

SimScreenTest::SimScreenTest() = default;
SimScreenTest::~SimScreenTest() = default;

// The screen state and host are new for each run, while the simulator and compiler states belong
// to the fixture and are handed on to a second Run.
int SimScreenTest::Run(const std::string& script) {
    diagram::NumberRungs(sketch.diagram().grid);
    screen_ = std::make_unique<screen::ScreenState>();
    host::HeadlessOptions options;
    options.script = script;
    options.log_path = folder_.path() + "/" + kLogName;
    std::filesystem::remove(options.log_path);  // the host appends
    options.shots_dir = shots_dir;
    host_ = std::make_unique<host::HeadlessHost>(options);
    const host::ProgramInfo program{
        "sim", [this](pc::Pc& pc, const std::vector<std::string>&) {
            screen::ScreenState& st = *screen_;
            st.fade_pending = 0;
            screen::Screen scr(pc, st);
            screen::Keys keys(pc, st);
            screen::Sounds sounds(scr);
            scr.OpenGraphics();
            // Taken after OpenGraphics and before Simulate, so it holds what the simulator found.
            palette_before_ = pc.vga.palette_reg;
            const sim::SimContext ctx{
                scr, keys, sounds, sketch.diagram(), *sim_, *compiler_, compiler_test::kConnError};
            // Reached only when Simulate returns; if the script runs out first, entered_ keeps its
            // earlier value.
            entered_ = sim::Simulate(ctx);
        }};
    return host_->run(program, {});
}

int SimScreenTest::CellColour(int column, int view_row) {
    return machine().vga.pixel(48 * column + 2, 48 * view_row + 23);
}

std::vector<std::string> SimScreenTest::LogLines() const {
    std::ifstream in(folder_.path() + "/" + kLogName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line such as: text 12 423 15 "x:" gives x 12, y 423, colour 15 and the bytes x:. The rest is
// cut at its first quote because a blank follows the colour.
std::vector<LoggedText> SimScreenTest::Texts() const {
    std::vector<LoggedText> texts;
    for (const std::string& line : LogLines()) {
        if (!line.starts_with("text ")) continue;
        std::istringstream fields(line.substr(5));
        LoggedText t;
        fields >> t.x >> t.y >> t.colour;
        std::string rest;
        std::getline(fields, rest);
        t.bytes = Unquoted(rest.substr(rest.find('"')));
        texts.push_back(t);
    }
    return texts;
}

std::vector<LoggedText> SimScreenTest::TextsOf(std::string_view bytes) const {
    std::vector<LoggedText> found;
    for (const LoggedText& t : Texts()) {
        if (t.bytes == bytes) found.push_back(t);
    }
    return found;
}

std::optional<LoggedText> SimScreenTest::LastTextAt(int x, int y) const {
    const std::vector<LoggedText> texts = Texts();
    // Searched from the end, so the latest text drawn at exactly this point wins.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->x == x && it->y == y) return *it;
    }
    return std::nullopt;
}

std::vector<unsigned> SimScreenTest::Tones() const {
    std::vector<unsigned> tones;
    for (const std::string& line : LogLines()) {
        if (!line.starts_with("sound ")) continue;
        unsigned t = 0, hz = 0;
        // A frequency of 0 marks the tone's end and is left out.
        if (std::sscanf(line.c_str(), "sound %u %u", &t, &hz) == 2 && hz != 0) tones.push_back(hz);
    }
    return tones;
}

std::vector<std::string> SimScreenTest::Messages() const {
    std::vector<std::string> messages;
    for (const std::string& line : LogLines()) {
        if (line.starts_with("message ")) messages.push_back(Unquoted(line.substr(8)));
    }
    return messages;
}

int SimScreenTest::TimesPlayed(const std::vector<unsigned>& tune) const {
    const std::vector<unsigned> tones = Tones();
    int n = 0;
    // Counts without overlap: after a match the search goes on behind it, so 294 588 294 588 294
    // 588 holds kSuccessTune once. The tune must not be empty, since its length is the step
    // forward.
    for (auto it = tones.begin();
         (it = std::search(it, tones.end(), tune.begin(), tune.end())) != tones.end();
         it += tune.size()) {
        ++n;
    }
    return n;
}

bool SimScreenTest::FileHere(const std::string& name) const {
    return std::filesystem::exists(folder_.path() + "/" + name);
}

}  // namespace sim_test
