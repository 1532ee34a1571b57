// The colour and line-type pickers: small modal dialogs of swatches that choose one row's value name.
#pragma once

#include <cstddef>
#include <string>

#include "dialogs/Swatches.h"
#include "platform/Dialog.h"

// What both pickers share: the selected name and the one selected before it, whose frame the next paint
// draws over, and their keys. Name comparisons ignore case.
class SwatchPicker : public platform::CDialog {
public:
    SwatchPicker(int templateId, platform::CDialog* parent, const char* initialName);
    ~SwatchPicker() override;

    // The calling protocol's preselection: when the row's current name differs from mSelName (ignoring
    // case), mPrevName takes mSelName and mSelName takes the current name.
    void Preselect(const std::string& current);
    // Selects a swatch's name; selecting the selected name again changes nothing and repaints nothing.
    void SelectName(const std::string& name);
    // The control id of the swatch a name belongs to; the first swatch's for a name not in the table.
    virtual int SwatchIdOf(const std::string& name) const = 0;

    std::string mSelName;
    std::string mPrevName;

protected:
    // Enter and Space confirm, Esc cancels, whichever control has the focus.
    int PreTranslateMessage(const platform::Message& msg) override;
    void OnSwatchClicked(int id);
    void OnSwatchDoubleClicked(int id);
    void OnPaint(platform::PaintContext& dc);
    // The value name of the swatch `id`; empty for any other control.
    virtual std::string NameOfSwatch(int id) const = 0;
    // Click and double-click entries for every swatch, and the picker's own painting.
    template <class Picker, size_t N>
    static const platform::MessageMap<platform::CDialog>* SwatchMessageMap(const int (&ids)[N]);
};

class VkStColorDlg : public SwatchPicker {
public:
    static constexpr int kTemplateId = 17079;
    explicit VkStColorDlg(platform::CDialog* parent);
    ~VkStColorDlg() override;

    int SwatchIdOf(const std::string& name) const override { return ColorNameToId(name); }
    static int ColorNameToId(const std::string& name);

protected:
    const platform::MessageMap<platform::CDialog>* HandlerMap() const override;
    void ExchangeData(platform::DataExchange& dx) override;
    int OnInitDialog() override;
    std::string NameOfSwatch(int id) const override;

private:
    StaticBkColor mSwatches[kColourSwatchCount];
};

class VkStLTypeDlg : public SwatchPicker {
public:
    static constexpr int kTemplateId = 17080;
    explicit VkStLTypeDlg(platform::CDialog* parent);
    ~VkStLTypeDlg() override;

    int SwatchIdOf(const std::string& name) const override { return LineTypeNameToId(name); }
    static int LineTypeNameToId(const std::string& name);

protected:
    const platform::MessageMap<platform::CDialog>* HandlerMap() const override;
    int OnInitDialog() override;
    std::string NameOfSwatch(int id) const override;
};

// The line-type picker's swatch ids, in the order of the line-type value names LINETYPE01..LINETYPE10.
constexpr int kLineTypeSwatchCount = 10;
constexpr int kLineTypeSwatchIds[kLineTypeSwatchCount] = {17016, 17078, 17079, 17080, 17081,
                                                          17082, 17083, 17084, 17085, 17086};
// The line-type images: bitmap 17045 + nn shows LINETYPEnn.
constexpr int kLineTypeBitmapFirst = 17046;
// The image of a line-type value name (ignoring case); LINETYPE01's for any other name.
int LineTypeBitmapId(const std::string& name);
