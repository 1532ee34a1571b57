// Names in a drawing file's own encoding: read into UTF-8, which the host program's reports, pictures and
// command line speak, and written back in the file's encoding.
#pragma once

#include <string>
#include <string_view>

namespace vekhost {

// How a file encodes its texts: R2007 and later in UTF-8, earlier versions in the code page their
// $DWGCODEPAGE names ("ANSI_949" is CP949, "ANSI_1252" CP1252, "DOS437" CP437); 0 when the file names
// none (or one we do not know): its bytes are then taken as they are.
struct DxfEncoding {
    bool utf8 = false;
    int codePage = 0;
};
DxfEncoding EncodingOf(const std::string& version, const std::string& codePageName);

// A text of the file as UTF-8: its bytes converted from the file's code page (kept as they are where they
// do not convert), and the escapes "\U+XXXX" that every version may use for a character outside it made
// the character.
std::string TextToUtf8(std::string_view text, const DxfEncoding& encoding);
// A UTF-8 text for the file: as it is in UTF-8 files; in the others, each character in the file's code
// page, or as "\U+XXXX" where the code page lacks it (or the file names none). Bytes that are not UTF-8
// are written as they are: they came from the file.
std::string Utf8ToText(const std::string& utf8, const DxfEncoding& encoding);

}  // namespace vekhost
