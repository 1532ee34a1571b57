// Pictures of the drawing through Cairo: one drawing routine for the PNG and the SVG surface.
#include "vekhost/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "settings/LineTypeRuns.h"
#include "settings/Tables.h"
#include "veklib/Build.h"

#if defined(TRELMOR_HAVE_CAIRO)
#include <cairo-svg.h>
#include <cairo.h>
#endif

namespace vekhost {

#if defined(TRELMOR_HAVE_CAIRO)
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Bounds {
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
    ElementRecord rec;
    LineAttr attr;
};

struct Figure {
    int32_t seg;
    int32_t layer;
    std::vector<Piece> pieces;
};

double Angle(Point2 c, Point2 p) { return std::atan2(p.y - c.y, p.x - c.x); }

// Start and end angles of an arc in the counter-clockwise sense that Cairo's arc takes.
void ArcAngles(const ElementRecord& r, double* a0, double* a1) {
    Point2 c = ArcCentre(r);
    double s = Angle(c, ArcStart(r)), e = Angle(c, ArcEnd(r));
    bool full = std::fabs(ArcStart(r).x - ArcEnd(r).x) < 1e-6 && std::fabs(ArcStart(r).y - ArcEnd(r).y) < 1e-6;
    if (ArcIsClockwise(r)) std::swap(s, e);
    if (full) e = s + 2 * kPi;
    while (e <= s) e += 2 * kPi;
    *a0 = s;
    *a1 = e;
}

void AddToBounds(Bounds* b, const ElementRecord& r) {
    if (r.kind == kKindLine) {
        b->Add(LineStart(r));
        b->Add(LineEnd(r));
    } else if (r.kind == kKindCircle) {
        Point2 c = CircleCentre(r);
        double rad = CircleRadius(r);
        b->Add({c.x - rad, c.y - rad});
        b->Add({c.x + rad, c.y + rad});
    } else if (r.kind == kKindArc) {
        double a0, a1;
        ArcAngles(r, &a0, &a1);
        Point2 c = ArcCentre(r);
        double rad = ArcRadius(r);
        for (int i = 0; i <= 64; ++i) {
            double a = a0 + (a1 - a0) * i / 64.0;
            b->Add({c.x + rad * std::cos(a), c.y + rad * std::sin(a)});
        }
    }
}

std::vector<Figure> ReadDrawing(Bounds* bounds) {
    std::vector<Figure> figures;
    for (int32_t seg : vekbuild::AllSegments()) {
        Figure f{seg, VekSgmGetLayer(seg), {}};
        int32_t n = VekHstGetOutline(seg, nullptr, nullptr, 0);
        std::vector<ElementRecord> recs(static_cast<size_t>(std::max(n, 0)));
        std::vector<int32_t> ids(recs.size());
        if (n > 0) VekHstGetOutline(seg, recs.data(), ids.data(), n);
        for (size_t i = 0; i < recs.size(); ++i) {
            LineAttr attr{};
            VekHstGetLineAttr(ids[i], &attr);
            f.pieces.push_back(Piece{recs[i], attr});
            AddToBounds(bounds, recs[i]);
        }
        figures.push_back(f);
    }
    return figures;
}

struct Rgb {
    double r, g, b;
};

// The swatch colour of a host colour number; an unknown number paints as entry 0.
Rgb SwatchOf(int32_t colour) {
    ColorTable table = BuildColorTable();
    const ColorEntry* hit = &table.entries[0];
    for (int32_t i = 1; i <= table.count; ++i)
        if (table.entries[i].number == colour) hit = &table.entries[i];
    return Rgb{hit->red / 255.0, hit->green / 255.0, hit->blue / 255.0};
}

// The dash pattern of a host line-type number, in device pixels, from the line-type image runs.
std::vector<double> DashesOf(int32_t lineType, double unitPx) {
    LineTypeTable table = BuildLineTypeTable();
    int entry = 0;
    for (int32_t i = 1; i <= table.count; ++i)
        if (table.entries[i].number == lineType) entry = i;
    const linetype::LineTypeRuns& runs = linetype::kLineTypeRuns[entry > 0 ? entry - 1 : 0];
    std::vector<double> dashes;
    if (runs.count < 2) return dashes;  // solid
    for (int i = 0; i < runs.count; ++i) dashes.push_back(runs.runs[i] * unitPx);
    if (dashes.size() % 2) dashes.push_back(2 * unitPx);
    return dashes;
}

void PathPiece(cairo_t* cr, const ElementRecord& r) {
    if (r.kind == kKindLine) {
        cairo_move_to(cr, LineStart(r).x, LineStart(r).y);
        cairo_line_to(cr, LineEnd(r).x, LineEnd(r).y);
    } else if (r.kind == kKindCircle) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, CircleCentre(r).x, CircleCentre(r).y, CircleRadius(r), 0, 2 * kPi);
    } else if (r.kind == kKindArc) {
        double a0, a1;
        ArcAngles(r, &a0, &a1);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ArcCentre(r).x, ArcCentre(r).y, ArcRadius(r), a0, a1);
    }
}

// The closed outline as one path for a fill: pieces joined head to tail in chain order.
void PathFigure(cairo_t* cr, const Figure& f) {
    bool first = true;
    for (const Piece& p : f.pieces) {
        const ElementRecord& r = p.rec;
        if (r.kind == kKindLine) {
            if (first) cairo_move_to(cr, LineStart(r).x, LineStart(r).y);
            cairo_line_to(cr, LineEnd(r).x, LineEnd(r).y);
        } else if (r.kind == kKindArc) {
            Point2 c = ArcCentre(r);
            double s = Angle(c, ArcStart(r)), e = Angle(c, ArcEnd(r));
            if (first) cairo_move_to(cr, ArcStart(r).x, ArcStart(r).y);
            if (ArcIsClockwise(r)) {
                while (e >= s) e -= 2 * kPi;
                cairo_arc_negative(cr, c.x, c.y, ArcRadius(r), s, e);
            } else {
                while (e <= s) e += 2 * kPi;
                cairo_arc(cr, c.x, c.y, ArcRadius(r), s, e);
            }
        } else if (r.kind == kKindCircle) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, CircleCentre(r).x, CircleCentre(r).y, CircleRadius(r), 0, 2 * kPi);
        }
        first = false;
    }
    cairo_close_path(cr);
}

// Strokes the current path in device space, so widths and dashes are in pixels whatever the scale.
void StrokeDevice(cairo_t* cr, Rgb c, double alpha, double widthPx, const std::vector<double>& dashes) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr, widthPx);
    cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawScaleBar(cairo_t* cr, double scale, double widthPx, double heightPx) {
    // The largest 1-2-5 length that fits in a fifth of the picture.
    double target = widthPx / 5.0 / scale, step = 1.0;
    while (step * 10 <= target) step *= 10;
    while (step > target) step /= 10;
    if (step * 5 <= target) step *= 5;
    else if (step * 2 <= target) step *= 2;
    double len = step * scale, x = 20, y = heightPx - 20;
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len, y);
    cairo_stroke(cr);
    char text[64];
    std::snprintf(text, sizeof text, "%g", step);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, x, y - 6);
    cairo_show_text(cr, text);
}

void Draw(cairo_t* cr, const PictureOptions& o, const std::vector<Figure>& figures, const Bounds& b, double w,
          double h, double margin) {
    cairo_set_source_rgb(cr, 0.07, 0.08, 0.10);  // a CAD host's dark field: every swatch colour reads on it
    cairo_paint(cr);
    double bw = std::max(b.x1 - b.x0, 1e-9), bh = std::max(b.y1 - b.y0, 1e-9);
    double scale = std::min((w - 2 * margin) / bw, (h - 2 * margin - 30) / bh);
    cairo_matrix_t m;
    cairo_matrix_init(&m, scale, 0, 0, -scale, margin - b.x0 * scale, h - margin + b.y0 * scale);
    for (int pass = 0; pass < 3; ++pass) {  // others, then picked, then made: new figures end on top
        for (const Figure& f : figures) {
            bool picked = o.picked.count(f.seg) > 0, made = o.made.count(f.seg) > 0;
            int want = made ? 2 : (picked ? 1 : 0);
            if (want != pass) continue;
            cairo_set_matrix(cr, &m);
            if (picked) {
                PathFigure(cr, f);
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 0.18);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            for (const Piece& p : f.pieces) {
                cairo_set_matrix(cr, &m);
                PathPiece(cr, p.rec);
                Rgb c = picked ? Rgb{0.72, 0.72, 0.72} : SwatchOf(p.attr.colour);
                StrokeDevice(cr, c, pass == 0 && !o.made.empty() ? 0.55 : 1.0, made || picked ? 2.0 : 1.2,
                             DashesOf(p.attr.lineType, 1.5));
            }
        }
    }
    cairo_identity_matrix(cr);
    DrawScaleBar(cr, scale, w, h);
    if (!o.title.empty()) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_set_font_size(cr, 15);
        cairo_move_to(cr, 20, 24);
        cairo_show_text(cr, o.title.c_str());
    }
}

template <class MakeSurface>
bool Render(const PictureOptions& o, std::string* error, MakeSurface make) {
    Bounds b;
    std::vector<Figure> figures = ReadDrawing(&b);
    if (b.Empty()) b = Bounds{0, 0, 100, 100};
    double margin = 40, w = o.widthPx;
    double aspect = (b.y1 - b.y0 + 1e-9) / (b.x1 - b.x0 + 1e-9);
    double h = std::clamp(std::round((w - 2 * margin) * aspect + 2 * margin + 30), 200.0, 4.0 * w);
    cairo_surface_t* surface = make(w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        *error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    Draw(cr, o, figures, b, w, h, margin);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface != nullptr;
}

}  // namespace

bool WritePng(const std::string& path, const PictureOptions& o, std::string* error) {
    cairo_surface_t* kept = nullptr;
    bool ok = Render(o, error, [&](double w, double h) {
        kept = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h));
        return kept;
    });
    if (!ok) return false;
    cairo_status_t st = cairo_surface_write_to_png(kept, path.c_str());
    cairo_surface_destroy(kept);
    if (st != CAIRO_STATUS_SUCCESS) {
        *error = path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

bool WriteSvg(const std::string& path, const PictureOptions& o, std::string* error) {
    cairo_surface_t* kept = nullptr;
    bool ok = Render(o, error, [&](double w, double h) {
        kept = cairo_svg_surface_create(path.c_str(), w, h);
        return kept;
    });
    if (!ok) return false;
    cairo_surface_finish(kept);
    cairo_status_t st = cairo_surface_status(kept);
    cairo_surface_destroy(kept);
    if (st != CAIRO_STATUS_SUCCESS) {
        *error = path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

#else

bool WritePng(const std::string& path, const PictureOptions&, std::string* error) {
    *error = path + ": this build of vekhost has no picture support";
    return false;
}

bool WriteSvg(const std::string& path, const PictureOptions&, std::string* error) {
    *error = path + ": this build of vekhost has no picture support";
    return false;
}

#endif

}  // namespace vekhost
