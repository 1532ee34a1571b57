// The loader's last step: the pieces chained and made into the drawing's figures, each remembered with
// the entities it came from and what it was, for writing the file back around what a command changes.
#include <algorithm>
#include <cstring>
#include <map>

#include "vekhost/DrawingLoadParts.h"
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
    return s;
}

bool SameFigure(const FigureState& a, const FigureState& b) {
    if (a.layer != b.layer || a.part != b.part || a.closed != b.closed || a.elements.size() != b.elements.size())
        return false;
    for (size_t i = 0; i < a.elements.size(); ++i) {
        if (std::memcmp(&a.elements[i], &b.elements[i], sizeof(ElementRecord)) != 0) return false;
        if (a.attrs[i].colour != b.attrs[i].colour || a.attrs[i].lineType != b.attrs[i].lineType) return false;
    }
    return true;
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
    l.extras->figures.push_back(LoadedFigure{seg, p.sources, CaptureFigure(seg)});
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
