// The main settings dialog: every setting, read from the registry at opening and saved after OK.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/Swatches.h"
#include "platform/Dialog.h"
#include "settings/Rows.h"

// The rows in their order: corner and chamfer rows 1-5, contour rows 11-14, hole rows 21-23.
constexpr int kDialogRowCount = kRowCount;

// A row's colour is kept by its swatch (mColorSwatches), so its field holds nothing.
struct ColourInSwatch {};
// The type of a column's field in the dialog: flags as numbers, texts and line-type names as text.
template <Column c>
using DialogField = std::conditional_t<ColumnForm(c) == SettingForm::kFlag, int32_t,
                                       std::conditional_t<ColumnForm(c) == SettingForm::kColour, ColourInSwatch,
                                                          std::string>>;

class TrelmorDlg : public platform::CDialog {
public:
    static constexpr int kTemplateId = 12000;

    // The dialog has no parent window.
    TrelmorDlg();
    ~TrelmorDlg() override;

    // Writes all 96 values (rows 21-23 write mLayerN before mCodeN); true, write failures ignored.
    bool SaveToRegistry();
    // Reads all 96 values into the fields and the controls; a value that cannot be read takes its
    // default, which is written back at once. True.
    bool LoadFromRegistry();
    // Shows the image of a line-type value name in a row's line-type swatch (LINETYPE01's for any other
    // name); a row number outside the table does nothing.
    void SetLineTypeImage(int row, const std::string& name);
    // Enables each group of controls when its flag is set, disables it when clear.
    void UpdateControlStates();

    // The registry sub-key every value of the dialog goes to.
    std::string mSubKeyName;

    // The settings, each named as its registry value: flags 0 or 1, texts and line-type names exactly as
    // typed; a row's colour is its swatch's name.
    int32_t mIsLayer = 0;
    std::string mLayer;
#define TRELMOR_DIALOG_FIELD(column, n) DialogField<Column::k##column> m##column##n{};
#define TRELMOR_DIALOG_ROW(family, n, defaults, controls, button) TRELMOR_COLUMNS_##family(TRELMOR_DIALOG_FIELD, n)
    TRELMOR_ROWS(TRELMOR_DIALOG_ROW)
#undef TRELMOR_DIALOG_ROW
#undef TRELMOR_DIALOG_FIELD

    // The rows' colour swatches in row order; a row's setting mColorN is its swatch's mColorName.
    StaticMainColor mColorSwatches[kDialogRowCount];

protected:
    const platform::MessageMap<platform::CDialog>* HandlerMap() const override;
    void ExchangeData(platform::DataExchange& dx) override;
    // Loads the registry, shows every row's line-type image, greys the disabled groups; answers 0 (the
    // dialog manager does not set the focus).
    int OnInitDialog() override;

private:
    void OnEnableBox(int id);
    void OnConversionBox(int id);
    void OnMergeBox(int id);
    void OnColourSwatch(int id);
    void OnLineTypeSwatch(int id);
    void OnMasterFile(int id);
};
