// Any bytes as a help topic (plc.h51 may be a user's own copy): the layout stays inside the
// text buffer and never reads past the text, Smax is a whole line within the buffer, and a
// scroll driven by keys taken from the same bytes stays between the top and Smax.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "desk/help/help_text.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Every cell in the help's attribute. The loop is the harness's own: the fuzzer is not told of
// its sixteen thousand comparisons, which cost more than the code under test.
__attribute__((no_sanitize("coverage"))) void CheckAttributes(const std::vector<uint8_t>& screen) {
    for (size_t i = 1; i < screen.size(); i += 2) Check(screen[i] == desk::kHelpAttribute);
}

constexpr screen::KeyCode kKeys[] = {
    screen::KeyUp,         screen::KeyDown, screen::KeyPgUp, screen::KeyPgDn,
    screen::KeyHomePolled, screen::KeyEnd,  screen::KeyNone, 'x'};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the text buffer, so that the sanitizer sees a write past it; the text is copied
    // so that a read past its end is seen too.
    std::vector<uint8_t> screen(32768);
    std::vector<uint8_t> text(data, data + size);
    const uint32_t smax = desk::LoadHelpText(text, screen);
    Check(smax % desk::kTextLineBytes == 0);
    Check(smax + desk::kHelpScreenLines * desk::kTextLineBytes <= screen.size());
    CheckAttributes(screen);

    desk::HelpScroll s;
    s.start_max = smax;
    for (size_t i = 0; i < size && i < 4096; ++i) {
        desk::SteerHelpScroll(s, kKeys[data[i] % std::size(kKeys)]);
        // A scroll that has stopped stays where it is: the passes after that would change
        // nothing.
        for (int pass = 0; pass < (data[i] >> 3); ++pass) {
            desk::MoveHelpScroll(s);
            if (s.direction == desk::ScrollDirection::kStill) break;
        }
        Check(s.start <= s.start_max && s.start % desk::kTextLineBytes == 0);
        Check(s.fine >= 0 && s.fine < desk::kScanLinesPerRow);
        Check(s.start < s.start_max || s.fine == 0 || s.direction != desk::ScrollDirection::kDown);
    }
    return 0;
}
