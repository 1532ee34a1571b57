// The outer hole clearance: diameters from the list, the request the host receives, the holes made.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "operations/HoleClearance.h"
#include "tests/operations/HoleFixture.h"
#include "veklib/Build.h"

namespace {

using holetest::WriteBytes;

// ---- Settings of the hole rows ----------------------------------------------------------------------

struct RowFields {
    // The pointers lead straight into gSettings, so a write through them changes what ReadHoleRow
    // reads later.
    int32_t* check;
    int32_t* join;
    std::string* code;
    std::string* layer;
    std::string* clearance;
    int32_t* colour;
    int32_t* lineType;
};

RowFields Fields(int row) {
    Settings& s = gSettings;
    switch (row) {
        case 21: return {&s.mIsCheck21, &s.mIsCheckJoin21, &s.mCode21, &s.mLayer21, &s.mOffset21, &s.mColor21, &s.mLType21};
        case 22: return {&s.mIsCheck22, &s.mIsCheckJoin22, &s.mCode22, &s.mLayer22, &s.mOffset22, &s.mColor22, &s.mLType22};
        // Row 23 shares the default branch, so a number other than 21 or 22 also lands on its
        // fields.
        default: return {&s.mIsCheck23, &s.mIsCheckJoin23, &s.mCode23, &s.mLayer23, &s.mOffset23, &s.mColor23, &s.mLType23};
    }
}

// Every row gets its own layer 280 + N, colour N - 10 and line type N - 20, and the default codes
// (101, 101, 401); no row is enabled.
void SetRowDefaults() {
    gSettings = DefaultSettings();
    // Goes through the settings table instead of naming the rows, so the check marks of rows
    // outside 21 to 23 are cleared too. Values with row 0 belong to no row and keep their
    // defaults.
    for (const SettingValue& value : kSettingValues)
        if (value.row != 0 && value.column == Column::kIsCheck) gSettings.*(value.number) = 0;
    for (int row = 21; row <= 23; ++row) {
        // Row 21 gets layer 301, colour 11 and line type 1, row 22 gets 302, 12 and 2. As the
        // values differ between rows and between fields, a mix-up shows in the comparisons.
        RowFields f = Fields(row);
        *f.code = row == 23 ? "401" : "101";
        *f.layer = std::to_string(280 + row);
        *f.colour = row - 10;
        *f.lineType = row - 20;
    }
}
int32_t RowLayer(int row) { return 280 + row; }

// How a case switches on one row. The clearance is text because the settings hold it as text.
struct RowUse {
    int row;
    bool merged;
    const char* clearance;
};

void EnableRows(const std::vector<RowUse>& rows) {
    // Starting from the defaults drops the rows and codes of an earlier case. A test that wants
    // another code must therefore set it after this call.
    SetRowDefaults();
    for (const RowUse& use : rows) {
        RowFields f = Fields(use.row);
        *f.check = 1;
        *f.join = use.merged ? 1 : 0;
        *f.clearance = use.clearance;
    }
}

// The enabled hole rows of gSettings, per figure or merged, as the command reads them.
std::vector<HoleRow> HoleRows(bool merged) {
    std::vector<HoleRow> rows;
    for (const RowEntry& entry : kRowEntries) {
        HoleRow row{};
        if (entry.family == RowFamily::kHole && ReadHoleRow(gSettings, entry, &row, nullptr) == RowState::kOn &&
            row.merged == merged)
            rows.push_back(row);
    }
    return rows;
}
bool FigureHoles(FigureRef figure) {
    std::vector<HoleRow> rows = HoleRows(false);
    return MakeFigureHoles(rows.data(), static_cast<int32_t>(rows.size()), figure);
}
bool MergedHoles(int32_t count, const FigureRef* figures) {
    std::vector<HoleRow> rows = HoleRows(true);
    return MakeMergedHoles(rows.data(), static_cast<int32_t>(rows.size()), count, figures);
}

// ---- Figures ----------------------------------------------------------------------------------------

enum class Figures { kSquare10, kSquare100, kCircle5, kTwoSquares, kTwoSquaresAndOpen, kSquare20AndCircle1 };

FigureRef Ref(int32_t segment) { return FigureRef{3, segment}; }

// The figures, slots numbered from 1 as the picked-figure list is.
std::vector<FigureRef> Build(Figures f) {
    // Slot 0 is a filler: the first figure is refs[1] and the number of figures is refs.size() -
    // 1.
    std::vector<FigureRef> refs(1, FigureRef{0, 0});
    switch (f) {
        case Figures::kSquare10: refs.push_back(Ref(vekbuild::Rectangle(1, 0, 0, 10, 10))); break;
        case Figures::kSquare100: refs.push_back(Ref(vekbuild::Rectangle(1, 0, 0, 100, 100))); break;
        case Figures::kCircle5: refs.push_back(Ref(vekbuild::Circle(1, {20, 30}, 5))); break;
        case Figures::kTwoSquares:
        // Both cases share the two squares; the second adds an open chain. It lies far from them,
        // so counting it by mistake would move the merged centre away from (15, 5).
        case Figures::kTwoSquaresAndOpen:
            refs.push_back(Ref(vekbuild::Rectangle(1, 0, 0, 10, 10)));
            refs.push_back(Ref(vekbuild::Rectangle(1, 20, 0, 30, 10)));
            if (f == Figures::kTwoSquaresAndOpen) {
                int32_t open = vekbuild::NewSegment(1);
                vekbuild::AddLine(open, {100, 100}, {200, 100});
                vekbuild::AddLine(open, {200, 100}, {200, 150});
                refs.push_back(Ref(open));
            }
            break;
        case Figures::kSquare20AndCircle1:
            refs.push_back(Ref(vekbuild::Rectangle(1, 0, 0, 20, 20)));
            refs.push_back(Ref(vekbuild::Circle(1, {40, 10}, 1)));
            break;
    }
    return refs;
}

// An open chain of two lines.
FigureRef OpenFigure() {
    // The segment is not marked closed and its ends (0, 0) and (10, 10) do not meet.
    int32_t seg = vekbuild::NewSegment(1);
    vekbuild::AddLine(seg, {0, 0}, {10, 0});
    vekbuild::AddLine(seg, {10, 0}, {10, 10});
    return Ref(seg);
}

// ---- Byte images built from the offsets alone -------------------------------------------------------

template <class T>
void Put(std::string* bytes, size_t offset, T value) {
    // memcpy works at offsets that do not suit T's alignment. The string must already be long
    // enough for offset plus the size of T, since it does not grow here.
    std::memcpy(&(*bytes)[offset], &value, sizeof value);
}
template <class T>
T Get(const std::string& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
template <class T>
std::string BytesOf(const T& record) {
    // Takes the whole object, padding included, so a comparison also catches bytes that were
    // expected to stay zero.
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Builds the expected hole record from plain offsets instead of the HoleRecord type, so a shifted
// field in that type cannot hide itself. Bytes not set here must be zero, and the record must be
// 208 bytes long to compare equal.
std::string HoleImage(int32_t code, int32_t layer, double diameter, int32_t colour, int32_t lineType) {
    std::string b(208, '\0');
    Put(&b, 0, code);
    Put(&b, 4, layer);
    Put(&b, 8, diameter);
    b[16] = 1;
    Put(&b, 168, colour);
    Put(&b, 172, lineType);
    // Codes 401 to 499, both ends included, carry two more words; for other codes these offsets
    // stay zero.
    if (code >= 401 && code <= 499) {
        Put(&b, 180, int32_t{2});
        Put(&b, 192, int32_t{3});
    }
    return b;
}

// The request's image; its three pointers are taken from what was received once they are checked.
std::string RequestImage(const std::string& received, int32_t holeCount) {
    std::string b(96, '\0');
    Put(&b, 24, int64_t{701});
    Put(&b, 32, int32_t{1});
    Put(&b, 84, holeCount);
    // Pointer values cannot be known beforehand, so they are checked on their own: the two at 40
    // and 48 must be equal and not null, the one at 88 not null.
    const char* text40 = Get<const char*>(received, 40);
    EXPECT_NE(text40, nullptr);
    EXPECT_EQ(Get<const char*>(received, 48), text40) << "both texts are one";
    // EXPECT_NE does not stop the test, so the text is read only when there is one.
    if (text40) {
        EXPECT_EQ(text40[0], '\0') << "an empty text";
    }
    EXPECT_NE(Get<const void*>(received, 88), nullptr);
    // Copying the received pointers makes these 24 bytes equal by construction; the comparison
    // then judges the remaining bytes of the 96.
    for (size_t at : {40, 48, 88}) b.replace(at, 8, received, at, 8);
    return b;
}

// The values of -1 mark that nothing was received, which a count of 0 could not do. Three hole
// slots are enough for the three hole rows.
struct Received {
    int32_t mode = -1;
    Point2 centre{};
    HoleRequest request{};
    HoleRecord holes[3]{};
    int32_t count = -1;
};

Received LastRequest() {
    Received r;
    int32_t n = VekHstHoleRequestCount();
    EXPECT_GT(n, 0);
    // Requests are numbered from 0, so n - 1 is the latest. With no request, count stays -1 and
    // the callers' check of the count fails before they look at a hole.
    if (n > 0) r.count = VekHstGetHoleRequest(n - 1, &r.mode, &r.centre, &r.request, r.holes, 3);
    return r;
}

// ---- The holes in the drawing -----------------------------------------------------------------------

struct ExpectedHole {
    int row;
    double diameter;
};

// The segments made after the first `before` ones are the holes, one circle each, in row order.
void ExpectHolesInDrawing(size_t before, Point2 centre, const std::vector<ExpectedHole>& holes) {
    std::vector<int32_t> segs = vekbuild::AllSegments();
    // The counts must match before the loop indexes segs. A failed ASSERT leaves this function but
    // not the calling test, and it needs the function to return void.
    ASSERT_EQ(segs.size(), before + holes.size());
    for (size_t i = 0; i < holes.size(); ++i) {
        int32_t seg = segs[before + i];
        // There is room for two pieces although one is expected, so an outline with more than the
        // circle is not cut down to a count of 1.
        ElementRecord rec[2];
        int32_t ids[2];
        ASSERT_EQ(VekHstGetOutline(seg, rec, ids, 2), 1);
        ASSERT_EQ(rec[0].kind, kKindCircle);
        EXPECT_NEAR(CircleCentre(rec[0]).x, centre.x, 1e-9);
        EXPECT_NEAR(CircleCentre(rec[0]).y, centre.y, 1e-9);
        EXPECT_DOUBLE_EQ(2 * CircleRadius(rec[0]), holes[i].diameter);
        EXPECT_EQ(VekSgmGetLayer(seg), RowLayer(holes[i].row));
        EXPECT_EQ(VekHstGetHoleCode(seg), holes[i].row == 23 ? 401 : 101);
        LineAttr attr{};
        // The attributes belong to the element, so they are read by the id of the circle, while
        // layer and hole code are read from the segment.
        ASSERT_EQ(VekHstGetLineAttr(ids[0], &attr), 0);
        EXPECT_EQ(attr.colour, holes[i].row - 10);
        EXPECT_EQ(attr.lineType, holes[i].row - 20);
    }
}

using HoleClearanceTest = holetest::HoleFolderTest;

// ---- The diameter lookup ----------------------------------------------------------------------------

void SetList(const std::vector<double>& entries) {
    // A fresh HoleMaster removes what a longer list of an earlier case left behind. Entries start
    // at index 1, so the first value goes to diameters[1].
    gHoleMaster = HoleMaster{};
    gHoleMaster.count = static_cast<int>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) gHoleMaster.diameters[i + 1] = entries[i];
}

TEST_F(HoleClearanceTest, DiameterIsTheNextListEntryOrTheRoundedFallBack) {
    ASSERT_TRUE(EnsureHoleMasterFiles());
    ASSERT_TRUE(ReadHoleMaster(MasterFile(1)));
    // Copies entries 1 to 78 before SetList overwrites gHoleMaster.
    const std::vector<double> defaults(gHoleMaster.diameters + 1, gHoleMaster.diameters + 79);
    // Centre to corner of the 10 x 10 square, about 7.071. With clearance 2, d = 4 + 14.142 =
    // 18.142 and the next default entry is 18.5.
    const double halfDiagonal10 = std::hypot(5.0, 5.0);
    struct Case {
        std::vector<double> list;
        // d is the diameter needed, clearance already included; c is the clearance, which the
        // fall-back adds twice more before rounding. With an empty list, 18.142 + 2 * 2 = 22.142
        // gives 22, and -3 + 2 * -0.25 = -3.5 gives -4.
        double d, c, want;
    };
    const Case cases[] = {
        {defaults, 4 + 2 * halfDiagonal10, 2, 18.5},
        {defaults, 6 + 2 * halfDiagonal10, 3, 20.5},
        {defaults, 10.5, 0.25, 10.5},  // an entry equal to d is taken
        {defaults, 1, 0, 2},
        {defaults, 90, 7, 90},
        {defaults, 4 + 2 * std::hypot(50.0, 50.0), 2, 149},
        {defaults, 90.4, 0.05, 91},
        {{}, 4 + 2 * halfDiagonal10, 2, 22},
        {{}, 100, 0.25, 101},  // a half rounds away from zero
        {{}, 100, 0.2, 100},
        {{}, -3, -0.25, -4},
        {{}, -2, -0.2, -2},
        {{10, 30, 20}, 15, 0, 30},  // the walk from the end passes 20 and 30, stops at 10
        {{10, 30, 20}, 25, 1, 27},  // the last entry is already smaller: fall-back
        {{10, 0, 20, 30}, 5, 0, 20},  // an entry of 0.0 stops the walk
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "d " << k.d << " c " << k.c << " entries " << k.list.size());
        SetList(k.list);
        // Exact equality is fine here because the expected values are whole or half numbers, which
        // a double holds exactly.
        EXPECT_EQ(ChooseHoleDiameter(k.d, k.c), k.want);
    }
}

// ---- Worked examples --------------------------------------------------------------------------------

TEST_F(HoleClearanceTest, WorkedExamples) {
    struct Case {
        const char* what;
        // The null pointer and the empty text differ: nullptr leaves the files to
        // EnsureHoleMasterFiles, while "" writes files without entries and so leads to the
        // fall-back.
        const char* master;  // the three files' text; nullptr: the default list
        Figures figures;
        bool merged;         // MakeMergedHoles over all figures, else MakeFigureHoles on the first
        std::vector<RowUse> rows;
        Point2 centre;
        std::vector<ExpectedHole> holes;
    };
    // The needed diameter is twice the reach from the centre plus twice the clearance. For the
    // merged squares the centre is (15, 5) and the corners lie 15.811 away: 31.623 + 4 = 35.623,
    // so the entry is 36.5. The circle of radius 5 with clearance 2 needs 14 and gets 14.5.
    const Case cases[] = {
        {"10 x 10 square", nullptr, Figures::kSquare10, false, {{21, false, "2"}}, {5, 5}, {{21, 18.5}}},
        {"two rows, one request", nullptr, Figures::kSquare10, false, {{21, false, "2"}, {22, false, "3"}}, {5, 5},
         {{21, 18.5}, {22, 20.5}}},
        {"circle, clearance 2", nullptr, Figures::kCircle5, false, {{21, false, "2"}}, {20, 30}, {{21, 14.5}}},
        {"circle, d equal to an entry", nullptr, Figures::kCircle5, false, {{21, false, "0.25"}}, {20, 30},
         {{21, 10.5}}},
        {"100 x 100 square, past the list", nullptr, Figures::kSquare100, false, {{21, false, "2"}}, {50, 50},
         {{21, 149}}},
        {"two squares merged", nullptr, Figures::kTwoSquares, true, {{21, true, "2"}}, {15, 5}, {{21, 36.5}}},
        {"merged, an open figure skipped", nullptr, Figures::kTwoSquaresAndOpen, true, {{21, true, "2"}}, {15, 5},
         {{21, 36.5}}},
        // Centre (20.5, 10); the square's corners lie at 22.809 from it, the circle reaches 20.5: d = 49.618.
        {"merged, the farthest figure first", nullptr, Figures::kSquare20AndCircle1, true, {{21, true, "2"}},
         {20.5, 10}, {{21, 50}}},
        {"merged call takes only merged rows", nullptr, Figures::kTwoSquares, true,
         {{21, false, "2"}, {22, true, "3"}}, {15, 5}, {{22, 38.5}}},
        {"figure call takes only per-figure rows", nullptr, Figures::kTwoSquares, false,
         {{21, false, "2"}, {22, true, "3"}, {23, false, "1"}}, {5, 5}, {{21, 18.5}, {23, 16.5}}},
        {"unsorted list", "10\n30\n20\n", Figures::kCircle5, false, {{21, false, "2.5"}}, {20, 30}, {{21, 30}}},
        {"empty list", "", Figures::kSquare10, false, {{21, false, "2"}}, {5, 5}, {{21, 22}}},
        {"three rows, the default code 401 last", nullptr, Figures::kSquare10, false,
         {{21, false, "2"}, {22, false, "3"}, {23, false, "1"}}, {5, 5}, {{21, 18.5}, {22, 20.5}, {23, 16.5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VekHstReset();
        // The files of the case before must go first, because EnsureHoleMasterFiles keeps files
        // that exist: the unsorted and empty lists written below survive it.
        for (int n = 1; n <= 3; ++n) std::filesystem::remove(MasterFile(n));
        if (k.master)
            for (int n = 1; n <= 3; ++n) WriteBytes(MasterFile(n), k.master);
        ASSERT_TRUE(EnsureHoleMasterFiles());
        EnableRows(k.rows);
        std::vector<FigureRef> figures = Build(k.figures);
        // Counted after Build, so the segments beyond this number are the holes alone.
        size_t before = vekbuild::AllSegments().size();

        // The per-figure call gets slot 1 only; with two squares its hole must still be centred on
        // the first, at (5, 5).
        bool made = k.merged ? MergedHoles(static_cast<int32_t>(figures.size() - 1), figures.data())
                             : FigureHoles(figures[1]);
        ASSERT_TRUE(made);
        EXPECT_EQ(VekHstMessageCount(), 0);
        EXPECT_EQ(VekHstOutstandingHoleData(), 0) << "the request's data is released";
        // Several rows still make a single request, with one record per row.
        ASSERT_EQ(VekHstHoleRequestCount(), 1);
        Received r = LastRequest();
        EXPECT_EQ(r.mode, 0);
        EXPECT_NEAR(r.centre.x, k.centre.x, 1e-9);
        EXPECT_NEAR(r.centre.y, k.centre.y, 1e-9);
        // Guards the loop below, which indexes the received records by the expected count.
        ASSERT_EQ(r.count, static_cast<int32_t>(k.holes.size()));
        for (size_t i = 0; i < k.holes.size(); ++i) {
            const ExpectedHole& h = k.holes[i];
            int32_t code = h.row == 23 ? 401 : 101;
            EXPECT_EQ(BytesOf(r.holes[i]), HoleImage(code, RowLayer(h.row), h.diameter, h.row - 10, h.row - 20))
                << "record " << i << ": diameter " << r.holes[i].diameter << ", want " << h.diameter;
        }
        std::string request = BytesOf(r.request);
        // The received request goes in as well, to supply its pointers.
        EXPECT_EQ(request, RequestImage(request, static_cast<int32_t>(k.holes.size())));
        // The records show what was asked for; this checks that the drawing holds the same holes.
        ExpectHolesInDrawing(before, k.centre, k.holes);
    }
}

// The codes 400 and 500 lie just outside the range, 401 and 499 at its ends, and -401 shows that
// the sign counts.
TEST_F(HoleClearanceTest, CodesFrom401To499CarryTheirTwoWords) {
    ASSERT_TRUE(EnsureHoleMasterFiles());
    // One square serves the whole loop. Nothing is reset between codes, so holes and requests pile
    // up and LastRequest picks the newest.
    int32_t square = vekbuild::Rectangle(1, 0, 0, 10, 10);
    for (int32_t code : {101, 400, 401, 450, 499, 500, -401}) {
        SCOPED_TRACE(code);
        EnableRows({{21, false, "2"}});
        // Must follow EnableRows, which puts the code back to 101.
        gSettings.mCode21 = std::to_string(code);
        ASSERT_TRUE(FigureHoles(Ref(square)));
        Received r = LastRequest();
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(BytesOf(r.holes[0]), HoleImage(code, RowLayer(21), 18.5, 21 - 10, 21 - 20));
    }
}

// ---- Failures ---------------------------------------------------------------------------------------

// A master file that is missing, or a folder in its place, cannot be read: no hole of the call is made.
TEST_F(HoleClearanceTest, AnUnreadableMasterFileMakesNoHoleAtAll) {
    struct Case {
        bool merged;
        std::vector<RowUse> rows;
        // The number of the master file taken away: file 1 serves row 21, file 2 row 22 and file 3
        // row 23. Where two rows are enabled, the other one's file is readable, yet it must get no
        // hole either.
        int missing;
        bool folder;  // a folder stands under the file's name
        const char* message;
    };
    const Case cases[] = {
        {false, {{21, false, "2"}, {22, false, "3"}}, 2, false, u8"Master 파일에 오류가 발생하였습니다.(2)"},
        {false, {{21, false, "2"}, {23, false, "3"}}, 1, false, u8"Master 파일에 오류가 발생하였습니다.(1)"},
        {true, {{21, true, "2"}, {23, true, "3"}}, 3, false, u8"Master 파일에 오류가 발생하였습니다.(3)"},
        {false, {{21, false, "2"}}, 1, true, u8"Master 파일에 오류가 발생하였습니다.(1)"},
        {true, {{22, true, "2"}}, 2, true, u8"Master 파일에 오류가 발생하였습니다.(2)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        VekHstReset();
        // Comes before the removal, since the case needs the other files in place and the one to
        // be removed must exist.
        ASSERT_TRUE(EnsureHoleMasterFiles());
        ASSERT_TRUE(std::filesystem::remove(MasterFile(k.missing)));
        // A folder made here is not cleared by the loop. The fourth case leaves one in place of
        // file 1, which the last case tolerates because it enables row 22 alone; a case added
        // after them must allow for it.
        if (k.folder) {
            ASSERT_TRUE(std::filesystem::create_directory(MasterFile(k.missing)));
        }
        EnableRows(k.rows);
        std::vector<FigureRef> figures = Build(Figures::kTwoSquares);
        bool made = k.merged ? MergedHoles(2, figures.data()) : FigureHoles(figures[1]);
        EXPECT_FALSE(made);
        ASSERT_EQ(VekHstMessageCount(), 1);
        EXPECT_EQ(VekHstMessageKind(0), kVekMessageBox);
        EXPECT_STREQ(VekHstMessageText(0), k.message);
        EXPECT_EQ(VekHstHoleRequestCount(), 0) << "the host is not called";
        // Just the two squares are left, so no hole was drawn for the readable row either.
        EXPECT_EQ(vekbuild::AllSegments().size(), 2u);
    }
}

TEST_F(HoleClearanceTest, AnOpenFigureGetsNoHole) {
    ASSERT_TRUE(EnsureHoleMasterFiles());
    EnableRows({{21, false, "2"}});
    // The master files are in place and the row is valid, so the open outline is the one reason
    // left for the refusal.
    EXPECT_FALSE(FigureHoles(OpenFigure()));
    ASSERT_EQ(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(0), u8"형상이 결합이 되어있어야 합니다.(Hole)");
    EXPECT_EQ(VekHstHoleRequestCount(), 0);
    // The one segment is the open figure itself.
    EXPECT_EQ(vekbuild::AllSegments().size(), 1u);
}

// The host refuses either before it takes the request (the fault switch) or after it attached its data
// (a diameter it cannot make: the empty list's fall-back for a clearance of -20 is -66).
TEST_F(HoleClearanceTest, RefusedHolesAreReportedAndTheirDataReleased) {
    struct Case {
        bool merged;
        // True makes the host call fail through the fault switch, false makes it fail through the
        // diameter.
        bool switchedOff;
        const char* message;
    };
    const Case cases[] = {
        {false, true, u8"MC구멍을 작성할 수 없습니다."},
        {false, false, u8"MC구멍을 작성할 수 없습니다."},
        {true, true, u8"MC구멍을 작성할 수 없습니다.(Multi)"},
        {true, false, u8"MC구멍을 작성할 수 없습니다.(Multi)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (k.merged ? "merged" : "per figure")
                                          << (k.switchedOff ? ", switched off" : ", bad diameter"));
        VekHstReset();
        // Removes the fault set by an earlier case; otherwise the bad-diameter case after it could
        // fail for the wrong reason.
        VekHstClearFaults();
        // Empty lists force the fall-back. The single square needs 14.142 - 40 = -25.858, and -40
        // more rounds to -66. Both squares merged need 31.623 - 40 = -8.377, which ends at -48, a
        // diameter just as impossible.
        for (int n = 1; n <= 3; ++n) WriteBytes(MasterFile(n), "");
        EnableRows({{21, k.merged, k.switchedOff ? "2" : "-20"}});
        if (k.switchedOff) VekHstFailCalls("VekHolCreateHole", 0, 1);
        std::vector<FigureRef> figures = Build(Figures::kTwoSquares);
        bool made = k.merged ? MergedHoles(2, figures.data()) : FigureHoles(figures[1]);
        EXPECT_FALSE(made);
        ASSERT_EQ(VekHstMessageCount(), 1);
        EXPECT_STREQ(VekHstMessageText(0), k.message);
        // A request refused by the switch is not recorded, while one refused for its diameter is;
        // in both cases no data may stay outstanding.
        EXPECT_EQ(VekHstHoleRequestCount(), k.switchedOff ? 0 : 1);
        EXPECT_EQ(VekHstOutstandingHoleData(), 0);
        EXPECT_EQ(vekbuild::AllSegments().size(), 2u);
    }
}

}  // namespace
