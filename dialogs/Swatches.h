// The colour swatches of the main dialog's rows and of the colour picker.
#pragma once

#include <string>

#include "platform/Dialog.h"

// A row's colour swatch in the main dialog. A name that is not a colour value name paints as MAINCOLOR01.
class StaticMainColor : public platform::CStatic {
public:
    StaticMainColor() = default;
    ~StaticMainColor() override;

    std::string mColorName = "MAINCOLOR01";

protected:
    const platform::MessageMap<platform::CStatic>* HandlerMap() const override;

private:
    void OnPaint(platform::PaintContext& dc);
};

// A swatch of the colour picker: the colour of its control id's row of the picker; black for any other id.
class StaticBkColor : public platform::CStatic {
public:
    StaticBkColor() = default;
    ~StaticBkColor() override;

protected:
    const platform::MessageMap<platform::CStatic>* HandlerMap() const override;

private:
    void OnPaint(platform::PaintContext& dc);
};

// The colour picker's swatch ids, in the order of the colour value names MAINCOLOR01..MAINCOLOR16.
constexpr int kColourSwatchCount = 16;
constexpr int kColourSwatchIds[kColourSwatchCount] = {17015, 17032, 17033, 17034, 17035, 17036, 17037, 17038,
                                                      17039, 17040, 17041, 17042, 17043, 17044, 17045, 17046};

// The swatch colour of a colour value name (ignoring case); MAINCOLOR01's for any other name.
platform::Colour SwatchColourOf(const std::string& name);
