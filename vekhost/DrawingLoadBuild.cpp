// The loader's last step: the pieces chained and made into the drawing's figures, each remembered with
// the entities it came from and what it was, for writing the file back around what a command changes.
#include <algorithm>
#include <map>

#include "vekhost/DrawingLoadParts.h"
#include "vekhost/Outline.h"
#include "veklib/Build.h"

namespace vekhost {

FigureState CaptureFigure(int32_t segment) {
    FigureState s;
    s.layer = VekSgmGetLayer(segment);
    s.part = VekSgmGetParts(segment);
    s.closed = VekFigIsClosed(segment) != 0;
    for (int32_t id : vekbuild::ElementIds(segment)) {
        ElementRecord r{};
        FigureRef ref{0, id};
        VekFigGetFigure(&ref, &r);
        LineAttr a{};
        VekHstGetLineAttr(id, &a);
        s.elements.push_back(r);
        s.attrs.push_back(a);
    }
    std::vector<int32_t> ids;
    s.outline = OutlineRecords(segment, &ids);
    for (int32_t id : ids) {
        ElementRecord own{};
        FigureRef ref{0, id};
        VekFigGetFigure(&ref, &own);
        LineAttr a{};
        VekHstGetLineAttr(id, &a);
        s.outlineAttrs.push_back(a);
        s.outlineKinds.push_back(own.kind);
    }
    return s;
}

namespace {

// The geometry an element's kind holds, to the bit, and which way an arc runs.
bool SameElement(const ElementRecord& a, const ElementRecord& b) {
    if (a.kind != b.kind) return false;
    size_t doubles = a.kind == kKindLine || a.kind == kKindChamfer ? 4
                     : a.kind == kKindCircle                       ? 3
                     : a.kind == kKindArc || a.kind == kKindCorner ? 7
                     : a.kind == kKindPoint                        ? 2
                                                                   : 8;
    for (size_t i = 0; i < doubles; ++i)
        if (RecordDouble(a, 8 + 8 * i) != RecordDouble(b, 8 + 8 * i)) return false;
    return (a.kind != kKindArc && a.kind != kKindCorner) || ArcIsClockwise(a) == ArcIsClockwise(b);
}

bool SameAttr(const LineAttr& a, const LineAttr& b) { return a.colour == b.colour && a.lineType == b.lineType; }

// Whether b's outline is a's from piece `first` on (round the chain), each piece reversed and in the
// reverse order when `reversed`.
bool SameFrom(const FigureState& a, const FigureState& b, bool kinds, size_t first, bool reversed) {
    const size_t n = a.outline.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = reversed ? (first + n - i) % n : (first + i) % n;
        ElementRecord e = reversed ? drawingload::Reversed(a.outline[j]) : a.outline[j];
        if (!SameElement(e, b.outline[i]) || !SameAttr(a.outlineAttrs[j], b.outlineAttrs[i])) return false;
        if (kinds && a.outlineKinds[j] != b.outlineKinds[i]) return false;
    }
    return true;
}

// The points of a figure, which no outline holds.
std::vector<const ElementRecord*> Points(const FigureState& s) {
    std::vector<const ElementRecord*> points;
    for (const ElementRecord& e : s.elements)
        if (e.kind == kKindPoint) points.push_back(&e);
    return points;
}

}  // namespace

// The plug-in turns the figures it picks its own way round (clockwise) and resolves their corners to
// arcs: the outline a drawing file holds stays what it was.
bool SameFigure(const FigureState& a, const FigureState& b, bool kinds) {
    if (a.layer != b.layer || a.part != b.part || a.closed != b.closed || a.outline.size() != b.outline.size())
        return false;
    std::vector<const ElementRecord*> pa = Points(a), pb = Points(b);
    if (pa.size() != pb.size()) return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (!SameElement(*pa[i], *pb[i]) || !SameAttr(a.attrs[static_cast<size_t>(pa[i] - a.elements.data())],
                                                      b.attrs[static_cast<size_t>(pb[i] - b.elements.data())]))
            return false;
    const size_t n = a.outline.size();
    if (n == 0) return true;
    for (size_t first = 0; first < (a.closed ? n : 1); ++first)
        if (SameFrom(a, b, kinds, first, false)) return true;
    for (size_t first = 0; first < (a.closed ? n : 1); ++first)
        if (SameFrom(a, b, kinds, a.closed ? first : n - 1, true)) return true;
    return false;
}

namespace drawingload {

namespace {

bool CreateFigure(Loader& l, const Piece& p) {
    if (p.elems.size() > kMaxFigureElements)
        return Fail(l, p.line,
                    "a figure of " + std::to_string(p.elems.size()) + " elements (at most " +
                        std::to_string(kMaxFigureElements) + ")");
    int32_t seg = VekSgmCreateSegment(0, 0);
    if (seg == -1 || VekSgmChangeLayer(seg, p.layer) != 0) return Fail(l, p.line, "the host refused a new figure");
    std::vector<int32_t> ids;
    for (const ElementRecord& rec : p.elems) {
        ids.push_back(VekFigCreateFigure(seg, &rec));
        if (ids.back() == -1) return Fail(l, p.line, "the host refused an element of this entity");
    }
    // The attributes once the chain is whole: the host finds a chain's elements by a table it renews
    // when the chain has changed, once for all of them.
    for (size_t i = 0; i < ids.size(); ++i) VekFigSetLineType(ids[i], &p.attrs[i]);
    // The flag is ours to say: a figure of our own may be open with meeting ends.
    VekFigSetClosed(seg, p.closed ? 1 : 0);
    if (p.part != -1) VekHstSetSegmentPart(seg, p.part);
    ++l.report->figures;
    if (p.closed) ++l.report->closedFigures;
    l.report->elements += p.elems.size();
    l.extras->figures.push_back(LoadedFigure{seg, p.sources, CaptureFigure(seg), p.mark != nullptr});
    return true;
}

}  // namespace

bool BuildFigures(Loader& l) {
    // Open pieces are chained within their layer and part; the rest are figures as they are.
    std::map<std::pair<int32_t, int32_t>, std::vector<Piece*>> groups;
    for (Piece& p : l.pieces)
        if (!p.closed && !p.sealed && !p.standalone) groups[{p.layer, p.part}].push_back(&p);
    std::vector<Piece> figures;
    for (auto& g : groups) ChainPieces(g.second, l.options.joinTolerance, &figures, l.report);
    for (Piece& p : l.pieces)
        if (p.closed || p.sealed || p.standalone) figures.push_back(std::move(p));
    // Figures in the order their first piece was met in the file.
    std::stable_sort(figures.begin(), figures.end(), [](const Piece& a, const Piece& b) { return a.order < b.order; });
    for (size_t i = 0; i < figures.size(); ++i) {
        Piece& f = figures[i];
        if (f.mark && !ApplyMarks(l, &f)) return false;
        if (f.foreign && !f.standalone) FindCorners(&f, l.report);
        if (!CreateFigure(l, f)) return false;
        f = Piece{};  // what the drawing now holds need not be held twice
        ShowProgress(l.progress, "building figures", i + 1, figures.size());
    }
    EndProgress(l.progress);
    return true;
}

}  // namespace drawingload
}  // namespace vekhost
