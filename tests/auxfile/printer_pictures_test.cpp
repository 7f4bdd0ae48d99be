// The printer pictures of the built plc.h51 draw a joined ladder: every wire a cell links to
// its neighbours leaves the picture where the neighbour's picture takes it up, and no wire
// leaves where the cell has no link.
#include <gtest/gtest.h>

#include <vector>

#include "auxfile/aux_data_file.h"
#include "diagram/cell_traits.h"
#include "platform/page_renderer.h"
#include "screen/screen_state.h"
#include "support/aux_test_dir.h"

namespace auxfile {
namespace {

constexpr int kVerticalColumn = 2;  // where vertical wires run in an element cell
constexpr int kRailColumn = 4;      // where the power rail runs

class PrinterPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        aux_test::WriteBytes(path_, aux_test::ReadBytes(aux_test::kBuiltAuxFile));
        aux_.aux_path = path_;
        ASSERT_EQ(IndexAuxFile(aux_, file_, scratch_), auxfile::AuxStatus::kOk);
        ASSERT_EQ(ReadAuxFile(aux_, file_), auxfile::AuxStatus::kOk);
    }
    uint8_t At(uint8_t code, int line, int k) const {
        return aux_.printer_pictures[code - auxfile::aux::kFirstPictureCode][line * 13 + k];
    }
    pc::BoxArms Arms(uint8_t code, int line, int k) const {
        return pc::BoxPieceArms(At(code, line, k)).value_or(pc::BoxArms{0, 0, 0, 0});
    }

    plc_test::TempDir dir_;
    std::string path_ = dir_ / "plc.h51";
    auxfile::AuxData aux_;
    pc::DosFile file_;
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(screen::kWorkBufferSize);
};

TEST_F(PrinterPicturesTest, WiresLeaveEachCellWhereItsLinksSay) {
    for (int code = auxfile::aux::kFirstPictureCode; code <= 0x7B; ++code) {
        const uint8_t links = diagram::CellLinks[code];
        if (links == 0) continue;
        SCOPED_TRACE(testing::Message() << "code " << char(code));
        EXPECT_EQ(Arms(code, 1, 5).e != 0, (links & diagram::LinkEast) != 0) << "east";
        if (code != diagram::CodeRungStart) {
            EXPECT_EQ(Arms(code, 1, 0).w != 0, (links & diagram::LinkWest) != 0) << "west";
            EXPECT_EQ(Arms(code, 0, kVerticalColumn).n != 0, (links & diagram::LinkNorth) != 0);
            EXPECT_EQ(Arms(code, 2, kVerticalColumn).s != 0, (links & diagram::LinkSouth) != 0);
        }
    }
}

TEST_F(PrinterPicturesTest, TheRailRunsThroughBothRailPictures) {
    for (const uint8_t code : {diagram::CodeRail, diagram::CodeRungStart}) {
        for (int line = 0; line < 3; ++line) {
            const pc::BoxArms a = Arms(code, line, kRailColumn);
            EXPECT_TRUE(a.n && a.s) << char(code) << " line " << line;
        }
    }
    EXPECT_TRUE(Arms(diagram::CodeRungStart, 1, kRailColumn).e) << "the rung leaves the rail";
}

TEST_F(PrinterPicturesTest, BlockHalvesCloseTheirBox) {
    for (const auto& [top, bottom] : {std::pair{diagram::CodeLatch, diagram::CodeLatchReset},
                                      std::pair{diagram::CodeCounter, diagram::CodeCounterReset}}) {
        SCOPED_TRACE(char(top));
        // The sides of the upper half run on into the lower half.
        EXPECT_TRUE(Arms(top, 2, 0).s && Arms(bottom, 0, 0).n);
        EXPECT_TRUE(Arms(top, 2, 5).s && Arms(bottom, 0, 5).n);
        // The lower half's bottom is one line from side to side.
        for (int k = 0; k < 5; ++k) EXPECT_TRUE(Arms(bottom, 1, k).e) << k;
        for (int k = 1; k < 6; ++k) EXPECT_TRUE(Arms(bottom, 1, k).w) << k;
    }
}

}  // namespace
}  // namespace auxfile
