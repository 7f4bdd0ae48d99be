// The editor's merge command (Shift+'c'): asks whether a merged listing is wanted, lets the
// user choose 2 to 12 compiled diagrams from the table of diagram files, and on F1 merges them
// into multipl#.cod (and MULTIPL#.LST). Esc, an error or the end of the merge go back to the
// editor, whose view is drawn again.
#pragma once
#include <functional>

#include "diagram/sav_table.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace ladder {

inline constexpr char kMergeTitle[] = "SPAJANJE VI[E KOMPAJLIRANIH DIJAGRAMA U JEDAN KOD FAJL";
inline constexpr char kMergeListingQuestion[] = "@elite li kreaciju MULTIPL#.LST listinga? (d/n)";
inline constexpr char kMergeTooMany[] = "MAKSIMUM 12 FAJLOVA, MOLIM";
inline constexpr char kMergeTooFew[] = "MINIMUM 2 FAJLA";
inline constexpr char kMergingCode[] = "- SPAJANJE PROGRAMA U TOKU -";
inline constexpr char kMergedCode[] =
    "USPE[NO KREIRAN MULTIPL#.COD... (pritisnite bilo koje dugme)";
inline constexpr char kMergedBoth[] = "KREACIJA MULTIPL#.COD & MULTIPL#.LST USPE[NO OBAVLJENA...";
inline constexpr char kPressAnyKey[] = "(pritisnite bilo koje dugme)";

// "DIJAGRAM " + name + " NIJE KOMPAJLIRAN".
std::string NotCompiledMessage(const std::string& name8);

struct MergeCommandContext {
    screen::Screen& scr;
    screen::Keys& keys;
    screen::Sounds& sounds;
    const diagram::SavTable& sav_table;  // its current entry is where the cursor starts
    std::function<void()> redraw_view;   // the editor's view drawn again over the cleared top
};

void RunMergeCommand(const MergeCommandContext& ctx);

}  // namespace ladder
