/*
 * Runs small programs, written as lambdas, on the headless host and checks the keys the script
 * feeds them, the passing of program time, and what reaches the log and the PNG shots. A test
 * fills HeadlessOptions, builds a HeadlessHost from them and calls run; the lambda notes what it
 * sees in locals captured by reference, which are compared after run has returned. A program that
 * loops without an exit is ended by the host once the script is used up, and run then returns 2.
 * The last tests need no program: they check the errors thrown while setting up and the options
 * read from environment variables.
 */
#include "host/headless_host.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace host {
namespace {

using plc_test::ScopedEnv;
using plc_test::TempDir;

// Cuts flags() down to the modifier bits. The flags also hold Num Lock, which stays set during
// these runs, so an unmasked value would not equal the expected 0.
constexpr uint8_t kMods = mod::kAll;

// Reads in binary so that the log can be compared byte for byte. A file that cannot be opened
// gives an empty string, which then fails the comparison in the test.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A program that reads every key the script gives and notes it with the modifier flags it sees
// right after reading it, until the script ends the run.
struct Reading {
    // Scan code in the high byte, character in the low one: 0x1E61 is scan code 0x1E with 'a'
    // (0x61).
    std::vector<uint16_t> codes;
    std::vector<uint8_t> mods;
    // Program time, not wall time, cut to whole milliseconds.
    std::vector<uint64_t> times_ms;
};

// The lambda keeps a reference to r, so r must outlive the run. Its loop has no exit: the run ends
// from inside a keyboard call when the script has nothing left.
ProgramInfo ReadAllKeys(Reading& r) {
    return {"reader", [&r](pc::Pc& pc, const std::vector<std::string>&) {
                for (;;) {
                    if (!pc.keyboard.key_waiting()) continue;  // polls: time moves by the looks
                    uint16_t code = *pc.keyboard.read_key();
                    r.codes.push_back(code);
                    // Taken before the next look, because a look can move the script on and change
                    // which modifiers are down.
                    r.mods.push_back(pc.keyboard.flags() & kMods);
                    r.times_ms.push_back(pc.clock.now_us() / 1000);
                }
            }};
}

TEST(HeadlessHost, LooksFeedTheScriptKeyByKeyWithTheirModifiers) {
    TempDir dir;
    HeadlessOptions o;
    o.script = "\"aB\" Ctrl+Q hold Shift Enter \"x\" release Shift Shift+Ctrl+F Esc";
    o.log_path = dir.path() / "log";
    HeadlessHost host(o);
    Reading r;
    EXPECT_EQ(host.run(ReadAllKeys(r), {}), 2);

    // The held Shift turns the typed x into X, hence 0x2D58 with 0x58 for 'X'. Enter keeps its
    // code 0x1C0D under Shift.
    const std::vector<uint16_t> codes = {0x1E61, 0x3042, 0x1011, 0x1C0D, 0x2D58, 0x2106, 0x011B};
    // One entry for each key. The closing 0 belongs to Esc and shows that the modifiers of
    // Shift+Ctrl+F go up again after that key.
    const std::vector<uint8_t> mods = {
        0, mod::kShift, mod::kCtrl, mod::kShift, mod::kShift, mod::kShift | mod::kCtrl, 0};
    EXPECT_EQ(r.codes, codes);
    EXPECT_EQ(r.mods, mods);
    EXPECT_EQ(ReadFile(dir.path() / "log"), "end keys\nexit 2\n");
    // The toggles are the program's: the host leaves Num Lock as the BIOS set it.
    EXPECT_TRUE(host.pc().keyboard.flags() & pc::shift::kNumLock);
}

TEST(HeadlessHost, WaitsPassOnlyByProgramTime) {
    HeadlessOptions o;
    o.script = "\"a\" wait 10 \"b\" wait 500 \"c\" wait 0 \"d\"";
    HeadlessHost host(o);
    Reading r;
    bool slept = false;
    ProgramInfo p = {"sleeper", [&](pc::Pc& pc, const std::vector<std::string>&) {
                         for (;;) {
                             // Busy for 300 ms after 'b'; otherwise the program polls.
                             if (r.codes.size() == 2 && !slept) {
                                 // Moves the clock from 10 ms to 310 ms without a look. Polling
                                 // then has to cover only the remaining 200 ms of the wait, so 'c'
                                 // comes at 510 and not at 810.
                                 pc.clock.idle_until(pc.clock.now_us() + 300000);
                                 // Two codes stay noted until 'c' arrives, so without this flag
                                 // the program would idle another 300 ms at every turn and
                                 // overshoot 510.
                                 slept = true;
                             }
                             if (!pc.keyboard.key_waiting()) continue;
                             r.codes.push_back(*pc.keyboard.read_key());
                             r.times_ms.push_back(pc.clock.now_us() / 1000);
                         }
                     }};
    EXPECT_EQ(host.run(p, {}), 2);
    ASSERT_EQ(r.codes.size(), 4u);
    // 'a' at once; 'b' after ten empty looks; 'c' 500 ms after 'b', the 300 ms the program was
    // busy included, as a user's pause would be; a wait of 0 costs nothing.
    EXPECT_EQ(r.times_ms, (std::vector<uint64_t>{0, 10, 510, 510}));
    EXPECT_EQ(host.now_us(), 510000u);  // the look that found the script used up costs nothing
}

TEST(HeadlessHost, HeldModifiersAreDownWhileNoKeyIsPressed) {
    HeadlessOptions o;
    o.script = "hold Alt wait 3 release Alt hold Ctrl \"1\" wait 2 release Ctrl \"z\"";
    HeadlessHost host(o);
    std::vector<uint8_t> seen;
    std::vector<uint16_t> codes;
    ProgramInfo p = {"alt", [&](pc::Pc& pc, const std::vector<std::string>&) {
                         for (;;) {
                             // The look comes before the flags are read, since it is the look that
                             // carries out hold and release.
                             bool key = pc.keyboard.key_waiting();
                             seen.push_back(pc.keyboard.flags() & kMods);
                             if (key) codes.push_back(*pc.keyboard.read_key());
                         }
                     }};
    EXPECT_EQ(host.run(p, {}), 2);
    // Ctrl+1 gives no key on a PC: the script goes on to its next wait.
    const uint8_t a = mod::kAlt, c = mod::kCtrl;
    // One entry for each look: three with Alt for wait 3, two with Ctrl for wait 2, and the one
    // that finds z. The look after that ends the run inside key_waiting, so it adds nothing.
    EXPECT_EQ(seen, (std::vector<uint8_t>{a, a, a, c, c, 0}));
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x2C7A}));
}

TEST(HeadlessHost, WithoutAScriptTheFirstLookEndsTheRun) {
    TempDir dir;
    HeadlessOptions o;
    o.log_path = dir.path() / "log";
    HeadlessHost host(o);
    bool after = false;
    ProgramInfo p = {"x", [&](pc::Pc& pc, const std::vector<std::string>&) {
                         pc.keyboard.flush();  // no look
                         // This call counts as a look. With no script it ends the run and does not
                         // come back, so the next line is not reached.
                         pc.keyboard.dos_direct_input();
                         after = true;
                     }};
    EXPECT_EQ(host.run(p, {}), 2);
    EXPECT_FALSE(after);
    EXPECT_EQ(ReadFile(dir.path() / "log"), "end keys\nexit 2\n");
}

TEST(HeadlessHost, LogsTextSoundMessagesAndTheExitCode) {
    TempDir dir;
    const auto log = dir.path() / "log";
    // The temporary stream is closed at the end of this statement, so the line is in the file
    // before the host opens the log.
    std::ofstream(log) << "earlier line\n";  // the log is appended to
    HeadlessOptions o;
    o.log_path = log;
    HeadlessHost host(o);
    ProgramInfo p = {"talker", [](pc::Pc& pc, const std::vector<std::string>&) {
                         // The quote, the backslash and the bytes 0x01 and 0xFF must come out as
                         // \x escapes, while the bracket and the spaces stay as they are.
                         pc.log.text(36, 464, 15, "GRE[KA \"a\\b\" \x01\xFF");
                         pc.clock.idle_until(1500);  // 1.5 ms: the log has whole milliseconds
                         pc.speaker.on(440);
                         // The argument is a point in program time, not a length: the sound stops
                         // at 251 ms, having begun at 1.5.
                         pc.clock.idle_until(251000);
                         pc.speaker.off();
                         // The explicit length keeps the zero byte: 15 characters and the
                         // terminator make 16.
                         pc.log.message(std::string("manjak memorije\0", 16));
                         // The thrown value carries the exit code, which run returns and the log
                         // notes. The script does not end this run, so the log has no "end keys"
                         // line.
                         throw pc::ProgramEnd{7};
                     }};
    EXPECT_EQ(host.run(p, {}), 7);
    EXPECT_EQ(ReadFile(log),
              "earlier line\n"
              "text 36 464 15 \"GRE[KA \\x22a\\x5Cb\\x22 \\x01\\xFF\"\n"
              "sound 1 440\n"
              "sound 251 0\n"
              "message \"manjak memorije\\x00\"\n"
              "exit 7\n");
}

TEST(HeadlessHost, ReturningFromMainIsExitCodeZero) {
    HeadlessHost host({});
    EXPECT_EQ(host.run({"quiet", [](pc::Pc&, const std::vector<std::string>&) {}}, {}), 0);
}

// Gives one 0xRRGGBB value per pixel, row by row from the top. If the file cannot be read the
// result is empty, so callers must check the size before indexing.
std::vector<uint32_t> ReadPngRgb(const std::filesystem::path& p, int& w, int& h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> out;
    if (!png_image_begin_read_from_file(&img, p.c_str())) return out;
    // Set between the two libpng calls, this makes libpng convert whatever the file holds to three
    // bytes per pixel; the buffer size below depends on it.
    img.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return out;
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    for (size_t i = 0; i + 2 < buf.size(); i += 3) {
        // Bytes FF 00 82 become 0xFF0082. They are widened first so that the shifts work on 32
        // bits.
        out.push_back(uint32_t{buf[i]} << 16 | uint32_t{buf[i + 1]} << 8 | buf[i + 2]);
    }
    return out;
}

TEST(HeadlessHost, ShotWritesTheScreenAsTheUserSeesIt) {
    TempDir dir;
    HeadlessOptions o;
    o.script = "shot first \"a\" shot second";
    o.shots_dir = dir.path();
    HeadlessHost host(o);
    std::vector<uint32_t> expected(640 * 480);
    ProgramInfo p = {"painter", [&](pc::Pc& pc, const std::vector<std::string>&) {
                         pc.video.set_mode(0x12);
                         for (int i = 0; i < 480; ++i) pc.vga.set_pixel(i, i, i % 16);
                         // DAC values run from 0 to 63: here 63 comes out as 0xFF and 32 as 0x82,
                         // which the last check relies on.
                         pc.vga.dac[5] = {63, 0, 32};  // through the palette and DAC
                         pc.keyboard.read_key();       // takes the first shot, gets 'a'
                         // Painted after the first shot, so this pixel must differ between the two
                         // files.
                         pc.vga.set_pixel(639, 0, 5);
                         // Renders the expected picture before the next look, which takes the
                         // second shot and then ends the run.
                         pc.vga.scan_out(expected.data());
                         pc.keyboard.read_key();
                     }};
    EXPECT_EQ(host.run(p, {}), 2);
    int w = 0, h = 0;
    auto second = ReadPngRgb(dir.path() / "second.png", w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(second == expected);
    auto first = ReadPngRgb(dir.path() / "first.png", w, h);
    ASSERT_EQ(first.size(), expected.size());
    // Index 639 is the last pixel of the top row, the one painted between the shots.
    EXPECT_NE(first[639], expected[639]);
    EXPECT_EQ(expected[639], 0xFF0082u);
}

TEST(HeadlessHost, RelativeFoldersMeanThoseOfTheStartWhereverTheProgramGoes) {
    TempDir start, elsewhere;
    std::filesystem::create_directory(start.path() / "pics");
    const auto cwd = std::filesystem::current_path();
    // The host has to be built while this is the current directory, because its relative paths are
    // meant from here.
    std::filesystem::current_path(start.path());
    HeadlessOptions o;
    o.script = "shot moved";
    o.shots_dir = "pics";
    o.log_path = "run.log";
    HeadlessHost host(o);
    ProgramInfo p = {"wanderer", [&](pc::Pc& pc, const std::vector<std::string>&) {
                         pc.dos.ch_dir(elsewhere.path().string());
                         pc.keyboard.read_key();
                     }};
    EXPECT_EQ(host.run(p, {}), 2);
    // Put back before the checks, so that later tests do not run in a temporary folder.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(start.path() / "pics" / "moved.png"));
    EXPECT_EQ(ReadFile(start.path() / "run.log"), "end keys\nexit 2\n");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST(HeadlessHost, AShotThatCannotBeWrittenEndsTheRun) {
    TempDir dir;
    HeadlessOptions o;
    o.script = "shot pic \"a\"";
    o.shots_dir = dir.path() / "missing";
    HeadlessHost host(o);
    int keys = 0;
    testing::internal::CaptureStderr();
    int code = host.run({"p",
                         [&](pc::Pc& pc, const std::vector<std::string>&) {
                             // The shot stands before "a" in the script, so its failure ends the
                             // run inside read_key and no key is counted.
                             if (pc.keyboard.read_key()) ++keys;
                         }},
                        {});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(keys, 0);
    EXPECT_NE(err.find("shot pic"), std::string::npos) << err;
}

TEST(HeadlessHost, SetUpErrorsAreUsageErrors) {
    TempDir dir;
    HeadlessOptions bad_script;
    bad_script.script = "Enter\nwait soon";
    try {
        HeadlessHost host(bad_script);
        ADD_FAILURE() << "a malformed script was taken";
    } catch (const HostUsageError& e) {
        EXPECT_STREQ(e.what(),
                     "key script, line 2: wait takes a number of milliseconds (0..1000000000)");
    }
    HeadlessOptions bad_log;
    // The folder "no" does not exist, so the log cannot be opened. The constructor throws, before
    // a program could run.
    bad_log.log_path = dir.path() / "no" / "log";
    EXPECT_THROW(HeadlessHost{bad_log}, HostUsageError);
}

TEST(HeadlessHost, OptionsComeFromTheEnvironment) {
    TempDir dir;
    const auto keys = dir.path() / "keys.txt";
    std::ofstream(keys) << "# a script file\n\"ok\" Enter\n";
    {
        ScopedEnv k("PLCDESK_KEYS", keys), s("PLCDESK_SHOTS", "/shots"), l("PLCDESK_LOG", "/l");
        HeadlessOptions o = HeadlessOptionsFromEnvironment();
        // The file's text is taken whole, comment line included; leaving comments out is the
        // parser's work.
        EXPECT_EQ(o.script, "# a script file\n\"ok\" Enter\n");
        EXPECT_EQ(o.shots_dir, "/shots");
        EXPECT_EQ(o.log_path, "/l");
    }
    {
        ScopedEnv k("PLCDESK_KEYS", "\"ok\" Enter");  // no such file: the script itself
        EXPECT_EQ(HeadlessOptionsFromEnvironment().script, "\"ok\" Enter");
    }
    {
        // Neither this value nor the quoted one above names a file, yet this one must be reported
        // as a missing file and not be parsed as a script.
        ScopedEnv k("PLCDESK_KEYS", (dir.path() / "nothere.txt").string());
        try {
            HeadlessOptionsFromEnvironment();
            ADD_FAILURE() << "a missing script file was taken";
        } catch (const HostUsageError& e) {
            EXPECT_NE(std::string(e.what()).find("nothere.txt: No such file"), std::string::npos)
                << e.what();
        }
    }
    {
        ScopedEnv k("PLCDESK_KEYS", dir.path().string());  // a folder is no empty script
        EXPECT_THROW(HeadlessOptionsFromEnvironment(), HostUsageError);
    }
    {
        ScopedEnv k("PLCDESK_KEYS", "");
        EXPECT_EQ(HeadlessOptionsFromEnvironment().script, "");
    }
}

}  // namespace
}  // namespace host
