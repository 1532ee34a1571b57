// Reading the module's resource script, the same text that windres compiles on Windows.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DialogHeadless.h"

namespace platform {
namespace headless {

namespace {

// The symbols the script may use, with their Win32 values.
struct Symbol {
    const char* name;
    uint32_t value;
};
// Value searches this table by exact name, and a word that is not in it fails the whole parse.
// Names with the value 0 add no bits but must be listed so that scripts using them are accepted.
constexpr Symbol kSymbols[] = {
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", kWsDisabled},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", kWsBorder},
    {"WS_SYSMENU", 0x00080000},
    {"WS_GROUP", kWsGroup},
    {"WS_TABSTOP", kWsTabStop},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"ES_LEFT", 0},
    {"ES_AUTOHSCROLL", 0x80},
    {"SS_LEFT", 0},
    {"SS_BITMAP", kSsBitmap},
    {"SS_NOTIFY", kSsNotify},
    {"SS_SUNKEN", kSsSunken},
    {"BS_PUSHBUTTON", 0},
    {"BS_DEFPUSHBUTTON", kBsDefPushButton},
    {"BS_AUTOCHECKBOX", kBsAutoCheckBox},
    {"BS_GROUPBOX", kBsGroupBox},
    {"WS_EX_STATICEDGE", kWsExStaticEdge},
    {"WS_EX_CLIENTEDGE", kWsExClientEdge},
    {"IDOK", 1},
    {"IDCANCEL", 2},
};

// Part of every control's style. The short statements receive it among their defaults, so NOT
// WS_VISIBLE in such a statement turns 0x50000000 into 0x40000000.
constexpr uint32_t kWsChildVisible = 0x40000000 | 0x10000000;

// kEnd closes every token list; the parser relies on it to stop.
enum class TokenKind { kNumber, kString, kWord, kComma, kBar, kEnd };

struct Token {
    TokenKind kind = TokenKind::kEnd;
    // The word, the digits as written, or the string with its quotes removed and doubled quotes
    // joined. Error messages quote it.
    std::string text;
    // Meaningful for kNumber only. It is wider than 32 bits so that 0x80000000 is held as a
    // positive number before Value narrows it.
    long long number = 0;
    int line = 0;
};

// Splits the script into tokens: numbers (decimal or 0x, with a leading minus), strings (a doubled quote
// stands for one quote), words, commas and bars. Comments and preprocessor lines are dropped.
class Lexer {
public:
    // Keeps a reference to the text, which must live until Run has returned.
    explicit Lexer(const std::string& text) : mText(text) {}

    // On success the list ends with one kEnd token. On failure it may hold the tokens read so far,
    // and the error names the line.
    bool Run(std::vector<Token>* out, std::string* error) {
        // The comma operator skips blanks before every test, so blanks or comments at the end of
        // the text do not start a token.
        while (SkipBlanks(), mAt < mText.size()) {
            Token t;
            // Stored with the token because errors are reported later, by a parser that no longer
            // sees the text.
            t.line = mLine;
            char c = mText[mAt];
            if (c == '"') {
                if (!ReadString(&t, error)) return false;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
                if (!ReadNumber(&t, error)) return false;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                t.kind = TokenKind::kWord;
                while (mAt < mText.size() &&
                       (std::isalnum(static_cast<unsigned char>(mText[mAt])) || mText[mAt] == '_'))
                    t.text += mText[mAt++];
            } else if (c == ',' || c == '|') {
                t.kind = c == ',' ? TokenKind::kComma : TokenKind::kBar;
                ++mAt;
            } else {
                *error = "line " + std::to_string(mLine) + ": unexpected character '" + std::string(1, c) + "'";
                return false;
            }
            out->push_back(t);
        }
        // Takes the last line number, so that an error about something absent at the end still
        // points to a place.
        Token end;
        end.line = mLine;
        out->push_back(end);
        return true;
    }

private:
    void SkipBlanks() {
        // A preprocessor line counts only when # is the first thing on its line, blanks aside.
        // After a token on the same line this is false, and # is left for Run to refuse as an
        // unexpected character.
        bool lineStart = mAt == 0 || mText[mAt - 1] == '\n';
        while (mAt < mText.size()) {
            char c = mText[mAt];
            if (c == '\n') {
                ++mLine;
                ++mAt;
                lineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++mAt;
            } else if (c == '#' && lineStart) {
                while (mAt < mText.size() && mText[mAt] != '\n') ++mAt;
            } else if (mText.compare(mAt, 2, "//") == 0) {
                while (mAt < mText.size() && mText[mAt] != '\n') ++mAt;
            } else if (mText.compare(mAt, 2, "/*") == 0) {
                size_t end = mText.find("*/", mAt + 2);
                end = end == std::string::npos ? mText.size() : end + 2;
                // Newlines inside the comment are counted here because the jump passes over the
                // branch that counts them.
                for (size_t i = mAt; i < end; ++i) mLine += mText[i] == '\n';
                mAt = end;
            } else {
                return;
            }
        }
    }

    bool ReadString(Token* t, std::string* error) {
        t->kind = TokenKind::kString;
        ++mAt;
        for (;;) {
            // A string must close on its own line. A missing quote is thus reported where it
            // occurs instead of swallowing the lines that follow.
            if (mAt >= mText.size() || mText[mAt] == '\n') {
                *error = "line " + std::to_string(mLine) + ": unterminated string";
                return false;
            }
            char c = mText[mAt++];
            if (c == '\\') {
                // windres would read C escapes here; the module's texts have none, so none is accepted.
                *error = "line " + std::to_string(mLine) + ": backslash in a string";
                return false;
            }
            // A quote is either the end or the first of a pair, which the next character decides:
            // "a ""b""" is read as a "b", the last quote standing alone and closing the string.
            if (c != '"') {
                t->text += c;
            } else if (mAt < mText.size() && mText[mAt] == '"') {
                t->text += '"';
                ++mAt;
            } else {
                return true;
            }
        }
    }

    bool ReadNumber(Token* t, std::string* error) {
        t->kind = TokenKind::kNumber;
        size_t start = mAt;
        if (mText[mAt] == '-') ++mAt;
        while (mAt < mText.size() && std::isalnum(static_cast<unsigned char>(mText[mAt]))) ++mAt;
        // All letters and digits that follow are taken in, so 12ab is reported as one bad number
        // and not split into 12 and a word.
        std::string s = mText.substr(start, mAt - start);
        t->text = s;
        char* end = nullptr;
        // Base 0 lets the prefix choose: 0x10 is 16, and a leading zero means octal, so 010 is 8.
        t->number = std::strtoll(s.c_str(), &end, 0);
        // Anything left unread makes the number bad, such as the suffix in 5L.
        if (s == "-" || *end != '\0') {
            *error = "line " + std::to_string(mLine) + ": bad number '" + s + "'";
            return false;
        }
        return true;
    }

    const std::string& mText;
    size_t mAt = 0;
    int mLine = 1;
};

// A recursive descent parser that decides by looking one token ahead. Each method consumes what it
// accepts and returns true, or writes the error and returns false, which callers pass straight up;
// nothing is retried after a failure. The token list must end with kEnd.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::string* error) : mTokens(tokens), mError(error) {}

    // Accepts LANGUAGE lines, which are read and dropped, and numbered DIALOGEX and BITMAP
    // statements in any order. What was read before an error stays in the output, so the caller
    // passes a scratch object.
    bool Script(ResourceScript* out) {
        while (Peek().kind != TokenKind::kEnd) {
            if (IsWord("LANGUAGE")) {
                Next();
                uint32_t ignored = 0;
                if (!Value(&ignored) || !Comma() || !Value(&ignored)) return false;
                continue;
            }
            long long id = 0;
            // Ids of dialogs and bitmaps must be plain numbers; symbols are accepted only where
            // Value is used.
            if (!Number(&id)) return false;
            if (IsWord("DIALOGEX")) {
                Next();
                DialogTemplate d;
                d.id = static_cast<int>(id);
                if (!Dialog(&d)) return false;
                out->dialogs.push_back(d);
            } else if (IsWord("BITMAP")) {
                Next();
                BitmapResource b;
                b.id = static_cast<int>(id);
                if (!String(&b.file)) return false;
                out->bitmaps.push_back(b);
            } else {
                return Fail("a DIALOGEX or BITMAP statement");
            }
        }
        return true;
    }

private:
    const Token& Peek() const { return mTokens[mAt]; }
    // Never moves beyond the last token, so Peek stays within the list and reading at the end
    // keeps giving kEnd.
    const Token& Next() { return mTokens[mAt < mTokens.size() - 1 ? mAt++ : mAt]; }
    bool IsWord(const char* word) const { return Peek().kind == TokenKind::kWord && Peek().text == word; }
    bool Is(TokenKind kind) const { return Peek().kind == kind; }

    // Describes the token now being looked at, so it has to be called before the offending token
    // is consumed.
    bool Fail(const std::string& expected) {
        const Token& t = Peek();
        *mError = "line " + std::to_string(t.line) + ": expected " + expected +
                  (t.kind == TokenKind::kEnd ? " at the end" : ", found '" + t.text + "'");
        return false;
    }
    // For errors found after a statement has been read, when the current token already belongs to
    // what follows.
    bool FailAt(int line, const std::string& what) {
        *mError = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    bool Comma() {
        if (!Is(TokenKind::kComma)) return Fail("','");
        Next();
        return true;
    }
    bool Number(long long* out) {
        if (!Is(TokenKind::kNumber)) return Fail("a number");
        *out = Next().number;
        return true;
    }
    bool Int(int* out) {
        long long n = 0;
        if (!Number(&n)) return false;
        *out = static_cast<int>(n);
        return true;
    }
    bool String(std::string* out) {
        if (!Is(TokenKind::kString)) return Fail("a string");
        *out = Next().text;
        return true;
    }
    // A number or a known symbol.
    bool Value(uint32_t* out) {
        // Negative numbers wrap: an id of -1 becomes 0xFFFFFFFF here and turns back into -1 in Id.
        if (Is(TokenKind::kNumber)) {
            *out = static_cast<uint32_t>(Next().number);
            return true;
        }
        if (Is(TokenKind::kWord)) {
            // The word is consumed only once it is found, so the failure below can still name the
            // unknown one.
            for (const Symbol& s : kSymbols) {
                if (Peek().text != s.name) continue;
                Next();
                *out = s.value;
                return true;
            }
        }
        return Fail("a number or a known symbol");
    }
    // A control id: a number or IDOK / IDCANCEL.
    bool Id(int* out) {
        uint32_t v = 0;
        if (!Value(&v)) return false;
        *out = static_cast<int>(v);
        return true;
    }
    // terms joined by '|'; "NOT term" clears the term's bits from the defaults and what came before.
    bool Style(uint32_t defaults, uint32_t* out) {
        uint32_t style = defaults;
        for (;;) {
            bool clear = IsWord("NOT");
            if (clear) Next();
            uint32_t v = 0;
            if (!Value(&v)) return false;
            // Terms apply from left to right. Starting from 0x50000000, "NOT WS_VISIBLE |
            // WS_POPUP" gives 0x40000000 and then 0xC0000000. NOT covers just the one term after
            // it.
            style = clear ? (style & ~v) : (style | v);
            if (!Is(TokenKind::kBar)) break;
            Next();
        }
        *out = style;
        return true;
    }
    bool Rectangle(ControlTemplate* c) {
        // The short-circuit chain reads the tokens strictly in order and stops at the first that
        // does not fit. The values stay in dialog units.
        return Int(&c->x) && Comma() && Int(&c->y) && Comma() && Int(&c->cx) && Comma() && Int(&c->cy);
    }
    // [, style [, exstyle]] after the rectangle of a short control statement.
    bool OptionalStyles(uint32_t defaults, ControlTemplate* c) {
        // Set first, so a statement that ends after its rectangle keeps the defaults.
        c->style = defaults;
        if (!Is(TokenKind::kComma)) return true;
        Next();
        if (!Style(defaults, &c->style)) return false;
        if (!Is(TokenKind::kComma)) return true;
        Next();
        // The extended style has no defaults, and it can be given only after a style.
        return Style(0, &c->exStyle);
    }

    bool Dialog(DialogTemplate* d) {
        if (!Int(&d->x) || !Comma() || !Int(&d->y) || !Comma() || !Int(&d->cx) || !Comma() || !Int(&d->cy))
            return false;
        // The clauses may come in any order, and a repeated one replaces the earlier value. At the
        // end of the text no clause matches, so a missing BEGIN is an error and not an endless
        // loop.
        while (!IsWord("BEGIN")) {
            uint32_t ignored = 0;
            if (IsWord("STYLE")) {
                Next();
                if (!Style(0, &d->style)) return false;
            } else if (IsWord("EXSTYLE")) {
                Next();
                // Read only to get past it: the dialog's extended style is not kept.
                if (!Style(0, &ignored)) return false;
            } else if (IsWord("CAPTION")) {
                Next();
                if (!String(&d->caption)) return false;
            } else if (IsWord("FONT")) {
                Next();
                if (!Int(&d->fontPoints) || !Comma() || !String(&d->fontFace)) return false;
                // Up to three further font values are read and dropped. A fourth leaves its comma
                // standing, which the clause loop then refuses.
                for (int i = 0; i < 3 && Is(TokenKind::kComma); ++i)
                    if (!Comma() || !Value(&ignored)) return false;
            } else {
                return Fail("STYLE, EXSTYLE, CAPTION, FONT or BEGIN");
            }
        }
        Next();
        // A missing END stops in Control, which finds kEnd where it needs a word.
        while (!IsWord("END")) {
            ControlTemplate c;
            if (!Control(&c)) return false;
            d->controls.push_back(c);
        }
        Next();
        return true;
    }

    bool Control(ControlTemplate* c) {
        if (!Is(TokenKind::kWord)) return Fail("a control statement or END");
        // Remembered now because Classify runs after the whole statement has been consumed.
        int line = Peek().line;
        std::string statement = Next().text;
        if (statement == "CONTROL") {
            uint32_t style = 0;
            // The general form puts the class and style before the rectangle, whereas the short
            // forms put the style after it, and here the style is required.
            if (!String(&c->text) || !Comma() || !Id(&c->id) || !Comma() || !String(&c->className) || !Comma() ||
                !Style(0, &style) || !Comma() || !Rectangle(c))
                return false;
            c->style = style | kWsChildVisible;
            if (Is(TokenKind::kComma)) {
                Next();
                if (!Style(0, &c->exStyle)) return false;
            }
        } else if (statement == "EDITTEXT") {
            // An edit statement has no text field, so the control's text stays empty. Border and
            // tab stop are defaults that a NOT term can remove.
            c->className = "Edit";
            if (!Id(&c->id) || !Comma() || !Rectangle(c) ||
                !OptionalStyles(kWsChildVisible | kWsBorder | kWsTabStop, c))
                return false;
        } else {
            uint32_t defaults = 0;
            // Holds for every statement below except LTEXT, which changes it.
            c->className = "Button";
            if (statement == "LTEXT") {
                c->className = "Static";
                defaults = kWsGroup;
            } else if (statement == "GROUPBOX") {
                defaults = kBsGroupBox;
            } else if (statement == "AUTOCHECKBOX") {
                defaults = kBsAutoCheckBox | kWsTabStop;
            } else if (statement == "PUSHBUTTON") {
                // Needs no button type, because a plain push button has type 0.
                defaults = kWsTabStop;
            } else if (statement == "DEFPUSHBUTTON") {
                defaults = kBsDefPushButton | kWsTabStop;
            } else {
                // Steps back onto the word that Next consumed, so that the error names it. This is
                // sound because a word is never the last token and Next therefore did advance.
                --mAt;
                return Fail("a control statement or END");
            }
            if (!String(&c->text) || !Comma() || !Id(&c->id) || !Comma() || !Rectangle(c) ||
                !OptionalStyles(defaults | kWsChildVisible, c))
                return false;
        }
        return Classify(c, line);
    }

    // Derives the kind from the class and the masked type bits, not from the statement, so an
    // AUTOCHECKBOX and a CONTROL of class "Button" with BS_AUTOCHECKBOX end up alike. Class names
    // are compared with their case.
    bool Classify(ControlTemplate* c, int line) {
        if (c->className == "Static") {
            // A static that is not a bitmap counts as a label, whatever its other type bits.
            c->kind = (c->style & kSsTypeMask) == kSsBitmap ? ControlKind::kBitmap : ControlKind::kLabel;
        } else if (c->className == "Edit") {
            c->kind = ControlKind::kEdit;
        } else if (c->className == "Button") {
            uint32_t type = c->style & kBsTypeMask;
            if (type == kBsAutoCheckBox)
                c->kind = ControlKind::kCheckBox;
            else if (type == kBsGroupBox)
                c->kind = ControlKind::kGroupBox;
            else if (type <= kBsDefPushButton)
                c->kind = ControlKind::kPushButton;
            else
                return FailAt(line, "a button style this back end does not know");
        } else {
            return FailAt(line, "the class " + c->className + " is not Static, Edit or Button");
        }
        return true;
    }

    // Both the tokens and the error string belong to the caller and must outlive the parser.
    const std::vector<Token>& mTokens;
    std::string* mError;
    size_t mAt = 0;
};

}  // namespace

bool ParseResourceScript(const std::string& text, ResourceScript* out, std::string* error) {
    std::string ignored;
    // Gives both passes a string to write to, so neither has to test for null.
    if (!error) error = &ignored;
    std::vector<Token> tokens;
    if (!Lexer(text).Run(&tokens, error)) return false;
    // Filled apart from the caller's object, so *out is replaced as a whole on success and left as
    // it was on failure.
    ResourceScript script;
    if (!Parser(tokens, error).Script(&script)) return false;
    *out = script;
    return true;
}

// The pointer leads into the script's own list, so it is valid only while that script lives and
// its dialogs are not changed. With duplicate ids the first wins.
const DialogTemplate* FindDialogTemplate(const ResourceScript& script, int id) {
    for (const DialogTemplate& d : script.dialogs)
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace headless
}  // namespace platform
