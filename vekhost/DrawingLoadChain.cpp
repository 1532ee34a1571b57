// The loader's chains: loose pieces of one layer and part joined where their ends meet, as a CAD host
// presents connected elements as one figure.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "vekhost/DrawingLoadParts.h"
#include "vekhost/DxfBulge.h"

namespace vekhost {
namespace drawingload {

namespace {

struct UnionFind {
    std::vector<size_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    size_t Find(size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    void Join(size_t a, size_t b) {
        a = Find(a), b = Find(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
};

// A cell of the grid the ends are sorted into, one join tolerance wide: any two ends in one cell are
// within the tolerance of each other, so a cell's ends are one node and only its extremes (and a few of
// its ends, for the cells diagonally beside) are needed to tell whether an end nearby joins it.
struct Cell {
    size_t first = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<size_t> sample;  // the first ends, for the diagonal test
};
constexpr size_t kCellSample = 64;

struct CellHash {
    size_t operator()(const std::pair<int64_t, int64_t>& c) const {
        return std::hash<int64_t>()(c.first) * 0x9E3779B97F4A7C15ull ^ std::hash<int64_t>()(c.second);
    }
};

// Whether end p, lying in the cell (dx, dy) away from `cell`, is within the tolerance of an end in it.
// Beside it in a row or a column one coordinate says it; diagonally both must hold for one end, looked
// for among the cell's first ends (a cell of more distinct ends than that meets far more than two ends,
// where no chain runs through anyway).
bool NearCell(const Cell& cell, Point2 p, int dx, int dy, const std::vector<Point2>& ends, double tol) {
    bool xNear = dx == 0 || (dx < 0 ? cell.x1 > p.x - tol : cell.x0 < p.x + tol);
    bool yNear = dy == 0 || (dy < 0 ? cell.y1 > p.y - tol : cell.y0 < p.y + tol);
    if (!xNear || !yNear) return false;
    if (dx == 0 || dy == 0) return true;
    for (size_t j : cell.sample)
        if (vek::Near(p, ends[j], tol)) return true;
    return false;
}

// The ends of the open pieces (2 i the start of piece i, 2 i + 1 its end) grouped into nodes: ends
// within the tolerance of each other (in both coordinates) are one node (and so on: nearness joins
// transitively).
std::vector<size_t> EndNodes(const std::vector<Point2>& ends, double tol) {
    const size_t n = ends.size();
    UnionFind uf(n);
    std::unordered_map<std::pair<int64_t, int64_t>, Cell, CellHash> grid;
    for (size_t k = 0; k < n; ++k) {
        Point2 p = ends[k];
        int64_t ix = static_cast<int64_t>(std::floor(p.x / tol));
        int64_t iy = static_cast<int64_t>(std::floor(p.y / tol));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                auto it = grid.find({ix + dx, iy + dy});
                if (it != grid.end() && NearCell(it->second, p, dx, dy, ends, tol)) uf.Join(k, it->second.first);
            }
        auto found = grid.find({ix, iy});
        if (found == grid.end()) {
            grid[{ix, iy}] = Cell{k, p.x, p.x, p.y, p.y, {k}};
            continue;
        }
        Cell& c = found->second;
        uf.Join(k, c.first);
        c.x0 = std::min(c.x0, p.x), c.x1 = std::max(c.x1, p.x), c.y0 = std::min(c.y0, p.y), c.y1 = std::max(c.y1, p.y);
        if (c.sample.size() < kCellSample) c.sample.push_back(k);
    }
    std::vector<size_t> node(n);
    for (size_t k = 0; k < n; ++k) node[k] = uf.Find(k);
    return node;
}

void SetStart(ElementRecord* r, Point2 p) {
    if (IsStraight(*r))
        SetLineStart(r, p);
    else
        SetArcStart(r, p);
}
void SetEnd(ElementRecord* r, Point2 p) {
    if (IsStraight(*r))
        SetLineEnd(r, p);
    else
        SetArcEnd(r, p);
}


// How many pairs of the open chains' ends lie farther apart than the join tolerance and no farther than
// kCurveTolerance: gaps a user may have meant to close. Ends are sorted into cells of that width and only
// the first few ends of a cell are looked at (a cell of more ends meets far more than two of them).
size_t NearGaps(const std::vector<Point2>& ends, double join) {
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<size_t>, CellHash> grid;
    size_t gaps = 0;
    for (size_t k = 0; k < ends.size(); ++k) {
        Point2 p = ends[k];
        int64_t ix = static_cast<int64_t>(std::floor(p.x / kCurveTolerance));
        int64_t iy = static_cast<int64_t>(std::floor(p.y / kCurveTolerance));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = grid.find({ix + dx, iy + dy});
                if (it == grid.end()) continue;
                for (size_t j : it->second) {
                    double d = vek::Dist(p, ends[j]);
                    if (d > join && d <= kCurveTolerance) ++gaps;
                }
            }
        std::vector<size_t>& cell = grid[{ix, iy}];
        if (cell.size() < kCellSample) cell.push_back(k);
    }
    return gaps;
}

// Loose ends (alone at their node) of pieces whose file writes few digits: each that lies within the
// slack of those digits (both ends' together, never past kCurveTolerance) of exactly one other loose
// end, as that one of it alone, is joined to it. A writer that keeps 6 significant digits leaves the
// meeting ends of a line and an arc some 1e-5 apart at coordinates of 100, far past the host's 1e-6.
// The two ends of one piece of a single element are never joined: that would close a line on itself.
// Answers how many pairs were joined.
size_t JoinWithinDigits(const std::vector<Piece*>& open, const std::vector<Point2>& ends, double joinTolerance,
                        std::vector<size_t>* node) {
    std::unordered_map<size_t, int> atNode;
    for (size_t n : *node) ++atNode[n];
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<size_t>, CellHash> grid;
    auto slack = [&](size_t k) { return open[k / 2]->slack; };
    auto cellOf = [](Point2 p) {
        return std::make_pair(static_cast<int64_t>(std::floor(p.x / kCurveTolerance)),
                              static_cast<int64_t>(std::floor(p.y / kCurveTolerance)));
    };
    std::vector<size_t> loose;
    for (size_t k = 0; k < ends.size(); ++k) {
        if (atNode[(*node)[k]] != 1 || 2 * slack(k) <= joinTolerance) continue;
        loose.push_back(k);
        std::vector<size_t>& cell = grid[cellOf(ends[k])];
        if (cell.size() < kCellSample) cell.push_back(k);
    }
    std::unordered_map<size_t, std::vector<size_t>> partners;
    for (size_t k : loose) {
        auto c = cellOf(ends[k]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = grid.find({c.first + dx, c.second + dy});
                if (it == grid.end()) continue;
                for (size_t j : it->second) {
                    if (j == k || (j / 2 == k / 2 && open[k / 2]->elems.size() < 2)) continue;
                    double d = vek::Dist(ends[k], ends[j]);
                    if (d <= std::min(slack(k) + slack(j), kCurveTolerance)) partners[k].push_back(j);
                }
            }
    }
    size_t joined = 0;
    for (const auto& kv : partners) {
        size_t k = kv.first;
        if (kv.second.size() != 1) continue;
        size_t j = kv.second.front();
        auto back = partners.find(j);
        if (k > j || back == partners.end() || back->second.size() != 1 || back->second.front() != k) continue;
        (*node)[j] = (*node)[k];
        ++joined;
    }
    return joined;
}

struct Step {
    Piece* piece;
    bool reversed;
};

// The chain of pieces in their order, each element's start moved onto the end before it.
Piece Assemble(const std::vector<Step>& steps, bool closed, LoadReport* report) {
    Piece chain = *steps.front().piece;
    chain.elems.clear();
    chain.attrs.clear();
    chain.sources.clear();
    chain.closed = closed;
    for (const Step& s : steps) {
        const Piece& p = *s.piece;
        chain.sources.insert(chain.sources.end(), p.sources.begin(), p.sources.end());
        for (size_t i = 0; i < p.elems.size(); ++i) {
            size_t j = s.reversed ? p.elems.size() - 1 - i : i;
            ElementRecord r = s.reversed ? Reversed(p.elems[j]) : p.elems[j];
            if (!chain.elems.empty()) {
                // The joint takes the point where the earlier end lies, so that ends meet exactly.
                Point2 at = EndOf(chain.elems.back());
                if (i == 0 && !vek::Near(StartOf(r), at, vek::kTolerance)) ++report->joinedGaps;
                MoveEnd(&r, at, true);
            }
            chain.elems.push_back(r);
            chain.attrs.push_back(p.attrs[j]);
        }
    }
    if (closed) {
        Point2 at = StartOf(chain.elems.front());
        if (!vek::Near(EndOf(chain.elems.back()), at, vek::kTolerance)) ++report->joinedGaps;
        MoveEnd(&chain.elems.back(), at, false);
    }
    std::sort(chain.sources.begin(), chain.sources.end());
    chain.sources.erase(std::unique(chain.sources.begin(), chain.sources.end()), chain.sources.end());
    return chain;
}

}  // namespace

// A line's end moves simply; a line's end simply; an arc moved by more
// than rounding is made anew from its ends with its bulge, so that both ends stay on its circle (ends
// joined across a gap of the join tolerance would otherwise leave one end off it).
void MoveEnd(ElementRecord* r, Point2 p, bool start) {
    Point2 from = start ? StartOf(*r) : EndOf(*r);
    if (IsStraight(*r) || vek::Dist(from, p) < 1e-9) {
        start ? SetStart(r, p) : SetEnd(r, p);
        return;
    }
    double bulge = BulgeOf(*r);
    ElementRecord again{};
    bool flattened = false;
    std::string why;
    Point2 a = start ? p : StartOf(*r), b = start ? EndOf(*r) : p;
    if (ElementFromBulge(a, b, bulge, &again, &flattened, &why) && !flattened && again.kind == kKindArc) {
        again.kind = r->kind;
        *r = again;
        return;
    }
    start ? SetStart(r, p) : SetEnd(r, p);
}

ElementRecord Reversed(ElementRecord r) {
    if (r.kind == kKindCircle || r.kind == kKindPoint || r.kind == kKindFurther) return r;
    Point2 s = StartOf(r), e = EndOf(r);
    SetStart(&r, e);
    SetEnd(&r, s);
    if (!IsStraight(r)) SetArcDirection(&r, ArcIsClockwise(r) ? kArcCounterClockwise : kArcClockwise);
    return r;
}

// Through the nodes where exactly two ends meet; a node of three or more ends is where figures branch,
// and every chain stops there. Each chain starts from its earliest piece in the file and runs that
// piece's way; a chain that comes back to where it began is closed.
void ChainPieces(const std::vector<Piece*>& open, double joinTolerance, std::vector<Piece>* chains,
                 LoadReport* report) {
    std::vector<Point2> ends(open.size() * 2);
    for (size_t i = 0; i < open.size(); ++i) {
        ends[2 * i] = StartOf(open[i]->elems.front());
        ends[2 * i + 1] = EndOf(open[i]->elems.back());
    }
    std::vector<size_t> node = EndNodes(ends, joinTolerance);
    report->digitJoins += JoinWithinDigits(open, ends, joinTolerance, &node);
    std::unordered_map<size_t, std::vector<size_t>> atNode;
    for (size_t k = 0; k < node.size(); ++k) atNode[node[k]].push_back(k);
    std::vector<bool> used(open.size(), false);
    // The other end at the node of end k, when exactly two ends meet there.
    auto other = [&](size_t k, size_t* o) {
        const std::vector<size_t>& at = atNode[node[k]];
        if (at.size() != 2) return false;
        *o = at[0] == k ? at[1] : at[0];
        return true;
    };
    std::vector<Point2> openEnds;
    for (size_t first = 0; first < open.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        std::vector<Step> forward{{open[first], false}}, backward;
        bool closed = false;
        size_t end = 2 * first + 1, o = 0;
        while (other(end, &o)) {
            if (o / 2 == first) {
                closed = true;
                break;
            }
            if (used[o / 2]) break;
            used[o / 2] = true;
            bool reversed = (o % 2) == 1;  // met at its end: it runs backwards in the chain
            forward.push_back({open[o / 2], reversed});
            end = reversed ? o - 1 : o + 1;
        }
        size_t start = 2 * first;
        while (!closed && other(start, &o)) {
            if (used[o / 2]) break;
            used[o / 2] = true;
            bool reversed = (o % 2) == 0;  // met at its start: it runs backwards in the chain
            backward.push_back({open[o / 2], reversed});
            start = reversed ? o + 1 : o - 1;
        }
        std::reverse(backward.begin(), backward.end());
        backward.insert(backward.end(), forward.begin(), forward.end());
        chains->push_back(Assemble(backward, closed, report));
        if (!closed) {
            openEnds.push_back(StartOf(chains->back().elems.front()));
            openEnds.push_back(EndOf(chains->back().elems.back()));
        }
    }
    report->gapsLeftOpen += NearGaps(openEnds, joinTolerance);
}

}  // namespace drawingload
}  // namespace vekhost
