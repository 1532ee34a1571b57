// A fresh registry hive and no pending users for each headless dialog test.
//
// Afterwards every user queued has come and every bitmap made is deleted.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/DialogHeadless.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "settings/Tables.h"
#include "tests/support/TempFolder.h"

class HeadlessDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = testsupport::FreshFolder(std::string("dialogs-") + info->test_suite_name() + "-" + info->name());
        platform::SetRegistryFolder(mFolder);
        platform::headless::ClearUserSessions();
    }
    void TearDown() override {
        EXPECT_EQ(platform::headless::QueuedUserSessions(), 0u) << "a dialog the test expected never opened";
        platform::headless::ClearUserSessions();
        EXPECT_EQ(platform::LiveGdiObjectCount(), 0) << "bitmaps were not deleted";
        platform::SetRegistryFolder(std::string());
    }

    // The value as the registry holds it, "<missing>" when it cannot be read.
    static std::string Reg(const std::string& name) {
        std::string text;
        return ReadRegValue(kRegistrySubKey, name, &text) ? text : "<missing>";
    }
    static void SetReg(const std::string& name, const std::string& text) {
        ASSERT_TRUE(WriteRegValue(kRegistrySubKey, name, text)) << name;
    }

    std::string mFolder;
};
