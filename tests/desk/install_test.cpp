// The installed programs: `cmake --install` into a fresh prefix, then the programs run from
// there as a user of the desktop runs them, with nothing of the build on PATH.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desk/directory_choice.h"
#include "desk_run.h"
#include "platform/dos_system.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;

// Installs the build into a temporary prefix once for the whole suite, then checks the tree that
// came out and runs the programs from it through the shell. The fixture keeps the folder and the
// install status in statics, so the tests share one install and one output file, which
// RunInstalled overwrites on each call; a test must read Out() before it runs the next program.
// Shell turns a command line into an exit status, and both the install step and the later runs go
// through it.
int Shell(const std::string& command) {
    // std::system gives a wait status, not an exit code: on Linux exit 2 arrives as 512. A shell
    // ended by a signal gives -1, which no exit status can equal.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Have(const std::string& program) {
    // Looks on the PATH of the test itself, not on the bare one RunInstalled sets.
    return Shell("command -v " + program + " >/dev/null 2>&1") == 0;
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new plc_test::TempDir;
        // cmake --install wants the top of the build tree, which is the parent of the folder the
        // programs are built in.
        const std::string build = fs::path(PLCDESK_BIN_DIR).parent_path().string();
        install_status_ =
            Shell("'" CMAKE_COMMAND "' --install '" + build + "' --prefix '" + Prefix().string() +
                  "' >'" + (dir_->path() / "install.txt").string() + "' 2>&1");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // A failed install stops each test here, before its body runs, and shows what cmake
        // printed.
        ASSERT_EQ(install_status_, 0) << ReadText(dir_->path() / "install.txt");
    }
    // Prefix() and Out() go through dir_, so they are valid only between the suite's set-up and
    // tear-down.
    static fs::path Prefix() { return dir_->path() / "prefix"; }
    static fs::path Out() { return dir_->path() / "out.txt"; }

    // Runs an installed program in an empty folder of its own with a bare PATH; its status.
    int RunInstalled(const std::string& args, const std::string& env = "") {
        const fs::path work = dir_->path() / "work";
        // The working folder is emptied before each run; key scripts and logs lie beside it in
        // dir_ and survive.
        fs::remove_all(work);
        fs::create_directories(work);
        // The quote opened before the bin path is closed by args itself, which is why callers
        // write "plcemu' --version": the shell then sees '<prefix>/bin/plcemu' --version. The env
        // words stand before the program, where env reads them as assignments.
        return Shell("cd '" + work.string() + "' && env PATH=/usr/bin:/bin HOME='" +
                     dir_->path().string() + "' XDG_CONFIG_HOME='" +
                     (dir_->path() / "config").string() + "' " + env + " '" +
                     (Prefix() / "bin").string() + "/" + args + " >'" + Out().string() + "' 2>&1");
    }

    static plc_test::TempDir* dir_;
    static int install_status_;
};

plc_test::TempDir* InstallTest::dir_ = nullptr;
int InstallTest::install_status_ = -1;

TEST_F(InstallTest, EveryFileGoesToItsUsualPlace) {
    for (const char* f :
         {"bin/plcdesk", "bin/zorvik", "bin/plctool", "share/plcdesk/plc.h51",
          "share/applications/plcdesk.desktop", "share/icons/hicolor/48x48/apps/plcdesk.png",
          "share/man/man1/plcdesk.1", "share/man/man1/plctool.1", "share/doc/plcdesk/KEYS.md"}) {
        EXPECT_TRUE(fs::is_regular_file(Prefix() / f)) << f;
    }
}

TEST_F(InstallTest, PlcemuIsInstalledAndTheFolderChooserIsPlcdesksAlone) {
    for (const char* f : {"bin/plcemu", "share/man/man1/plcemu.1", "libexec/plcdesk/ncd",
                          "share/icons/hicolor/scalable/apps/plcdesk.svg",
                          "share/icons/hicolor/16x16/apps/plcdesk.png",
                          "share/icons/hicolor/256x256/apps/plcdesk.png"}) {
        EXPECT_TRUE(fs::is_regular_file(Prefix() / f)) << f;
    }
    EXPECT_FALSE(fs::exists(Prefix() / "bin/ncd")) << "too generic a name for bin/";
    pc::DosSystem dos;
    // The left side may be spelled with dots, and weakly_canonical accepts a path that does not
    // exist, so a wrong answer fails the comparison instead of throwing.
    EXPECT_EQ(fs::weakly_canonical(desk::FindChooser(dos, (Prefix() / "bin").string())),
              fs::canonical(Prefix() / "libexec/plcdesk/ncd"));
    EXPECT_EQ(RunInstalled("plcemu' --version"), 0);
    EXPECT_EQ(ReadText(Out()), std::string("plcemu ") + PLCDESK_VERSION + "\n");
}

TEST_F(InstallTest, TheInstalledPlcdeskFindsItsFilesAndReachesTheMenu) {
    const fs::path keys = dir_->path() / "keys.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(keys) << "Esc";  // the title screen's Esc, after the splash took its key
    const fs::path log = dir_->path() / "log.txt";
    fs::remove(log);
    EXPECT_EQ(
        RunInstalled("plcdesk' /FAST", "PLCDESK_HOST=headless PLCDESK_KEYS='" + keys.string() +
                                           "' PLCDESK_LOG='" + log.string() + "'"),
        0)
        << ReadText(Out());
    EXPECT_NE(ReadText(log).find("text 93 308 11 \"PROGRAMI\""), std::string::npos)
        << ReadText(log);

    // plctool finds the compiler's texts in the same place.
    EXPECT_EQ(RunInstalled("plctool' compile none"), 2);
    // The name typed as "none" comes back in capitals. RunInstalled has just emptied the working
    // folder, so no such diagram can be there.
    EXPECT_EQ(ReadText(Out()), "plctool compile: NONE.sav not found\n");
}

TEST_F(InstallTest, HelpAndVersionNeedNoWindow) {
    // Empty display variables leave no X11 or Wayland display to open, so a program that made its
    // window before reading the options would fail here.
    EXPECT_EQ(RunInstalled("plcdesk' --version", "DISPLAY= WAYLAND_DISPLAY="), 0);
    EXPECT_EQ(ReadText(Out()), std::string("plcdesk ") + PLCDESK_VERSION + "\n");
    EXPECT_EQ(RunInstalled("plcdesk' --help", "DISPLAY= WAYLAND_DISPLAY="), 0);
    const std::string help = ReadText(Out());
    for (const char* word : {"/EDIT", "/FAST", "--version", "PLCDESK_HOST", "PLCDESK_SCALE",
                             "XDG_CONFIG_HOME", "XDG_STATE_HOME", "plc.h51", "unsaved"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

TEST_F(InstallTest, TheDesktopEntryAndTheManualPagesAreWellFormed) {
    if (!Have("desktop-file-validate") || !Have("man")) {
        GTEST_SKIP() << "desktop-file-utils and man-db (installed by run.sh) are missing";
    }
    const fs::path share = Prefix() / "share";
    EXPECT_EQ(Shell("desktop-file-validate '" + (share / "applications/plcdesk.desktop").string() +
                    "' >'" + Out().string() + "' 2>&1"),
              0)
        << ReadText(Out());
    // The validator can print hints and still exit with 0, so its output has to be empty as well.
    EXPECT_EQ(ReadText(Out()), "");
    for (const char* page : {"plcdesk.1", "plctool.1", "plcemu.1"}) {
        const fs::path p = share / "man/man1" / page;
        // man reports formatting warnings on stderr, which is kept, while the page itself is
        // thrown away. MANWIDTH fixes the line width, so that warnings do not depend on the
        // terminal.
        EXPECT_EQ(Shell("MANWIDTH=80 man --warnings -l '" + p.string() + "' 2>'" + Out().string() +
                        "' >/dev/null"),
                  0);
        EXPECT_EQ(ReadText(Out()), "") << page;
    }
}

}  // namespace
}  // namespace core_test
