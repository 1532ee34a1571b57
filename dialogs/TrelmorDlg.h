// The main settings dialog: every setting, read from the registry at opening and saved after OK.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/Swatches.h"
#include "platform/Dialog.h"

// The rows in their order: corner and chamfer rows 1-5, contour rows 11-14, hole rows 21-23.
constexpr int kDialogRowCount = 12;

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

    // The settings, each named as its registry value: flags 0 or 1, texts exactly as typed.
    int32_t mIsLayer = 0;
    std::string mLayer;

    int32_t mIsCheck1 = 0;
    std::string mLayer1;
    std::string mOffset1;
    std::string mCornerR1;
    int32_t mIsCornerConv1 = 0;
    std::string mChamfer1;
    int32_t mIsChamferConv1 = 0;

    int32_t mIsCheck2 = 0;
    std::string mLayer2;
    std::string mOffset2;
    std::string mCornerR2;
    int32_t mIsCornerConv2 = 0;
    std::string mChamfer2;
    int32_t mIsChamferConv2 = 0;

    int32_t mIsCheck3 = 0;
    std::string mLayer3;
    std::string mOffset3;
    std::string mCornerR3;
    int32_t mIsCornerConv3 = 0;
    std::string mChamfer3;
    int32_t mIsChamferConv3 = 0;

    int32_t mIsCheck4 = 0;
    std::string mLayer4;
    std::string mOffset4;
    std::string mCornerR4;
    int32_t mIsCornerConv4 = 0;
    std::string mChamfer4;
    int32_t mIsChamferConv4 = 0;

    int32_t mIsCheck5 = 0;
    std::string mLayer5;
    std::string mOffset5;
    std::string mCornerR5;
    int32_t mIsCornerConv5 = 0;
    std::string mChamfer5;
    int32_t mIsChamferConv5 = 0;

    int32_t mIsCheck11 = 0;
    std::string mLayer11;
    std::string mOffset11;
    std::string mCornerR11;
    int32_t mIsCheckJoin11 = 0;

    int32_t mIsCheck12 = 0;
    std::string mLayer12;
    std::string mOffset12;
    std::string mCornerR12;
    int32_t mIsCheckJoin12 = 0;

    int32_t mIsCheck13 = 0;
    std::string mLayer13;
    std::string mOffset13;
    std::string mCornerR13;
    int32_t mIsCheckJoin13 = 0;

    int32_t mIsCheck14 = 0;
    std::string mLayer14;
    std::string mOffset14;
    std::string mCornerR14;
    int32_t mIsCheckJoin14 = 0;

    int32_t mIsCheck21 = 0;
    std::string mCode21;
    std::string mLayer21;
    std::string mOffset21;
    int32_t mIsCheckJoin21 = 0;

    int32_t mIsCheck22 = 0;
    std::string mCode22;
    std::string mLayer22;
    std::string mOffset22;
    int32_t mIsCheckJoin22 = 0;

    int32_t mIsCheck23 = 0;
    std::string mCode23;
    std::string mLayer23;
    std::string mOffset23;
    int32_t mIsCheckJoin23 = 0;

    // The rows' colour swatches in row order; a row's setting mColorN is its swatch's mColorName.
    StaticMainColor mColorSwatches[kDialogRowCount];

    // The rows' line-type value names.
    std::string mLType1, mLType2, mLType3, mLType4, mLType5;
    std::string mLType11, mLType12, mLType13, mLType14;
    std::string mLType21, mLType22, mLType23;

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
