// The main settings dialog: fields and controls, opening, enable groups, picks, master files, saving.
#include "dialogs/TrelmorDlg.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "dialogs/Pickers.h"
#include "platform/RootFolder.h"
#include "operations/HoleMaster.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

namespace {

enum class FieldKind { kFlag, kText, kColour, kLineType };

// Where one registry value lives in the dialog: a flag with its check box, a text with its edit, a row's
// colour swatch or a row's line-type name.
struct FieldBinding {
    const char* name;
    FieldKind kind;
    int32_t TrelmorDlg::*flag;
    std::string TrelmorDlg::*text;
    int controlId;  // the check box or edit; 0 for colours and line types
    int row;        // the row of a colour
};

constexpr FieldBinding Flag(const char* name, int32_t TrelmorDlg::*flag, int id) {
    return {name, FieldKind::kFlag, flag, nullptr, id, 0};
}
constexpr FieldBinding Text(const char* name, std::string TrelmorDlg::*text, int id) {
    return {name, FieldKind::kText, nullptr, text, id, 0};
}
constexpr FieldBinding Colour(const char* name, int row) {
    return {name, FieldKind::kColour, nullptr, nullptr, 0, row};
}
constexpr FieldBinding LineType(const char* name, std::string TrelmorDlg::*text) {
    return {name, FieldKind::kLineType, nullptr, text, 0, 0};
}

// Every registry value of the settings, in load order.
constexpr FieldBinding kBindings[] = {
    Flag("mIsLayer", &TrelmorDlg::mIsLayer, 12000),
    Text("mLayer", &TrelmorDlg::mLayer, 12016),
    Flag("mIsCheck1", &TrelmorDlg::mIsCheck1, 12001),
    Text("mLayer1", &TrelmorDlg::mLayer1, 12002),
    Text("mOffset1", &TrelmorDlg::mOffset1, 12004),
    Text("mCornerR1", &TrelmorDlg::mCornerR1, 12005),
    Flag("mIsCornerConv1", &TrelmorDlg::mIsCornerConv1, 12035),
    Text("mChamfer1", &TrelmorDlg::mChamfer1, 12006),
    Flag("mIsChamferConv1", &TrelmorDlg::mIsChamferConv1, 12039),
    Colour("mColor1", 1),
    LineType("mLType1", &TrelmorDlg::mLType1),
    Flag("mIsCheck2", &TrelmorDlg::mIsCheck2, 12007),
    Text("mLayer2", &TrelmorDlg::mLayer2, 12008),
    Text("mOffset2", &TrelmorDlg::mOffset2, 12009),
    Text("mCornerR2", &TrelmorDlg::mCornerR2, 12013),
    Flag("mIsCornerConv2", &TrelmorDlg::mIsCornerConv2, 12036),
    Text("mChamfer2", &TrelmorDlg::mChamfer2, 12014),
    Flag("mIsChamferConv2", &TrelmorDlg::mIsChamferConv2, 12040),
    Colour("mColor2", 2),
    LineType("mLType2", &TrelmorDlg::mLType2),
    Flag("mIsCheck3", &TrelmorDlg::mIsCheck3, 12018),
    Text("mLayer3", &TrelmorDlg::mLayer3, 12019),
    Text("mOffset3", &TrelmorDlg::mOffset3, 12021),
    Text("mCornerR3", &TrelmorDlg::mCornerR3, 12022),
    Flag("mIsCornerConv3", &TrelmorDlg::mIsCornerConv3, 12037),
    Text("mChamfer3", &TrelmorDlg::mChamfer3, 12023),
    Flag("mIsChamferConv3", &TrelmorDlg::mIsChamferConv3, 12041),
    Colour("mColor3", 3),
    LineType("mLType3", &TrelmorDlg::mLType3),
    Flag("mIsCheck4", &TrelmorDlg::mIsCheck4, 12026),
    Text("mLayer4", &TrelmorDlg::mLayer4, 12027),
    Text("mOffset4", &TrelmorDlg::mOffset4, 12028),
    Text("mCornerR4", &TrelmorDlg::mCornerR4, 12029),
    Flag("mIsCornerConv4", &TrelmorDlg::mIsCornerConv4, 12038),
    Text("mChamfer4", &TrelmorDlg::mChamfer4, 12030),
    Flag("mIsChamferConv4", &TrelmorDlg::mIsChamferConv4, 12042),
    Colour("mColor4", 4),
    LineType("mLType4", &TrelmorDlg::mLType4),
    Flag("mIsCheck5", &TrelmorDlg::mIsCheck5, 12093),
    Text("mLayer5", &TrelmorDlg::mLayer5, 12094),
    Text("mOffset5", &TrelmorDlg::mOffset5, 12095),
    Text("mCornerR5", &TrelmorDlg::mCornerR5, 12096),
    Flag("mIsCornerConv5", &TrelmorDlg::mIsCornerConv5, 12100),
    Text("mChamfer5", &TrelmorDlg::mChamfer5, 12097),
    Flag("mIsChamferConv5", &TrelmorDlg::mIsChamferConv5, 12101),
    Colour("mColor5", 5),
    LineType("mLType5", &TrelmorDlg::mLType5),
    Flag("mIsCheck11", &TrelmorDlg::mIsCheck11, 12033),
    Flag("mIsCheckJoin11", &TrelmorDlg::mIsCheckJoin11, 12059),
    Text("mLayer11", &TrelmorDlg::mLayer11, 12034),
    Text("mOffset11", &TrelmorDlg::mOffset11, 12043),
    Text("mCornerR11", &TrelmorDlg::mCornerR11, 12056),
    Colour("mColor11", 11),
    LineType("mLType11", &TrelmorDlg::mLType11),
    Flag("mIsCheck12", &TrelmorDlg::mIsCheck12, 12046),
    Flag("mIsCheckJoin12", &TrelmorDlg::mIsCheckJoin12, 12060),
    Text("mLayer12", &TrelmorDlg::mLayer12, 12047),
    Text("mOffset12", &TrelmorDlg::mOffset12, 12048),
    Text("mCornerR12", &TrelmorDlg::mCornerR12, 12057),
    Colour("mColor12", 12),
    LineType("mLType12", &TrelmorDlg::mLType12),
    Flag("mIsCheck13", &TrelmorDlg::mIsCheck13, 12051),
    Flag("mIsCheckJoin13", &TrelmorDlg::mIsCheckJoin13, 12061),
    Text("mLayer13", &TrelmorDlg::mLayer13, 12052),
    Text("mOffset13", &TrelmorDlg::mOffset13, 12053),
    Text("mCornerR13", &TrelmorDlg::mCornerR13, 12058),
    Colour("mColor13", 13),
    LineType("mLType13", &TrelmorDlg::mLType13),
    Flag("mIsCheck14", &TrelmorDlg::mIsCheck14, 12086),
    Flag("mIsCheckJoin14", &TrelmorDlg::mIsCheckJoin14, 12092),
    Text("mLayer14", &TrelmorDlg::mLayer14, 12087),
    Text("mOffset14", &TrelmorDlg::mOffset14, 12088),
    Text("mCornerR14", &TrelmorDlg::mCornerR14, 12091),
    Colour("mColor14", 14),
    LineType("mLType14", &TrelmorDlg::mLType14),
    Flag("mIsCheck21", &TrelmorDlg::mIsCheck21, 12062),
    Flag("mIsCheckJoin21", &TrelmorDlg::mIsCheckJoin21, 12066),
    Text("mCode21", &TrelmorDlg::mCode21, 12063),
    Text("mLayer21", &TrelmorDlg::mLayer21, 12064),
    Text("mOffset21", &TrelmorDlg::mOffset21, 12065),
    Colour("mColor21", 21),
    LineType("mLType21", &TrelmorDlg::mLType21),
    Flag("mIsCheck22", &TrelmorDlg::mIsCheck22, 12070),
    Flag("mIsCheckJoin22", &TrelmorDlg::mIsCheckJoin22, 12074),
    Text("mCode22", &TrelmorDlg::mCode22, 12071),
    Text("mLayer22", &TrelmorDlg::mLayer22, 12072),
    Text("mOffset22", &TrelmorDlg::mOffset22, 12073),
    Colour("mColor22", 22),
    LineType("mLType22", &TrelmorDlg::mLType22),
    Flag("mIsCheck23", &TrelmorDlg::mIsCheck23, 12075),
    Flag("mIsCheckJoin23", &TrelmorDlg::mIsCheckJoin23, 12082),
    Text("mCode23", &TrelmorDlg::mCode23, 12079),
    Text("mLayer23", &TrelmorDlg::mLayer23, 12080),
    Text("mOffset23", &TrelmorDlg::mOffset23, 12081),
    Colour("mColor23", 23),
    LineType("mLType23", &TrelmorDlg::mLType23),
};
static_assert(sizeof(kBindings) / sizeof(kBindings[0]) == kSettingValueCount, "one binding per setting value");

// A row's controls: the group its enable box enables, its swatches, its master file.
struct DialogRow {
    int row;
    int32_t TrelmorDlg::*enabled;  // mIsCheckN, whose box enables the group
    int group[6];
    int groupCount;
    int colourSwatch;
    int lineTypeSwatch;
    std::string TrelmorDlg::*lineType;
    int masterFile;    // 1-3 for the hole rows, else 0
    int masterButton;  // 0 when the row has none
};

// In row order: the slot of a row in this table is the slot of its colour swatch.
// clang-format off
constexpr DialogRow kRows[kDialogRowCount] = {
    {1, &TrelmorDlg::mIsCheck1, {12002, 12004, 12005, 12035, 12006, 12039}, 6, 12011, 12012, &TrelmorDlg::mLType1, 0, 0},
    {2, &TrelmorDlg::mIsCheck2, {12008, 12009, 12013, 12036, 12014, 12040}, 6, 12015, 12017, &TrelmorDlg::mLType2, 0, 0},
    {3, &TrelmorDlg::mIsCheck3, {12019, 12021, 12022, 12037, 12023, 12041}, 6, 12024, 12025, &TrelmorDlg::mLType3, 0, 0},
    {4, &TrelmorDlg::mIsCheck4, {12027, 12028, 12029, 12038, 12030, 12042}, 6, 12031, 12032, &TrelmorDlg::mLType4, 0, 0},
    {5, &TrelmorDlg::mIsCheck5, {12094, 12095, 12096, 12100, 12097, 12101}, 6, 12098, 12099, &TrelmorDlg::mLType5, 0, 0},
    {11, &TrelmorDlg::mIsCheck11, {12034, 12043, 12056, 12059}, 4, 12044, 12045, &TrelmorDlg::mLType11, 0, 0},
    {12, &TrelmorDlg::mIsCheck12, {12047, 12048, 12057, 12060}, 4, 12049, 12050, &TrelmorDlg::mLType12, 0, 0},
    {13, &TrelmorDlg::mIsCheck13, {12052, 12053, 12058, 12061}, 4, 12054, 12055, &TrelmorDlg::mLType13, 0, 0},
    {14, &TrelmorDlg::mIsCheck14, {12087, 12088, 12091, 12092}, 4, 12089, 12090, &TrelmorDlg::mLType14, 0, 0},
    {21, &TrelmorDlg::mIsCheck21, {12063, 12064, 12065, 12066}, 4, 12068, 12069, &TrelmorDlg::mLType21, 1, 12067},
    {22, &TrelmorDlg::mIsCheck22, {12071, 12072, 12073, 12074}, 4, 12076, 12077, &TrelmorDlg::mLType22, 2, 12078},
    {23, &TrelmorDlg::mIsCheck23, {12079, 12080, 12081, 12082}, 4, 12083, 12084, &TrelmorDlg::mLType23, 3, 12085},
};
// clang-format on

// The target-layer edit and its two labels follow mIsLayer.
constexpr int kLayerGroup[] = {12020, 12016, 12003};

// The one default of the dialog's own: rows 21-23 open with a clearance of 4 in row 23, where the
// settings loader uses 3.
constexpr const char* kDialogOffset23Default = "4";

const FieldBinding* BindingNamed(const char* name) {
    for (const FieldBinding& b : kBindings)
        if (std::strcmp(b.name, name) == 0) return &b;
    return nullptr;
}

const FieldBinding* BindingOfControl(int id) {
    for (const FieldBinding& b : kBindings)
        if (b.controlId == id) return &b;
    return nullptr;
}

int SlotOfRow(int row) {
    for (int i = 0; i < kDialogRowCount; ++i)
        if (kRows[i].row == row) return i;
    return -1;
}

int SlotOf(int DialogRow::*control, int id) {
    for (int i = 0; i < kDialogRowCount; ++i)
        if (kRows[i].*control == id) return i;
    return -1;
}

std::string DialogDefault(const SettingValue& value) {
    return std::strcmp(value.name, "mOffset23") == 0 ? kDialogOffset23Default : value.defaultText;
}

// The values in the order SaveToRegistry writes them: load order, except that in rows 21-23 mLayerN goes
// before mCodeN.
const SettingValue* SaveOrder(int i) {
    static const auto order = [] {
        std::array<const SettingValue*, kSettingValueCount> o{};
        for (int k = 0; k < kSettingValueCount; ++k) o[k] = &kSettingValues[k];
        for (int k = 0; k + 1 < kSettingValueCount; ++k) {
            const char* name = o[k]->name;
            if (std::strncmp(name, "mCode", 5) == 0 &&
                std::string(o[k + 1]->name) == std::string("mLayer") + (name + 5))
                std::swap(o[k], o[k + 1]);
        }
        return o;
    }();
    return order[i];
}

}  // namespace

TrelmorDlg::TrelmorDlg() : CDialog(kTemplateId, nullptr), mSubKeyName(kRegistrySubKey) {}

TrelmorDlg::~TrelmorDlg() = default;

// The handlers follow from the tables, so a control and its handler can never disagree: every flag's
// check box (the enable boxes mIsLayer and mIsCheckN regrey their groups, the merge boxes mIsCheckJoinN
// follow their box, the conversion boxes toggle), and each row's swatches and master-file button.
const platform::MessageMap<platform::CDialog>* TrelmorDlg::HandlerMap() const {
    using platform::OnClicked;
    static const std::vector<platform::MessageEntry<platform::CDialog>> entries = [] {
        std::vector<platform::MessageEntry<platform::CDialog>> e;
        for (const FieldBinding& b : kBindings) {
            if (b.kind != FieldKind::kFlag) continue;
            if (std::strncmp(b.name, "mIsCheckJoin", 12) == 0)
                e.push_back(OnClicked(b.controlId, &TrelmorDlg::OnMergeBox));
            else if (std::strcmp(b.name, "mIsLayer") == 0 || std::strncmp(b.name, "mIsCheck", 8) == 0)
                e.push_back(OnClicked(b.controlId, &TrelmorDlg::OnEnableBox));
            else
                e.push_back(OnClicked(b.controlId, &TrelmorDlg::OnConversionBox));
        }
        for (const DialogRow& r : kRows) {
            e.push_back(OnClicked(r.colourSwatch, &TrelmorDlg::OnColourSwatch));
            e.push_back(OnClicked(r.lineTypeSwatch, &TrelmorDlg::OnLineTypeSwatch));
            if (r.masterButton) e.push_back(OnClicked(r.masterButton, &TrelmorDlg::OnMasterFile));
        }
        return e;
    }();
    static const platform::MessageMap<platform::CDialog> map{entries.data(), entries.size(), nullptr};
    return &map;
}

void TrelmorDlg::ExchangeData(platform::DataExchange& dx) {
    for (const FieldBinding& b : kBindings) {
        if (b.kind == FieldKind::kFlag) platform::ExchangeCheck(dx, b.controlId, this->*b.flag);
        if (b.kind == FieldKind::kText) platform::ExchangeText(dx, b.controlId, this->*b.text);
    }
    for (int i = 0; i < kDialogRowCount; ++i) platform::ExchangeControl(dx, kRows[i].colourSwatch, mColorSwatches[i]);
}

int TrelmorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadFromRegistry();
    for (const DialogRow& r : kRows) SetLineTypeImage(r.row, this->*r.lineType);
    UpdateControlStates();
    return 0;
}

bool TrelmorDlg::LoadFromRegistry() {
    for (const SettingValue& value : kSettingValues) {
        std::string text;
        if (!ReadRegValue(mSubKeyName, value.name, &text)) {
            text = DialogDefault(value);
            WriteRegValue(mSubKeyName, value.name, text);
        }
        const FieldBinding* b = BindingNamed(value.name);
        if (!b) continue;
        switch (b->kind) {
            case FieldKind::kFlag:
                this->*b->flag = text == "1" ? 1 : 0;
                SetCheck(b->controlId, this->*b->flag != 0);
                break;
            case FieldKind::kText:
                this->*b->text = text;
                SetControlText(b->controlId, text);
                break;
            case FieldKind::kColour:
                mColorSwatches[SlotOfRow(b->row)].mColorName = text;
                break;
            case FieldKind::kLineType:
                this->*b->text = text;
                break;
        }
    }
    return true;
}

bool TrelmorDlg::SaveToRegistry() {
    for (int i = 0; i < kSettingValueCount; ++i) {
        const SettingValue* value = SaveOrder(i);
        const FieldBinding* b = BindingNamed(value->name);
        if (!b) continue;
        std::string text;
        switch (b->kind) {
            case FieldKind::kFlag:
                text = this->*b->flag != 0 ? "1" : "0";
                break;
            case FieldKind::kText:
            case FieldKind::kLineType:
                text = this->*b->text;
                break;
            case FieldKind::kColour:
                text = mColorSwatches[SlotOfRow(b->row)].mColorName;
                break;
        }
        WriteRegValue(mSubKeyName, value->name, text);
    }
    return true;
}

void TrelmorDlg::SetLineTypeImage(int row, const std::string& name) {
    int slot = SlotOfRow(row);
    if (slot < 0) return;
    // The image the swatch gives back, if it held one, is deleted as `previous` goes.
    platform::Bitmap previous =
        SetControlImage(kRows[slot].lineTypeSwatch, platform::Bitmap::FromModule(LineTypeBitmapId(name)));
}

// Disabling changes no field: a greyed row keeps its values and is saved like the others.
void TrelmorDlg::UpdateControlStates() {
    for (int id : kLayerGroup) EnableControl(id, mIsLayer != 0);
    for (const DialogRow& r : kRows)
        for (int k = 0; k < r.groupCount; ++k) EnableControl(r.group[k], this->*r.enabled != 0);
}

// The boxes are automatic check boxes, so inverting keeps each flag equal to its box.
void TrelmorDlg::OnEnableBox(int id) {
    const FieldBinding* b = BindingOfControl(id);
    if (!b || b->kind != FieldKind::kFlag) return;
    this->*b->flag = this->*b->flag == 0 ? 1 : 0;
    UpdateControlStates();
}

void TrelmorDlg::OnConversionBox(int id) {
    const FieldBinding* b = BindingOfControl(id);
    if (!b || b->kind != FieldKind::kFlag) return;
    this->*b->flag = this->*b->flag == 0 ? 1 : 0;
}

void TrelmorDlg::OnMergeBox(int id) {
    const FieldBinding* b = BindingOfControl(id);
    if (!b || b->kind != FieldKind::kFlag) return;
    this->*b->flag = IsChecked(id) ? 1 : 0;
}

// The pick is written at once to ColorN, which nothing reads; mColorN itself reaches the registry only
// through SaveToRegistry.
void TrelmorDlg::OnColourSwatch(int id) {
    int slot = SlotOf(&DialogRow::colourSwatch, id);
    if (slot < 0) return;
    StaticMainColor& swatch = mColorSwatches[slot];
    VkStColorDlg picker(this);
    picker.Preselect(swatch.mColorName);
    if (picker.DoModal() != platform::kIdOk) return;
    swatch.mColorName = picker.mSelName;
    InvalidateWithoutErase();
    WriteRegValue(mSubKeyName, "Color" + std::to_string(kRows[slot].row), picker.mSelName);
}

// Setting the image repaints the swatch; nothing else is invalidated.
void TrelmorDlg::OnLineTypeSwatch(int id) {
    int slot = SlotOf(&DialogRow::lineTypeSwatch, id);
    if (slot < 0) return;
    std::string& lineType = this->*kRows[slot].lineType;
    VkStLTypeDlg picker(this);
    picker.Preselect(lineType);
    if (picker.DoModal() != platform::kIdOk) return;
    lineType = picker.mSelName;
    SetLineTypeImage(kRows[slot].row, lineType);
    WriteRegValue(mSubKeyName, "LType" + std::to_string(kRows[slot].row), lineType);
}

// The folder above the executable's is the host's root folder; the dialog neither creates nor reads the
// file and does not wait for the editor.
void TrelmorDlg::OnMasterFile(int id) {
    int slot = SlotOf(&DialogRow::masterButton, id);
    if (slot < 0) return;
    platform::OpenInEditor(HoleMasterPathUnder(CutAtLastSeparator(GetExeFolder()), kRows[slot].masterFile));
}
