// The portable hive's REGEDIT4 text: parsed into keys and values, and written back from them.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/portable/Hive.h"

namespace platform {
namespace hive {

namespace {

// Turns hive text into keys and values and back. ParseHive splits the text into lines held by a
// Parser, then hands them to ReadKeyLine or ReadValueLine; the key line read last decides where
// the values after it go. A hex list may take further lines from the same Parser, so the readers
// share its position. The first failure records its problem and ends the parse. SerializeHive
// picks for each value a form that ReadData turns back into the same type and bytes.
constexpr size_t kHexBytesPerLine = 25;

// ---- Reading the text -------------------------------------------------------------------------------

struct Parser {
    std::vector<std::string> lines;
    size_t next = 0;  // index of the line after the current one
    std::string problem;

    bool Fail(const std::string& what) {
        problem = "line " + std::to_string(next) + ": " + what;
        return false;
    }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One to eight hex digits from s[*i]; *i ends past them.
bool ReadHexNumber(const std::string& s, size_t* i, uint32_t* number) {
    size_t digits = 0;
    *number = 0;
    // Eight digits fill 32 bits, so the number cannot overflow. A ninth digit stays unread, and
    // both callers then fail on it.
    for (; *i < s.size() && HexDigit(s[*i]) >= 0 && digits < 8; ++*i, ++digits)
        *number = *number * 16 + static_cast<uint32_t>(HexDigit(s[*i]));
    return digits > 0;
}

void SkipBlanks(const std::string& s, size_t* i) {
    while (*i < s.size() && (s[*i] == ' ' || s[*i] == '\t')) ++*i;
}

// A quoted string from s[*i] (the opening quote) with "\\" and "\"" escapes; *i ends past the closing quote.
bool ReadQuoted(const std::string& s, size_t* i, std::string* out) {
    if (*i >= s.size() || s[*i] != '"') return false;
    out->clear();
    for (size_t k = *i + 1; k < s.size(); ++k) {
        char c = s[k];
        if (c == '"') {
            *i = k + 1;
            return true;
        }
        if (c == '\\') {
            // A backslash at the end of the line, or before anything but a backslash or quote,
            // makes the whole string unreadable.
            if (k + 1 >= s.size() || (s[k + 1] != '\\' && s[k + 1] != '"')) return false;
            c = s[++k];
        }
        out->push_back(c);
    }
    return false;
}

// A list of two-digit hex bytes separated by commas, continued on the next line after a trailing "\".
bool ReadHexList(Parser* p, std::string line, size_t i, std::string* data) {
    data->clear();
    for (;;) {
        SkipBlanks(line, &i);
        // An empty list ends here too, so "hex:" alone gives a value of zero bytes.
        if (i == line.size()) return true;
        if (line[i] == '\\') {
            ++i;
            SkipBlanks(line, &i);
            if (i != line.size() || p->next >= p->lines.size()) return p->Fail("a broken continued line");
            // The line is this function's own copy and can be replaced. Moving the shared position
            // on keeps ParseHive from taking the continuation for a line of its own.
            line = p->lines[p->next++];
            i = 0;
            continue;
        }
        if (i + 1 >= line.size() || HexDigit(line[i]) < 0 || HexDigit(line[i + 1]) < 0)
            return p->Fail("a hex byte that cannot be read");
        data->push_back(static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1])));
        i += 2;
        SkipBlanks(line, &i);
        if (i < line.size() && line[i] == ',')
            ++i;
        else if (i < line.size() && line[i] != '\\')
            return p->Fail("hex bytes not separated by commas");
    }
}

bool ReadData(Parser* p, const std::string& line, size_t i, HiveValue* value) {
    if (line[i] == '"') {
        std::string text;
        if (!ReadQuoted(line, &i, &text)) return p->Fail("a text value that cannot be read");
        SkipBlanks(line, &i);
        if (i != line.size()) return p->Fail("something after a text value");
        value->type = kRegSz;
        // The quoted form leaves out the terminating zero, so it is put back: "1" becomes the two
        // bytes 31 00.
        value->data = text + '\0';
        return true;
    }
    if (line.compare(i, 6, "dword:") == 0) {
        i += 6;
        uint32_t number = 0;
        bool read = ReadHexNumber(line, &i, &number);
        SkipBlanks(line, &i);
        if (!read || i != line.size()) return p->Fail("a dword value that cannot be read");
        value->type = kRegDword;
        value->data.clear();
        // Lowest byte first, whatever the machine's own order: dword:00000102 gives 02 01 00 00.
        for (int b = 0; b < 4; ++b) value->data.push_back(static_cast<char>((number >> (8 * b)) & 0xff));
        return true;
    }
    if (line.compare(i, 4, "hex:") == 0) {
        value->type = kRegBinary;
        return ReadHexList(p, line, i + 4, &value->data);
    }
    if (line.compare(i, 4, "hex(") == 0) {
        i += 4;
        uint32_t type = 0;
        if (!ReadHexNumber(line, &i, &type) || line.compare(i, 2, "):") != 0)
            return p->Fail("a value type that cannot be read");
        value->type = type;
        return ReadHexList(p, line, i + 2, &value->data);
    }
    return p->Fail("a value of no known kind");
}

bool ReadValueLine(Parser* p, const std::string& line, HiveKey* key) {
    if (!key) return p->Fail("a value before any key");
    HiveValue value;
    size_t i = 0;
    // "@" leaves the name empty, and ValueLine writes an empty name as "@" again.
    if (line[0] == '@') {
        i = 1;
    } else if (!ReadQuoted(line, &i, &value.name)) {
        return p->Fail("a value name that cannot be read");
    }
    SkipBlanks(line, &i);
    if (i >= line.size() || line[i] != '=') return p->Fail("a value without \"=\"");
    ++i;
    SkipBlanks(line, &i);
    if (i >= line.size()) return p->Fail("a value without data");
    if (!ReadData(p, line, i, &value)) return false;
    // A name given twice under one key, in whatever case, keeps its first place but takes the
    // later line's spelling, type and data.
    if (HiveValue* old = FindValue(key, value.name))
        *old = value;
    else
        key->values.push_back(value);
    return true;
}

bool ReadKeyLine(Parser* p, std::string line, Hive* hive, HiveKey** key) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.size() < 2 || line.back() != ']') return p->Fail("a key line without \"]\"");
    std::string full = line.substr(1, line.size() - 2);
    size_t rootLength = std::strlen(kRootName);
    // The root name must end there or be followed by a separator, so a longer name that merely
    // starts with it is refused.
    if (full.size() < rootLength || strncasecmp(full.c_str(), kRootName, rootLength) != 0 ||
        (full.size() > rootLength && full[rootLength] != '\\'))
        return p->Fail("a key outside HKEY_CURRENT_USER");
    std::string path = NormalPath(full.substr(rootLength));
    // A key listed twice is added once and gathers the values of both. Adding may move the keys in
    // memory, so the pointer is looked up only afterwards.
    AddKeyPath(hive, path);
    *key = FindKey(hive, path);
    return true;
}

}  // namespace

bool ParseHive(const std::string& text, Hive* hive, std::string* problem) {
    if (text.find('\0') != std::string::npos) {
        *problem = "a zero byte, which no text file holds";
        return false;
    }
    Parser p;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            *problem = "the last line has no end (the file is cut short)";
            return false;
        }
        std::string line = text.substr(start, end - start);
        // Lines ended by CR LF are read like those ended by LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        p.lines.push_back(line);
        start = end + 1;
    }
    if (p.lines.empty() || p.lines[0] != kHeader) {
        *problem = "no REGEDIT4 header";
        return false;
    }
    p.next = 1;
    HiveKey* key = nullptr;
    while (p.next < p.lines.size()) {
        std::string line = p.lines[p.next++];
        size_t i = 0;
        SkipBlanks(line, &i);
        line.erase(0, i);
        bool ok = true;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[')
            ok = ReadKeyLine(&p, line, hive, &key);
        else if (line[0] == '"' || line[0] == '@')
            ok = ReadValueLine(&p, line, key);
        else
            ok = p.Fail("a line that is no key, value or comment");
        // The hive keeps what was read before the failing line; ReadHiveFile replaces it with an
        // empty one.
        if (!ok) {
            *problem = p.problem;
            return false;
        }
    }
    return true;
}

namespace {

// ---- Writing the text -------------------------------------------------------------------------------

bool IsPlainText(const HiveValue& value) {
    if (value.type != kRegSz || value.data.empty() || value.data.back() != '\0') return false;
    // The last byte, known to be zero, is left out. A zero before it fails the range check, so
    // text with two zeros goes out as hex.
    for (size_t i = 0; i + 1 < value.data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(value.data[i]);
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string HexList(const std::string& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(data[i]);
        // Before bytes 25, 50 and so on, the line ends in a comma and a backslash, and the next
        // opens with two blanks that ReadHexList skips. 26 bytes thus give lines of 25 and 1.
        if (i > 0) out += (i % kHexBytesPerLine == 0) ? ",\\\n  " : ",";
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string ValueLine(const HiveValue& value) {
    std::string line = value.name.empty() ? "@=" : Quoted(value.name) + "=";
    if (IsPlainText(value)) return line + Quoted(value.data.substr(0, value.data.size() - 1));
    // A dword of another length falls through to hex(4): below, which keeps its bytes as they are.
    if (value.type == kRegDword && value.data.size() == 4) {
        uint32_t number = 0;
        // From the highest byte down, the reverse of ReadData: 02 01 00 00 gives dword:00000102.
        for (int b = 3; b >= 0; --b) number = number * 256 + static_cast<unsigned char>(value.data[b]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return line + text;
    }
    if (value.type == kRegBinary) return line + "hex:" + HexList(value.data);
    char type[16];
    // The type is written in hex, as ReadHexNumber reads it: type 11 gives "hex(b):". The longest
    // form has 14 characters, which fit with the closing zero.
    std::snprintf(type, sizeof type, "hex(%x):", value.type);
    return line + type + HexList(value.data);
}

}  // namespace

std::string SerializeHive(const Hive& hive) {
    std::string text = std::string(kHeader) + "\n\n";
    for (const HiveKey& key : hive.keys) {
        // A new Hive already holds the root, so leaving out an empty one loses nothing. Other keys
        // without values are written, or they would be gone at the next load.
        if (key.path.empty() && key.values.empty()) continue;
        text += "[" + std::string(kRootName) + (key.path.empty() ? "" : "\\") + key.path + "]\n";
        for (const HiveValue& value : key.values) text += ValueLine(value) + "\n";
        text += "\n";
    }
    return text;
}

}  // namespace hive
}  // namespace platform
