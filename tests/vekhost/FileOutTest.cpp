// Output files: a temporary name that is taken, by a file or a link planted there, is never opened;
// the target is replaced whole; nothing is left behind when the write cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"
#include "tests/vekhost/Process.h"
#include "platform/FileOut.h"

namespace {

namespace fs = std::filesystem;

uint64_t gNextDraw = 1;
uint64_t Counting() { return gNextDraw++; }
uint64_t AlwaysOne() { return 1; }

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Plants, at a temporary name, what another user could: a link to a file of the victim's (POSIX), or a
// file of its own (Windows, where links need rights a user seldom has).
void Plant(const std::string& at, const std::string& victim) {
#if defined(_WIN32)
    (void)victim;
    WriteText(at, "planted");
#else
    fs::create_symlink(victim, at);
#endif
}

class FileOut : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshFolder(std::string("FileOut-") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        target_ = (fs::path(dir_) / "out.dxf").string();
        victim_ = (fs::path(dir_) / "victim.txt").string();
        WriteText(victim_, "precious");
        gNextDraw = 1;
    }
    void TearDown() override { platform::SetTemporaryDraws(nullptr); }
    std::string dir_, target_, victim_;
};

TEST_F(FileOut, TakenTemporaryNamesAreNeverOpened) {
    const std::string first = platform::TemporaryPathFor(target_, 1), second = platform::TemporaryPathFor(target_, 2);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(target_).parent_path());  // beside it: one file system
    Plant(first, victim_);
    Plant(second, victim_);
    platform::SetTemporaryDraws(Counting);
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(target_, "the drawing", &error)) << error;
    EXPECT_EQ(gNextDraw, 4u);  // the third name was the first free one
    EXPECT_EQ(proctest::ReadWhole(target_), "the drawing");
    EXPECT_EQ(proctest::ReadWhole(victim_), "precious");
#if !defined(_WIN32)
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_EQ(fs::read_symlink(first), victim_);
#endif
    // Only what was there and the target: the temporary name the write used is gone with the rename.
    std::vector<std::string> expected{fs::path(first).filename().string(), fs::path(second).filename().string(),
                                      "out.dxf", "victim.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir_), expected);
}

TEST_F(FileOut, GivesUpWhenEveryNameDrawnIsTakenAndWritesNothing) {
    Plant(platform::TemporaryPathFor(target_, 1), victim_);
    platform::SetTemporaryDraws(AlwaysOne);
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(target_, "the drawing", &error));
    EXPECT_NE(error.find(target_), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_EQ(proctest::ReadWhole(victim_), "precious");
}

#if !defined(_WIN32)
// A link standing at the target's own name is replaced by the new file; the file it pointed to stays.
TEST_F(FileOut, ALinkAtTheTargetIsReplacedNotFollowed) {
    fs::create_symlink(victim_, target_);
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(target_, "the drawing", &error)) << error;
    EXPECT_FALSE(fs::is_symlink(target_));
    EXPECT_EQ(proctest::ReadWhole(target_), "the drawing");
    EXPECT_EQ(proctest::ReadWhole(victim_), "precious");
}
#endif

}  // namespace
