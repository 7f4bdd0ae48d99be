// The communication column's PLC commands under key scripts, against the virtual PLC on COM1:
// the window's texts, the code files, the image file of the work buffer, and the monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/code_file.h"
#include "desk/fatal_exit.h"
#include "desk_run.h"
#include "plcemu/plc_faults.h"
#include "plcemu/plc_memory.h"
#include "plcemu/virtual_plc.h"

namespace core_test {
namespace {

// Drives the communication column against a virtual PLC attached to COM1 and checks both ends: the
// texts drawn in the window and the files on disk on one side, the PLC's memory on the other.
// RunWithPlc builds a new host, PLC and desk for each run, so nothing carries over between runs
// but the files in the work folder and the log. Failures are brought about by fault options given
// to the PLC, by the plug in PluggedPlc, or by files prepared beforehand. This constant is the
// status of a run whose keys ran out while the program was still going.
constexpr int kScriptUsedUp = 2;

// The PLC, and a plug that can be pulled once the PLC has seen a number of releases.
class PluggedPlc : public pc::SerialLine {
public:
    explicit PluggedPlc(plcemu::PlcOptions o) : plc(std::move(o)) {}
    void configure(uint32_t baud, uint8_t lcr) override { plc.configure(baud, lcr); }
    void transmit(uint8_t byte, uint64_t now_us) override {
        if (pulled()) return;
        // Keeps the last three bytes: "abc" followed by d becomes "bcd". That is the length of the
        // release message compared below.
        last_ = last_.substr(last_.size() > 2 ? last_.size() - 2 : 0) + static_cast<char>(byte);
        // The byte that completes the release is still passed on, so the PLC gets the whole
        // message before the plug counts as pulled.
        if (last_ == "#\xF4\n") ++releases_;
        plc.transmit(byte, now_us);
    }
    std::optional<uint8_t> receive(uint64_t now_us) override {
        if (pulled()) return std::nullopt;
        return plc.receive(now_us);
    }
    std::optional<uint64_t> next_arrival_us() const override {
        // Once the plug is out no arrival may be announced, since receive would never deliver it.
        if (pulled()) return std::nullopt;
        return plc.next_arrival_us();
    }
    // A negative pull_after keeps the plug in for good, 0 has it out from the start, and 1 pulls
    // it after the first release.
    bool pulled() const { return pull_after >= 0 && releases_ >= pull_after; }

    plcemu::VirtualPlc plc;
    int pull_after = -1;

private:
    std::string last_;
    int releases_ = 0;
};

std::string Records(const std::vector<plc::Instruction>& program) {
    std::string bytes;
    for (const auto& ins : program) {
        uint8_t r[3];
        plc::EncodeRecord(ins, r);
        // The length is given because a record may hold zero bytes, which would end a plain C
        // string.
        bytes.append(reinterpret_cast<const char*>(r), 3);
    }
    return bytes;
}

// The same program as the PLC words in StoreProgram, in the form of the code file. {0x85, 100}
// answers to the word 0x6005 together with 100 in timers[5], as the PLC keeps a timer's preset
// apart from its program. Change one and the other has to follow.
const std::vector<plc::Instruction> kProgram = {
    {0x01, 0x8700}, {0x04, 0x8740}, {0x01, 0x8701}, {0x85, 100}, {0x00, 0}};

class LinkWindowTest : public DeskRunTest {
protected:
    LinkWindowTest() { CopyBuiltAuxFileHere(); }

    int RunWithPlc(const std::string& script, plcemu::PlcOptions options = {},
                   int pull_after = -1) {
        // The order matters: the desk goes first because it was made from the old host's machine,
        // then the host, and the old PLC last, as it was attached to that machine.
        desk_.reset();
        host_ = std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{.script = script, .log_path = log_path_});
        plc_ = std::make_unique<PluggedPlc>(std::move(options));
        plc_->pull_after = pull_after;
        // The program is put straight into the PLC's memory before it is attached, so a test has
        // to set stored_ before it calls RunWithPlc.
        if (stored_) StoreProgram();
        host_->pc().com1.attach(plc_.get());
        desk_ = desk::MakeDesk(host_->pc());
        desk_->startup.program_folder = program_folder_;
        const fs::path before = fs::current_path();
        // The run takes place in the work folder, so that file names typed without a path land
        // there; the old folder is restored afterwards.
        fs::current_path(work_);
        const int code = host_->run(
            {"plcdesk",
             [this](pc::Pc&, const std::vector<std::string>& a) { desk::RunStartup(*desk_, a); }},
            {"/FAST"});
        fs::current_path(before);
        return code;
    }
    void StoreProgram() {
        plcemu::Presets presets;
        presets.timers[5] = 100;
        plcemu::StoreProgram(plc_->plc.memory(), {0x1000, 0x4040, 0x1001, 0x6005, 0x0000}, presets);
    }
    bool Texted(const std::string& s) const {
        for (const std::string& l : LogLinesStartingWith("text ")) {
            // Position and size are ignored, but the opening quote makes the whole text count:
            // "DA" is not found in a longer text that ends in DA.
            if (l.ends_with("\"" + s + "\"")) return true;
        }
        return false;
    }
    bool TempImageLeft() const { return fs::exists(Work(desk::kTempImageFileName)); }

    std::unique_ptr<PluggedPlc> plc_;
    bool stored_ = false;
};

TEST_F(LinkWindowTest, DownloadSendsTheCodeFileAndSaysSo) {
    WriteText(Work("prog.cod"), Records(kProgram));
    EXPECT_EQ(RunWithPlc("Right s \"prog\" Enter Space"), kScriptUsedUp);
    // These are the words for kProgram, so the records were translated and not merely passed
    // through.
    EXPECT_EQ(plc_->plc.memory().program,
              (std::vector<uint16_t>{0x1000, 0x4040, 0x1001, 0x6005, 0x0000}));
    // In the window's texts [ { ~ and ` stand for the letters Š š č and ž, as in the 7-bit
    // Yugoslav character set.
    EXPECT_TRUE(Texted("SPU[TANJE PROGRAMA NA PLC"));
    EXPECT_TRUE(Texted("Unesite ime fajla, bez ekstenzije:"));
    EXPECT_TRUE(Texted("sa~ekajte..."));
    EXPECT_TRUE(Texted("Program uspe{no preba~en na PLC."));
    EXPECT_TRUE(Texted("pritisnite bilo koje dugme..."));
    EXPECT_FALSE(TempImageLeft());
}

TEST_F(LinkWindowTest, DownloadChecksTheFileBeforeAnythingIsSent) {
    // Records are 3 bytes long, so 4 bytes are a bad format. 4098 bytes make 1366 whole records
    // and are refused for being over 4096 alone. The last two have a good length but an operation
    // or an operand, 40h = 64, that does not fit.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"none", "", "FAJL NE POSTOJI ILI GRE[KA NA DISKU"},
        {"empty", "", "FAJL JE LO[EG FORMATA"},
        {"four", std::string("\0\0\0\0", 4), "FAJL JE LO[EG FORMATA"},
        {"long", std::string(4098, '\0'), "FAJL NE SME BITI DUZI OD 4 K !"},
        {"badop", std::string("\x05\0\0\0\0\0", 6), "format fajla ne odgovara"},
        {"hr64", std::string("\x07\x40\0\0\0\0", 6), "format fajla ne odgovara"},
    };
    for (const auto& c : cases) {
        // The first case leaves its file unwritten, which is what sets it apart from the empty
        // one.
        if (std::string(c.name) != "none") WriteText(Work(std::string(c.name) + ".cod"), c.bytes);
        ClearLog();
        EXPECT_EQ(RunWithPlc(std::string("Right s \"") + c.name + "\" Enter Space"), kScriptUsedUp);
        EXPECT_TRUE(Texted(c.message)) << c.name;
        // Each run has a new PLC, so an empty program shows that none was stored there.
        EXPECT_TRUE(plc_->plc.memory().program.empty()) << c.name;
        EXPECT_FALSE(TempImageLeft()) << c.name;
    }
}

TEST_F(LinkWindowTest, UploadWritesTheCodeFile) {
    stored_ = true;
    EXPECT_EQ(RunWithPlc("Right d \"back\" Enter Space"), kScriptUsedUp);
    // The upload has to give back the records a download would send, the preset 100 of the timer
    // included.
    const std::string expected = Records(kProgram);
    EXPECT_EQ(aux_test::ReadBytes(Work("back.cod")),
              std::vector<uint8_t>(expected.begin(), expected.end()));
    EXPECT_TRUE(Texted("DIZANJE PROGRAMA SA PLC-A"));
    EXPECT_TRUE(Texted("Program uspe{no u~itan sa PLC-a."));
    EXPECT_FALSE(TempImageLeft());
}

TEST_F(LinkWindowTest, UploadOverAnExistingFileThatFailsKeepsIt) {
    stored_ = true;
    const std::string old = Records({{0x01, 0x8702}, {0x00, 0}});
    WriteText(Work("old.cod"), old);
    plcemu::PlcOptions o;
    // The fault spoils the transfer itself, so the failure comes after the user has agreed to
    // replace the file. The old contents must last until a new program has arrived in full.
    o.faults = {*plcemu::ParseFault("digit@linex100").spec};
    // Esc at the warning asks again; the same name then accepted with Space.
    EXPECT_EQ(RunWithPlc("Right d \"old\" Enter Esc \"old\" Enter Space Space", o), kScriptUsedUp);
    EXPECT_TRUE(Texted("Program postoji! Pritisnite ESC ako `elite unos novog imena..."));
    EXPECT_TRUE(Texted("gre{ka u komunikaciji (smanjiti bodnu brzinu?)"));
    EXPECT_EQ(aux_test::ReadBytes(Work("old.cod")), std::vector<uint8_t>(old.begin(), old.end()));
    EXPECT_FALSE(TempImageLeft());
    EXPECT_EQ(std::distance(fs::directory_iterator(work_), fs::directory_iterator()), 2)
        << "plc.h51 and old.cod only";
}

TEST_F(LinkWindowTest, AnImageFileThatCannotBeWrittenEndsTheProgramAsADiskError) {
    WriteText(Work("prog.cod"), Records(kProgram));
    // A folder of that name cannot be opened for writing, whoever runs the test, which file
    // permissions would not ensure for root.
    fs::create_directory(Work(desk::kTempImageFileName));
    // Status 1, not the status of a used-up script: the program ended itself.
    EXPECT_EQ(RunWithPlc("Right s \"prog\" Enter Space"), 1);
    EXPECT_TRUE(LogHas("message \"GRESKA NA DISKU ILI DISK PUN\""));
    EXPECT_TRUE(plc_->plc.memory().program.empty());
}

TEST_F(LinkWindowTest, StopAndResume) {
    EXPECT_EQ(RunWithPlc("Right k Space"), kScriptUsedUp);
    EXPECT_FALSE(plc_->plc.memory().running);
    EXPECT_TRUE(Texted("PREKID RADA PROGRAMA NA PLC-U"));
    EXPECT_TRUE(Texted("Funkcija uspe{no izvr{ena."));
    plcemu::PlcOptions o;
    // The fault touches the answer to the resume command, so the window cannot tell whether the
    // PLC carried it out, and a second sentence says so.
    o.faults = {*plcemu::ParseFault("echo@resume").spec};
    ClearLog();
    EXPECT_EQ(RunWithPlc("Right r Space", o), kScriptUsedUp);
    EXPECT_TRUE(Texted("NASTAVAK RADA PROGRAMA NA PLC-U"));
    EXPECT_TRUE(Texted("gre{ka u komunikaciji (smanjiti bodnu brzinu?)"));
    EXPECT_TRUE(Texted("nije poznato da li je komanda uspe{no izvr{ena"));
}

TEST_F(LinkWindowTest, StopWithoutAPlcSaysItDoesNotAnswer) {
    plcemu::PlcOptions o;
    // With no answer to the select message the window has its own text, distinct from the one for
    // a garbled answer.
    o.faults = {*plcemu::ParseFault("none@selectx100").spec};
    EXPECT_EQ(RunWithPlc("Right k Space", o), kScriptUsedUp);
    EXPECT_TRUE(Texted("gre{ka u komunikaciji: PLC NE ODGOVARA"));
}

TEST_F(LinkWindowTest, MonitorShowsTheStatusAndThePages) {
    stored_ = true;
    // The log gathers the texts of the whole run, so one script can walk through the pages and the
    // list below covers them together. "0000 / 0100" shows the preset that StoreProgram put in
    // timers[5].
    EXPECT_EQ(RunWithPlc("Right m Right Right Down End Esc"), kScriptUsedUp);
    for (const char* t : {"IZLAZNI RELEJI",
                          "ULAZNI RELEJI",
                          "0100 = OFF",
                          "0003 = OFF",
                          "program se izvr{ava:",
                          "DA",
                          "nije bilo gre{aka u radu",
                          "OK",
                          "eeprom: 2 K",
                          "- prenos stanja releja u toku -",
                          "U/I+INTERNI RELEJI",
                          "0000",
                          "0053",
                          "HR00",
                          "HR12",
                          "TIM05",
                          "0000 / 0100",
                          "CNT04",
                          "TIM73",
                          "TIM77"}) {
        EXPECT_TRUE(Texted(t)) << t;
    }
}

TEST_F(LinkWindowTest, MonitorReadAgainAfterThePlcWentAwaySaysItDoesNotAnswer) {
    // The plug is pulled after the first release, so the first reading is answered and the one
    // that r asks for meets silence.
    EXPECT_EQ(RunWithPlc("Right m r Space", {}, 1), kScriptUsedUp);
    EXPECT_TRUE(Texted("Gre{ka u komunikaciji"));
    EXPECT_TRUE(Texted("(PLC ne odgovara)"));
}

}  // namespace
}  // namespace core_test
