// The contour's invariants on seeded random figures: star polygons with short edges and nearly collinear
// vertices, tangent and bulging arcs of both kinds, either sense, at the origin and far from it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "operations/Contour.h"
#include "tests/operations/ContourCheck.h"
#include "tests/operations/RandomFigures.h"

namespace {

using namespace contourcheck;
using namespace randomfigures;

constexpr int32_t kFigureLayer = 1;

class ContourProperty : public RowDrawingTest {
protected:
    // Makes row 11's contour; "" when it was made with nothing else left in the drawing and no message,
    // else what went wrong.
    std::string MakeContour(const Shape& figure, double x, double R, int32_t* contour) {
        int32_t seg = Draw(figure, kFigureLayer);
        FigureRef result{0, -1};
        if (!MakeContourClearance(kRow11, FigureRef{3, seg}, &result, x, R))
            return std::string("no contour: ") + (VekHstMessageCount() > 0 ? VekHstMessageText(0) : "no message");
        if (VekHstMessageCount() > 0) return std::string("a message: ") + VekHstMessageText(0);
        std::vector<int32_t> left = vekbuild::AllSegments();
        if (std::set<int32_t>(left.begin(), left.end()) != std::set<int32_t>{seg, result.id})
            return "a piece was left over";
        *contour = result.id;
        return "";
    }

    // The recipe's figures, seeded, each checked by CheckContour.
    void RunRecipe(const char* name, const Recipe& recipe, uint32_t seed, int figures) {
        Rng rng(seed);
        std::vector<std::string> failed;
        for (int k = 0; k < figures; ++k) {
            Case c = NextCase(&rng, recipe, k);
            std::string label = std::string(name) + "-" + std::to_string(k);
            VekHstReset();
            int32_t seg = -1;
            std::string wrong = MakeContour(c.figure, c.x, c.R, &seg);
            // The check sees the figure as drawn; its sense does not matter to distances.
            if (wrong.empty()) wrong = CheckContour(c.figure, Outline(seg), c.x, c.R);
            if (wrong.empty()) continue;
            if (seg != -1) WritePicture(label, c.figure, Outline(seg));
            failed.push_back(label);
            if (failed.size() <= 3)
                ADD_FAILURE() << label << " (x " << c.x << ", R " << c.R << "):\n"
                              << wrong << "figure:\n"
                              << Describe(c.figure);
        }
        EXPECT_TRUE(failed.empty()) << failed.size() << " of " << figures << " figures failed, the first "
                                    << failed.front();
    }
};

TEST_F(ContourProperty, StarPolygonsWithShortEdgesAndNearlyCollinearVertices) {
    RunRecipe("star", Recipe{5, 24, 0.25, 0.25, 0.0, 0.0, 20.0, 6.0}, 1601, 150);
}

TEST_F(ContourProperty, FiguresWithTangentArcs) {
    RunRecipe("tangent", Recipe{4, 16, 0.0, 0.0, 0.6, 0.0, 20.0, 6.0}, 1602, 100);
}

TEST_F(ContourProperty, FiguresWithBulgingAndTangentArcsAndShortEdges) {
    RunRecipe("mixed", Recipe{4, 16, 0.15, 0.1, 0.4, 0.4, 20.0, 6.0}, 1603, 150);
}

// Few vertices between 3 and 50 from the centre, distances up to 15: spikes and deep notches, against
// distances as wide as the figure's parts.
TEST_F(ContourProperty, SpikesAndDeepNotchesAtLargeDistances) {
    RunRecipe("spiky", Recipe{3, 14, 0.2, 0.2, 0.0, 0.0, 3.0, 15.0}, 1604, 100);
    RunRecipe("spiky-arcs", Recipe{3, 14, 0.1, 0.1, 0.5, 0.4, 3.0, 15.0}, 1605, 100);
}

}  // namespace
