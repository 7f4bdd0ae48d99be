/*
 * Checks the cell tables for all 256 codes, so that a code added or changed by mistake shows up
 * even if no diagram uses it. Links are compared with a table written out here, while the kinds
 * are checked by rules between the predicates and by totals.
 */
#include "diagram/cell_traits.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace diagram;

TEST(CellTraits, LinksAreThoseOfTheLinksColumnAndNothingElseLinks) {
    const std::map<uint8_t, uint8_t> links = {
        {0x20, 0},  {0x64, 0},  {0x73, 1}, {0x30, 3},  {0x31, 3},  {0x7B, 3},  {0x33, 2}, {0x34, 2},
        {0x35, 2},  {0x36, 2},  {0x3C, 2}, {0x44, 2},  {0x47, 9},  {0x49, 10}, {0x4F, 5}, {0x51, 6},
        {0x60, 12}, {0x61, 13}, {0x62, 7}, {0x68, 15}, {0x6C, 14}, {0x79, 11}};
    // The counter is an int, since a uint8_t would wrap from 255 to 0 and never end the loop. A
    // code missing from the map must have 0 links.
    for (int code = 0; code < 256; ++code) {
        const auto it = links.find(static_cast<uint8_t>(code));
        EXPECT_EQ(CellLinks[code], it == links.end() ? 0 : it->second) << code;
        EXPECT_EQ(TraitsOf(static_cast<uint8_t>(code)).links, CellLinks[code]) << code;
    }
}

TEST(CellTraits, KindsOfEveryCode) {
    int with_fields = 0, plain = 0;
    for (int n = 0; n < 256; ++n) {
        const auto code = static_cast<uint8_t>(n);
        const CellTraits& t = TraitsOf(code);
        EXPECT_FALSE(t.has_fields && t.plain) << n;
        with_fields += t.has_fields;
        plain += t.plain;
        // The two halves of a block name each other, so taking the partner twice gives the code
        // back. Exactly one of them is the upper half, and that one carries the fields.
        if (IsBlockHalf(code)) {
            EXPECT_TRUE(IsOutputCell(code)) << n;
            EXPECT_EQ(PartnerHalf(PartnerHalf(code)), code) << n;
            EXPECT_NE(IsUpperHalf(code), IsUpperHalf(PartnerHalf(code))) << n;
            EXPECT_EQ(HasFields(code), IsUpperHalf(code)) << n;
        } else {
            EXPECT_EQ(PartnerHalf(code), 0) << n;
        }
    }
    EXPECT_EQ(with_fields, 6);  // two contacts, two coils, the latch and the counter
    EXPECT_EQ(plain, 14);       // the blank, eleven wires and the two lower halves
    EXPECT_EQ(PartnerHalf(CodeLatch), CodeLatchReset);
    EXPECT_EQ(PartnerHalf(CodeCounterReset), CodeCounter);
    for (uint8_t code : {CodeRail, CodeRungStart, CodeComment}) {
        EXPECT_FALSE(TraitsOf(code).plain || TraitsOf(code).has_fields) << int{code};
    }
}

}  // namespace
