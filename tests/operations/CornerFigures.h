// Figures with corners and chamfers at any vertex for the corner tests, measured with the kernel tests' own checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Records.h"
#include "tests/veklib/EditSupport.h"

namespace cornertest {

// A vertex of a closed polygon and what sits at it: a rounded corner of radius `size` > 0, a chamfer of
// leg -size for a negative `size`, nothing for 0.
struct CornerVertex {
    Point2 at;
    double size;
};

// A closed polygon through the vertices in their order, on `layer`. The chain runs: side v0-v1, the
// corner element at v1, side v1-v2, ..., side v(n-1)-v0, the corner element at v0. Sides reach the
// sharp vertices, as the host keeps a corner's neighbours. A corner is tangent to both sides and runs
// clockwise where the polygon turns right (counter-clockwise where it turns left); a chamfer's ends lie
// at its leg from the vertex along both sides.
int32_t CorneredPolygon(int32_t layer, const std::vector<CornerVertex>& vertices);

// The same vertices in the other order: the same figure drawn the other way round.
std::vector<CornerVertex> Reversed(std::vector<CornerVertex> vertices);

// The vertices of a clockwise polygon moved outward by `distance` (inward when negative): each is where
// its two sides, shifted along their outward normals, meet. Sizes stay.
std::vector<CornerVertex> GrownVertices(const std::vector<CornerVertex>& vertices, double distance);
// The same vertices with every corner radius and chamfer leg made larger by `amount`.
std::vector<CornerVertex> Enlarged(std::vector<CornerVertex> vertices, double amount);

// A regular n-gon of circumradius `radius` about the origin, clockwise, every vertex with `size`.
std::vector<CornerVertex> RegularPolygon(int n, double radius, double size);

// The pieces of the resolved outline that come from the segment's lines (kind 1 elements).
std::vector<ElementRecord> SidePieces(int32_t segment);
// The records of a segment's elements of one kind, head to tail.
std::vector<ElementRecord> RecordsOfKind(int32_t segment, int32_t kind);

// The largest distance from points sampled along every record of `from` to the outline `to`.
double LargestDistance(const std::vector<ElementRecord>& from, const std::vector<ElementRecord>& to);

std::string Describe(const std::vector<ElementRecord>& records);

}  // namespace cornertest
