// What the creator asks and tells while it runs: the panel answers on the screen, plctool
// from its options, tests from a script.
#pragma once
#include <optional>
#include <string>

namespace creator {

constexpr int kMaxBlankRows = 17;
constexpr int kFirstBlankRows = 3;

struct BlankRowsAnswer {
    int rows = kFirstBlankRows;  // 0..17
    bool ask_again = true;
};

class CreatorDialogs {
public:
    virtual ~CreatorDialogs() = default;
    // The status line.
    virtual void ShowStatus(const std::string& text) = 0;
    // The name of diagram `number` (2..12), without trailing blanks; nothing stops the run.
    virtual std::optional<std::string> NextDiagramName(int number) = 0;
    // A block of the instructions first..last (addresses from 0) cannot be drawn: how many
    // blank rows stand for it, offered starting from `rows`.
    virtual BlankRowsAnswer AskBlankRows(int first, int last, int rows) = 0;
};

}  // namespace creator
