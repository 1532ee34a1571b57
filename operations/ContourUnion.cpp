// The union of a contour's pieces in a balanced tree of merges of neighbouring pieces.
#include "operations/ContourUnion.h"

#include <algorithm>

#include "geometry/Merge.h"
#include "geometry/Primitives.h"
#include "hostapi/VekLib.h"

namespace {

// A corner circle's union holds the bands of this many elements before its corner's first element and
// after its second.
constexpr int32_t kCornerReach = 1;

struct Tree {
    const std::vector<PlacedPiece>& chain;
    const std::vector<PlacedPiece>& corners;
    int32_t tag;
    int32_t layer;
    std::vector<bool> cornerDone;
    std::vector<int32_t> made;  // every segment the tree made; on a failure what is left of them goes

    int32_t Make(const ContourPiece& piece) {
        int32_t seg = CreatePiece(piece, layer);
        if (seg != -1) made.push_back(seg);
        return seg;
    }
};

// Unites the segment b into *a, deletes b and normalises the union.
bool Absorb(Tree* tree, FigureRef* a, int32_t b) {
    bool merged = MergeOutlineQuietly(a, b, tree->layer);
    VekSgmDeleteSegment(b);
    if (!merged) return false;
    tree->made.push_back(a->id);
    return NormalizeFigure(*a);
}

// Unites the corner circle into *a.
bool AbsorbCorner(Tree* tree, FigureRef* a, size_t corner) {
    tree->cornerDone[corner] = true;
    int32_t seg = tree->Make(tree->corners[corner].piece);
    return seg != -1 && Absorb(tree, a, seg);
}

// The elements first to last hold the bands a corner circle waits for.
bool Holds(int32_t first, int32_t last, int32_t cornerElement) {
    return cornerElement - kCornerReach >= first && cornerElement + 1 + kCornerReach <= last;
}

// The corner circles that wait for the union of the chain's pieces lo to hi, merged from lo to mid and
// from mid to hi: those whose bands it holds and neither half does.
bool AbsorbCornersOf(Tree* tree, FigureRef* a, size_t lo, size_t mid, size_t hi) {
    const int32_t first = tree->chain[lo].element, last = tree->chain[hi - 1].element;
    const int32_t leftLast = tree->chain[mid - 1].element, rightFirst = tree->chain[mid].element;
    auto from = std::lower_bound(tree->corners.begin(), tree->corners.end(), first + kCornerReach,
                                 [](const PlacedPiece& c, int32_t e) { return c.element < e; });
    for (auto c = from; c != tree->corners.end() && c->element + 1 + kCornerReach <= last; ++c) {
        if (!Holds(first, last, c->element) || Holds(first, leftLast, c->element) ||
            Holds(rightFirst, last, c->element))
            continue;
        if (!AbsorbCorner(tree, a, static_cast<size_t>(c - tree->corners.begin()))) return false;
    }
    return true;
}

// The union of the chain's pieces lo to hi (hi > lo) with the corner circles that wait for them: a new
// segment, or -1.
int32_t UniteRun(Tree* tree, size_t lo, size_t hi) {
    if (hi - lo == 1) return tree->Make(tree->chain[lo].piece);
    const size_t mid = lo + (hi - lo) / 2;
    int32_t left = UniteRun(tree, lo, mid);
    if (left == -1) return -1;
    int32_t right = UniteRun(tree, mid, hi);
    if (right == -1) return -1;
    FigureRef a{tree->tag, left};
    if (!Absorb(tree, &a, right) || !AbsorbCornersOf(tree, &a, lo, mid, hi)) return -1;
    return a.id;
}

// The whole chain's union, then the corner circles that no run held.
int32_t UniteAll(Tree* tree) {
    int32_t all = UniteRun(tree, 0, tree->chain.size());
    if (all == -1) return -1;
    FigureRef a{tree->tag, all};
    for (size_t c = 0; c < tree->corners.size(); ++c)
        if (!tree->cornerDone[c] && !AbsorbCorner(tree, &a, c)) return -1;
    return a.id;
}

}  // namespace

int32_t UnitePieces(int32_t tag, const std::vector<PlacedPiece>& chain, const std::vector<PlacedPiece>& corners,
                    int32_t layer) {
    if (chain.empty()) return -1;
    Tree tree{chain, corners, tag, layer, std::vector<bool>(corners.size(), false), {}};
    int32_t united = -1;
    try {
        united = UniteAll(&tree);
    } catch (...) {
        united = -1;  // no memory for a list: nothing the tree made may stay behind
    }
    for (int32_t seg : tree.made)
        if (seg != united) VekSgmDeleteSegment(seg);
    return united;
}
