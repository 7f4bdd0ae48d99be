// The folder tree of ncd over a folder of the test's own: the chain to the start, opening and
// closing, and the jump to a typed name.
#include "ncd/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/quiet_ports.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class FolderTreeTest : public ::testing::Test {
protected:
    FolderTreeTest() {
        for (const char* d : {"top/alpha/inner", "top/Beta", "top/.hidden/deep", "top/gamma"}) {
            fs::create_directories(tmp_.path() / d);
        }
        std::ofstream(tmp_ / "top/afile");
    }
    std::string At(const std::string& rel) const { return (tmp_.path() / rel).string(); }

    // The names of the rows below the row of path, as deep as its children.
    std::vector<std::string> ChildrenOf(const ncd::FolderTree& t, const std::string& path) {
        std::vector<std::string> names;
        const auto& rows = t.rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].path != path) continue;
            for (size_t j = i + 1; j < rows.size() && rows[j].depth > rows[i].depth; ++j) {
                if (rows[j].depth == rows[i].depth + 1) names.push_back(rows[j].name);
            }
        }
        return names;
    }

    plc_test::TempDir tmp_;
    plc_test::QuietPorts ports_;
    pc::DosSystem dos_;
};

using Names = std::vector<std::string>;

TEST_F(FolderTreeTest, TheStartIsSelectedWithItsSubfoldersAndTheChainAboveIt) {
    ncd::FolderTree t(dos_, At("top"));
    EXPECT_EQ(t.selected_row().path, At("top"));
    EXPECT_TRUE(t.selected_row().open);
    EXPECT_EQ(ChildrenOf(t, At("top")), (Names{"Beta", "alpha", "gamma"}));  // no hidden, no file
    EXPECT_EQ(t.rows()[0].path, "/");
    EXPECT_TRUE(t.rows()[0].open);

    ncd::FolderTree hidden(dos_, At("top/.hidden"));  // a hidden folder on the chain is shown
    EXPECT_EQ(hidden.selected_row().name, ".hidden");
    EXPECT_EQ(ChildrenOf(hidden, At("top/.hidden")), (Names{"deep"}));
}

TEST_F(FolderTreeTest, RightOpensAndEntersLeftClosesAndLeaves) {
    ncd::FolderTree t(dos_, At("top"));
    ASSERT_TRUE(t.JumpTo("al"));
    EXPECT_EQ(t.selected_row().path, At("top/alpha"));
    t.OpenOrEnter();
    EXPECT_EQ(ChildrenOf(t, At("top/alpha")), (Names{"inner"}));
    EXPECT_EQ(t.selected_row().name, "alpha");
    t.OpenOrEnter();
    EXPECT_EQ(t.selected_row().path, At("top/alpha/inner"));
    t.CloseOrLeave();  // inner is closed: up to alpha
    EXPECT_EQ(t.selected_row().name, "alpha");
    t.CloseOrLeave();
    EXPECT_TRUE(ChildrenOf(t, At("top/alpha")).empty());
    EXPECT_FALSE(t.selected_row().open);
    t.Select(100000);
    EXPECT_EQ(t.selected(), static_cast<int>(t.rows().size()) - 1);
    t.Select(-3);
    EXPECT_EQ(t.selected(), 0);
}

TEST_F(FolderTreeTest, TypingJumpsToTheNextNameWithoutRegardToCase) {
    ncd::FolderTree t(dos_, At("top"));
    EXPECT_TRUE(t.JumpTo("b"));
    EXPECT_EQ(t.selected_row().name, "Beta");
    EXPECT_TRUE(t.JumpTo("GAM"));
    EXPECT_EQ(t.selected_row().name, "gamma");
    t.Select(0);
    EXPECT_TRUE(t.JumpTo("top"));
    EXPECT_EQ(t.selected_row().path, At("top"));
    EXPECT_FALSE(t.JumpTo("zz"));
    EXPECT_EQ(t.selected_row().path, At("top"));
}

}  // namespace
