// The checks of setting texts and the typed row records read from the settings record.
#include "settings/RowRecords.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "hostapi/Records.h"
#include "settings/Tables.h"

namespace {

// Only spaces and tabs count, so a line break at the end of a text stays in it and makes the
// number checks refuse it.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks around it.
std::string_view Trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    // The result points into `text`, so the string must outlive it. A text of blanks alone gives
    // an empty view, because the first loop moves b up to e.
    return std::string_view(text).substr(b, e - b);
}

// Drops a leading sign, telling whether it was a minus; what follows must then be a digit or a point.
bool TakeSign(std::string_view* t, bool* negative) {
    *negative = !t->empty() && t->front() == '-';
    // Removed here because std::from_chars takes no leading plus. Only one sign goes: "+-5" leaves
    // "-5", which the next line refuses, and a lone "-" leaves nothing and is refused too.
    if (!t->empty() && (t->front() == '+' || t->front() == '-')) t->remove_prefix(1);
    return !t->empty() && (IsDigit(t->front()) || t->front() == '.');
}

// A whole decimal number, an optional sign before its digits; false for anything else, or one that
// does not fit 64 bits.
bool ParseWhole(std::string_view t, int64_t* out) {
    bool negative = false;
    // TakeSign also lets a leading point through, so ".5" has to be refused here. Its success
    // means the view is not empty, which front() needs.
    if (!TakeSign(&t, &negative) || !IsDigit(t.front())) return false;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The conversion stops at the first character that is not a digit, so "12a" is caught by
    // comparing `end`. Holding the magnitude to the int64_t maximum keeps the cast and the
    // negation below from overflowing.
    if (ec != std::errc() || end != t.data() + t.size() ||
        v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return false;
    *out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

// A decimal number: sign, digits with an optional point, an optional exponent. The syntax is checked
// here before the conversion, so that "nan", "inf" and hexadecimal forms are refused the same way by
// every C library, and the conversion does not depend on the locale. A number too large for a double
// reads as infinite, one too small as 0.
bool ParseDecimal(std::string_view t, double* out) {
    bool negative = false;
    if (!TakeSign(&t, &negative)) return false;
    size_t i = 0, n = t.size();
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." alone
    // does not.
    size_t digits = 0;
    while (i < n && IsDigit(t[i])) ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    bool shrinking = false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        // The conversion reports the same error for a number too large and one too small, so the
        // exponent's sign is kept to tell them apart: "1e400" becomes infinite, "1e-400" becomes
        // 0.
        shrinking = i < n && t[i] == '-';
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < n && IsDigit(t[i])) ++i, ++exponent;
        // Without this, "1e" would pass the syntax check although its exponent has no digits.
        if (exponent == 0) return false;
    }
    if (i != n) return false;
    double v = 0.0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + n, v);
    // A result out of range still sets `end` past the whole number, so this comparison comes first
    // for both outcomes. In that case v is left unset by the conversion and gets its value below.
    if (end != t.data() + n) return false;
    if (ec == std::errc::result_out_of_range)
        v = shrinking ? 0.0 : HUGE_VAL;
    else if (ec != std::errc())
        return false;
    *out = negative ? -v : v;
    return true;
}

// Expects text already trimmed. `layer` may be null when only the check is wanted, and it is left
// untouched on a fault.
SettingFault CheckLayer(std::string_view t, int32_t* layer) {
    int64_t v = 0;
    if (!ParseWhole(t, &v)) return SettingFault::kNotWholeNumber;
    // Compared while still 64 bits wide; narrowing first would turn 4294967297 into layer 1.
    if (v < 0 || v > kLargestLayerNumber) return SettingFault::kLayerRange;
    if (layer) *layer = static_cast<int32_t>(v);
    return SettingFault::kNone;
}

SettingFault CheckCode(std::string_view t, int32_t* code) {
    int64_t v = 0;
    if (!ParseWhole(t, &v)) return SettingFault::kNotWholeNumber;
    // "3000000000" fits 64 bits and ends here as kCodeRange, while a number beyond 64 bits has
    // already been answered with kNotWholeNumber.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return SettingFault::kCodeRange;
    if (code) *code = static_cast<int32_t>(v);
    return SettingFault::kNone;
}

// A distance or amount of the row's column: its sign as the column and the family allow.
SettingFault CheckDistance(const SettingValue& value, std::string_view t, double* out) {
    double v = 0.0;
    if (!ParseDecimal(t, &v)) return SettingFault::kNotNumber;
    if (!std::isfinite(v) || std::fabs(v) > kLargestRowDistance) return SettingFault::kTooLarge;
    const RowEntry* entry = FindRow(value.row);
    bool contour = entry && entry->family == RowFamily::kContour;
    if (contour && value.column == Column::kOffset && !(v > 0.0)) return SettingFault::kNotPositive;
    if (contour && value.column == Column::kCornerR && v < 0.0) return SettingFault::kNegative;
    if (out) *out = v;
    return SettingFault::kNone;
}

// The target layers: numbers separated by "|"; an empty piece names no layer.
SettingFault CheckLayerList(const std::string& text) {
    size_t start = 0;
    // The comparison includes the end so that a last empty piece is visited too: "5|" gives "5",
    // then an empty piece at 2, and stops at 3. An empty text is one empty piece and passes.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        // Besides ending the last piece, this keeps `bar + 1` from wrapping to 0, which would
        // start the list again without end.
        if (bar == std::string::npos) bar = text.size();
        std::string piece = text.substr(start, bar - start);
        // `t` looks into `piece`, which is why the piece is held in a variable of its own.
        std::string_view t = Trimmed(piece);
        if (!t.empty()) {
            SettingFault f = CheckLayer(t, nullptr);
            if (f != SettingFault::kNone) return f;
        }
        start = bar + 1;
    }
    return SettingFault::kNone;
}

SettingFault CheckText(const SettingValue& value, const std::string& text) {
    std::string_view t = Trimmed(text);
    // Must come before the switch: mLayer has row 0 and the column kLayer, so it would otherwise
    // be checked as a single number and "6|7" refused.
    if (value.row == 0) return CheckLayerList(text);
    switch (value.column) {
        case Column::kLayer:
            return CheckLayer(t, nullptr);
        case Column::kCode:
            return CheckCode(t, nullptr);
        default:
            return CheckDistance(value, t, nullptr);
    }
}

// Reads a row's values one by one; the first that cannot be used ends the reading.
struct RowReader {
    const Settings& settings;
    const RowEntry& entry;
    RowProblem* problem;
    bool failed = false;

    bool Fail(const SettingValue* value, const std::string& text, SettingFault fault) {
        if (!failed && problem) *problem = RowProblem{value, text, fault};
        failed = true;
        return false;
    }
    const SettingValue* Value(Column c) const { return RowValue(entry.row, c); }
    bool Flag(Column c) {
        const SettingValue* v = Value(c);
        if (settings.unreadableFlags[static_cast<size_t>(SettingIndex(*v))]) Fail(v, "", SettingFault::kNotFlag);
        return settings.*(v->number) != 0;
    }
    int32_t Number(Column c) { return settings.*(Value(c)->number); }
    const std::string& Text(Column c) { return settings.*(Value(c)->text); }
    int32_t Layer() {
        int32_t layer = 0;
        SettingFault f = CheckLayer(Trimmed(Text(Column::kLayer)), &layer);
        if (f != SettingFault::kNone) Fail(Value(Column::kLayer), Text(Column::kLayer), f);
        return layer;
    }
    int32_t Code() {
        int32_t code = 0;
        SettingFault f = CheckCode(Trimmed(Text(Column::kCode)), &code);
        if (f != SettingFault::kNone) Fail(Value(Column::kCode), Text(Column::kCode), f);
        return code;
    }
    double Distance(Column c) {
        double v = 0.0;
        SettingFault f = CheckDistance(*Value(c), Trimmed(Text(c)), &v);
        if (f != SettingFault::kNone) Fail(Value(c), Text(c), f);
        return v;
    }
    // Off, or on with every value read; an enable flag that cannot be read makes the row unusable.
    RowState Start() {
        bool on = Flag(Column::kIsCheck);
        if (failed) return RowState::kUnusable;
        return on ? RowState::kOn : RowState::kOff;
    }
    RowState End() const { return failed ? RowState::kUnusable : RowState::kOn; }
};

// Off, unusable, or on with the record filled by `fill` from the reader.
template <class Record, class Fill>
RowState ReadRecord(const Settings& settings, const RowEntry& entry, Record* out, RowProblem* problem, Fill fill) {
    RowReader r{settings, entry, problem};
    RowState state = r.Start();
    if (state != RowState::kOn) return state;
    Record record{};
    record.row = entry.row;
    fill(r, &record);
    if (r.End() == RowState::kOn) *out = record;
    return r.End();
}

}  // namespace

SettingFault CheckSettingText(const SettingValue& value, const std::string& text) {
    switch (value.form) {
        case SettingForm::kFlag:
            // Compared untrimmed, just as ApplySettingText compares it, so " 1" is refused.
            return text == "0" || text == "1" ? SettingFault::kNone : SettingFault::kNotFlag;
        case SettingForm::kColour:
            // Index 0 is the lookup's answer for a name the table does not hold; line types below
            // follow the same rule.
            return FindColor(SharedColorTable(), text) != 0 ? SettingFault::kNone : SettingFault::kUnknownColour;
        case SettingForm::kLineType:
            return FindLineType(SharedLineTypeTable(), text) != 0 ? SettingFault::kNone
                                                                  : SettingFault::kUnknownLineType;
        case SettingForm::kText:
            return CheckText(value, text);
    }
    return SettingFault::kNone;
}

// The limits are spelled out in these texts and again in SettingFaultMessage, so a change to
// kLargestRowDistance or to the layer range must be made in both.
const char* SettingFaultText(SettingFault fault) {
    switch (fault) {
        case SettingFault::kNone:
            return "can be used";
        case SettingFault::kNotFlag:
            return "is neither 0 nor 1";
        case SettingFault::kNotWholeNumber:
            return "is not a whole number";
        case SettingFault::kNotNumber:
            return "is not a decimal number";
        case SettingFault::kLayerRange:
            return "is not a layer number from 0 to 999999";
        case SettingFault::kCodeRange:
            return "is not a machining code of 32 bits (-2147483648 to 2147483647)";
        case SettingFault::kTooLarge:
            return "is larger than 1000000 drawing units";
        case SettingFault::kNotPositive:
            return "must be greater than 0";
        case SettingFault::kNegative:
            return "must not be negative";
        case SettingFault::kUnknownColour:
            return "is not a colour name (MAINCOLOR01 to MAINCOLOR16)";
        case SettingFault::kUnknownLineType:
            return "is not a line-type name (LINETYPE01 to LINETYPE10)";
    }
    return "";
}

const char* SettingFaultMessage(SettingFault fault) {
    switch (fault) {
        case SettingFault::kNone:
            return "";
        case SettingFault::kNotFlag:
            return "0 또는 1이어야 합니다";
        case SettingFault::kNotWholeNumber:
            return "정수가 아닙니다";
        case SettingFault::kNotNumber:
            return "숫자가 아닙니다";
        case SettingFault::kLayerRange:
            return "레이어 번호는 0~999999입니다";
        case SettingFault::kCodeRange:
            return "가공코드의 범위를 벗어났습니다";
        case SettingFault::kTooLarge:
            return "1000000을 넘는 값입니다";
        case SettingFault::kNotPositive:
            return "0보다 커야 합니다";
        case SettingFault::kNegative:
            return "음수일 수 없습니다";
        case SettingFault::kUnknownColour:
            return "색 이름이 아닙니다";
        case SettingFault::kUnknownLineType:
            return "선종류 이름이 아닙니다";
    }
    return "";
}

int RowOrdinal(const RowEntry& entry) {
    int ordinal = 0;
    for (const RowEntry& r : kRowEntries) {
        if (r.family == entry.family) ++ordinal;
        if (&r == &entry || r.row == entry.row) return ordinal;
    }
    return 0;
}

RowState ReadCornerRow(const Settings& settings, const RowEntry& entry, CornerRow* row, RowProblem* problem) {
    return ReadRecord(settings, entry, row, problem, [](RowReader& r, CornerRow* c) {
        c->layer = r.Layer();
        c->offset = r.Distance(Column::kOffset);
        c->cornerAmount = r.Distance(Column::kCornerR);
        c->cornerConversion = r.Flag(Column::kIsCornerConv);
        c->chamferAmount = r.Distance(Column::kChamfer);
        c->chamferConversion = r.Flag(Column::kIsChamferConv);
        c->colour = r.Number(Column::kColor);
        c->lineType = r.Number(Column::kLType);
    });
}

RowState ReadContourRow(const Settings& settings, const RowEntry& entry, ContourRow* row, RowProblem* problem) {
    return ReadRecord(settings, entry, row, problem, [](RowReader& r, ContourRow* c) {
        c->merged = r.Flag(Column::kIsCheckJoin);
        c->layer = r.Layer();
        c->distance = r.Distance(Column::kOffset);
        c->minimumRadius = r.Distance(Column::kCornerR);
        c->colour = r.Number(Column::kColor);
        c->lineType = r.Number(Column::kLType);
    });
}

RowState ReadHoleRow(const Settings& settings, const RowEntry& entry, HoleRow* row, RowProblem* problem) {
    return ReadRecord(settings, entry, row, problem, [&entry](RowReader& r, HoleRow* h) {
        h->merged = r.Flag(Column::kIsCheckJoin);
        h->code = r.Code();
        h->layer = r.Layer();
        h->clearance = r.Distance(Column::kOffset);
        h->colour = r.Number(Column::kColor);
        h->lineType = r.Number(Column::kLType);
        h->masterFile = RowOrdinal(entry);
    });
}
