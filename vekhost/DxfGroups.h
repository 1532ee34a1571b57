// The group pairs of an ASCII DXF file: a strict tokenizer that checks every group code and value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vekhost {

// A rejection: the file, the line it concerns (0 when it concerns the whole file) and what is wrong.
struct DxfError {
    std::string file;
    int line = 0;
    std::string message;
};
// "FILE:LINE: message", or "FILE: message" without a line.
std::string ErrorText(const DxfError& error);

// Limits that keep a hostile file from costing more than its size: no line of a DXF file we read is
// longer than this (the format's texts stop at 255 bytes), and no file is larger than this.
constexpr size_t kMaxDxfLineBytes = 1024;
constexpr size_t kMaxDxfFileBytes = 128u << 20;

// What a group code's value holds, by the code's range. kNone marks the codes the format leaves
// undefined: a file using one is refused.
enum class DxfValueType { kNone, kString, kDouble, kInt16, kInt32, kInt64, kBool, kHex };
DxfValueType GroupValueType(int code);

// One group: its code, its value's text (spaces around numbers and after texts removed), the line of the code and
// where it stands in the file's bytes. A value that does not fit its code's type (or a code the format
// leaves undefined) is not refused by the tokenizer: the group is marked not `valid`, and whoever reads
// it refuses it (FaultText says why), while a group nobody reads is carried through as it is. For
// valid numeric codes `number` holds the value: finite, and in range for its type.
struct DxfPair {
    int code = -1;
    std::string_view text;
    double number = 0.0;
    int64_t integer = 0;
    int line = 0;  // of the code; the value is on the next line
    bool valid = true;
    size_t begin = 0;       // the code line's first byte
    size_t valueBegin = 0;  // the value line's first byte
    size_t valueEnd = 0;    // past the value line's last byte, before its line end
    size_t end = 0;         // past the value line's line end
};

// Why a group is not valid: "the value 'x' of group 10 is not a number", "group code 85 is not defined
// in DXF"; the line it concerns in *line.
std::string FaultText(const DxfPair& pair, int* line);

// Walks the groups of a file held in memory. The bytes must outlive the cursor.
struct DxfCursor {
    std::string_view bytes;
    std::string file;
    size_t offset = 0;
    int line = 0;  // lines read so far
    bool havePeek = false;
    DxfPair peek;
};

// A cursor over a whole file's bytes: refuses an empty file and a binary DXF, steps over a UTF-8
// byte-order mark.
bool OpenDxfCursor(std::string_view bytes, const std::string& file, DxfCursor* cursor, DxfError* error);

// How many significant digits a number's text carries ("123.457" 6, "0.0500" 3, "1.5E+03" 2): what its
// writer kept of the value, trailing zeros included.
int SignificantDigits(std::string_view number);

// The next group, checked; false at the end of the bytes (with error->message empty) or on a bad
// group (with the error set). Comments (999) are skipped.
bool NextGroup(DxfCursor* cursor, DxfPair* pair, DxfError* error);
// The next group without taking it.
bool PeekGroup(DxfCursor* cursor, DxfPair* pair, DxfError* error);

// How many more groups the rest of the file could hold at most: counts in the file are bounded by it.
size_t GroupsLeftAtMost(const DxfCursor& cursor);

}  // namespace vekhost
