#include "platform/bios_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fakes.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() { kb.attach(&keys); }
    pc_test::FakeKeys keys;
    pc::BiosKeyboard kb;
};

TEST_F(KeyboardTest, HoldsFifteenKeysAndWrapsAround) {
    for (int round = 0; round < 3; ++round) {  // the ring's ends move past its edge
        for (int i = 0; i < 15; ++i) EXPECT_TRUE(kb.push(static_cast<uint8_t>(i), 'a' + i));
        EXPECT_FALSE(kb.push(0x1E, 'z'));  // full: the key is lost
        for (int i = 0; i < 15; ++i) EXPECT_EQ(kb.read_key(), (i << 8) | ('a' + i));
        EXPECT_EQ(kb.read_key(), std::nullopt);
        kb.push(0x10, 'q');  // shifts the ring by one each round
        kb.read_key();
    }
    EXPECT_GE(kb.head(), 0x1E);
    EXPECT_LT(kb.head(), 0x3E);
}

TEST_F(KeyboardTest, FlushEmptiesWithoutLooking) {
    kb.push(0x1E, 'a');
    kb.push(0x30, 'b');
    kb.flush();
    EXPECT_TRUE(kb.empty());
    EXPECT_EQ(kb.head(), kb.tail());
    EXPECT_TRUE(keys.looks.empty());
}

TEST_F(KeyboardTest, EveryLookAsksTheHostBeforeAnswering) {
    keys.on_look = [&] {
        if (keys.looks.size() == 1) kb.push(0x1E, 'a');
    };
    EXPECT_TRUE(kb.key_waiting());  // the key put in by this look counts already
    EXPECT_EQ(kb.dos_direct_input(), 'a');
    EXPECT_EQ(kb.read_key(), std::nullopt);
    EXPECT_EQ(keys.looks, (std::vector<bool>{true, false, true}));
}

TEST_F(KeyboardTest, DirectInputGivesExtendedKeysInTwoCalls) {
    kb.push(0x3B, 0x00);  // F1
    kb.push(0x48, 0xE0);  // grey Up
    kb.push(0x00, 0xE0);  // the character E0h typed on the keypad
    kb.push(0x1C, 0x0D);  // Enter
    std::vector<int> got;
    while (auto b = kb.dos_direct_input()) got.push_back(*b);
    EXPECT_EQ(got, (std::vector<int>{0x00, 0x3B, 0x00, 0x48, 0xE0, 0x0D}));
}

}  // namespace
