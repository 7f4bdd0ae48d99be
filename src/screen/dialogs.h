// The shared dialog shapes: the error box, the press-any-key prompts and yes/no questions.
#pragma once
#include <string>

#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace screen {

constexpr const char* kErrorTitle = "GRE[KA";
constexpr const char* kPressAnyKey = "pritisnite bilo koje dugme...";
constexpr const char* kPressAnyKeyBracketed = "(pritisnite bilo koje dugme)";
constexpr const char* kEscOrContinue1 = "PRITISNITE ESC DA OTKA@ETE,";
constexpr const char* kEscOrContinue2 = "ILI BILO KOJE DRUGO DUGME ZA NASTAVAK...";
constexpr const char* kYesNoSuffix = "(d/n)";

struct ErrorBox {
    Rect save;          // the screen rectangle the box covers (panel and its shadow)
    Rect panel;         // DrawPanel with attribute 8Ch; title bar over its top 25 rows
    Rgb title_red;      // DAC register 12 while the box is shown
    std::string line1;  // usually NameText
    std::string line2;  // usually MessageText
    int line1_y = 43;   // 43..45 as the feature draws it; line 2 at 67
    bool beep = false;  // ErrorBeep before waiting
};

// Shows the box, waits for any key (WaitKey), restores the palette and the covered screen;
// afterwards ShadowColour is one lower and TextOrigin.y is 306 (the main-menu panels).
void ShowErrorBox(Screen& screen, Keys& keys, Sounds& sounds, const ErrorBox& box);

// After a "PRITISNITE ESC DA OTKA@ETE," prompt: false when Esc was pressed.
bool WaitEscOrContinue(Keys& keys);

enum class Answer { Yes, No, Cancel };
struct YesNoOptions {
    bool esc_cancels = false;
    bool enter_is_yes = false;
};
// Waits (WaitKeyLower) for 'd' or 'n' after a "(d/n)" question; other keys are ignored except
// Esc and Enter where the options allow them.
Answer AskYesNo(Keys& keys, const YesNoOptions& options = {});

}  // namespace screen
