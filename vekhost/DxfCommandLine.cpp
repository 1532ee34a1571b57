// The drawing files' command-line options.
#include "vekhost/DxfCommandLine.h"

#include <cstdio>

namespace vekhost {

namespace {

// The widest tolerances taken: ends a drawing unit apart are not one point, and arcs a tenth of the
// drawing's units off a curve are no longer the curve.
constexpr double kWidestJoin = 1.0;
constexpr double kWidestFit = 10.0;

CLI::Validator ToleranceCheck(const char* what, double widest) {
    return CLI::Validator(
        [what, widest](std::string& text) {
            double value = 0.0;
            char rest = 0;
            if (std::sscanf(text.c_str(), "%lf%c", &value, &rest) != 1) return std::string("not a number");
            std::string why;
            return CheckTolerance(what, value, widest, &why) ? std::string() : why;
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
        ->check(ToleranceCheck("a join tolerance", kWidestJoin));
    app->add_option("--fit-tolerance", load->fitTolerance,
                    "fit arcs to splines and ellipses within this (drawing units, default " + Default(kCurveTolerance) +
                        ")")
        ->check(ToleranceCheck("a fitting tolerance", kWidestFit));
    if (write) app->add_flag("--new-only", write->newOnly, "write only the new figures to -o (a drawing to lay over)");
}

}  // namespace vekhost
