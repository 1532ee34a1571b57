// Pictures of open headless dialogs, drawn as the dialogs paint themselves.
//
// A window frame with the caption, every control at its pixel rectangle with its text and state, the
// self-painting swatches and the dialog's own painting, and the images of bitmap statics.
#pragma once

#include <string>

#include "platform/Dialog.h"

namespace dialogpicture {

// Where the dialog's client area starts in the picture.
constexpr int kFrameBorder = 3;
constexpr int kCaptionHeight = 22;
constexpr int kClientLeft = kFrameBorder;
constexpr int kClientTop = kFrameBorder + kCaptionHeight;

// Writes a PNG of the open dialog. False, with the reason in *error, when the dialog is not open or the
// file cannot be written.
bool WriteDialogPicture(platform::CDialog& dialog, const std::string& pngPath, std::string* error);

}  // namespace dialogpicture
