// The drawing files' command-line options.
#include "vekhost/DxfCommandLine.h"

#include <cstdio>

namespace vekhost {

namespace {

// The tolerances taken: ends a drawing unit apart are not one point, and arcs ten drawing units off a
// curve are no longer the curve. A fit finer than ten times the host's tolerance is not one the host
// keeps: it takes arcs whose centres and radii lie within 1e-6 for one arc, and the fit joins them so.
constexpr double kNarrowestJoin = 1e-9, kWidestJoin = 1.0;
constexpr double kNarrowestFit = 1e-5, kWidestFit = 10.0;

CLI::Validator ToleranceCheck(const char* what, double narrowest, double widest) {
    return CLI::Validator(
        [what, narrowest, widest](std::string& text) {
            double value = 0.0;
            char rest = 0;
            if (std::sscanf(text.c_str(), "%lf%c", &value, &rest) != 1) return std::string("not a number");
            std::string why;
            return CheckTolerance(what, value, narrowest, widest, &why) ? std::string() : why;
        },
        "TOLERANCE");
}

std::string Default(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void AddDrawingOptions(CLI::App* app, LoadOptions* load, WriteOptions* write) {
    app->add_option("--join-tolerance", load->joinTolerance,
                    "join loose ends closer than this (drawing units, default " + Default(kDefaultJoinTolerance) + ")")
        ->check(ToleranceCheck("a join tolerance", kNarrowestJoin, kWidestJoin));
    app->add_option(
           "--fit-tolerance", load->fitTolerance,
           "fit arcs to splines and ellipses within this (drawing units, default " + Default(kCurveTolerance) + ")")
        ->check(ToleranceCheck("a fitting tolerance", kNarrowestFit, kWidestFit));
    if (write) app->add_flag("--new-only", write->newOnly, "write only the new figures to -o (a drawing to lay over)");
}

}  // namespace vekhost
