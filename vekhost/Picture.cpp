// Pictures of the drawing through Cairo: one drawing routine for the PNG and the SVG surface.
#include "vekhost/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/FileOut.h"
#include "vekhost/HostStyles.h"
#include "vekhost/Module.h"
#include "vekhost/Outline.h"
#include "veklib/Build.h"
#include "veklib/Geom.h"

#if defined(TRELMOR_HAVE_CAIRO)
#include <cairo-svg.h>
#include <cairo.h>
#endif

namespace vekhost {

#if defined(TRELMOR_HAVE_CAIRO)
namespace {

// The legend takes a column of this width to the right of the drawing area. The margin is kept on
// all four sides of the drawing, and the title has a strip of its own above it.
constexpr double kLegendWidthPx = 300;
constexpr double kMarginPx = 40;
constexpr double kTitlePx = 30;

struct Bounds {
    // Starts inside out, so the first point added sets all four sides. Until then x0 is greater
    // than x1, which is what Empty tests; a single point gives x0 equal to x1 and is not empty.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(Point2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool Empty() const { return x0 > x1; }
};

struct Piece {
    // One outline record or point, together with the attributes of the element it came from.
    ElementRecord rec;
    LineAttr attr;
};

struct Figure {
    int32_t seg;
    int32_t layer;
    std::vector<Piece> pieces;
};

struct Rgb {
    double r, g, b;
};
// For figures that were neither picked nor made, when the originals are to be greyed; the lighter
// grey below is for picked ones.
const Rgb kGrey{0.62, 0.62, 0.64};
const Rgb kPickedGrey{0.80, 0.80, 0.82};

// The swatch colour of a host colour number; an unknown number paints white, as the colour table's
// fallback entry is.
Rgb ColourOf(int32_t colour) {
    int32_t rgb = SwatchOf(colour);
    if (rgb < 0) rgb = 0xFFFFFF;
    // Splits the number into red, green and blue, each scaled to 0 to 1: 0xFF8000 becomes 1, about
    // 0.5 and 0.
    return Rgb{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

// Cairo's dashes for a line type, in pixels. An odd run list repeats with its last dash joining the
// first (as the line-type image shows it): merged into an even list, started part-way into that dash.
void DashesOf(int32_t lineType, double unitPx, std::vector<double>* dashes, double* offset) {
    std::vector<int> runs = LineTypeRunsOf(lineType);
    dashes->clear();
    *offset = 0;
    if (runs.empty()) return;
    // With runs 6, 2, 3 and 1.5 pixels a unit, the list becomes 9, 2, giving dashes of 13.5 and 3
    // pixels with an offset of 4.5. The line starts with the remaining 9 pixels of the first dash,
    // and each later repeat shows the joined one. A single run ends as an empty list, a solid
    // line.
    if (runs.size() % 2) {
        *offset = runs.back() * unitPx;
        runs.front() += runs.back();
        runs.pop_back();
    }
    for (int r : runs) dashes->push_back(r * unitPx);
}

void ArcAngles(const ElementRecord& r, double* a0, double* a1) {
    Point2 c = ArcCentre(r);
    double s = std::atan2(ArcStart(r).y - c.y, ArcStart(r).x - c.x);
    double sweep = vek::ArcSweep(r);
    // cairo_arc draws towards growing angles, so a clockwise arc is given from its end back to its
    // start: starting at 90 degrees with a sweep of 90, it is drawn from 0 to 90. The curve is the
    // same, but dashes begin at the other end.
    if (ArcIsClockwise(r)) {
        *a0 = s - sweep;
        *a1 = s;
    } else {
        *a0 = s;
        *a1 = s + sweep;
    }
}

std::vector<Figure> ReadDrawing(Bounds* bounds) {
    std::vector<Figure> figures;
    for (int32_t seg : vekbuild::AllSegments()) {
        Figure f{seg, VekSgmGetLayer(seg), {}};
        std::vector<int32_t> ids;
        std::vector<ElementRecord> recs = OutlineRecords(seg, &ids);
        // The ids run parallel to the records, so each piece gets the attributes of its own
        // element, even where a corner was turned into an arc or a chamfer.
        for (size_t i = 0; i < recs.size(); ++i) {
            LineAttr attr{};
            VekHstGetLineAttr(ids[i], &attr);
            f.pieces.push_back(Piece{recs[i], attr});
        }
        double x0, y0, x1, y1;
        // Two opposite corners are enough to widen the bounds by the whole figure.
        if (FigureExtents(seg, &x0, &y0, &x1, &y1)) bounds->Add({x0, y0}), bounds->Add({x1, y1});
        // Points are gathered from the segment's element list, apart from the outline. They widen
        // the bounds too, so a figure of points alone still comes into view.
        for (int32_t e : vekbuild::ElementIds(seg)) {
            ElementRecord r{};
            FigureRef ref{0, e};
            VekFigGetFigure(&ref, &r);
            if (r.kind != kKindPoint) continue;
            LineAttr attr{};
            VekHstGetLineAttr(e, &attr);
            f.pieces.push_back(Piece{r, attr});
            bounds->Add(PointPosition(r));
        }
        figures.push_back(f);
    }
    return figures;
}

// Adds one piece as a sub-path of its own for stroking. A point adds nothing, as DrawPoint handles
// it.
void PathPiece(cairo_t* cr, const ElementRecord& r) {
    if (r.kind == kKindLine) {
        cairo_move_to(cr, LineStart(r).x, LineStart(r).y);
        cairo_line_to(cr, LineEnd(r).x, LineEnd(r).y);
    } else if (r.kind == kKindCircle) {
        // Without a new sub-path, cairo_arc would draw a line from the current point to the start
        // of the arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, CircleCentre(r).x, CircleCentre(r).y, CircleRadius(r), 0, vek::kTwoPi);
    } else if (r.kind == kKindArc) {
        double a0, a1;
        ArcAngles(r, &a0, &a1);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ArcCentre(r).x, ArcCentre(r).y, ArcRadius(r), a0, a1);
    }
}

// The closed outline as one path for a fill: pieces joined head to tail in chain order.
void PathFigure(cairo_t* cr, const Figure& f) {
    // Only the first piece moves the pen. Later ones go on from where the one before ended, so
    // that the fill sees one closed region and not a set of loose strokes.
    bool first = true;
    for (const Piece& p : f.pieces) {
        const ElementRecord& r = p.rec;
        if (r.kind == kKindLine) {
            if (first) cairo_move_to(cr, LineStart(r).x, LineStart(r).y);
            cairo_line_to(cr, LineEnd(r).x, LineEnd(r).y);
        } else if (r.kind == kKindArc) {
            Point2 c = ArcCentre(r);
            double s = std::atan2(ArcStart(r).y - c.y, ArcStart(r).x - c.x), sweep = vek::ArcSweep(r);
            if (first) cairo_move_to(cr, ArcStart(r).x, ArcStart(r).y);
            // Unlike in ArcAngles, the direction must be kept, since the next piece goes on from
            // the arc's end. Drawn the other way round, the path would jump across the figure.
            if (ArcIsClockwise(r))
                cairo_arc_negative(cr, c.x, c.y, ArcRadius(r), s, s - sweep);
            else
                cairo_arc(cr, c.x, c.y, ArcRadius(r), s, s + sweep);
        } else if (r.kind == kKindCircle) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, CircleCentre(r).x, CircleCentre(r).y, CircleRadius(r), 0, vek::kTwoPi);
        }
        first = false;
    }
    cairo_close_path(cr);
}

// Strokes the current path in device space, so widths and dashes are in pixels whatever the scale.
void StrokeDevice(cairo_t* cr, Rgb c, double widthPx, int32_t lineType) {
    std::vector<double> dashes;
    double offset = 0;
    DashesOf(lineType, 1.5, &dashes, &offset);
    // Cairo stores a path already transformed, so changing the matrix now leaves its shape alone
    // and affects only the pen and the dashes. The restore brings back matrix, colour, width and
    // dashes; the path itself is used up by the stroke.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, widthPx);
    cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()), offset);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawPoint(cairo_t* cr, const cairo_matrix_t& m, Point2 p, Rgb c) {
    // The position is put through the drawing's matrix by hand while the caller has set the
    // identity matrix, so the cross stays 6 pixels wide at every scale.
    double x = p.x, y = p.y;
    cairo_matrix_transform_point(&m, &x, &y);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, x - 3, y);
    cairo_line_to(cr, x + 3, y);
    cairo_move_to(cr, x, y - 3);
    cairo_line_to(cr, x, y + 3);
    cairo_stroke(cr);
}

// Cairo draws UTF-8 only and stops drawing at the first text that is not: a layer's name may hold the
// bytes of another code page (the host's CP949), and each byte that does not form UTF-8 is shown as '?'.
std::string Utf8Shown(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: C3 starts two bytes, while B0 is a
        // continuation byte, cannot start anything and gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text fails here, before the next loop would read
        // past it.
        bool ok = len > 0 && i + len <= text.size();
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        if (ok && len > 1) ok = c >= 0xC2 && c <= 0xF4;  // no overlong or out-of-range leads
        out += ok ? text.substr(i, len) : "?";
        // After a bad byte only that byte is skipped, so valid text right behind it is still
        // found. The bytes B0 A1 thus come out as two question marks.
        i += ok ? len : 1;
    }
    return out;
}

void DrawScaleBar(cairo_t* cr, double scale, double widthPx, double heightPx, const std::string& unit) {
    // The largest 1-2-5 length that fits in a fifth of the drawing.
    double target = widthPx / 5.0 / scale, step = 1.0;
    while (step * 10 <= target) step *= 10;
    while (step > target) step /= 10;
    // For a width of 880 pixels and about 6.67 pixels a unit, the target is 176 / 6.67 = 26.4
    // units. The step stops at 10; five times that is too long, twice fits, and the bar stands for
    // 20 units, about 133 pixels.
    if (step * 5 <= target)
        step *= 5;
    else if (step * 2 <= target)
        step *= 2;
    double len = step * scale, x = 20, y = heightPx - 20;
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len, y);
    cairo_move_to(cr, x, y - 4);
    cairo_line_to(cr, x, y + 4);
    cairo_move_to(cr, x + len, y - 4);
    cairo_line_to(cr, x + len, y + 4);
    cairo_stroke(cr);
    char text[64];
    std::snprintf(text, sizeof text, "%g %s", step, Utf8Shown(unit).c_str());
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, x, y - 8);
    cairo_show_text(cr, text);
}

// One legend row per layer: a sample of its stroke, the layer's name and what it holds.
struct LegendRow {
    int32_t layer = 0;
    // Counts of the layer's figures that have at least one piece; picked and made count those of
    // them found in the options' sets.
    size_t figures = 0, picked = 0, made = 0;
    Rgb colour{};
    int32_t lineType = 0;
    bool bold = false;
};

std::vector<LegendRow> LegendRows(const PictureOptions& o, const std::vector<Figure>& figures) {
    std::map<int32_t, LegendRow> rows;
    for (const Figure& f : figures) {
        // A figure without pieces shows nothing, so it neither counts nor opens a row, and there
        // is a first piece to take the sample from below.
        if (f.pieces.empty()) continue;
        LegendRow& row = rows[f.layer];
        bool made = o.made.count(f.seg) > 0, picked = o.picked.count(f.seg) > 0;
        // The sample follows the layer's first figure until the first made one turns up, which
        // then replaces it; later figures only add to the counts.
        if (row.figures == 0 || (made && row.made == 0)) {
            row.layer = f.layer;
            row.colour = made || !o.greyOriginals ? ColourOf(f.pieces[0].attr.colour) : kGrey;
            if (picked) row.colour = kPickedGrey;
            row.lineType = made || !o.greyOriginals ? f.pieces[0].attr.lineType : HostLineTypes().front();
            row.bold = made || picked;
        }
        ++row.figures;
        row.picked += picked;
        row.made += made;
    }
    std::vector<LegendRow> out;
    // The map yields the rows by rising layer number, and the stable sort keeps that order among
    // equal counts. Layers 3, 6 and 9 with 0, 2 and 0 new figures come out as 6, 3, 9.
    for (auto& kv : rows) out.push_back(kv.second);
    // The layers of the new figures come first: they are what the picture is about.
    std::stable_sort(out.begin(), out.end(), [](const LegendRow& a, const LegendRow& b) { return a.made > b.made; });
    return out;
}

// Expects the identity matrix, as x and top are page pixels; top is the baseline of the heading.
void DrawLegend(cairo_t* cr, const std::vector<LegendRow>& rows, double x, double top) {
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, x, top);
    cairo_show_text(cr, "Layers");
    double y = top + 24;
    cairo_set_font_size(cr, 12);
    for (const LegendRow& row : rows) {
        cairo_move_to(cr, x, y - 4);
        cairo_line_to(cr, x + 36, y - 4);
        // The stroke uses up the sample line and restores the graphics state, so the text after it
        // is not affected by the row's dashes.
        StrokeDevice(cr, row.colour, row.bold ? 2.0 : 1.2, row.lineType);
        std::string name = VekLyrGetName(row.layer);
        std::string label =
            name.empty() ? "layer " + std::to_string(row.layer) : name + " (" + std::to_string(row.layer) + ")";
        label += ": " + std::to_string(row.figures) + (row.figures == 1 ? " figure" : " figures");
        // Says just "new" when all the layer's figures are, otherwise how many, as in "CUT (6): 3
        // figures, 1 new, 2 picked".
        if (row.made) label += row.made == row.figures ? ", new" : ", " + std::to_string(row.made) + " new";
        if (row.picked) label += ", " + std::to_string(row.picked) + " picked";
        if (!VekLyrGetVisibility(row.layer)) label += ", hidden";
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, x + 46, y);
        cairo_show_text(cr, Utf8Shown(label).c_str());
        y += 20;
    }
}

struct Layout {
    double drawWidth, width, height, scale;
    cairo_matrix_t matrix;
};

Layout MakeLayout(const PictureOptions& o, const Bounds& b, size_t legendRows) {
    Layout l;
    l.drawWidth = o.widthPx;
    l.width = l.drawWidth + kLegendWidthPx;
    // The lower limit avoids a division by zero when the drawing is a single point or a straight
    // horizontal or vertical line.
    double bw = std::max(b.x1 - b.x0, 1e-9), bh = std::max(b.y1 - b.y0, 1e-9);
    // Keeps a tall, narrow drawing from asking for an endless page; beyond four times its width it
    // is scaled down to fit.
    double aspect = std::min(bh / bw, 4.0);
    double legendHeight = 60 + 20.0 * static_cast<double>(legendRows);
    l.height =
        std::max({std::round((l.drawWidth - 2 * kMarginPx) * aspect + 2 * kMarginPx + kTitlePx), 200.0, legendHeight});
    // The smaller of the two scales makes the drawing fit both ways. For 880 pixels and a drawing
    // of 120 by 60, the aspect is 0.5, the height 800 * 0.5 + 80 + 30 = 510, and both scales are
    // 800 / 120 = 400 / 60, about 6.67.
    l.scale = std::min((l.drawWidth - 2 * kMarginPx) / bw, (l.height - 2 * kMarginPx - kTitlePx) / bh);
    // Centred in the drawing area; y grows upwards in the drawing, downwards on the page.
    double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    double px = l.drawWidth / 2, py = kTitlePx + (l.height - kTitlePx) / 2;
    // The negative y scale turns the drawing upright, and the two offsets put its centre (cx, cy)
    // exactly on the page point (px, py).
    cairo_matrix_init(&l.matrix, l.scale, 0, 0, -l.scale, px - cx * l.scale, py + cy * l.scale);
    return l;
}

void Draw(cairo_t* cr, const PictureOptions& o, const std::vector<Figure>& figures, const Layout& l) {
    cairo_set_source_rgb(cr, 0.07, 0.08, 0.10);  // a CAD host's dark field: every swatch colour reads on it
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (int pass = 0; pass < 3; ++pass) {  // others, then picked, then made: new figures end on top
        for (const Figure& f : figures) {
            bool picked = o.picked.count(f.seg) > 0, made = o.made.count(f.seg) > 0;
            if ((made ? 2 : (picked ? 1 : 0)) != pass) continue;
            cairo_set_matrix(cr, &l.matrix);
            // The fill is nearly transparent and goes under the figure's own strokes. An open
            // figure is left out, since closing its path would invent an edge.
            if (picked && VekFigIsClosed(f.seg)) {
                PathFigure(cr, f);
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 0.18);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            for (const Piece& p : f.pieces) {
                // A figure keeps its own colour and line type if it was made, or if it was not
                // picked and greying is off. The rest get a grey and the host's first line type.
                bool own = made || (!picked && !o.greyOriginals);
                Rgb c = own ? ColourOf(p.attr.colour) : (picked ? kPickedGrey : kGrey);
                if (p.rec.kind == kKindPoint) {
                    // DrawPoint works in page pixels; the drawing's matrix is put back for the
                    // pieces that follow.
                    cairo_identity_matrix(cr);
                    DrawPoint(cr, l.matrix, PointPosition(p.rec), c);
                    cairo_set_matrix(cr, &l.matrix);
                    continue;
                }
                cairo_set_matrix(cr, &l.matrix);
                PathPiece(cr, p.rec);
                StrokeDevice(cr, c, made || picked ? 2.0 : 1.2, own ? p.attr.lineType : HostLineTypes().front());
            }
        }
    }
    // The scale bar, legend and title are laid out in page pixels.
    cairo_identity_matrix(cr);
    DrawScaleBar(cr, l.scale, l.drawWidth, l.height, o.unit);
    DrawLegend(cr, LegendRows(o, figures), l.drawWidth + 10, kTitlePx + 10);
    if (!o.title.empty()) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_set_font_size(cr, 15);
        cairo_move_to(cr, 20, 24);
        cairo_show_text(cr, Utf8Shown(o.title).c_str());
    }
}

// Cairo hands the picture over in pieces; they are kept in memory, so the file is written (or not) with
// the run's other outputs. Nothing may be thrown back through Cairo.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        // The closure is the byte string that Render was given, so it has to outlive the surface's
        // last write.
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

bool CairoFailed(cairo_status_t status, std::string* error) {
    // True means failure; the message is left alone on success.
    if (status == CAIRO_STATUS_SUCCESS) return false;
    *error = std::string("the picture cannot be drawn (") + cairo_status_to_string(status) + ")";
    return true;
}

// Renders onto the surface `make` creates at the picture's size; `finish` hands its bytes over.
template <class MakeSurface, class Finish>
bool Render(const PictureOptions& o, std::string* bytes, std::string* error, MakeSurface make, Finish finish) {
    Bounds b;
    std::vector<Figure> figures = ReadDrawing(&b);
    // With nothing to show, a field of 100 by 100 units stands in, so the scale can still be
    // worked out.
    if (b.Empty()) b = Bounds{0, 0, 100, 100};
    // The number of legend rows is needed before the surface exists, because it can raise the
    // height of the page.
    Layout l = MakeLayout(o, b, LegendRows(o, figures).size());
    // Must come before the surface is made: an SVG surface writes into this string, and clearing
    // it later would lose what it had written.
    bytes->clear();
    cairo_surface_t* surface = make(bytes, l.width, l.height);
    // Cairo answers a failed creation with a surface in an error state, not with null, so its
    // status is asked for and it is destroyed like any other.
    if (CairoFailed(cairo_surface_status(surface), error)) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    Draw(cr, o, figures, l);
    cairo_destroy(cr);
    // Only after this step are the bytes complete: PNG data is written here, and an SVG document
    // gets its end.
    cairo_status_t st = finish(surface, bytes);
    cairo_surface_destroy(surface);
    return !CairoFailed(st, error);
}

}  // namespace

bool PngBytes(const PictureOptions& o, std::string* bytes, std::string* error) {
    return Render(
        o, bytes, error,
        [](std::string*, double w, double h) {
            return cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h));
        },
        [](cairo_surface_t* s, std::string* out) {
            // Makes sure that pending drawing has reached the pixels before they are encoded.
            cairo_surface_flush(s);
            return cairo_surface_write_to_png_stream(s, AppendBytes, out);
        });
}

bool SvgBytes(const PictureOptions& o, std::string* bytes, std::string* error) {
    return Render(
        o, bytes, error,
        [](std::string* out, double w, double h) {
            return cairo_svg_surface_create_for_stream(AppendBytes, out, w, h);
        },
        [](cairo_surface_t* s, std::string*) {
            // Finishing writes what is left of the document through AppendBytes, so a failure
            // there shows up only in the status read afterwards.
            cairo_surface_finish(s);
            return cairo_surface_status(s);
        });
}

#else

// Without Cairo the same two functions exist and fail with a message, so callers need no
// conditional code.
bool PngBytes(const PictureOptions&, std::string*, std::string* error) {
    *error = "this build of vekhost has no picture support";
    return false;
}

bool SvgBytes(const PictureOptions&, std::string*, std::string* error) {
    *error = "this build of vekhost has no picture support";
    return false;
}

#endif

namespace {

bool WritePicture(bool (*render)(const PictureOptions&, std::string*, std::string*), const std::string& path,
                  const PictureOptions& o, std::string* error) {
    std::string bytes;
    // The picture is complete in memory before the path is touched, so a failed rendering leaves
    // an older file there as it was. Only a rendering error gets the path put in front of it here.
    if (render(o, &bytes, error)) return platform::WriteFileAtomically(path, bytes, error);
    *error = path + ": " + *error;
    return false;
}

}  // namespace

bool WritePng(const std::string& path, const PictureOptions& o, std::string* error) {
    return WritePicture(PngBytes, path, o, error);
}

bool WriteSvg(const std::string& path, const PictureOptions& o, std::string* error) {
    return WritePicture(SvgBytes, path, o, error);
}

}  // namespace vekhost
