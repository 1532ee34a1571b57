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
#include "settings/RowRecords.h"
#include "settings/Settings.h"

namespace {

// Where one registry value lives in the dialog: a flag with its check box, a text with its edit, a row's
// colour swatch or a row's line-type name. Everything but the member follows from the row table.
struct FieldBinding {
    const SettingValue* value;
    int32_t TrelmorDlg::*flag;
    std::string TrelmorDlg::*text;
    int controlId;  // the check box or edit; 0 for colours and line types
    int row;        // 0 for the global pair
};

FieldBinding Bind(int32_t TrelmorDlg::*flag, int32_t row, Column column) {
    return {RowValue(row, column), flag, nullptr, RowControl(*FindRow(row), column), row};
}
FieldBinding Bind(std::string TrelmorDlg::*text, int32_t row, Column column) {
    int control = column == Column::kLType ? 0 : RowControl(*FindRow(row), column);
    return {RowValue(row, column), nullptr, text, control, row};
}
FieldBinding Bind(ColourInSwatch TrelmorDlg::*, int32_t row, Column column) {
    return {RowValue(row, column), nullptr, nullptr, 0, row};
}

// The global pair's controls: the detection box and the target-layer edit.
constexpr int kIsLayerBox = 12000;
constexpr int kLayerEdit = 12016;

// Every registry value of the settings, in load order.
const std::vector<FieldBinding>& Bindings() {
    static const std::vector<FieldBinding> bindings = [] {
        std::vector<FieldBinding> b{{&kSettingValues[0], &TrelmorDlg::mIsLayer, nullptr, kIsLayerBox, 0},
                                    {&kSettingValues[1], nullptr, &TrelmorDlg::mLayer, kLayerEdit, 0}};
#define TRELMOR_BIND(column, n) b.push_back(Bind(&TrelmorDlg::m##column##n, n, Column::k##column));
#define TRELMOR_BIND_ROW(family, n, defaults, controls, button) TRELMOR_COLUMNS_##family(TRELMOR_BIND, n)
        TRELMOR_ROWS(TRELMOR_BIND_ROW)
#undef TRELMOR_BIND_ROW
#undef TRELMOR_BIND
        return b;
    }();
    return bindings;
}

// A row's controls: the group its enable box enables, its swatches, its master file.
struct DialogRow {
    int row;
    int32_t TrelmorDlg::*enabled;  // mIsCheckN, whose box enables the group
    std::vector<int> group;        // every check box and edit of the row but its enable box
    int colourSwatch;
    int lineTypeSwatch;
    std::string TrelmorDlg::*lineType;
    int masterFile;    // 1-3 for the hole rows, else 0
    int masterButton;  // 0 when the row has none
};

const FieldBinding& BindingOf(int32_t row, Column column) {
    const SettingValue* value = RowValue(row, column);
    for (const FieldBinding& b : Bindings())
        if (b.value == value) return b;
    return Bindings().front();  // every row column has its binding: never reached
}

// In row order: the slot of a row in this table is the slot of its colour swatch.
const std::vector<DialogRow>& Rows() {
    static const std::vector<DialogRow> rows = [] {
        std::vector<DialogRow> out;
        for (const RowEntry& entry : kRowEntries) {
            DialogRow r{entry.row, BindingOf(entry.row, Column::kIsCheck).flag, {}, RowControl(entry, Column::kColor),
                        RowControl(entry, Column::kLType), BindingOf(entry.row, Column::kLType).text,
                        entry.masterButton ? RowOrdinal(entry) : 0, entry.masterButton};
            const FamilyEntry& family = FamilyOf(entry.family);
            for (int i = 0; i < family.columnCount; ++i) {
                Column c = family.columns[i];
                if (c != Column::kIsCheck && c != Column::kColor && c != Column::kLType)
                    r.group.push_back(entry.controls[i]);
            }
            out.push_back(r);
        }
        return out;
    }();
    return rows;
}

// The target-layer edit and its two labels follow mIsLayer.
constexpr int kLayerGroup[] = {12020, kLayerEdit, 12003};

// The one default of the dialog's own: rows 21-23 open with a clearance of 4 in row 23, where the
// settings loader uses 3.
constexpr const char* kDialogOffset23Default = "4";

const FieldBinding* BindingOfValue(const SettingValue* value) {
    for (const FieldBinding& b : Bindings())
        if (b.value == value) return &b;
    return nullptr;
}

const FieldBinding* BindingOfControl(int id) {
    for (const FieldBinding& b : Bindings())
        if (b.controlId == id) return &b;
    return nullptr;
}

int SlotOfRow(int row) {
    for (int i = 0; i < kDialogRowCount; ++i)
        if (Rows()[i].row == row) return i;
    return -1;
}

int SlotOf(int DialogRow::*control, int id) {
    for (int i = 0; i < kDialogRowCount; ++i)
        if (Rows()[i].*control == id) return i;
    return -1;
}

std::string DialogDefault(const SettingValue& value) {
    return &value == RowValue(23, Column::kOffset) ? kDialogOffset23Default : value.defaultText;
}

// The values in the order SaveToRegistry writes them: load order, except that in rows 21-23 mLayerN goes
// before mCodeN.
const SettingValue* SaveOrder(int i) {
    static const auto order = [] {
        std::array<const SettingValue*, kSettingValueCount> o{};
        for (int k = 0; k < kSettingValueCount; ++k) o[k] = &kSettingValues[k];
        for (int k = 0; k + 1 < kSettingValueCount; ++k) {
            if (o[k]->row != 0 && o[k]->column == Column::kCode && o[k + 1]->column == Column::kLayer)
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
        for (const FieldBinding& b : Bindings()) {
            if (!b.flag) continue;
            if (b.value->column == Column::kIsCheckJoin)
                e.push_back(OnClicked(b.controlId, &TrelmorDlg::OnMergeBox));
            else if (b.value->column == Column::kIsCheck)  // mIsLayer too: it enables the target layers
                e.push_back(OnClicked(b.controlId, &TrelmorDlg::OnEnableBox));
            else
                e.push_back(OnClicked(b.controlId, &TrelmorDlg::OnConversionBox));
        }
        for (const DialogRow& r : Rows()) {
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
    for (const FieldBinding& b : Bindings()) {
        if (b.flag) platform::ExchangeCheck(dx, b.controlId, this->*b.flag);
        if (b.text && b.controlId) platform::ExchangeText(dx, b.controlId, this->*b.text);
    }
    for (int i = 0; i < kDialogRowCount; ++i) platform::ExchangeControl(dx, Rows()[i].colourSwatch, mColorSwatches[i]);
}

int TrelmorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadFromRegistry();
    for (const DialogRow& r : Rows()) SetLineTypeImage(r.row, this->*r.lineType);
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
        const FieldBinding* b = BindingOfValue(&value);
        if (!b) continue;
        switch (value.form) {
            case SettingForm::kFlag:
                this->*b->flag = text == "1" ? 1 : 0;
                SetCheck(b->controlId, this->*b->flag != 0);
                break;
            case SettingForm::kText:
                this->*b->text = text;
                SetControlText(b->controlId, text);
                break;
            case SettingForm::kColour:
                mColorSwatches[SlotOfRow(b->row)].mColorName = text;
                break;
            case SettingForm::kLineType:
                this->*b->text = text;
                break;
        }
    }
    return true;
}

bool TrelmorDlg::SaveToRegistry() {
    for (int i = 0; i < kSettingValueCount; ++i) {
        const SettingValue* value = SaveOrder(i);
        const FieldBinding* b = BindingOfValue(value);
        if (!b) continue;
        std::string text;
        switch (value->form) {
            case SettingForm::kFlag:
                text = this->*b->flag != 0 ? "1" : "0";
                break;
            case SettingForm::kText:
            case SettingForm::kLineType:
                text = this->*b->text;
                break;
            case SettingForm::kColour:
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
        SetControlImage(Rows()[slot].lineTypeSwatch, platform::Bitmap::FromModule(LineTypeBitmapId(name)));
}

// Disabling changes no field: a greyed row keeps its values and is saved like the others.
void TrelmorDlg::UpdateControlStates() {
    for (int id : kLayerGroup) EnableControl(id, mIsLayer != 0);
    for (const DialogRow& r : Rows())
        for (int id : r.group) EnableControl(id, this->*r.enabled != 0);
}

// The boxes are automatic check boxes, so inverting keeps each flag equal to its box.
void TrelmorDlg::OnEnableBox(int id) {
    const FieldBinding* b = BindingOfControl(id);
    if (!b || !b->flag) return;
    this->*b->flag = this->*b->flag == 0 ? 1 : 0;
    UpdateControlStates();
}

void TrelmorDlg::OnConversionBox(int id) {
    const FieldBinding* b = BindingOfControl(id);
    if (!b || !b->flag) return;
    this->*b->flag = this->*b->flag == 0 ? 1 : 0;
}

void TrelmorDlg::OnMergeBox(int id) {
    const FieldBinding* b = BindingOfControl(id);
    if (!b || !b->flag) return;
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
    WriteRegValue(mSubKeyName, "Color" + std::to_string(Rows()[slot].row), picker.mSelName);
}

// Setting the image repaints the swatch; nothing else is invalidated.
void TrelmorDlg::OnLineTypeSwatch(int id) {
    int slot = SlotOf(&DialogRow::lineTypeSwatch, id);
    if (slot < 0) return;
    std::string& lineType = this->*Rows()[slot].lineType;
    VkStLTypeDlg picker(this);
    picker.Preselect(lineType);
    if (picker.DoModal() != platform::kIdOk) return;
    lineType = picker.mSelName;
    SetLineTypeImage(Rows()[slot].row, lineType);
    WriteRegValue(mSubKeyName, "LType" + std::to_string(Rows()[slot].row), lineType);
}

// The folder above the executable's is the host's root folder; the dialog neither creates nor reads the
// file and does not wait for the editor.
void TrelmorDlg::OnMasterFile(int id) {
    int slot = SlotOf(&DialogRow::masterButton, id);
    if (slot < 0) return;
    platform::OpenInEditor(HoleMasterPathUnder(CutAtLastSeparator(GetExeFolder()), Rows()[slot].masterFile));
}
