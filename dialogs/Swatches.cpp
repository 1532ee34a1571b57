// The colour swatches paint their whole client rectangle; the sunken edge is the control's own frame.
#include "dialogs/Swatches.h"

#include "settings/Tables.h"

namespace {

// Paints swatches in one solid colour from the shared colour table, where the first swatch colour
// is entry 1. A main-dialog swatch looks its entry up by name, a picker swatch by its control id's
// position.
platform::Colour ColourOfEntry(int entry) { return PackedColor(SharedColorTable().entries[entry]); }

}  // namespace

platform::Colour SwatchColourOf(const std::string& name) {
    int entry = FindColor(SharedColorTable(), name);
    return ColourOfEntry(entry > 0 ? entry : 1);
}

StaticMainColor::~StaticMainColor() = default;

const platform::MessageMap<platform::CStatic>* StaticMainColor::HandlerMap() const {
    static const platform::MessageMap<platform::CStatic> map{
        nullptr, 0, platform::PaintHandler<platform::CStatic>(&StaticMainColor::OnPaint)};
    return &map;
}

// The name is looked up at every paint, so a changed mColorName shows once the swatch is
// repainted.
void StaticMainColor::OnPaint(platform::PaintContext& dc) { dc.FillSolid(dc.ClientRect(), SwatchColourOf(mColorName)); }

StaticBkColor::~StaticBkColor() = default;

const platform::MessageMap<platform::CStatic>* StaticBkColor::HandlerMap() const {
    static const platform::MessageMap<platform::CStatic> map{
        nullptr, 0, platform::PaintHandler<platform::CStatic>(&StaticBkColor::OnPaint)};
    return &map;
}

void StaticBkColor::OnPaint(platform::PaintContext& dc) {
    platform::Colour colour = platform::MakeColour(0, 0, 0);
    // Control 17035 matches at i = 4 and takes entry 5; without a match the black set above stays.
    for (int i = 0; i < kColourSwatchCount; ++i)
        if (kColourSwatchIds[i] == ControlId()) colour = ColourOfEntry(i + 1);
    dc.FillSolid(dc.ClientRect(), colour);
}
