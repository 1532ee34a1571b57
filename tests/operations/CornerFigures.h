// Figures with corners and chamfers at any vertex, and measurements of outlines made in the test itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Records.h"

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

// The resolved outline of a segment (corners as arcs, chamfers as lines, sides trimmed).
std::vector<ElementRecord> Outline(int32_t segment);
// The pieces of the resolved outline that come from the segment's lines (kind 1 elements).
std::vector<ElementRecord> SidePieces(int32_t segment);
// The records of a segment's elements as the host keeps them, head to tail.
std::vector<ElementRecord> ElementRecords(int32_t segment);
std::vector<ElementRecord> RecordsOfKind(int32_t segment, int32_t kind);

// Distance from a point to a line or arc record (an arc as the part of its circle it covers in its
// direction), and to the nearest record of an outline.
double DistanceToRecord(Point2 p, const ElementRecord& rec);
double DistanceToOutline(Point2 p, const std::vector<ElementRecord>& outline);
// `count` points spread along a line or arc record, its ends included.
std::vector<Point2> SamplePoints(const ElementRecord& rec, int count);
// The largest distance from sampled points of `from` to the outline `to`.
double LargestDistance(const std::vector<ElementRecord>& from, const std::vector<ElementRecord>& to);
// The area an outline of lines and arcs encloses, positive for either sense.
double EnclosedArea(const std::vector<ElementRecord>& outline);

// Distance from a point to the infinite line through a and b.
double DistanceToLine(Point2 p, Point2 a, Point2 b);
double Distance(Point2 a, Point2 b);

std::string Describe(const std::vector<ElementRecord>& records);

}  // namespace cornertest
