/*
 * Drives the two line-entry routines with scripted keys and checks the text they give back and
 * what they draw. The keys are queued first and the routine then reads them until one ends the
 * entry, so each script has to close with a key that is accepted at that point. InputFileName
 * leaves its result in st.name_text, while InputPanelName writes it into the string passed in. An
 * accepted name is padded with blanks to the field's width, and a cancelled one has a blank first
 * character.
 */
#include "screen/input_line.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "screen_machine.h"
#include "support/temp_dir.h"

namespace screen_test {
namespace {

using namespace screen;

class InputFileNameTest : public ScreenTest {};

TEST_F(InputFileNameTest, FifthLetterOverwritesTheFourthAndBackspaceClears) {
    // -1 means not sampled yet, so only the first look at the keyboard reads the pixels, while the
    // field is still on screen. After the call the region has been cleared and would no longer
    // show its width.
    int field_right = -1, beyond = -1;
    ports.on_look = [&] {
        if (field_right < 0) {
            field_right = pc.vga.pixel(99, 479);
            beyond = pc.vga.pixel(100, 479);
        }
    };
    TypeText("abcde");
    Type({kBackspace, kEnter});
    InputFileName(scr, keys, 4);
    // With four places, e replaces d to give "abce", and the backspace then blanks the fourth
    // place.
    EXPECT_EQ(st.name_text, "abc ");
    EXPECT_EQ(field_right, 1);  // 16 pixels a character: 64 pixels from x 36
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(pc.vga.pixel(99, 479), 0);  // the region is cleared afterwards
    EXPECT_EQ(st.stroke_box_colour, 0);
}

TEST_F(InputFileNameTest, Results) {
    struct Case {
        const char* what;
        uint8_t spec;
        const char* current;
        std::vector<Key> keys;
        std::string expect;
    };
    // The low part of spec is the width and 0x80 the option bit: 0x88 is an eight-character field
    // with F6 and the current name offered. Esc gives a single blank, not a padded field. F6 gives
    // character 6 padded to the width, dropping the q already typed.
    const Case cases[] = {
        {"blank stored as underscore",
         8,
         "",
         {Char('a'), Char(' '), Char('b'), kEnter},
         "a_b     "},
        {"Enter on an empty field is ignored; Esc cancels", 8, "", {kEnter, kEsc}, " "},
        {"Esc after typing cancels", 8, "", {Char('x'), kEsc}, " "},
        {"F6 without the option is ignored",
         8,
         "",
         {Extended(0x40), Char('q'), kEnter},
         "q       "},
        {"F6 with the option asks for a file",
         0x88,
         "",
         {Char('q'), Extended(0x40)},
         "\x06"
         "       "},
        {"the option starts with the diagram's name",
         0x88,
         "PROBA1  ",
         {Char('x'), kEnter},
         "proba1x "},
        {"the name may be edited back",
         0x88,
         "AB      ",
         {kBackspace, kBackspace, kEnter, Char('c'), kEnter},
         "c       "},
        {"without the option the name is not offered",
         8,
         "PROBA   ",
         {Char('z'), kEnter},
         "z       "},
        {"other keys change nothing", 3, "", {Char('*'), Extended(0x48), Char('7'), kEnter}, "7  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning replaces any keys a failed case left behind. The empty queue checked below
        // shows that the ignored keys were read and that the field did not end early.
        ports.queue.assign(c.keys.begin(), c.keys.end());
        InputFileName(scr, keys, c.spec, c.current);
        EXPECT_EQ(st.name_text, c.expect);
        EXPECT_TRUE(ports.queue.empty());
    }
}

TEST_F(InputFileNameTest, DrawsThePromptTheHintAndTheTypedText) {
    TypeText("ab");
    Type({kEnter});
    InputFileName(scr, keys, 0x88);
    EXPECT_TRUE(Drawn("F6: postoje}i fajl"));
    EXPECT_TRUE(Drawn("?"));
    EXPECT_TRUE(Drawn("ab\xB1"));  // the text with the cursor block behind it
}

TEST_F(InputFileNameTest, ANameFieldTakesCapitalsAsLowerCaseOtherFieldsAsTyped) {
    TypeText("PuMp");
    Type({kEnter});
    InputFileName(scr, keys, 8, {}, FieldText::kName);
    EXPECT_EQ(st.name_text, "pump    ");
    TypeText("ALL ON");
    Type({kEnter});
    // With the default field text the capitals stay, but the blank still becomes an underscore.
    InputFileName(scr, keys, 8);
    EXPECT_EQ(st.name_text, "ALL_ON  ");
}

class InputPanelNameTest : public ScreenTest {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        // The check for an existing diagram looks at files in the current folder, so each test
        // gets a fresh one. TearDown goes back to the old folder before dir_ is destroyed.
        std::filesystem::current_path(dir_.path());
        st.text_origin = {34, 315};
    }
    void TearDown() override { std::filesystem::current_path(old_); }
    plc_test::TempDir dir_;
    std::filesystem::path old_;
};

TEST_F(InputPanelNameTest, Results) {
    struct Case {
        const char* what;
        PanelNameOptions options;
        std::vector<Key> keys;
        std::string expect;
    };
    // Esc blanks only the first place, so a typed "ab" comes back as a blank, b and six blanks.
    // Enter is ignored while that place is blank, which keeps a cancel distinct from an accepted
    // name.
    const Case cases[] = {
        {"typed name, blank as underscore",
         {},
         {Char('a'), Char(' '), Char('1'), kEnter},
         "a_1     "},
        {"capitals arrive as their lower-case letters",
         {},
         {Char('A'), Char('C'), Char('N'), Char('Q'), kEnter},
         "acnq    "},
        {"ninth character overwrites the eighth",
         {},
         {Char('a'), Char('b'), Char('c'), Char('d'), Char('e'), Char('f'), Char('g'), Char('h'),
          Char('i'), kEnter},
         "abcdefgi"},
        {"backspace", {}, {Char('a'), Char('b'), kBackspace, kEnter}, "a       "},
        {"Enter on a blank first character is ignored", {}, {kEnter, kEsc}, "        "},
        {"Esc cancels", {}, {Char('a'), Char('b'), kEsc}, " b      "},
        {"Esc ignored for later diagrams",
         {false, true, nullptr},
         {kEsc, Char('b'), kEnter},
         "b       "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ports.queue.assign(c.keys.begin(), c.keys.end());
        // The old value shows that the field starts blank and does not offer the name passed in.
        std::string name = "previous";
        InputPanelName(scr, keys, name, c.options);
        EXPECT_EQ(name, c.expect);
        EXPECT_TRUE(ports.queue.empty());
    }
}

TEST_F(InputPanelNameTest, ExistingDiagramIsConfirmedOrTypedAgain) {
    std::ofstream("proba.sav") << "x";
    std::string accepted;
    const PanelNameOptions check{true, false, &accepted};
    std::string name;

    // Esc on the warning asks again; the second name does not exist.
    TypeText("proba");
    // The warning reads this Esc, not the name field, so the field opens again instead of
    // cancelling.
    Type({kEnter, kEsc});
    TypeText("novi");
    Type({kEnter});
    InputPanelName(scr, keys, name, check);
    EXPECT_EQ(name, "novi    ");
    // The accepted name is handed over without the padding that name keeps.
    EXPECT_EQ(accepted, "novi");
    bool warned = false;
    for (const TextEvent& t : ports.texts) warned |= t.bytes == kDiagramExistsWarning;
    EXPECT_TRUE(warned);

    // Any other key on the warning accepts the existing name.
    TypeText("proba");
    // The x only answers the warning and does not become part of the name.
    Type({kEnter, Char('x')});
    InputPanelName(scr, keys, name, check);
    EXPECT_EQ(name, "proba   ");
    EXPECT_EQ(accepted, "proba");

    // Without the check there is no warning.
    TypeText("proba");
    Type({kEnter});
    InputPanelName(scr, keys, name, {});
    EXPECT_EQ(name, "proba   ");
    EXPECT_TRUE(ports.queue.empty());
}

TEST_F(InputPanelNameTest, FieldFollowsTheShift) {
    Type({Char('a'), kEnter});
    std::string name;
    InputPanelName(scr, keys, name, {.field_shift = -108});
    ASSERT_FALSE(ports.texts.empty());
    // The text starts 328 right of and 30 below the origin set in SetUp; the shift of -108 moves
    // it from x 362 to 254. The second pixel below lies 72 further right, eight characters of nine
    // pixels.
    EXPECT_EQ(ports.texts.back().x, 34 + 328 - 108);
    EXPECT_EQ(ports.texts.back().y, 315 + 30);
    EXPECT_EQ(pc.vga.pixel(362 - 108, 345), 8);
    EXPECT_EQ(pc.vga.pixel(434 - 108, 360), 8);
}

}  // namespace
}  // namespace screen_test
