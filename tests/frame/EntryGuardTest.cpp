// Every entry point of the module under an allocator that fails one allocation after another: the call ends with its failure result and a message, and nothing unwinds into the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frame/Frame.h"
#include "frame/Operations.h"
#include "operations/HoleMaster.h"
#include "platform/RootFolder.h"
#include "settings/Settings.h"
#include "tests/frame/ThrowingAllocator.h"
#include "tests/settings/Store.h"
#include "tests/support/TempFolder.h"
#include "veklib/Build.h"

#if !defined(_WIN32)
#include "platform/DialogHeadless.h"
#endif

namespace {

bool StoppedMessageShown() {
    for (int32_t i = 0; i < VekHstMessageCount(); ++i)
        if (VekHstMessageKind(i) == kVekMessageBox &&
            std::string(VekHstMessageText(i)) == u8"예기치 못한 오류로 명령을 중단하였습니다.")
            return true;
    return false;
}

// The allocations to fail, counted from the start of the call: each of the first 40, then `spread` more
// spread evenly over the rest.
std::vector<long> FailurePoints(long total, long spread) {
    std::vector<long> points;
    for (long k = 0; k < std::min(total, 40L); ++k) points.push_back(k);
    for (long i = 1; total > 40 && i <= spread; ++i) points.push_back(40 + (total - 40) * i / (spread + 1));
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

struct EntryPoint {
    const char* name;
    std::function<void()> prepare;  // a fresh state for one call, the allocator disarmed
    std::function<int32_t()> call;
    int32_t ok;       // the call's result when nothing fails
    int32_t failure;  // its result when an exception ended it
    long spread = 160;
};

// The entry point is called directly, not through the stand-in's driver, whose own guard would hide an
// exception. A failed allocation inside a host function is the host's to answer (the stand-in then
// reports a failure of its own), so not every failure reaches the plug-in's guard; some must.
void ExpectGuarded(const EntryPoint& e) {
    SCOPED_TRACE(e.name);
    e.prepare();
    ASSERT_EQ(e.call(), e.ok);  // once to warm the plug-in's and the host's reused buffers
    e.prepare();
    throwing::ResetCount();
    ASSERT_EQ(e.call(), e.ok);
    const long total = throwing::Count();
    ASSERT_GT(total, 0);
    int stopped = 0;
    for (long k : FailurePoints(total, e.spread)) {
        e.prepare();
        VekHstClearMessages();
        throwing::FailAfter(k);
        int32_t result = e.ok;
        bool escaped = false;
        try {
            result = e.call();
        } catch (...) {
            escaped = true;
        }
        throwing::Disarm();
        EXPECT_FALSE(escaped) << "allocation " << k << " of " << total;
        if (StoppedMessageShown()) {
            ++stopped;
            EXPECT_EQ(result, e.failure) << "allocation " << k << " of " << total;
        } else {
            EXPECT_EQ(result, e.ok) << "allocation " << k << " of " << total;
        }
    }
    EXPECT_GT(stopped, 0) << "no failed allocation reached the plug-in's guard among " << total;
}

class EntryGuard : public ::testing::Test {
protected:
    // The store is cleaned and the settings loaded (every default written) once: each call's fresh
    // state then takes no more than a fresh drawing.
    void SetUp() override {
        gOperations = ProductionOperations();
        root_ = testsupport::FreshFolder(std::string("EntryGuard-") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(testsupport::MakeFolder(root_ + testsupport::kSeparator + "vek_ap"));
        gRootFolder = root_;
        ASSERT_TRUE(settingstest::CleanStore());
        LoadSettings();
        EnsureHoleMasterFiles();
        loaded_ = gSettings;
    }
    void TearDown() override {
        throwing::Disarm();
        settingstest::CleanStore();  // under Wine the prefix's registry, which other tests' runs read
        gRootFolder.clear();
        gTempSegments = TempSegmentList();
        gLayersAdjusted = false;
    }

    void FreshDrawing() {
        VekHstReset();
        gRootFolder = root_;
        gSettings = loaded_;
        gTempSegments = TempSegmentList();
        gLayersAdjusted = false;
        for (int32_t layer : {1, 5, 6, 7}) VekLyrCreateLayer(layer);
    }

    // A cornered plate, a circle and a part's segment on layer 6, all picked, with one row of each
    // family on per figure and a merged hole row; the command set up first when asked (the set-up
    // clears the selection).
    void PickedFigures(bool setUp = false) {
        FreshDrawing();
        if (setUp) {
            ASSERT_EQ(SetupCommand(), 0);
        }
        gSettings.mIsCheck11 = gSettings.mIsCheck21 = 1;
        gSettings.mIsCheck22 = gSettings.mIsCheckJoin22 = 1;
        const double corners[4] = {3.0, 2.0, -1.5, 0.0};
        int32_t plate = vekbuild::CorneredRectangle(6, 0, 0, 40, 20, corners);
        int32_t circle = vekbuild::Circle(6, {60, 10}, 5);
        int32_t partSegment = vekbuild::Rectangle(6, 0, 30, 10, 40);
        VekHstSetSegmentPart(partSegment, VekHstCreatePart("P-1", "punch"));
        for (int32_t seg : {plate, circle, partSegment}) VekHstAddSelection(seg, 0);
    }

    std::string root_;
    Settings loaded_;
};

TEST_F(EntryGuard, Startup) {
    ExpectGuarded({"Startup", [&] { FreshDrawing(); }, [] { return Startup(); }, 0, -1});
}

TEST_F(EntryGuard, StartFunc) {
    ExpectGuarded({"StartFunc", [&] { FreshDrawing(); }, [] { return StartFunc(); }, 0, -1});
}

TEST_F(EntryGuard, ExecuteFuncSelection) {
    ExpectGuarded({"ExecuteFunc 0", [&] { PickedFigures(); }, [] { return ExecuteFunc(0, 0, 0, 0); }, 0, 0});
}

#if !defined(_WIN32)
// OK saves every value to the store and loads them again: fewer points, each call writes the hive.
TEST_F(EntryGuard, ExecuteFuncSettings) {
    auto prepare = [&] {
        FreshDrawing();
        platform::headless::ClearUserSessions();
        platform::headless::QueueUserSession([](platform::CDialog& d) { platform::headless::Click(d, platform::kIdOk); });
    };
    ExpectGuarded({"ExecuteFunc 7", prepare, [] { return ExecuteFunc(7, 0, 0, 0); }, 0, 0, 20});
    platform::headless::ClearUserSessions();
}
#endif

// The end of the command allocates nothing of its own: with every allocation failing it still gives
// the layers back their states and deletes the part copies.
TEST_F(EntryGuard, EndFuncRestoresWhateverFails) {
    PickedFigures(true);
    ASSERT_EQ(ExecuteFunc(0, 0, 0, 0), 0);
    ASSERT_EQ(gTempSegments.count, 1);
    int32_t copy = gTempSegments.slots[1].id;
    ASSERT_FALSE(VekLyrGetDetection(7));
    throwing::FailAll();
    EXPECT_NO_THROW(EndFunc());
    throwing::Disarm();
    EXPECT_TRUE(VekLyrGetDetection(7));
    EXPECT_EQ(VekSgmGetLayer(copy), -1);
    EXPECT_EQ(gTempSegments.count, 0);
}

}  // namespace
