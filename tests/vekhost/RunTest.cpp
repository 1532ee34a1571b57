// The host program end to end on the example die plate, with the tests' own module (it puts a unit
// square on layer 9 at the first point of each picked figure's head record: a line's start, an arc's,
// a corner's or a circle's centre).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/vekhost/DxfFixtures.h"
#include "tests/vekhost/Process.h"
#include "settings/Rows.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/Module.h"
#include "vekhost/Outline.h"

namespace {

#if defined(_WIN32)
const char* const kModule = "test_plugin_module.dll";
#else
const char* const kModule = "test_plugin_module.so";
#endif

// The tests' module makes none of the plug-in's rows, so its runs turn every row off for the run: the
// summary then expects nothing whatever the store holds (under Windows the one registry, which other
// tests fill with the plug-in's defaults), and a done run answers 0.
std::vector<std::string> WithRowsOff(std::vector<std::string> args) {
    for (const RowEntry& entry : kRowEntries)
        args.insert(args.end(), {"--set", "mIsCheck" + std::to_string(entry.row) + "=0"});
    return args;
}

std::string Example() { return std::string(TRELMOR_SOURCE_DIR) + "/examples/dieplate.dxf"; }

struct RunFiles {
    std::string dir, dxf, json, png, log;
    std::vector<std::string> env;  // the settings store of the run's own (a hive in its folder, POSIX)
};

RunFiles Files(const std::string& name) {
    RunFiles f;
    f.dir = testsupport::FreshFolder(name);
    std::string base = f.dir + testsupport::kSeparator;
    f.dxf = base + "out.dxf";
    f.json = base + "out.json";
    f.png = base + "out.png";
    f.log = base + "log.txt";
    f.env = {"XDG_CONFIG_HOME=" + base + "config"};
    return f;
}

void LoadInto(const std::string& path) {
    VekHstReset();
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    vekhost::DxfError error;
    ASSERT_TRUE(vekhost::LoadDrawingFile(path, &extras, &report, &error)) << vekhost::ErrorText(error);
}

// Where the module puts its square for a figure: the first point of its head record.
Point2 SquareCorner(const dxftest::Figure& f) { return RecordPoint(f.elems.front(), 8); }

bool IsUnitSquareAt(const dxftest::Figure& f, Point2 p) {
    if (!f.closed || f.elems.size() != 4) return false;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const ElementRecord& e : f.elems) {
        if (e.kind != kKindLine) return false;
        for (Point2 q : {LineStart(e), LineEnd(e)})
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return std::fabs(x0 - p.x) < 1e-9 && std::fabs(y0 - p.y) < 1e-9 && std::fabs(x1 - p.x - 1) < 1e-9 &&
           std::fabs(y1 - p.y - 1) < 1e-9;
}

// Checks the written drawing: the original figures, and one square on layer 9 for each closed figure on
// layer 6 that `inside` accepts, and no other. Answers how many were picked.
size_t CheckSquares(const std::string& dxf, size_t originals, bool (*inside)(const dxftest::Figure&)) {
    LoadInto(dxf);
    std::vector<dxftest::Figure> all = dxftest::Figures();
    std::vector<dxftest::Figure> squares, picked;
    for (const dxftest::Figure& f : all) {
        if (f.layer == 9)
            squares.push_back(f);
        else if (f.layer == 6 && f.closed && inside(f))
            picked.push_back(f);
    }
    EXPECT_EQ(all.size(), originals + squares.size());
    EXPECT_EQ(squares.size(), picked.size());
    for (const dxftest::Figure& f : picked) {
        Point2 p = SquareCorner(f);
        bool found = false;
        for (const dxftest::Figure& s : squares) found = found || IsUnitSquareAt(s, p);
        EXPECT_TRUE(found) << "no square at " << p.x << ", " << p.y;
    }
    return picked.size();
}

bool Anywhere(const dxftest::Figure&) { return true; }

// The window (0,0)-(160,220) holds the left half of the plate.
bool LeftHalf(const dxftest::Figure& f) {
    double x0, y0, x1, y1;
    return vekhost::FigureExtents(f.seg, &x0, &y0, &x1, &y1) && x0 >= 0 && x1 <= 160 && y0 >= 0 && y1 <= 220;
}

TEST(Run, TheExampleRunsEndToEnd) {
    RunFiles f = Files("RunExample");
    std::vector<std::string> args{"run", Example(), "--plugin", proctest::BesideTests(kModule), "--layers", "6", "-o",
                                  f.dxf, "--json",  f.json};
#if defined(TRELMOR_HAVE_CAIRO)
    args.insert(args.end(), {"--png", f.png});
#endif
    proctest::Outcome o = proctest::Run(proctest::VekhostPath(), WithRowsOff(args), f.log, f.env);
    ASSERT_EQ(o.status, 0) << o.output;
    LoadInto(Example());
    size_t originals = dxftest::Figures().size();
    size_t picked = CheckSquares(f.dxf, originals, Anywhere);
    EXPECT_EQ(picked, 29u);  // the example's closed figures on layer 6
    nlohmann::json report = nlohmann::json::parse(proctest::ReadWhole(f.json));
    EXPECT_EQ(report["summary"]["picked"], picked);
    EXPECT_EQ(report["newFigures"].size(), picked);
    for (const auto& fig : report["newFigures"]) EXPECT_EQ(fig["layer"], 9);
    ASSERT_EQ(report["summary"]["otherLayers"].size(), 1u);
    EXPECT_EQ(report["summary"]["otherLayers"][0]["made"], picked);
    ASSERT_FALSE(report["messages"].empty());
    EXPECT_EQ(report["messages"].back()["text"], "made squares");
    EXPECT_NE(o.output.find("[message box] made squares"), std::string::npos);
#if defined(TRELMOR_HAVE_CAIRO)
    std::string png = proctest::ReadWhole(f.png);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The picture is 1200 pixels of drawing and the legend beside it.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1500);
#endif
}

TEST(Run, AWindowPicksOnlyTheFiguresInsideIt) {
    RunFiles f = Files("RunWindow");
    proctest::Outcome o = proctest::Run(proctest::VekhostPath(),
                                        WithRowsOff({"run", Example(), "--plugin", proctest::BesideTests(kModule),
                                                     "--layers", "6", "--window", "160,220,0,0", "-o", f.dxf}),
                                        f.log, f.env);
    ASSERT_EQ(o.status, 0) << o.output;
    LoadInto(Example());
    size_t originals = dxftest::Figures().size();
    size_t picked = CheckSquares(f.dxf, originals, LeftHalf);
    EXPECT_GT(picked, 5u);
    EXPECT_LT(picked, 29u);
}

TEST(Run, FailuresAreReportedWithTheirStatusAndWriteNothing) {
    RunFiles f = Files("RunFailures");
    std::string bad = std::string(TRELMOR_SOURCE_DIR) + "/tests/data/dxf/bad/nan.dxf";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"run", bad, "--plugin", proctest::BesideTests(kModule), "-o", f.dxf, "--json", f.json}, 1, "nan.dxf:20: "},
        {{"run", Example(), "--plugin", proctest::BesideTests("no-such-module"), "-o", f.dxf}, 3, "no-such-module"},
        {{"run", Example(), "--set", "NoSuchSetting=1", "-o", f.dxf}, 1, "--set"},
        // A text the plug-in would read as missing (and replace by its default) is refused, not stored.
        {{"run", Example(), "--set", "mLayer1=" + std::string(255, '1'), "-o", f.dxf}, 1, "longer than the 254"},
        {{"run", Example(), "--window", "1,2,3"}, 2, "window"},
        {{"run", Example(), "--layers", "-4"}, 2, "not a layer number"},
        {{"run"}, 2, "DRAWING"},
        // The settings event reaches the module, which answers 3 to every event but 0.
        {{"settings", "--plugin", proctest::BesideTests(kModule)}, 1, "the settings event answered 3"},
        {{"frobnicate", Example()}, 2, "frobnicate is not a command; the commands are run, show,"},
        {{"run", Example(), "--png", "-"}, 2, "only --json writes to standard output"},
        {{"run", Example(), "--set", "mLayer1"}, 1, "expected NAME=VALUE"},
        {{"run", Example(), "--set", "mOffset11=nan"}, 1, "mOffset11 'nan' is not a decimal number"},
        {{"--version"}, 0, "vekhost 0."},
    };
    for (const Case& c : cases) {
        proctest::Outcome o = proctest::Run(proctest::VekhostPath(), c.args, f.log, f.env);
        EXPECT_EQ(o.status, c.status) << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
        EXPECT_FALSE(std::filesystem::exists(f.dxf)) << o.output;
        EXPECT_FALSE(std::filesystem::exists(f.json)) << o.output;
    }
}

#if !defined(_WIN32)
// --set applies to its run only: the summary gives the row whose layer, colour and line type the new
// figures have what it made (the module's squares: layer 9, colour 0, line type 0), from the settings
// the run used, and counts the rows it did not make anything for as failed; the store keeps what it held.
TEST(Run, SetSettingsApplyToTheRunOnlyAndTheSummaryDescribesThem) {
    RunFiles f = Files("RunSettings");
    const std::string hive = f.dir + "/config/trelmor/registry.reg";
    // A run that cannot start (no module) stores nothing.
    proctest::Outcome refused = proctest::Run(
        proctest::VekhostPath(),
        {"run", Example(), "--plugin", proctest::BesideTests("no-such-module"), "--set", "mLayer1=77"}, f.log, f.env);
    EXPECT_EQ(refused.status, 3) << refused.output;
    EXPECT_EQ(proctest::ReadWhole(hive).find("mLayer1"), std::string::npos);
    ASSERT_EQ(proctest::Run(proctest::VekhostPath(), {"config", "set", "mLayer1", "55"}, f.log, f.env).status, 0);

    proctest::Outcome o = proctest::Run(proctest::VekhostPath(), {"run",      Example(),
                                                                  "--plugin", proctest::BesideTests(kModule),
                                                                  "--layers", "6",
                                                                  "--json",   f.json,
                                                                  "--set",    "mIsCheck1=1",
                                                                  "--set",    "mlayer1=8",
                                                                  "--set",    "mLayer1=9",
                                                                  "--set",    "mColor1=MAINCOLOR01",
                                                                  "--set",    "mLType1=LINETYPE01",
                                                                  "--set",    "mIsCheck2=1",
                                                                  "--set",    "mLayer2=101",
                                                                  "--set",    "mColor2=MAINCOLOR02",
                                                                  "--set",    "mLType2=LINETYPE07"},
                                        f.log, f.env);
    // The tests' module makes nothing for row 2: the run tells so in its exit status.
    ASSERT_EQ(o.status, 4) << o.output;
    nlohmann::json report = nlohmann::json::parse(proctest::ReadWhole(f.json));
    EXPECT_EQ(report["settings"]["mLayer1"], "9");  // the last of a setting named twice
    EXPECT_EQ(report["settings"]["mIsCheck2"], "1");
    nlohmann::json rows = report["summary"]["rows"];
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0]["row"], 1);
    EXPECT_EQ(rows[0]["made"], 29);
    EXPECT_EQ(rows[0]["failed"], 0);
    EXPECT_EQ(rows[1]["made"], 0);
    EXPECT_EQ(rows[1]["failed"], 29);
    EXPECT_FALSE(rows[2]["known"]);  // nothing stored for row 3
    EXPECT_NE(o.output.find("row  1 on layer 9: made 29 of 29"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("row  2 on layer 101: made 0 of 29, 29 failed"), std::string::npos) << o.output;
    // Afterwards the store holds what it held before: mLayer1 as config set stored it, the rest not at all.
    const std::string after = proctest::ReadWhole(hive);
    EXPECT_NE(after.find("\"mLayer1\"=\"55\""), std::string::npos) << after;
    for (const char* name : {"mIsCheck1", "mColor1", "mIsCheck2", "mLayer2"})
        EXPECT_EQ(after.find(name), std::string::npos) << name << " in " << after;
}

// The plug-in itself on the example, at the settings' defaults (rows 1 to 3) and with every row enabled.
// A first run stores the defaults; each row makes one figure per picked figure on its layer, in its colour
// and line type. These are the defaults of the settings, written down here on their own.
struct RowDefault {
    int row;
    int32_t layer, colour, lineType;
};
const RowDefault kRowDefaults[] = {{1, 100, 1, 3},  {2, 101, 1, 3},  {3, 5, 0, 0},    {4, 102, 5, 0},
                                   {5, 103, 5, 0},  {11, 201, 5, 0}, {12, 202, 7, 0}, {13, 203, 8, 0},
                                   {14, 204, 8, 0}, {21, 301, 5, 0}, {22, 302, 7, 0}, {23, 303, 9, 0}};

// A figure's outline as a sorted list of its pieces, each without its direction (a copy may run the
// other way round and start elsewhere): kind, centre and radius of arcs, the two ends in order.
std::vector<std::vector<double>> UndirectedOutline(int32_t seg) {
    std::vector<std::vector<double>> pieces;
    for (const ElementRecord& r : vekhost::OutlineRecords(seg)) {
        std::vector<double> p{static_cast<double>(r.kind)};
        if (r.kind == kKindCircle) {
            p.insert(p.end(), {CircleCentre(r).x, CircleCentre(r).y, CircleRadius(r)});
        } else {
            Point2 a = r.kind == kKindLine ? LineStart(r) : ArcStart(r),
                   b = r.kind == kKindLine ? LineEnd(r) : ArcEnd(r);
            if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y)) std::swap(a, b);
            p.insert(p.end(), {a.x, a.y, b.x, b.y});
            if (r.kind == kKindArc) p.insert(p.end(), {ArcCentre(r).x, ArcCentre(r).y, ArcRadius(r)});
        }
        pieces.push_back(p);
    }
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

bool SameOutline(int32_t a, int32_t b) {
    std::vector<std::vector<double>> pa = UndirectedOutline(a), pb = UndirectedOutline(b);
    if (pa.size() != pb.size() || pa.empty()) return false;
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i].size() != pb[i].size()) return false;
        for (size_t k = 0; k < pa[i].size(); ++k)
            if (std::fabs(pa[i][k] - pb[i][k]) > 1e-9) return false;
    }
    return true;
}

TEST(Run, ThePlugInMakesEachRowsFiguresOnTheExample) {
    for (bool everyRow : {false, true}) {
        RunFiles f = Files(everyRow ? "RunPlugInEveryRow" : "RunPlugInDefaults");
        std::vector<std::string> args{"run", Example(), "-o", f.dxf, "--json", f.json, "--png", f.png};
        if (everyRow)
            for (const RowDefault& r : kRowDefaults)
                args.insert(args.end(), {"--set", "mIsCheck" + std::to_string(r.row) + "=1"});
        proctest::Outcome o = proctest::Run(proctest::VekhostPath(), args, f.log, f.env);
        ASSERT_EQ(o.status, 0) << o.output;
        EXPECT_EQ(proctest::ReadWhole(f.png).substr(1, 3), "PNG");
        // The plug-in's prompt is told as what its message line showed, not left as a question.
        EXPECT_NE(o.output.find("message line: \"형상 범위지시:\"\n"), std::string::npos) << o.output;
        // The plug-in's load wrote every default back while the run held the store; the run's own
        // settings, missing before, are missing again.
        const std::string hive = proctest::ReadWhole(f.dir + "/config/trelmor/registry.reg");
        EXPECT_NE(hive.find("\"mLayer4\"=\"102\""), std::string::npos) << hive;
        EXPECT_EQ(hive.find("\"mIsCheck4\"=\"0\"") != std::string::npos, !everyRow) << hive;
        EXPECT_EQ(hive.find("\"mIsCheck4\"") == std::string::npos, everyRow) << hive;
        nlohmann::json rows = nlohmann::json::parse(proctest::ReadWhole(f.json))["summary"]["rows"];
        LoadInto(f.dxf);
        std::vector<dxftest::Figure> all = dxftest::Figures();
        std::vector<int32_t> picked;
        for (const dxftest::Figure& fig : all)
            if (fig.layer == 6 && fig.closed) picked.push_back(fig.seg);
        ASSERT_EQ(picked.size(), 29u);
        for (size_t i = 0; i < std::size(kRowDefaults); ++i) {
            const RowDefault& r = kRowDefaults[i];
            bool enabled = everyRow || r.row <= 3;
            size_t onLayer = 0;
            for (const dxftest::Figure& fig : all) {
                if (fig.layer != r.layer) continue;
                ++onLayer;
                EXPECT_TRUE(fig.closed) << "row " << r.row;
                for (const LineAttr& a : fig.attrs) {
                    EXPECT_EQ(a.colour, r.colour) << "row " << r.row;
                    EXPECT_EQ(a.lineType, r.lineType) << "row " << r.row;
                }
                EXPECT_TRUE(r.row < 21 || fig.elems.at(0).kind == kKindCircle) << "row " << r.row << " makes holes";
                // Row 3 at its defaults is an exact copy of a picked figure.
                if (r.row == 3) {
                    bool copy = false;
                    for (int32_t seg : picked) copy = copy || SameOutline(fig.seg, seg);
                    EXPECT_TRUE(copy) << "a figure of row 3 copies no picked figure";
                }
            }
            EXPECT_EQ(onLayer, enabled ? 29u : 0u) << "row " << r.row << (everyRow ? ", every row" : ", defaults");
            // The report says what the drawing holds.
            EXPECT_EQ(rows[i]["row"], r.row);
            EXPECT_EQ(rows[i]["enabled"], enabled);
            EXPECT_EQ(rows[i]["layer"], r.layer);
            EXPECT_EQ(rows[i]["made"], onLayer);
            EXPECT_EQ(rows[i]["failed"], 0);
        }
    }
}
#endif

// The files a folder holds, by name.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string CopyInto(const std::string& from, const std::string& folder, const std::string& name) {
    testsupport::MakeFolder(folder);
    std::string to = folder + testsupport::kSeparator + name;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    return to;
}

TEST(Run, OutputsThatNameTheDrawingOrEachOtherAreRefusedBeforeAnythingRuns) {
    RunFiles f = Files("RunCollisions");
    const std::string in = CopyInto(Example(), f.dir, "in.dxf");
    const std::string other = f.dir + testsupport::kSeparator + "other.out";
    const std::string plugin = proctest::BesideTests(kModule);
    const std::string sep(1, testsupport::kSeparator);
    std::vector<std::string> made{"in.dxf", "log.txt"};
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string says;
    };
    std::vector<Case> cases = {
        {"a picture over the drawing", {"run", in, "--plugin", plugin, "--png", in}, "--png " + in + " is the drawing"},
        {"the report over the drawing", {"run", in, "--plugin", plugin, "--json", in}, "is the drawing " + in},
        {"another spelling of the drawing",
         {"run", in, "--plugin", plugin, "--svg", f.dir + sep + "." + sep + "in.dxf"},
         "which it would destroy"},
        {"the drawing and the report on one file",
         {"run", in, "--plugin", plugin, "-o", other, "--json", other},
         "--json " + other + " and -o " + other + " name the same file"},
        {"show writing over its drawing", {"show", in, "-o", in}, "-o " + in + " is the drawing"},
    };
#if !defined(_WIN32)
    std::filesystem::create_symlink(in, f.dir + "/link.dxf");
    std::filesystem::create_hard_link(in, f.dir + "/hard.dxf");
    made.insert(made.end(), {"hard.dxf", "link.dxf"});
    cases.push_back(
        {"a link to the drawing", {"run", in, "--plugin", plugin, "-o", f.dir + "/link.dxf"}, "is the drawing"});
    cases.push_back(
        {"another name of the drawing", {"run", in, "--plugin", plugin, "-o", f.dir + "/hard.dxf"}, "is the drawing"});
#endif
    std::sort(made.begin(), made.end());
    const std::string original = proctest::ReadWhole(in);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proctest::Outcome o = proctest::Run(proctest::VekhostPath(), c.args, f.log, f.env);
        EXPECT_EQ(o.status, 2) << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
        EXPECT_NE(o.output.find("nothing was run"), std::string::npos) << o.output;
        EXPECT_EQ(proctest::ReadWhole(in), original);
        EXPECT_EQ(Names(f.dir), made);  // nothing beside: no output, no temporary file, no settings
    }
}

TEST(Run, JsonToStandardOutputCarriesTheReportAlone) {
    RunFiles f = Files("RunJsonOut");
    const std::string errors = f.dir + testsupport::kSeparator + "errors.txt";
    proctest::Outcome run = proctest::Run(
        proctest::VekhostPath(),
        WithRowsOff({"run", Example(), "--plugin", proctest::BesideTests(kModule), "--layers", "6", "--json", "-", "-o",
                     f.dxf}),
        f.log, f.env, errors);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    nlohmann::json report = nlohmann::json::parse(run.output);
    EXPECT_EQ(report["summary"]["picked"], 29);
    // The drawing is written back as it was read, with the 29 new figures added.
    EXPECT_EQ(report["write"]["added"], 29);
    EXPECT_EQ(report["write"]["rewritten"], 0);
    EXPECT_NE(run.errors.find("picked 29 closed figures"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("wrote " + f.dxf), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists("-"));
    proctest::Outcome show =
        proctest::Run(proctest::VekhostPath(), {"show", Example(), "--json", "-"}, f.log, f.env, errors);
    ASSERT_EQ(show.status, 0) << show.errors;
    EXPECT_EQ(nlohmann::json::parse(show.output)["figures"].size(), report["load"]["figures"]);
}

#if !defined(_WIN32)
// A report whose name leaves no room for a temporary name beside it (the system's names are 255 bytes
// at most) cannot be written: the drawing and the picture, which could, are not written either.
TEST(Run, AnOutputThatCannotBeWrittenLeavesNoOtherWritten) {
    RunFiles f = Files("RunAllOrNothing");
    const std::string json = f.dir + "/" + std::string(250, 'r') + ".json";
    std::vector<std::string> args{"run", Example(), "--plugin", proctest::BesideTests(kModule),
                                  "-o",  f.dxf,     "--json",   json};
#if defined(TRELMOR_HAVE_CAIRO)
    args.insert(args.end(), {"--png", f.png});
#endif
    proctest::Outcome o = proctest::Run(proctest::VekhostPath(), args, f.log, f.env);
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find(json + ": cannot be written"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("nothing was written"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("wrote "), std::string::npos) << o.output;
    EXPECT_EQ(Names(f.dir), (std::vector<std::string>{"config", "log.txt"}));  // the settings' folder alone
}
#endif

// A folder of drawings: each in a child process, two at a time, each with its own outputs in the output
// folder, made for the run; one drawing that cannot be read fails alone, and what each says is passed on
// in the drawings' order.
TEST(Run, SeveralDrawingsRunSideBySideEachWithItsOwnOutputs) {
    RunFiles f = Files("RunBatch");
    const std::string sep(1, testsupport::kSeparator);
    const std::string plates = f.dir + sep + "plates", out = f.dir + sep + "out";
    for (const char* name : {"a.dxf", "b.DXF", "c.dxf"}) CopyInto(Example(), plates, name);
    const std::string bad =
        CopyInto(std::string(TRELMOR_SOURCE_DIR) + "/tests/data/dxf/bad/nan.dxf", plates, "bad.dxf");
    CopyInto(Example(), plates, "notes.txt");  // not a drawing by its name
    const std::string plugin = proctest::BesideTests(kModule);
    proctest::Outcome o = proctest::Run(
        proctest::VekhostPath(),
        WithRowsOff({"run", plates, "--plugin", plugin, "--layers", "6", "-o", out, "--json", out + sep, "-j", "2"}),
        f.log, f.env);
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find("ran 4 drawings, 2 at a time: 3 done, 1 failed (" + bad + ")"), std::string::npos)
        << o.output;
    EXPECT_NE(o.output.find("bad.dxf:20: "), std::string::npos) << o.output;
    EXPECT_EQ(Names(out), (std::vector<std::string>{"a.dxf", "a.json", "b.dxf", "b.json", "c.dxf", "c.json"}));
    size_t before = 0;
    for (const char* stem : {"a", "b", "c"}) {
        SCOPED_TRACE(stem);
        LoadInto(Example());
        EXPECT_EQ(CheckSquares(out + sep + stem + ".dxf", dxftest::Figures().size(), Anywhere), 29u);
        nlohmann::json report = nlohmann::json::parse(proctest::ReadWhole(out + sep + stem + ".json"));
        EXPECT_EQ(report["summary"]["picked"], 29);
        size_t at = o.output.find("wrote " + out + sep + stem + ".dxf");
        EXPECT_NE(at, std::string::npos);
        EXPECT_GT(at, before);
        before = at;
    }

    // The reports on standard output: one array, one element per drawing in order, with its status.
    const std::string errors = f.dir + sep + "errors.txt";
    proctest::Outcome json = proctest::Run(
        proctest::VekhostPath(),
        WithRowsOff({"run", plates + sep + "a.dxf", bad, "--plugin", plugin, "--layers", "6", "--json", "-"}), f.log,
        f.env, errors);
    EXPECT_EQ(json.status, 1) << json.errors;
    nlohmann::json reports = nlohmann::json::parse(json.output);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["status"], 0);
    EXPECT_EQ(reports[0]["summary"]["picked"], 29);
    EXPECT_EQ(reports[1], (nlohmann::json{{"drawing", bad}, {"status", 1}}));

    // Two drawings of one name would write one file: refused before anything runs or is made.
    const std::string again = CopyInto(Example(), f.dir + sep + "again", "a.dxf");
    proctest::Outcome clash = proctest::Run(
        proctest::VekhostPath(), {"run", plates + sep + "a.dxf", again, "--plugin", plugin, "-o", f.dir + sep + "out2"},
        f.log, f.env);
    EXPECT_EQ(clash.status, 2) << clash.output;
    EXPECT_NE(clash.output.find("name the same file"), std::string::npos) << clash.output;
    EXPECT_FALSE(std::filesystem::exists(f.dir + sep + "out2"));
}

}  // namespace
