// The plug-in's merged contour rows on the example die plate, through the host program: one outline per
// row around all 29 picked figures, checked against the figures read back from the written drawing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/operations/MergedCheck.h"
#include "tests/support/TempFolder.h"
#include "tests/vekhost/DxfFixtures.h"
#include "tests/vekhost/Process.h"

namespace {

using contourcheck::Shape;

#if !defined(_WIN32)
// The run stores its settings as the dialog would: in a hive of its own here, but under Windows in the
// user's registry that every test of the prefix shares, so there it is not run.
TEST(MergedRun, TheDiePlateMergedByRows11To14) {
    std::string dir = testsupport::FreshFolder("MergedRun");
    std::string base = dir + testsupport::kSeparator;
    std::vector<std::string> args{"run",    std::string(TRELMOR_SOURCE_DIR) + "/examples/dieplate.dxf",
                                  "-o",     base + "out.dxf",
                                  "--json", base + "out.json"};
    for (const char* setting : {"mIsCheck1=0", "mIsCheck2=0", "mIsCheck3=0"})
        args.insert(args.end(), {"--set", setting});
    for (int row = 11; row <= 14; ++row)
        for (const char* column : {"mIsCheck", "mIsCheckJoin"})
            args.insert(args.end(), {"--set", column + std::to_string(row) + "=1"});
    proctest::Outcome o =
        proctest::Run(proctest::VekhostPath(), args, base + "log.txt", {"XDG_CONFIG_HOME=" + base + "config"});
    ASSERT_EQ(o.status, 0) << o.output;
    nlohmann::json rows = nlohmann::json::parse(proctest::ReadWhole(base + "out.json"))["summary"]["rows"];
    for (const auto& r : rows) {
        if (r["row"] < 11 || r["row"] > 14) continue;
        EXPECT_EQ(r["made"], 1) << r.dump();
        EXPECT_EQ(r["failed"], 0) << r.dump();
        EXPECT_EQ(r["left"], 0) << r.dump();
    }

    VekHstReset();
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    vekhost::DxfError error;
    ASSERT_TRUE(vekhost::LoadDrawingFile(base + "out.dxf", &extras, &report, &error)) << vekhost::ErrorText(error);
    std::vector<Shape> figures;
    std::vector<int32_t> merged[4];
    for (const dxftest::Figure& f : dxftest::Figures()) {
        if (f.layer == 6 && f.closed) figures.push_back(contourcheck::Outline(f.seg));
        if (f.layer >= 201 && f.layer <= 204) merged[f.layer - 201].push_back(f.seg);
    }
    ASSERT_EQ(figures.size(), 29u);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(merged[i].size(), 1u) << "layer " << 201 + i;

    // Row 11: every figure inside, the outline at least 5 from each (its contour lies 5 out), and within
    // the figures' convex hull grown by 5 (the hull of their contours).
    Shape row11 = contourcheck::Outline(merged[0][0]);
    std::vector<Point2> polygon = contourcheck::Polygon(row11), all;
    EXPECT_EQ(mergedcheck::SelfContacts(mergedcheck::CoarsePolygon(row11, 2.0)), 0u);
    for (const Shape& f : figures) {
        for (Point2 p : contourcheck::Samples(f, 4)) EXPECT_TRUE(contourcheck::Inside(polygon, p));
        for (Point2 p : contourcheck::Polygon(f)) all.push_back(p);
    }
    std::vector<Point2> hull = mergedcheck::ConvexHull(all);
    double nearest = 1e300;
    for (Point2 p : contourcheck::Samples(row11, 4)) {
        double d = 1e300;
        for (const Shape& f : figures) d = std::min(d, contourcheck::DistanceToShape(p, f));
        EXPECT_GE(d, 5 - 1e-6) << p.x << ", " << p.y;
        nearest = std::min(nearest, d);
        EXPECT_LT(mergedcheck::OutsideHull(hull, p), 5 + 1e-3) << p.x << ", " << p.y;
    }
    EXPECT_NEAR(nearest, 5, 1e-6);
    // Rows 12 to 14 grow it by 1, 1 and 0 (distances 6, 7, 7).
    double areas[4];
    for (int i = 0; i < 4; ++i) areas[i] = std::fabs(contourcheck::SignedArea(contourcheck::Outline(merged[i][0])));
    EXPECT_GT(areas[1], areas[0]);
    EXPECT_GT(areas[2], areas[1]);
    EXPECT_NEAR(areas[3], areas[2], 1e-6 * areas[2]);
}
#endif

}  // namespace
