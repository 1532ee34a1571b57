// The settings event: the real main dialog, shown headless, saved and reloaded only after OK.
#include <gtest/gtest.h>

#include "frame/App.h"
#include "frame/Frame.h"
#include "frame/Operations.h"
#include "settings/Settings.h"
#include "tests/settings/Store.h"

#if !defined(_WIN32)
#include "platform/DialogHeadless.h"

namespace {

// Runs the settings event, ExecuteFunc(7, ...), against a store emptied before each test, and
// compares two places afterwards: the registry text and the gSettings record. A scripted user
// session has to be queued before the event runs, since the dialog takes its clicks from there.
// SetUp loads the defaults first, so row 11 starts at 0 in both places and a later 1 can be told
// from it.
class SettingsEvent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingstest::CleanStore());
        gOperations = ProductionOperations();
        LoadSettings();  // the first start: every default written, the record filled
        ASSERT_EQ(gSettings.mIsCheck11, 0);
    }
    // Drops a session that a test left unused; NoDisplayShowsNothingAndChangesNothing depends on
    // an empty queue.
    void TearDown() override { platform::headless::ClearUserSessions(); }

    std::string Stored(const char* name) {
        std::string text = "<missing>";
        ReadRegValue(kRegistrySubKey, name, &text);
        return text;
    }
};

constexpr int kRow11Enable = 12033;
constexpr int kRow11Distance = 12043;

TEST_F(SettingsEvent, OkSavesEveryValueAndReloadsTheRecord) {
    platform::headless::QueueUserSession([](platform::CDialog& d) {
        platform::headless::Click(d, kRow11Enable);
        platform::headless::TypeText(d, kRow11Distance, "7.5");
        platform::headless::Click(d, platform::kIdOk);
    });
    EXPECT_EQ(ExecuteFunc(7, 0, 0, 0), 0);
    EXPECT_EQ(Stored("mIsCheck11"), "1");
    EXPECT_EQ(Stored("mOffset11"), "7.5");
    EXPECT_EQ(gSettings.mIsCheck11, 1);
    EXPECT_EQ(gSettings.mOffset11, "7.5");
}

TEST_F(SettingsEvent, CancelSavesAndReloadsNothing) {
    platform::headless::QueueUserSession([](platform::CDialog& d) {
        // Gives Cancel a change to discard; without this click the checks below would hold even if
        // Cancel saved.
        platform::headless::Click(d, kRow11Enable);
        platform::headless::Click(d, platform::kIdCancel);
    });
    EXPECT_EQ(ExecuteFunc(7, 0, 0, 0), 0);
    EXPECT_EQ(Stored("mIsCheck11"), "0");
    EXPECT_EQ(gSettings.mIsCheck11, 0);
}

TEST_F(SettingsEvent, NoDisplayShowsNothingAndChangesNothing) {
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mIsCheck11", "1"));  // changed outside, not yet loaded
    EXPECT_EQ(ExecuteFunc(7, 0, 0, 0), 0);
    // Store and record now differ, 1 against 0, so a reload would show here as 1.
    EXPECT_EQ(gSettings.mIsCheck11, 0);
}

}  // namespace
#endif

TEST(Application, TheModuleHasOneApplicationObject) {
    EXPECT_EQ(platform::CWinApp::Current(), &theApp);
    EXPECT_EQ(theApp.InitInstance(), 1);
}
