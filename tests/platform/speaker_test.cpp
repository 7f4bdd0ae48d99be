/*
 * Checks on a fake clock that a tone or silence is passed on once, with the time it began and 0
 * for silence, while repeats and an off at the start add nothing.
 */
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fakes.h"

namespace {

TEST(SpeakerTest, ReportsEachChangeOnce) {
    pc_test::FakeClock clock;
    pc_test::FakeSound sound;
    pc::Speaker speaker(clock, sound);
    speaker.off();  // already silent
    clock.now = 2000;
    speaker.on(440);
    speaker.on(440);
    clock.now = 3000;
    speaker.on(880);
    clock.now = 4000;
    speaker.off();
    speaker.off();
    const std::vector<std::pair<uint64_t, unsigned>> expected = {
        {2000, 440}, {3000, 880}, {4000, 0}};
    EXPECT_EQ(sound.events, expected);
}

}  // namespace
