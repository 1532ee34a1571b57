// The host program on drawings from the field, as a user runs it: layers named as the drawing names them,
// only the new figures written, the drawing's units kept and told, nothing written that its reader would
// refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/vekhost/DxfFixtures.h"
#include "tests/vekhost/Process.h"
#include "settings/Rows.h"
#include "vekhost/DrawingLoad.h"

namespace {

#if defined(_WIN32)
const char* const kModule = "test_plugin_module.dll";
#else
const char* const kModule = "test_plugin_module.so";
#endif

struct Files {
    std::string dir, drawing, out, json, log;
    std::vector<std::string> env;
};

// An inch drawing (R2018) with two closed figures on the layer CUT, three on layer 6 and a text, in
// `name`'s own folder; `far` puts one of layer 6's figures beside the coordinate bound, starting 0.5 short
// of it.
Files Prepare(const std::string& name, bool far = false) {
    Files r;
    r.dir = testsupport::FreshFolder(name);
    std::string base = r.dir + testsupport::kSeparator;
    r.drawing = base + "plate.dxf", r.out = base + "out.dxf", r.json = base + "out.json", r.log = base + "log.txt";
    r.env = {"XDG_CONFIG_HOME=" + base + "config"};
    dxftest::Groups e;
    e.LwPolyline("CUT", {{0, 0}, {10, 0}, {10, 5}, {0, 5}}).LwPolyline("CUT", {{20, 0}, {30, 0}, {30, 5}, {20, 5}});
    for (int i = 0; i < 3; ++i) {
        double x = far && i == 2 ? 1e9 - 5.5 : 40.0 + 15 * i;
        e.LwPolyline("6", {{x + 5, 0}, {x + 5, 5}, {x, 5}, {x, 0}});
    }
    e.G(0, "TEXT").G(100, "AcDbEntity").G(8, "NOTES").G(100, "AcDbText").P(10, 0, 10).G(40, 2.0).G(1, "KEEP");
    dxftest::Groups f;
    f.G(0, "SECTION").G(2, "HEADER").G(9, "$ACADVER").G(1, "AC1032").G(9, "$INSUNITS").G(70, 1).G(0, "ENDSEC");
    f.G(0, "SECTION").G(2, "TABLES").Add(dxftest::LayerTable({{"6", 2}, {"CUT", 1}, {"NOTES", 3}})).G(0, "ENDSEC");
    f.G(0, "SECTION").G(2, "ENTITIES").Add(e).G(0, "ENDSEC").G(0, "EOF");
    std::ofstream(r.drawing, std::ios::binary) << f.text;
    return r;
}

proctest::Outcome Vekhost(const Files& r, std::vector<std::string> args) {
    args.insert(args.begin() + 1, r.drawing);
    return proctest::Run(proctest::VekhostPath(), args, r.log, r.env);
}

// The tests' own module makes squares, not the plug-in's rows: runs with it leave every row off, whatever
// the settings store holds (under Windows the registry, which the tests share).
std::vector<std::string> WithTheTestsModule(std::vector<std::string> args) {
    args.insert(args.end(), {"--plugin", proctest::BesideTests(kModule)});
    for (const RowEntry& entry : kRowEntries)
        args.insert(args.end(), {"--set", "mIsCheck" + std::to_string(entry.row) + "=0"});
    return args;
}

// Runs of the plug-in itself store its defaults where none are stored; under Windows that store is the
// registry every test shares, where the other tests' runs with the tests' module would then find rows on.
// The plug-in's runs are therefore made natively only.
#if defined(_WIN32)
constexpr bool kPluginRuns = false;
#else
constexpr bool kPluginRuns = true;
#endif

size_t Picked(const Files& r) { return nlohmann::json::parse(proctest::ReadWhole(r.json))["summary"]["picked"]; }

// The plug-in's target layer and the pick take the layer's name; a name the drawing lacks is refused
// before anything runs.
TEST(DxfRun, LayersAreTakenByTheirNames) {
    Files r = Prepare("DxfRunNames");
    proctest::Outcome o;
    if (kPluginRuns) {
        o = Vekhost(r, {"run", "--set", "mIsLayer=1", "--set", "mLayer=cut", "--json", r.json});
        ASSERT_EQ(o.status, 0) << o.output;
        EXPECT_EQ(Picked(r), 2u) << o.output;
    }
    o = Vekhost(r, WithTheTestsModule({"run", "--layers", "CUT,6", "--json", r.json}));
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(Picked(r), 5u);
    o = Vekhost(r, WithTheTestsModule({"run", "--layers", "SLOTS", "-o", r.out}));
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find("no layer named 'SLOTS'"), std::string::npos) << o.output;
    EXPECT_FALSE(std::filesystem::exists(r.out));
}

// --new-only writes the new figures alone, in the drawing's version and units; the run says the units.
TEST(DxfRun, NewOnlyWritesTheNewFiguresInTheDrawingsUnits) {
    Files r = Prepare("DxfRunNewOnly");
    proctest::Outcome o = Vekhost(r, WithTheTestsModule({"run", "--new-only", "-o", r.out}));
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("inches"), std::string::npos) << o.output;
    VekHstReset();
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    vekhost::DxfError error;
    ASSERT_TRUE(vekhost::LoadDrawingFile(r.out, &extras, &report, &error)) << vekhost::ErrorText(error);
    EXPECT_EQ(report.version, "AC1032");
    EXPECT_EQ(report.units.insUnits, 1);
    EXPECT_EQ(report.kept.count("TEXT"), 0u);
    std::vector<dxftest::Figure> figures = dxftest::Figures();
    EXPECT_EQ(figures.size(), 5u);
    for (const dxftest::Figure& f : figures) EXPECT_EQ(f.layer, 9);
}

// A figure the command makes past the coordinate bound (the tests' module puts a unit square at the
// start of each picked figure) is not written: the run fails and says why, the output is not made and the
// input is as it was.
TEST(DxfRun, NothingIsWrittenThatTheReaderWouldRefuse) {
    Files r = Prepare("DxfRunBound", true);
    std::string before = proctest::ReadWhole(r.drawing);
    proctest::Outcome o = Vekhost(r, WithTheTestsModule({"run", "-o", r.out}));
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find("beyond the drawing's range"), std::string::npos) << o.output;
    EXPECT_FALSE(std::filesystem::exists(r.out));
    EXPECT_EQ(proctest::ReadWhole(r.drawing), before);
}

}  // namespace
