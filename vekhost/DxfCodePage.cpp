// Names between a drawing file's code page and UTF-8: the conversions of the operating system (iconv,
// or the Windows code pages), and the "\U+XXXX" escapes of the format.
#include "vekhost/DxfCodePage.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace vekhost {

namespace {

// Expects a code point already vetted by the caller: surrogates and values past 0x10FFFF are not
// refused here. U+AC00 takes the three-byte branch and gives EA B0 80.
void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence at s[i] (its code point in *c), or 0 where the bytes are not UTF-8.
size_t Utf8Sequence(std::string_view s, size_t i, char32_t* c) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; a stray continuation byte (10xxxxxx) or 0xF8 and
    // above gives 0, as does a sequence cut off by the end of the text.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t v = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t >> 6) != 2) return 0;
        v = (v << 6) | (t & 0x3F);
    }
    // Least code point for each length, indexed by n, so that overlong forms are refused: C0 80
    // decodes to 0, below the 0x80 a two-byte sequence must reach.
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kLeast[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *c = v;
    return n;
}

// "\U+XXXX" made the character it names; anything else as it is.
std::string Unescaped(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Seven characters must remain: the backslash, the U, the plus sign and four digits.
        bool escape = s[i] == '\\' && i + 7 <= s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+';
        char32_t c = 0;
        for (size_t k = 3; escape && k < 7; ++k) {
            char h = s[i + k];
            // Setting bit 0x20 folds A-F onto a-f, so digits of either case are read.
            int digit = h >= '0' && h <= '9' ? h - '0' : (h | 0x20) >= 'a' && (h | 0x20) <= 'f' ? (h | 0x20) - 'a' + 10 : -1;
            escape = digit >= 0;
            c = c * 16 + static_cast<char32_t>(digit < 0 ? 0 : digit);
        }
        // A refused escape loses nothing: only its backslash is copied here, and the following
        // passes copy the rest. Control characters stay escaped, so "\U+000A" cannot put a line
        // break into a name.
        if (!escape || c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
            out += s[i];
            continue;
        }
        AppendUtf8(c, &out);
        // Six here and one from the loop step over the whole escape.
        i += 6;
    }
    return out;
}

#if defined(_WIN32)

bool FromCodePage(std::string_view text, int codePage, std::string* utf8) {
    int n = static_cast<int>(text.size());
    // With MB_ERR_INVALID_CHARS a byte sequence foreign to the page fails the call instead of
    // turning into a substitute, and the caller can then keep the original bytes.
    int wide = MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, text.data(), n, nullptr, 0);
    if (wide <= 0) return false;
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, text.data(), n, &w[0], wide);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return false;
    utf8->assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &(*utf8)[0], bytes, nullptr, nullptr);
    return true;
}

// One character (its UTF-8 bytes) in the code page; false where the code page lacks it.
struct Encoder {
    int codePage;
    explicit Encoder(int page) : codePage(page) {}
    bool Encode(std::string_view utf8, std::string* out) {
        // One character needs at most two UTF-16 units, a surrogate pair.
        wchar_t w[4];
        int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), w, 4);
        if (wide <= 0) return false;
        char bytes[16];
        BOOL lossy = FALSE;
        // Best-fit mapping is turned off so that a lookalike is not written for a missing
        // character; lossy reports that the default character was used.
        int n = WideCharToMultiByte(static_cast<UINT>(codePage), WC_NO_BEST_FIT_CHARS, w, wide, bytes, sizeof bytes,
                                    nullptr, &lossy);
        if (n <= 0 || lossy) return false;
        out->append(bytes, static_cast<size_t>(n));
        return true;
    }
};

#else

std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }

bool FromCodePage(std::string_view text, int codePage, std::string* utf8) {
    iconv_t cd = iconv_open("UTF-8", IconvName(codePage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv takes a non-const input pointer, hence the copy.
    std::string in(text), out(text.size() * 4 + 4, '\0');
    char* src = &in[0];
    char* dst = &out[0];
    size_t srcLeft = in.size(), dstLeft = out.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // *utf8 is assigned only after the whole input has converted, so a failure leaves it
    // untouched.
    if (r == static_cast<size_t>(-1) || srcLeft != 0) return false;
    out.resize(out.size() - dstLeft);
    *utf8 = out;
    return true;
}

// One character (its UTF-8 bytes) in the code page; false where the code page lacks it.
struct Encoder {
    iconv_t cd;
    explicit Encoder(int page) : cd(iconv_open(IconvName(page).c_str(), "UTF-8")) {}
    ~Encoder() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    bool Encode(std::string_view utf8, std::string* out) {
        // Where iconv does not know the page, each character is refused and Utf8ToText falls back
        // to escapes.
        if (cd == reinterpret_cast<iconv_t>(-1)) return false;
        std::string in(utf8);
        char bytes[16];
        char* src = &in[0];
        char* dst = bytes;
        size_t srcLeft = in.size(), dstLeft = sizeof bytes;
        // Puts the descriptor back in its initial state, as one Encoder serves many characters and
        // an earlier one may have failed midway.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != 0 || srcLeft != 0) return false;  // r > 0: converted only by approximation
        out->append(bytes, sizeof bytes - dstLeft);
        return true;
    }
};

#endif

}  // namespace

DxfEncoding EncodingOf(const std::string& version, const std::string& codePageName) {
    DxfEncoding e;
    // Compared as text, which orders codes of this equal-length form: "AC1015" sorts below
    // "AC1021", "AC1032" above.
    e.utf8 = version >= "AC1021";
    std::string name;
    for (char c : codePageName) name += static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
    // Points into name's buffer, or at an empty string when neither prefix matches; name must not
    // change while digits is in use.
    const char* digits = name.rfind("ANSI_", 0) == 0 ? name.c_str() + 5 : name.rfind("DOS", 0) == 0 ? name.c_str() + 3 : "";
    char* end = nullptr;
    long page = std::strtol(digits, &end, 10);
    // The number must run to the end of the name: "ansi_1252" gives 1252, while "ANSI_1252X"
    // leaves the page at 0.
    if (*digits && end && *end == '\0' && page > 0 && page < 65536) e.codePage = static_cast<int>(page);
    return e;
}

// Escapes are resolved after the conversion, because Unescaped emits UTF-8 that a code page
// conversion would garble. Some double-byte pages also use the backslash's value as a second byte,
// which is no longer ambiguous once converted.
std::string TextToUtf8(std::string_view text, const DxfEncoding& encoding) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    std::string utf8(text);
    if (!ascii && !encoding.utf8 && encoding.codePage > 0 && !FromCodePage(text, encoding.codePage, &utf8))
        utf8.assign(text);
    return Unescaped(utf8);
}

std::string Utf8ToText(const std::string& utf8, const DxfEncoding& encoding) {
    if (encoding.utf8 || encoding.codePage == 0) return utf8;
    Encoder encoder(encoding.codePage);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        size_t n = Utf8Sequence(utf8, i, &c);
        // ASCII (1) and bytes that are not UTF-8 (0) both go through singly, so decoding picks up
        // again at the very next byte.
        if (n <= 1) {
            out += utf8[i++];
            continue;
        }
        // Encode appends only on success, so the escape below never follows a half-written
        // character.
        if (!encoder.Encode(std::string_view(utf8).substr(i, n), &out)) {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(c));
            if (c <= 0xFFFF) out += escape;
            else out.append(utf8, i, n);  // beyond the escapes' four digits: as it is
        }
        i += n;
    }
    return out;
}

}  // namespace vekhost
