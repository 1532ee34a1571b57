// The comparison polygon engine of the contour benchmarks (GEOS, through its reentrant C API): polygons
// from point lists, buffers, unions, hulls. Benchmarks only: the plug-in and the host never link it.
#pragma once

#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "hostapi/Records.h"

namespace geos {

// One context for the whole program; GEOS's notices are dropped and its errors printed.
inline GEOSContextHandle_t Context() {
    static GEOSContextHandle_t handle = [] {
        GEOSContextHandle_t h = GEOS_init_r();
        GEOSContext_setNoticeMessageHandler_r(
            h, [](const char*, void*) {}, nullptr);
        GEOSContext_setErrorMessageHandler_r(
            h, [](const char* message, void*) { std::fprintf(stderr, "GEOS: %s\n", message); }, nullptr);
        return h;
    }();
    return handle;
}

// A geometry the guard destroys; null where GEOS failed.
struct Geometry {
    GEOSGeometry* g = nullptr;
    explicit Geometry(GEOSGeometry* made = nullptr) : g(made) {}
    Geometry(Geometry&& other) noexcept : g(other.g) { other.g = nullptr; }
    Geometry& operator=(Geometry&& other) noexcept {
        std::swap(g, other.g);
        return *this;
    }
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;
    ~Geometry() {
        if (g) GEOSGeom_destroy_r(Context(), g);
    }
    GEOSGeometry* Release() {
        GEOSGeometry* out = g;
        g = nullptr;
        return out;
    }
};

// The polygon through the points (its ring closed here: the first point is not repeated in the list).
inline Geometry Polygon(const std::vector<Point2>& points) {
    GEOSContextHandle_t h = Context();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size() + 1), 2);
    for (size_t i = 0; i <= points.size(); ++i) {
        const Point2& p = points[i % points.size()];
        GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p.x, p.y);
    }
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(h, seq);
    return Geometry(ring ? GEOSGeom_createPolygon_r(h, ring, nullptr, 0) : nullptr);
}

// The polygons as one multi-polygon, for a union of them all.
inline Geometry MultiPolygon(const std::vector<std::vector<Point2>>& outlines) {
    std::vector<GEOSGeometry*> parts;
    for (const auto& outline : outlines) parts.push_back(Polygon(outline).Release());
    return Geometry(
        GEOSGeom_createCollection_r(Context(), GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size())));
}

// The region grown by `distance` with round joins and ends, arcs as `quadrantSegments` chords a quarter turn.
inline Geometry Buffer(const GEOSGeometry* g, double distance, int quadrantSegments) {
    return Geometry(GEOSBuffer_r(Context(), g, distance, quadrantSegments));
}

// Points as one multi-point.
inline Geometry MultiPoint(const std::vector<Point2>& points) {
    GEOSContextHandle_t h = Context();
    std::vector<GEOSGeometry*> parts;
    for (const Point2& p : points) parts.push_back(GEOSGeom_createPointFromXY_r(h, p.x, p.y));
    return Geometry(GEOSGeom_createCollection_r(h, GEOS_MULTIPOINT, parts.data(), static_cast<unsigned>(parts.size())));
}

inline Geometry Union(const GEOSGeometry* a, const GEOSGeometry* b) { return Geometry(GEOSUnion_r(Context(), a, b)); }

// The centres of the circles of the minimum radius R > x that a contour adds at the outward corners of a
// clockwise polygon: on each such corner's outward bisector, x - R from the corner, so that the circle's
// outermost point lies x out from it. Empty where R <= x: the buffer's own arcs of radius x are round enough.
inline std::vector<Point2> CornerCircleCentres(const std::vector<Point2>& polygon, double x, double R) {
    std::vector<Point2> centres;
    if (!(R > x)) return centres;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Point2 &p = polygon[(i + n - 1) % n], &v = polygon[i], &q = polygon[(i + 1) % n];
        double ux = v.x - p.x, uy = v.y - p.y, wx = q.x - v.x, wy = q.y - v.y;
        if (ux * wy - uy * wx >= 0.0) continue;  // a left turn of a clockwise outline: a hollow corner
        double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        // The left normals point outside a clockwise outline; their sum runs along the outward bisector.
        double bx = -uy / lu - wy / lw, by = ux / lu + wx / lw, lb = std::hypot(bx, by);
        centres.push_back(Point2{v.x + (x - R) * bx / lb, v.y + (x - R) * by / lb});
    }
    return centres;
}

// What a contour of distance x and minimum radius R is as a region: the figure grown by x, united with
// the circles of radius R about `circleCentres` (a multi-point; null where there are none).
inline Geometry Contour(const GEOSGeometry* figure, const GEOSGeometry* circleCentres, double x, double R,
                        int quadrantSegments) {
    Geometry grown = Buffer(figure, x, quadrantSegments);
    if (!circleCentres || !grown.g) return grown;
    Geometry circles = Buffer(circleCentres, R, quadrantSegments);
    return circles.g ? Union(grown.g, circles.g) : Geometry();
}

inline Geometry UnaryUnion(const GEOSGeometry* g) { return Geometry(GEOSUnaryUnion_r(Context(), g)); }
inline Geometry ConvexHull(const GEOSGeometry* g) { return Geometry(GEOSConvexHull_r(Context(), g)); }

// The area of the geometry; -1 where GEOS cannot tell.
inline double Area(const GEOSGeometry* g) {
    double area = -1.0;
    if (!g || !GEOSArea_r(Context(), g, &area)) return -1.0;
    return area;
}

}  // namespace geos
