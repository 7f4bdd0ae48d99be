// plcdesk --recover: the kept diagrams of both layouts listed newest first, one copied into the
// current folder under a free name, and the words it refuses.
#include "desk/kept_diagrams.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desk_run.h"
#include "support/temp_dir.h"

namespace core_test {
namespace {

// Two rows and the trailer: a diagram file that loads.
std::string DiagramBytes(char contact) {
    // The contact character is the first byte and the one thing that differs between these files,
    // so comparing bytes tells a '0' diagram from a '1' diagram.
    std::string row0(1, contact);
    row0 += std::string("0001      ") + std::string(10, '{') + "<0100      ";
    // The length 5 is needed because the trailer holds zero bytes; without it the string would end
    // after \x01.
    return row0 + std::string("!\x01\0\0\0", 5);
}

// Works on three folders of its own: the kept diagrams, the folder copies go to, and an outside
// folder for links to point at. The target folder is passed to the command as an argument, so the
// process never changes its current folder.
class KeptDiagramsTest : public ::testing::Test {
protected:
    KeptDiagramsTest() {
        fs::create_directories(unsaved_);
        fs::create_directories(here_);
        fs::create_directories(outside_);
    }
    void Put(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        WriteText(path.string(), bytes);
    }
    // Six kept diagrams of both layouts, and what is no kept diagram.
    void KeepSome() {
        // The first three use the folder layout, date-time/NAME.sav. A -2 after the time marks a
        // second folder of the same second.
        Put(unsaved_ / "20261224-100000" / "MOTOR.sav", DiagramBytes('1'));
        Put(unsaved_ / "20261225-003456" / "NONAME##.sav", DiagramBytes('0'));
        Put(unsaved_ / "20261225-003456-2" / "PUMPA.sav", DiagramBytes('1'));
        // The next three use the flat layout, name-date-time.sav, with the same optional number at
        // the end. Names in small letters are there to show that the list prints capitals.
        Put(unsaved_ / "noname##-20261225-003457.sav", DiagramBytes('0'));
        Put(unsaved_ / "LAMP-20261101-080000-2.sav", DiagramBytes('1'));
        Put(unsaved_ / "lamp-20261101-080000.sav", DiagramBytes('0'));

        // From here on nothing may be listed: a wrong extension, a name without a date, the
        // suffixes -x and -01 that are not plain numbers, an empty name before the date, and a
        // folder called SUB.sav.
        Put(unsaved_ / "notes.txt", "x");
        Put(unsaved_ / "abc.sav", DiagramBytes('0'));
        Put(unsaved_ / "20261225-003456-x" / "A.sav", DiagramBytes('0'));
        Put(unsaved_ / "20261225-003456-01" / "A.sav", DiagramBytes('0'));
        Put(unsaved_ / "-20261225-003456.sav", DiagramBytes('0'));
        fs::create_directories(unsaved_ / "20261224-100000" / "SUB.sav");
        Put(outside_ / "X.sav", DiagramBytes('0'));
        // Links are not followed, whether they stand for a dated folder, a flat file or a file in
        // a real dated folder. The 2027 dates would put the first two at the top of the list, so
        // following them would shift the other numbers.
        fs::create_directory_symlink(outside_, unsaved_ / "20270101-000000");
        fs::create_symlink(outside_ / "X.sav", unsaved_ / "ZZ-20270101-000000.sav");
        fs::create_symlink(outside_ / "X.sav", unsaved_ / "20261224-100000" / "LINK.sav");
    }
    int Recover(const std::vector<std::string>& words) {
        // Both streams are emptied first, so a test sees the text of the latest call alone.
        out_.str("");
        err_.str("");
        // The list is read afresh for each call, so the numbers match what lies in the folder at
        // that moment.
        return desk::RecoverCommand(unsaved_.string(), desk::ListKeptDiagrams(unsaved_.string()),
                                    here_.string(), words, out_, err_);
    }
    std::vector<std::string> Here() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(here_)) names.push_back(e.path().filename());
        // Directory order is unspecified, hence the sort.
        std::sort(names.begin(), names.end());
        return names;
    }

    // dir_ must stay the first of these members: the three paths below are built from it, and
    // members are initialized in the order of their declaration.
    plc_test::TempDir dir_;
    fs::path unsaved_ = dir_.path() / "unsaved";
    fs::path here_ = dir_.path() / "work";
    fs::path outside_ = dir_.path() / "outside";
    std::ostringstream out_, err_;
};

TEST_F(KeptDiagramsTest, ListsBothLayoutsNewestFirstAndNothingElse) {
    // The folder exists but is empty here; the notice also has to stay silent for a folder that
    // does not exist.
    EXPECT_EQ(Recover({}), 0);
    EXPECT_EQ(out_.str(), "No unsaved diagrams are kept in " + unsaved_.string() + ".\n");
    EXPECT_EQ(desk::KeptDiagramsNotice(unsaved_.string()), "");
    EXPECT_EQ(desk::KeptDiagramsNotice((dir_.path() / "none").string()), "");

    // A single diagram checks the singular wording, "is kept" and "lists it".
    Put(unsaved_ / "20261224-100000" / "MOTOR.sav", DiagramBytes('1'));
    EXPECT_EQ(desk::KeptDiagramsNotice(unsaved_.string()),
              "plcdesk: 1 unsaved diagram is kept; `plcdesk --recover` lists it");
    fs::remove_all(unsaved_ / "20261224-100000");

    KeepSome();
    EXPECT_EQ(Recover({}), 0);
    // The time decides the order, whatever the layout. At equal times the numbered one comes
    // first, as 20261225-003456-2 does before 20261225-003456. The -2 shows in the path column but
    // not in the name or the time.
    EXPECT_EQ(out_.str(), "Unsaved diagrams kept in " + unsaved_.string() +
                              ", newest first:\n"
                              "   1  2026-12-25 00:34:57  NONAME##  noname##-20261225-003457.sav\n"
                              "   2  2026-12-25 00:34:56  PUMPA     20261225-003456-2/PUMPA.sav\n"
                              "   3  2026-12-25 00:34:56  NONAME##  20261225-003456/NONAME##.sav\n"
                              "   4  2026-12-24 10:00:00  MOTOR     20261224-100000/MOTOR.sav\n"
                              "   5  2026-11-01 08:00:00  LAMP      LAMP-20261101-080000-2.sav\n"
                              "   6  2026-11-01 08:00:00  LAMP      lamp-20261101-080000.sav\n"
                              "plcdesk --recover N [NAME] copies diagram N into the current "
                              "folder.\n");
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(desk::KeptDiagramsNotice(unsaved_.string()),
              "plcdesk: 6 unsaved diagrams are kept; `plcdesk --recover` lists them");
}

TEST_F(KeptDiagramsTest, CopiesUnderAFreeNameAndSaysWhich) {
    KeepSome();
    // The numbers are those of the list in the test above, since KeepSome makes the same six. A
    // taken name gets a digit: MOTOR becomes MOTOR1, but a name of 8 characters gives up its last
    // one, so NONAME## becomes NONAME#1 and MOTORLON becomes MOTORLO1. Names are compared without
    // regard to case, and a typed .sav is dropped.
    const struct {
        std::vector<std::string> there;  // files in the current folder before
        std::vector<std::string> words;
        const char* made;
        const char* said;
    } cases[] = {
        {{}, {"3"}, "NONAME##.sav", "(NONAME## of 2026-12-25 00:34:56) is copied to NONAME##.sav;"},
        {{}, {"1"}, "NONAME##.sav", "(NONAME## of 2026-12-25 00:34:57) is copied to NONAME##.sav;"},
        {{}, {"6"}, "LAMP.sav", "is copied to LAMP.sav;"},
        {{"noname##.SAV"}, {"3"}, "NONAME#1.sav", "NONAME#1.sav (NONAME##.sav is taken);"},
        {{"NONAME##.sav", "NONAME#1.sav"}, {"3"}, "NONAME#2.sav", "is copied to NONAME#2.sav"},
        {{"MOTOR.sav"}, {"4"}, "MOTOR1.sav", "is copied to MOTOR1.sav (MOTOR.sav is taken)"},
        // A pending file a killed run left is no way to write through.
        {{"MOTOR.sav#new#.$$$"}, {"4"}, "MOTOR1.sav", "is copied to MOTOR1.sav"},
        {{}, {"4", "pump"}, "PUMP.sav", "is copied to PUMP.sav;"},
        {{"MOTOR.sav"}, {"2", "motor.sav"}, "MOTOR1.sav", "is copied to MOTOR1.sav"},
        // The table shows a longer name's first 8 characters.
        {{"MOTORLONGX.sav"}, {"4", "MOTORLON"}, "MOTORLO1.sav", "is copied to MOTORLO1.sav"},
        {{"A.sav", "A1.sav", "A2.sav"}, {"4", "a"}, "A3.sav", "is copied to A3.sav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        // The target folder is made anew for each case, because the copy from the case before
        // would make a name count as taken.
        fs::remove_all(here_);
        fs::create_directories(here_);
        // Each file holds its own name, so that an overwritten one is noticed below.
        for (const std::string& f : c.there) WriteText((here_ / f).string(), "old " + f);
        const size_t n = std::stoul(c.words[0]);
        EXPECT_EQ(Recover(c.words), 0) << err_.str();
        EXPECT_EQ(err_.str(), "");
        // rfind with position 0 can match at the very start alone, so this tests how the text
        // begins.
        EXPECT_EQ(out_.str().rfind("plcdesk: unsaved diagram " + c.words[0] + " (", 0), 0u)
            << out_.str();
        EXPECT_NE(out_.str().find(c.said), std::string::npos) << out_.str();
        const auto listed = desk::ListKeptDiagrams(unsaved_.string());
        // Diagram N of the list is element N - 1. Copying leaves the kept files alone, so listing
        // them again gives the same order.
        EXPECT_EQ(ReadText(here_ / c.made), ReadText(listed[n - 1].path));
        for (const std::string& f : c.there) EXPECT_EQ(ReadText(here_ / f), "old " + f);
        // Exactly one file more than before: the copy, with no pending file left beside it.
        EXPECT_EQ(Here().size(), c.there.size() + 1);
    }
    EXPECT_EQ(desk::ListKeptDiagrams(unsaved_.string()).size(), 6u) << "the kept stay kept";
}

TEST_F(KeptDiagramsTest, RefusesWordsThatNameNoKeptDiagram) {
    // This table runs before KeepSome, as an empty folder has a message of its own with no range
    // of numbers in it. The message goes on with more text, so its beginning is what gets
    // compared.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string said;
    } none_kept[] = {
        {{"1"}, 2, "plcdesk --recover: 1 is not the number of a kept diagram; none are kept in "},
    };
    for (const auto& c : none_kept) {
        EXPECT_EQ(Recover(c.words), c.status);
        EXPECT_EQ(err_.str().rfind(c.said, 0), 0u) << err_.str();
    }
    KeepSome();
    // Its date is older than the other six, so it becomes number 7 and moves none of them. The
    // list goes by file names; the contents are found to be bad when the copy is asked for.
    Put(unsaved_ / "20260101-000000" / "BAD.sav", "not a diagram");
    // Status 2 stands for words that make no sense, status 1 for a valid number whose file cannot
    // be read. The number of twenty nines is larger than 64 bits can hold, so it must be refused
    // and not wrap round to a small one.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string said;
    } cases[] = {
        {{"0"},
         2,
         "plcdesk --recover: 0 is not the number of a kept diagram; `plcdesk --recover` "
         "lists the 7 kept, 1 to 7\n"},
        {{"8"}, 2, "plcdesk --recover: 8 is not the number of a kept diagram;"},
        {{"x"}, 2, "plcdesk --recover: x is not the number of a kept diagram;"},
        {{"-1"}, 2, "plcdesk --recover: -1 is not the number"},
        {{"99999999999999999999"}, 2, "plcdesk --recover: 99999999999999999999 is not"},
        {{"1", "TOOLONGNAME"},
         2,
         "plcdesk --recover: TOOLONGNAME is not a diagram name (1 to 8 letters a DOS name may "
         "hold)\n"},
        {{"1", "../UP"}, 2, "plcdesk --recover: ../UP is not a diagram name"},
        {{"1", "A", "B"}, 2, "plcdesk --recover: too many words; plcdesk --recover [N [NAME]]\n"},
        {{"7"},
         1,
         "plcdesk --recover: " + (unsaved_ / "20260101-000000" / "BAD.sav").string() +
             " cannot be read as a diagram file; nothing is copied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        EXPECT_EQ(Recover(c.words), c.status);
        EXPECT_EQ(err_.str().rfind(c.said, 0), 0u) << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
    // Checked after the whole table: no refusal has left a file behind, not even the unreadable
    // diagram.
    EXPECT_TRUE(Here().empty());

    std::ostringstream out, err;
    // Without a folder for kept diagrams the command ends with 1 and names the variables that
    // would have given one.
    EXPECT_EQ(desk::RecoverCommand("", {}, here_.string(), {}, out, err), 1);
    EXPECT_EQ(err.str(),
              "plcdesk --recover: neither XDG_STATE_HOME nor HOME is set, so no kept "
              "diagrams can be found\n");
    // The option has to be spelled in full and be the first word; otherwise the call answers
    // nothing, and out and err are not asked about.
    EXPECT_FALSE(desk::AnswerRecoverOption({"--recove"}, out, err));
    EXPECT_FALSE(desk::AnswerRecoverOption({"MOTOR", "--recover"}, out, err));
}

}  // namespace
}  // namespace core_test
