// The colour and line-type pickers: selection, the selection frames, the keys and the swatch images.
#include "dialogs/Pickers.h"

#include <array>

#include "settings/Tables.h"

namespace {

// Runs the modal choice of a colour or line type: a click turns a control id into a value name,
// the name is remembered, and the repaint moves the red frame to it. The caller calls Preselect
// before DoModal and reads mSelName after an OK. Both pickers tie swatch i to table entry i + 1,
// and their two lookups, name to id and id to name, must keep that same shift.
constexpr platform::Colour kSelectionRed = platform::MakeColour(255, 0, 0);
constexpr int kFrameMargin = 3;
constexpr int kFramePenWidth = 2;

}  // namespace

// mPrevName starts empty, so a picker whose initial name already is the current one has no old
// frame to paint over.
SwatchPicker::SwatchPicker(int templateId, platform::CDialog* parent, const char* initialName)
    : CDialog(templateId, parent), mSelName(initialName) {}

SwatchPicker::~SwatchPicker() = default;

// The statics exist once per Picker and N and are filled on the first call. The map points into
// `entries`, which must therefore be static too. Swatch i fills slots 2i and 2i + 1, so 16
// swatches give 32 entries.
template <class Picker, size_t N>
const platform::MessageMap<platform::CDialog>* SwatchPicker::SwatchMessageMap(const int (&ids)[N]) {
    static const std::array<platform::MessageEntry<platform::CDialog>, 2 * N> entries = [&] {
        std::array<platform::MessageEntry<platform::CDialog>, 2 * N> e{};
        for (size_t i = 0; i < N; ++i) {
            e[2 * i] = platform::OnClicked<Picker>(ids[i], &Picker::OnSwatchClicked);
            e[2 * i + 1] = platform::OnDoubleClicked<Picker>(ids[i], &Picker::OnSwatchDoubleClicked);
        }
        return e;
    }();
    static const platform::MessageMap<platform::CDialog> map{
        entries.data(), entries.size(), platform::PaintHandler<platform::CDialog>(&Picker::OnPaint)};
    return &map;
}

// No repaint is requested here, unlike in SelectName: the caller runs this before DoModal, and the
// first paint shows the result.
void SwatchPicker::Preselect(const std::string& current) {
    if (EqualsIgnoringCase(current, mSelName)) return;
    mPrevName = mSelName;
    mSelName = current;
}

void SwatchPicker::SelectName(const std::string& name) {
    if (EqualsIgnoringCase(mSelName, name)) return;
    mPrevName = mSelName;
    mSelName = name;
    InvalidateWithoutErase();
}

int SwatchPicker::PreTranslateMessage(const platform::Message& msg) {
    if (msg.message == platform::kMsgKeyDown) {
        // Returning 1 marks the key as handled, so the focused control does not get it as well.
        if (msg.wParam == platform::kKeyEnter || msg.wParam == platform::kKeySpace) {
            AcceptDialog();
            return 1;
        }
        if (msg.wParam == platform::kKeyEscape) {
            CancelDialog();
            return 1;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void SwatchPicker::OnSwatchClicked(int id) { SelectName(NameOfSwatch(id)); }

void SwatchPicker::OnSwatchDoubleClicked(int id) {
    SelectName(NameOfSwatch(id));
    AcceptDialog();
}

// The background isn't erased, so the previous selection's red frame goes only by being painted over in
// the context's background colour, before the new red frame (a swatch named by both ends up red).
void SwatchPicker::OnPaint(platform::PaintContext& dc) {
    // SwatchIdOf answers the first swatch for a name it cannot find, so without this test an empty
    // name would draw on that swatch. Both outlines need the same margin and pen width, or red
    // would remain.
    if (!mPrevName.empty()) {
        platform::Rect r = platform::Inflated(ControlWindowRect(SwatchIdOf(mPrevName)), kFrameMargin);
        dc.DrawOutline(r, kFramePenWidth, dc.BackgroundColour());
    }
    if (!mSelName.empty()) {
        platform::Rect r = platform::Inflated(ControlWindowRect(SwatchIdOf(mSelName)), kFrameMargin);
        dc.DrawOutline(r, kFramePenWidth, kSelectionRed);
    }
}

VkStColorDlg::VkStColorDlg(platform::CDialog* parent) : SwatchPicker(kTemplateId, parent, "MAINCOLOR01") {}

VkStColorDlg::~VkStColorDlg() = default;

// Entry 5 gives kColourSwatchIds[4], 17035; entry 0 or one above 16 gives the first swatch, 17015.
int VkStColorDlg::ColorNameToId(const std::string& name) {
    int entry = FindColor(SharedColorTable(), name);
    return entry > 0 && entry <= kColourSwatchCount ? kColourSwatchIds[entry - 1] : kColourSwatchIds[0];
}

std::string VkStColorDlg::NameOfSwatch(int id) const {
    for (int i = 0; i < kColourSwatchCount; ++i)
        if (kColourSwatchIds[i] == id) return SharedColorTable().entries[i + 1].name;
    return std::string();
}

const platform::MessageMap<platform::CDialog>* VkStColorDlg::HandlerMap() const {
    return SwatchMessageMap<VkStColorDlg>(kColourSwatchIds);
}

void VkStColorDlg::ExchangeData(platform::DataExchange& dx) {
    // Each control gets a StaticBkColor, which finds its colour from its own control id.
    for (int i = 0; i < kColourSwatchCount; ++i) platform::ExchangeControl(dx, kColourSwatchIds[i], mSwatches[i]);
}

int VkStColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Answering 1 lets the dialog manager set the initial focus.
    return 1;
}

VkStLTypeDlg::VkStLTypeDlg(platform::CDialog* parent) : SwatchPicker(kTemplateId, parent, "LINETYPE01") {}

VkStLTypeDlg::~VkStLTypeDlg() = default;

int VkStLTypeDlg::LineTypeNameToId(const std::string& name) {
    int entry = FindLineType(SharedLineTypeTable(), name);
    return entry > 0 && entry <= kLineTypeSwatchCount ? kLineTypeSwatchIds[entry - 1] : kLineTypeSwatchIds[0];
}

std::string VkStLTypeDlg::NameOfSwatch(int id) const {
    for (int i = 0; i < kLineTypeSwatchCount; ++i)
        if (kLineTypeSwatchIds[i] == id) return SharedLineTypeTable().entries[i + 1].name;
    return std::string();
}

const platform::MessageMap<platform::CDialog>* VkStLTypeDlg::HandlerMap() const {
    return SwatchMessageMap<VkStLTypeDlg>(kLineTypeSwatchIds);
}

int VkStLTypeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Images and ids run in the same order: i = 4 puts bitmap 17050 into control 17081.
    for (int i = 0; i < kLineTypeSwatchCount; ++i) {
        // The image the control gives back, if it held one, is deleted as `previous` goes.
        platform::Bitmap previous =
            SetControlImage(kLineTypeSwatchIds[i], platform::Bitmap::FromModule(kLineTypeBitmapFirst + i));
    }
    return 1;
}

// Entry 10 gives 17046 + 10 - 1 = 17055.
int LineTypeBitmapId(const std::string& name) {
    int entry = FindLineType(SharedLineTypeTable(), name);
    return entry > 0 && entry <= kLineTypeSwatchCount ? kLineTypeBitmapFirst + entry - 1 : kLineTypeBitmapFirst;
}
