// Drawing an open headless dialog with Cairo, in the plain look of a Windows dialog.
#include "dialogs/tools/picture/DialogPicture.h"

#include <cairo.h>

#include <vector>

#include "platform/DialogHeadless.h"

namespace dialogpicture {

namespace {

using platform::Colour;
using platform::MakeColour;
using platform::Rect;
using platform::headless::Control;
using platform::headless::ControlKind;

// Korean texts need a face with Hangul; the template's "MS Shell Dlg" is drawn with this one, as the
// Windows tests substitute it.
constexpr const char* kFontFace = "NanumGothic";
// Set once on the context in WriteDialogPicture and never scaled, so the size is in picture pixels
// for all text, caption included.
constexpr double kFontPixels = 12;

constexpr Colour kFace = MakeColour(240, 240, 240);
constexpr Colour kText = MakeColour(0, 0, 0);
constexpr Colour kGreyText = MakeColour(109, 109, 109);
constexpr Colour kShadow = MakeColour(160, 160, 160);
constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kCaption = MakeColour(0, 84, 153);

void SetColour(cairo_t* cr, Colour c) {
    // Red comes from the lowest byte, green from the next and blue from the third, each brought
    // from 0..255 to Cairo's 0..1. The value 0x995400 gives red 0, green 84/255 (about 0.33) and
    // blue 153/255 (0.6).
    cairo_set_source_rgb(cr, (c & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, ((c >> 16) & 0xff) / 255.0);
}

void Fill(cairo_t* cr, double x, double y, double w, double h, Colour c) {
    SetColour(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A one-pixel outline just inside the rectangle.
void Outline(cairo_t* cr, const Rect& r, Colour c) {
    SetColour(cr, c);
    cairo_set_line_width(cr, 1);
    // Cairo centres a stroke on its path, so the path runs through pixel middles to stay sharp.
    // With left 10 and width 20 it goes from 10.5 to 29.5 and covers pixels 10 to 29 exactly.
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
    cairo_stroke(cr);
}

// A sunken one-pixel edge: shadow above and left, light below and right.
void SunkenEdge(cairo_t* cr, const Rect& r) {
    Fill(cr, r.left, r.top, r.Width(), 1, kShadow);
    Fill(cr, r.left, r.top, 1, r.Height(), kShadow);
    // The light edges come after the shadow, so they take the two shared corner pixels, bottom
    // left and top right.
    Fill(cr, r.left, r.bottom - 1, r.Width(), 1, kWhite);
    Fill(cr, r.right - 1, r.top, 1, r.Height(), kWhite);
}

enum class Align { kLeft, kCentre };

// One line of text in the rectangle, cut at its edges; vertically at the top or centred.
void Text(cairo_t* cr, const std::string& text, const Rect& r, Align align, bool centreVertically, Colour c) {
    if (text.empty()) return;
    // The save and restore pair confines the clip to this call. Cairo only ever narrows a clip, so
    // without the restore everything drawn later would be cut to this rectangle too.
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    // Centred text wider than the rectangle gets a start left of it and is clipped on both sides.
    // A width of 60 and an advance of 40 start the text 10 pixels in.
    double x = align == Align::kCentre ? r.left + (r.Width() - te.x_advance) / 2 : r.left;
    double lineHeight = fe.ascent + fe.descent;
    double top = centreVertically ? r.top + (r.Height() - lineHeight) / 2 : r.top;
    SetColour(cr, c);
    // Cairo places text by its baseline, hence the ascent added to the top of the line.
    cairo_move_to(cr, x, top + fe.ascent);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

// A paint context drawing into the picture at an origin, as a fresh Windows paint context would.
class CairoPaintContext : public platform::PaintContext {
public:
    CairoPaintContext(cairo_t* cr, int originX, int originY, Rect client)
        : mCr(cr), mX(originX), mY(originY), mClient(client) {}
    Rect ClientRect() const override { return mClient; }
    void FillSolid(const Rect& r, Colour colour) override {
        Fill(mCr, mX + r.left, mY + r.top, r.Width(), r.Height(), colour);
    }
    // A solid pen centred on the rectangle's edges, as GDI draws a Rectangle with a hollow brush.
    void DrawOutline(const Rect& r, int penWidth, Colour colour) override {
        SetColour(mCr, colour);
        cairo_set_line_width(mCr, penWidth);
        // Unlike Outline, the path lies on the edges themselves: a pen of width 2 covers one pixel
        // on either side of them.
        cairo_rectangle(mCr, mX + r.left, mY + r.top, r.Width(), r.Height());
        cairo_stroke(mCr);
    }
    Colour BackgroundColour() const override { return kWhite; }

private:
    cairo_t* mCr;
    int mX;
    int mY;
    Rect mClient;
};

// Moves both corners alike, so the size is kept.
Rect Offset(const Rect& r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void DrawImage(cairo_t* cr, const platform::headless::BitmapPixels& p, int x, int y) {
    // Each image pixel becomes its own one-pixel fill at whole coordinates, so the image is copied
    // unscaled; a width or height of 0 draws nothing.
    for (int row = 0; row < p.height; ++row)
        for (int col = 0; col < p.width; ++col) Fill(cr, x + col, y + row, 1, 1, p.At(col, row));
}

void DrawCheckBox(cairo_t* cr, const Control& c, const Rect& r) {
    Colour ink = c.enabled ? kText : kGreyText;
    const int box = 13;
    // The box is centred vertically in whole pixels: in a height of 20 it starts at (20 - 13) / 2
    // = 3, leaving 4 below.
    Rect b{r.left, r.top + (r.Height() - box) / 2, r.left + box, r.top + (r.Height() - box) / 2 + box};
    Fill(cr, b.left, b.top, box, box, c.enabled ? kWhite : kFace);
    Outline(cr, b, c.enabled ? MakeColour(51, 51, 51) : kShadow);
    if (c.checked) {
        SetColour(cr, ink);
        cairo_set_line_width(cr, 2);
        // The tick is one open path measured from the box's top left corner, down to its low point
        // and then up to the right.
        cairo_move_to(cr, b.left + 3, b.top + 6.5);
        cairo_line_to(cr, b.left + 5.5, b.top + 9);
        cairo_line_to(cr, b.left + 10, b.top + 3.5);
        cairo_stroke(cr);
    }
    Text(cr, c.text, Rect{b.right + 4, r.top, r.right, r.bottom}, Align::kLeft, true, ink);
}

void DrawGroupBox(cairo_t* cr, const Control& c, const Rect& r) {
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The frame's top line runs through the middle of the title's height: a line height of 14 puts
    // it 7 pixels below the top.
    int lineY = r.top + static_cast<int>((fe.ascent + fe.descent) / 2);
    // The grey and white outlines lie one pixel apart diagonally, which gives an etched groove.
    // Each is a pixel smaller than the control, so both stay inside it.
    Outline(cr, Rect{r.left, lineY, r.right - 1, r.bottom - 1}, kShadow);
    Outline(cr, Rect{r.left + 1, lineY + 1, r.right, r.bottom}, kWhite);
    if (c.text.empty()) return;
    cairo_text_extents_t te;
    cairo_text_extents(cr, c.text.c_str(), &te);
    int textWidth = static_cast<int>(te.x_advance) + 4;
    // Blanks the frame behind the title, so it must follow the outlines and precede the text. It
    // starts 2 pixels before the text and, with the 4 added to the width, ends about 2 after it.
    Fill(cr, r.left + 6, r.top, textWidth, fe.ascent + fe.descent, kFace);
    Text(cr, c.text, Rect{r.left + 8, r.top, r.left + 8 + textWidth, r.bottom}, Align::kLeft, false, kText);
}

void DrawButton(cairo_t* cr, const Control& c, const Rect& r) {
    // The button type is a number held in the masked bits, not a flag, so it is compared whole
    // after masking.
    bool isDefault = (c.source->style & platform::headless::kBsTypeMask) == platform::headless::kBsDefPushButton;
    Fill(cr, r.left, r.top, r.Width(), r.Height(), MakeColour(225, 225, 225));
    Outline(cr, r, isDefault ? MakeColour(0, 120, 215) : MakeColour(173, 173, 173));
    if (isDefault) Outline(cr, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, MakeColour(0, 120, 215));
    Text(cr, c.text, r, Align::kCentre, true, c.enabled ? kText : kGreyText);
}

void DrawEdit(cairo_t* cr, const Control& c, const Rect& r) {
    Fill(cr, r.left, r.top, r.Width(), r.Height(), c.enabled ? kWhite : kFace);
    Outline(cr, r, MakeColour(122, 122, 122));
    Text(cr, c.text, Rect{r.left + 4, r.top + 2, r.right - 3, r.bottom - 2}, Align::kLeft, true,
         c.enabled ? kText : kGreyText);
}

void DrawStatic(cairo_t* cr, platform::CDialog& dialog, const Control& c, const Rect& r) {
    int border = c.BorderWidth();
    // The client area has its own origin at 0,0 and loses the border on both sides: a 50 by 20
    // control with a border of 2 leaves 46 by 16.
    Rect client{0, 0, r.Width() - 2 * border, r.Height() - 2 * border};
    if (border == 1) SunkenEdge(cr, r);
    if (border == 2) {
        SunkenEdge(cr, r);
        Outline(cr, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, MakeColour(105, 105, 105));
    }
    // Pixels come first, then the control's own painting, and the text is drawn only when neither
    // applies.
    if (const platform::headless::BitmapPixels* p = platform::headless::PixelsOf(c.image)) {
        DrawImage(cr, *p, r.left + border, r.top + border);
        return;
    }
    CairoPaintContext dc(cr, r.left + border, r.top + border, client);
    if (platform::headless::PaintControl(dialog, c.source->id, dc)) return;
    Text(cr, c.text, r, Align::kLeft, false, c.enabled ? kText : kGreyText);
}

void DrawControl(cairo_t* cr, platform::CDialog& dialog, const Control& c) {
    // Control rectangles are relative to the client area: one at (10, 10) lands at (13, 35) in the
    // picture.
    Rect r = Offset(c.rect, kClientLeft, kClientTop);
    switch (c.source->kind) {
        case ControlKind::kGroupBox:
            DrawGroupBox(cr, c, r);
            break;
        case ControlKind::kCheckBox:
            DrawCheckBox(cr, c, r);
            break;
        case ControlKind::kPushButton:
            DrawButton(cr, c, r);
            break;
        case ControlKind::kEdit:
            DrawEdit(cr, c, r);
            break;
        case ControlKind::kLabel:
        case ControlKind::kBitmap:
            DrawStatic(cr, dialog, c, r);
            break;
    }
}

void DrawFrame(cairo_t* cr, const platform::DialogWindow& w, int width, int height) {
    // The caption colour covers the whole picture first; what the client fill leaves uncovered
    // becomes the border and the caption bar.
    Fill(cr, 0, 0, width, height, kCaption);
    Fill(cr, kClientLeft, kClientTop, w.client.Width(), w.client.Height(), kFace);
    cairo_select_font_face(cr, kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Text(cr, w.source->caption, Rect{8, kFrameBorder, width - 30, kClientTop}, Align::kLeft, true, kWhite);
    Text(cr, "x", Rect{width - 24, kFrameBorder, width - 6, kClientTop}, Align::kCentre, true, kWhite);
    // Text uses whatever face is selected, so the normal weight must be back before the controls
    // are drawn.
    cairo_select_font_face(cr, kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace

bool WriteDialogPicture(platform::CDialog& dialog, const std::string& pngPath, std::string* error) {
    std::string ignored;
    // A caller may pass null; the local string then takes the message, and later writes need no
    // check.
    if (!error) error = &ignored;
    const platform::DialogWindow* w = dialog.Window();
    if (!w) {
        *error = "the dialog is not open";
        return false;
    }
    // The border counts on both sides, while the height has the caption and border above and the
    // border below: a client of 200 by 100 gives 206 by 128.
    int width = w->client.Width() + 2 * kFrameBorder;
    int height = w->client.Height() + kClientTop + kFrameBorder;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_size(cr, kFontPixels);
    DrawFrame(cr, *w, width, height);
    CairoPaintContext dialogContext(cr, kClientLeft, kClientTop, w->client);
    // The dialog's own painting goes before the controls, which therefore lie on top of it.
    platform::headless::PaintDialog(dialog, dialogContext);
    for (const Control& c : w->controls) DrawControl(cr, dialog, c);
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
    // Released before the status is looked at, so success and failure both free it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = pngPath + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace dialogpicture
