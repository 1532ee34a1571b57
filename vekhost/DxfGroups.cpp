// The strict group tokenizer of ASCII DXF files.
#include "vekhost/DxfGroups.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vekhost {

std::string ErrorText(const DxfError& error) {
    std::string text = error.file;
    if (error.line > 0) text += ":" + std::to_string(error.line);
    return text + ": " + error.message;
}

namespace {

// Both ends belong to the range. GroupValueType scans the table from the top and takes the first
// match, which is unambiguous because the ranges do not overlap.
struct CodeRange {
    int first;
    int last;
    DxfValueType type;
};

// The group code ranges of the format and what their values hold; every code outside them is undefined.
constexpr CodeRange kCodeRanges[] = {
    {0, 9, DxfValueType::kString},       {10, 59, DxfValueType::kDouble},     {60, 79, DxfValueType::kInt16},
    {90, 99, DxfValueType::kInt32},      {100, 100, DxfValueType::kString},   {102, 102, DxfValueType::kString},
    {105, 105, DxfValueType::kHex},      {110, 149, DxfValueType::kDouble},   {160, 169, DxfValueType::kInt64},
    {170, 179, DxfValueType::kInt16},    {210, 239, DxfValueType::kDouble},   {270, 289, DxfValueType::kInt16},
    {290, 299, DxfValueType::kBool},     {300, 309, DxfValueType::kString},   {310, 319, DxfValueType::kHex},
    {320, 369, DxfValueType::kHex},      {370, 389, DxfValueType::kInt16},    {390, 399, DxfValueType::kHex},
    {400, 409, DxfValueType::kInt16},    {410, 419, DxfValueType::kString},   {420, 429, DxfValueType::kInt32},
    {430, 439, DxfValueType::kString},   {440, 459, DxfValueType::kInt32},    {460, 469, DxfValueType::kDouble},
    {470, 479, DxfValueType::kString},   {480, 481, DxfValueType::kHex},      {999, 999, DxfValueType::kString},
    {1000, 1009, DxfValueType::kString}, {1010, 1059, DxfValueType::kDouble}, {1060, 1070, DxfValueType::kInt16},
    {1071, 1071, DxfValueType::kInt32},
};

// Compared without its closing null: OpenDxfCursor takes sizeof minus one bytes of it.
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF";

// Works on views, so the result still points into the caller's bytes. Spaces and tabs count as
// padding, nothing else.
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return TrimEnd(s);
}

// A line's text for a message: cut short and with unprintable bytes shown as '?'.
std::string Shown(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (s.size() > 40) out += "...";
    return out;
}

// Returns false so that a caller can report and leave in one statement. The line is passed in
// because the cursor may already stand one line past the one at fault.
bool Fail(const DxfCursor& cursor, int line, const std::string& message, DxfError* error) {
    error->file = cursor.file;
    error->line = line;
    error->message = message;
    return false;
}

// A line of the file: its text without the line end, where it starts and ends in the bytes.
struct Line {
    std::string_view text;
    size_t begin = 0, textEnd = 0, end = 0;
};

// Takes the next line. False at the end of the bytes or on a bad line.
bool ReadLine(DxfCursor* c, Line* line, bool* atEnd, DxfError* error) {
    *atEnd = c->offset >= c->bytes.size();
    // With no byte left the error is not touched. Callers tell this end from a bad line by *atEnd,
    // which stays false for the latter.
    if (*atEnd) return false;
    size_t end = c->bytes.find('\n', c->offset);
    // A last line without a line end runs to the end of the bytes.
    if (end == std::string_view::npos) end = c->bytes.size();
    std::string_view text = c->bytes.substr(c->offset, end - c->offset);
    line->begin = c->offset;
    c->offset = end < c->bytes.size() ? end + 1 : end;
    line->end = c->offset;
    // Counted before the checks below, so their messages name this line and not the one before.
    ++c->line;
    // A carriage return belongs to the line end. For "  10\r\n" at offset 100, begin is 100,
    // textEnd 104 and end 106.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line->textEnd = line->begin + text.size();
    if (text.size() > kMaxDxfLineBytes)
        return Fail(*c, c->line,
                    "a line of " + std::to_string(text.size()) + " bytes (at most " + std::to_string(kMaxDxfLineBytes) +
                        " are read)",
                    error);
    for (char ch : text) {
        unsigned char u = static_cast<unsigned char>(ch);
        // The test is on the unsigned byte, so bytes from 0x80 up, which code pages and UTF-8 use,
        // pass. A carriage return in the middle of a line is refused here.
        if (u < 0x20 && ch != '\t') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", u);
            return Fail(*c, c->line, std::string("control character ") + hex + ": not an ASCII DXF file", error);
        }
    }
    line->text = text;
    return true;
}

bool ParseCode(std::string_view text, int* code) {
    text = Trim(text);
    // Six digits give at most 999999, so the sum below cannot overflow an int. Signs are refused
    // by the digit test, so no code is negative.
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + (ch - '0');
    }
    *code = value;
    return true;
}

bool ParseInteger(std::string_view text, int64_t* value) {
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The whole text must be used up: "12.0" stops at the point and is refused, as is a number too
    // large for 64 bits.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A number in the plain decimal forms of the format ("12", "-0.5", ".5", "1.5E+03"); the whole text,
// finite, and no larger than a double holds.
bool ParseDouble(std::string_view text, double* value, std::string* why) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // std::from_chars would also accept words such as "inf" and "nan"; this filter on characters
    // refuses them before it runs.
    for (char ch : text) {
        bool ok = (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E';
        if (!ok) {
            *why = "is not a number";
            return false;
        }
    }
    if (text.empty()) {
        *why = "is not a number";
        return false;
    }
    auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    if (result.ec == std::errc::result_out_of_range) {
        *why = "is out of the range of numbers";
        return false;
    }
    // Catches texts made of allowed characters in a wrong order: "1.2.3" is read as 1.2 and leaves
    // ".3" over.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        *why = "is not a number";
        return false;
    }
    if (!std::isfinite(*value)) {
        *why = "is not a finite number";
        return false;
    }
    return true;
}

// Checks the value against its code's type, filling in the number; false with the reason.
bool CheckValue(DxfValueType type, DxfPair* p, std::string* why) {
    // The trimmed view is stored in the pair once the value has passed. On failure p->text stays
    // as the file has it, which is what FaultText shows.
    std::string_view t = Trim(p->text);
    switch (type) {
        case DxfValueType::kString:
            // Some writers pad every value to a width ("LINE  ", "CUT "): a name never ends in spaces
            // (the format's tables refuse them), so trailing ones are padding. Leading ones are kept.
            p->text = TrimEnd(p->text);
            return true;
        case DxfValueType::kDouble:
            if (!ParseDouble(t, &p->number, why)) return false;
            p->text = t;
            return true;
        case DxfValueType::kInt16:
        case DxfValueType::kInt32:
        case DxfValueType::kInt64:
        case DxfValueType::kBool: {
            if (!ParseInteger(t, &p->integer)) return *why = "is not a whole number", false;
            // The limits start at those of int64 and are narrowed by type, so 40000 is refused for
            // a 16-bit code and accepted for a 32-bit one.
            int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
            if (type == DxfValueType::kInt16) lo = -32768, hi = 32767;
            if (type == DxfValueType::kInt32)
                lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
            if (type == DxfValueType::kBool) lo = 0, hi = 1;
            if (p->integer < lo || p->integer > hi)
                return *why = "is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")", false;
            // Integers fill `number` too, so a reader can use that field for each numeric type.
            p->number = static_cast<double>(p->integer);
            p->text = t;
            return true;
        }
        case DxfValueType::kHex: {
            if (t.empty()) return *why = "is not hexadecimal", false;
            bool handle = p->code < 310 || p->code > 319;  // 310-319 hold binary chunks, the rest handles
            // Sixteen hexadecimal digits are 64 bits, the most a handle's value can take.
            if (handle && t.size() > 16) return *why = "is longer than a handle", false;
            for (char ch : t)
                if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')))
                    return *why = "is not hexadecimal", false;
            p->text = t;
            return true;
        }
        case DxfValueType::kNone:
            break;
    }
    *why = "has no type";
    return false;
}

bool ReadGroup(DxfCursor* c, DxfPair* p, DxfError* error) {
    // An empty message after a false return means the bytes ended between two groups. Clearing it
    // here keeps an older message from being taken for a new error.
    error->message.clear();
    Line codeLine, valueLine;
    bool atEnd = false;
    if (!ReadLine(c, &codeLine, &atEnd, error)) return false;
    int codeLineNumber = c->line;
    int code = 0;
    if (!ParseCode(codeLine.text, &code))
        return Fail(*c, codeLineNumber, "'" + Shown(codeLine.text) + "' is not a group code", error);
    if (!ReadLine(c, &valueLine, &atEnd, error)) {
        // A code without its value is an error, unlike an end before a code. If the value line
        // itself was bad, ReadLine has set the error already.
        if (atEnd)
            return Fail(*c, codeLineNumber, "group code " + std::to_string(code) + " has no value: the file ends",
                        error);
        return false;
    }
    *p = DxfPair{};
    // Must be set before CheckValue, which looks at the code to tell binary chunks from handles.
    p->code = code;
    p->text = valueLine.text;
    p->line = codeLineNumber;
    p->begin = codeLine.begin;
    p->valueBegin = valueLine.begin;
    p->valueEnd = valueLine.textEnd;
    p->end = valueLine.end;
    std::string why;
    // A value that does not fit still makes a successful read. The reason is dropped here, and
    // FaultText works it out again if someone needs it.
    p->valid = CheckValue(GroupValueType(code), p, &why);
    return true;
}

}  // namespace

std::string FaultText(const DxfPair& pair, int* line) {
    DxfValueType type = GroupValueType(pair.code);
    if (type == DxfValueType::kNone) {
        *line = pair.line;
        return "group code " + std::to_string(pair.code) + " is not defined in DXF";
    }
    // Runs the check again on a copy to get its reason, leaving the caller's pair as it was. This
    // is meant for pairs that are not valid; for a valid one the reason would be empty.
    DxfPair again = pair;
    std::string why;
    CheckValue(type, &again, &why);
    *line = pair.line + 1;
    return "the value '" + Shown(pair.text) + "' of group " + std::to_string(pair.code) + " " + why;
}

int SignificantDigits(std::string_view number) {
    int digits = 0;
    bool leading = true;
    for (char c : number) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        // Stays true through the zeros before the first other digit. In "0.0500" two zeros are
        // passed over and 5, 0, 0 are counted, giving 3; a text of zeros alone gives 0.
        leading = leading && c == '0';
        if (!leading) ++digits;
    }
    return digits;
}

DxfValueType GroupValueType(int code) {
    for (const CodeRange& r : kCodeRanges)
        if (code >= r.first && code <= r.last) return r.type;
    return DxfValueType::kNone;
}

bool OpenDxfCursor(std::string_view bytes, const std::string& file, DxfCursor* cursor, DxfError* error) {
    *cursor = DxfCursor{};
    cursor->file = file;
    error->file = file;
    error->line = 0;
    if (bytes.empty()) {
        error->message = "the file is empty";
        return false;
    }
    if (bytes.size() > kMaxDxfFileBytes) {
        error->message = "the file is larger than " + std::to_string(kMaxDxfFileBytes >> 20) + " MB";
        return false;
    }
    if (bytes.substr(0, sizeof kBinarySentinel - 1) == kBinarySentinel) {
        error->message = "a binary DXF file: only ASCII DXF is read (save the drawing as ASCII DXF)";
        return false;
    }
    // The mark is stepped over by moving the offset, not by cutting the view, so positions noted
    // in the groups still count from the file's first byte.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") cursor->offset = 3;
    cursor->bytes = bytes;
    return true;
}

bool NextGroup(DxfCursor* cursor, DxfPair* pair, DxfError* error) {
    // A group that was peeked at is handed out first. The offset and line count of the cursor
    // already stand behind it.
    if (cursor->havePeek) {
        cursor->havePeek = false;
        *pair = cursor->peek;
        return true;
    }
    for (;;) {
        if (!ReadGroup(cursor, pair, error)) return false;
        // Comments are dropped here, and PeekGroup reads through this function, so neither way of
        // reading shows them.
        if (pair->code != 999) return true;
    }
}

bool PeekGroup(DxfCursor* cursor, DxfPair* pair, DxfError* error) {
    if (!cursor->havePeek) {
        // Reads straight into the cursor's own slot. havePeek is set only after success, so a
        // failed peek leaves nothing behind for NextGroup to hand out; further peeks return the
        // same group.
        if (!NextGroup(cursor, &cursor->peek, error)) return false;
        cursor->havePeek = true;
    }
    *pair = cursor->peek;
    return true;
}

size_t GroupsLeftAtMost(const DxfCursor& cursor) {
    // A group is at least two lines of one byte and a line end each.
    return (cursor.bytes.size() - cursor.offset) / 4 + (cursor.havePeek ? 1 : 0);
}

}  // namespace vekhost
