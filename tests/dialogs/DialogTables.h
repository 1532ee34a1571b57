// What the dialog templates must hold, from the layout tables by rows and columns.
//
// Written out that way, a slip in the resource script's control-by-control text shows. Also a check of a
// line-type image's sample row.
#pragma once

#include <string>
#include <vector>

namespace dialogtables {

// Gives the dialog tests an independent statement of what the dialogs contain. The template
// builders return the controls with their places and texts, in the order they are added; the field
// and swatch lists tie setting names and row numbers to control ids, so a test can go from a
// registry value to the control that shows it. The control ids stand in both halves, so a changed
// id has to be changed in each. The last function stands apart: it measures the runs in one pixel
// row of a line-type image.
enum class Kind { kCheckBox, kEdit, kLabel, kGroupBox, kColourSwatch, kLineTypeSwatch, kButton, kDefaultButton };

// Filled by position in the push_back calls below, so the order of the members is part of its use:
// kind, id, place, size, text.
struct Expected {
    Kind kind;
    int id;  // -1 for the labels and group boxes that have none
    int x, y, cx, cy;
    std::string text;  // UTF-8
};

// Builds the main dialog group by group: layer detection, the corner rows, the contour rows, the
// hole rows, the help texts, then the two closing buttons. The lambdas hold the sizes that repeat,
// so the tables below carry just ids and positions.
inline std::vector<Expected> MainTemplate() {
    std::vector<Expected> e;
    auto add = [&](Kind k, int id, int x, int y, int cx, int cy, const char* text = "") {
        e.push_back({k, id, x, y, cx, cy, text});
    };
    // The edits in the row tables share the size 39 by 14; the target-layer edit is 78 wide and is
    // therefore added directly.
    auto edit = [&](int id, int x, int y) { add(Kind::kEdit, id, x, y, 39, 14); };
    // Adds the colour swatch before the line-type swatch, both at the same y although their
    // heights differ (18 and 14).
    auto swatches = [&](int colour, int colourX, int lineType, int lineTypeX, int y) {
        add(Kind::kColourSwatch, colour, colourX, y, 20, 18);
        add(Kind::kLineTypeSwatch, lineType, lineTypeX, y, 16, 14);
    };
    struct Heading {
        const char* text;
        int x, cx;
    };
    // One line of column headings: a shared y and height 8, with x and width given per heading.
    // Headings have no id of their own, hence -1.
    auto headings = [&](std::initializer_list<Heading> list, int y) {
        for (const Heading& h : list) add(Kind::kLabel, -1, h.x, y, h.cx, 8, h.text);
    };

    add(Kind::kCheckBox, 12000, 16, 16, 167, 10, u8"레이어검출기능사용(구분자\"|\"사용)");
    add(Kind::kLabel, 12020, 26, 32, 62, 8, u8"●. 대상레이어 : ");
    add(Kind::kEdit, 12016, 92, 29, 78, 14);
    add(Kind::kLabel, 12003, 174, 32, 47, 8, "ex) 6 or 4|6|7");

    add(Kind::kGroupBox, -1, 9, 58, 330, 146, u8"코너ㆍ모따기 클리어런스");
    headings({{u8"작성레이어", 35, 41},
              {u8"오프셋량", 84, 41},
              {u8"코너R량", 132, 30},
              {u8"변환", 168, 17},
              {u8"모따기량", 197, 33},
              {u8"변환", 235, 17},
              {u8"선속성", 284, 25}},
             68);
    // enable, layer, offset, corner R, corner conversion, chamfer, chamfer conversion, colour, line type
    const int cornerIds[5][9] = {{12001, 12002, 12004, 12005, 12035, 12006, 12039, 12011, 12012},
                                 {12007, 12008, 12009, 12013, 12036, 12014, 12040, 12015, 12017},
                                 {12018, 12019, 12021, 12022, 12037, 12023, 12041, 12024, 12025},
                                 {12026, 12027, 12028, 12029, 12038, 12030, 12042, 12031, 12032},
                                 {12093, 12094, 12095, 12096, 12100, 12097, 12101, 12098, 12099}};
    // The check boxes stand 3 or 4 units below their edits (81 and 84, but 104 and 108), so their
    // positions are listed and not computed from the edits'.
    const int cornerEditY[5] = {81, 104, 128, 152, 177};
    const int cornerCheckY[5] = {84, 108, 132, 155, 180};
    for (int r = 0; r < 5; ++r) {
        const int* id = cornerIds[r];
        int ye = cornerEditY[r], yc = cornerCheckY[r];
        add(Kind::kCheckBox, id[0], 19, yc, 8, 10);
        edit(id[1], 35, ye);
        edit(id[2], 81, ye);
        // Row 1 has this edit, and the chamfer edit below, one unit further right than the other
        // four rows.
        edit(id[3], r == 0 ? 128 : 127, ye);
        add(Kind::kCheckBox, id[4], 171, yc, 9, 10);
        edit(id[5], r == 0 ? 194 : 193, ye);
        add(Kind::kCheckBox, id[6], 237, yc, 9, 10);
        swatches(id[7], 263, id[8], 285, ye);
    }

    add(Kind::kGroupBox, -1, 9, 209, 330, 124, u8"윤곽 클리어런스");
    headings({{u8"작성레이어", 35, 41},
              {u8"윤곽클리어런스량", 83, 69},
              {u8"최소R량", 158, 33},
              {u8"형상합치기", 205, 41},
              {u8"선속성", 273, 25}},
             221);
    // enable, layer, offset, corner R, merge, colour, line type
    const int contourIds[4][7] = {{12033, 12034, 12043, 12056, 12059, 12044, 12045},
                                  {12046, 12047, 12048, 12057, 12060, 12049, 12050},
                                  {12051, 12052, 12053, 12058, 12061, 12054, 12055},
                                  {12086, 12087, 12088, 12091, 12092, 12089, 12090}};
    // Listed separately from the check boxes for the same reason as in the corner rows: the
    // distance is 3 units except in the third row, where it is 4 (283 and 287).
    const int contourEditY[4] = {236, 259, 283, 306};
    const int contourCheckY[4] = {239, 262, 287, 309};
    for (int r = 0; r < 4; ++r) {
        const int* id = contourIds[r];
        int shift = r == 3 ? 1 : 0;  // row 14 sits one unit to the left
        add(Kind::kCheckBox, id[0], 19, contourCheckY[r], 8, 10);
        edit(id[1], 35, contourEditY[r]);
        // The shift moves the offset edit, the corner R edit and both swatches; the enable box,
        // the layer edit and the merge box keep their column. Row 14 thus has its edits at 35, 95
        // and 153.
        edit(id[2], 96 - shift, contourEditY[r]);
        edit(id[3], 154 - shift, contourEditY[r]);
        add(Kind::kCheckBox, id[4], 221, contourCheckY[r], 8, 10);
        swatches(id[5], 264 - shift, id[6], 286 - shift, contourEditY[r]);
    }

    add(Kind::kGroupBox, -1, 9, 339, 398, 106, u8"외곽 구멍 클리어런스");
    headings({{u8"가공코드", 38, 33},
              {u8"레이어", 102, 30},
              {u8"클리어런스량", 147, 52},
              {u8"형상합치기", 205, 41},
              {u8"선속성", 273, 25}},
             353);
    // enable, code, layer, offset, merge, colour, line type, master-file button
    const int holeIds[3][8] = {{12062, 12063, 12064, 12065, 12066, 12068, 12069, 12067},
                               {12070, 12071, 12072, 12073, 12074, 12076, 12077, 12078},
                               {12075, 12079, 12080, 12081, 12082, 12083, 12084, 12085}};
    const int holeEditY[3] = {367, 391, 416};
    const int holeCheckY[3] = {371, 394, 419};
    // Unlike the two groups above, the swatches here do not share the edits' y; they stand 2 units
    // higher (365 against 367).
    const int holeSwatchY[3] = {365, 389, 414};
    for (int r = 0; r < 3; ++r) {
        const int* id = holeIds[r];
        int shift = r == 2 ? 1 : 0;  // row 23 sits one unit to the left
        add(Kind::kCheckBox, id[0], 19, holeCheckY[r], 8, 10);
        edit(id[1], 35, holeEditY[r]);
        edit(id[2], 96 - shift, holeEditY[r]);
        edit(id[3], 154 - shift, holeEditY[r]);
        add(Kind::kCheckBox, id[4], 221, holeCheckY[r], 8, 10);
        swatches(id[5], 264 - shift, id[6], 286 - shift, holeSwatchY[r]);
        // The button lines up with the row's edits, and row 23's one-unit shift does not apply to
        // it.
        add(Kind::kButton, id[7], 339, holeEditY[r], 57, 14, u8"구멍경마스터");
    }

    // A frame without a caption: the text argument falls back to the empty default.
    add(Kind::kGroupBox, -1, 346, 10, 226, 304);
    struct Help {
        int x, y, cx;
        const char* text;
    };
    const Help help[] = {
        {362, 20, 75, u8"●. 대상레이어 설정"},
        {373, 31, 175, u8": 입력받을 대상의 레이어번호를 설정합니다."},
        {362, 46, 75, u8"●. 오프셋량 설정"},
        {373, 58, 175, u8": \"0\"=>변화없음"},
        {373, 70, 175, u8": \"+ 양수값\"=>대상보다 크게 Offset진행"},
        {373, 82, 175, u8": \"- 음수값\"=>대상보다 작게 Offset진행"},
        {362, 100, 100, u8"●. 코너ㆍ모따기량 설정"},
        {373, 113, 175, u8": \"0\"=>기존 코너ㆍ모따기량과 동일"},
        {373, 125, 185, u8": \"+ 양수값\"=>기존 코너ㆍ모따기량에서 크게 작성"},
        {373, 137, 186, u8": \"- 음수값\"=>기존 코너ㆍ모따기량에서 작게 작성"},
        {362, 156, 100, u8"●. 변환 (코너ㆍ모따기)"},
        {373, 169, 175, u8": 코너=>모따기로, 모따기=>코너로 변환"},
        {362, 188, 100, u8"●. 윤곽클리어런스"},
        {374, 201, 175, u8": 형상의 외부라인을 따라 윤곽 클리어런스량 만큼"},
        {374, 214, 175, u8"  떨어진 클리어런스 도형을 작성합니다."},
        {374, 227, 175, u8": 작성되는 코너량이 최소R량보다 작을 경우"},
        {374, 240, 175, u8"  최소R량으로 조정되어 작성됩니다."},
        {373, 252, 175, u8": 형상합치기는 다중 형상을 대상으로"},
        {373, 265, 175, u8"  한개의 윤곽클리어런스 형상이 작성됩니다."},
    };
    // Each line of help is a separate label of height 8, so a sentence that wraps takes two
    // entries, the second starting with spaces in its text.
    for (const Help& h : help) add(Kind::kLabel, -1, h.x, h.y, h.cx, 8, h.text);

    // 1 and 2 are the standard Windows ids for OK and Cancel, which the two pickers below use as
    // well.
    add(Kind::kDefaultButton, 1, 466, 428, 50, 14, u8"확인");
    add(Kind::kButton, 2, 518, 428, 50, 14, u8"취소");
    return e;
}

// Sixteen swatches in two lines of eight, then the buttons. The ids are listed because they do not
// run on: 17015 is followed by 17032.
inline std::vector<Expected> ColourPickerTemplate() {
    std::vector<Expected> e;
    const int ids[16] = {17015, 17032, 17033, 17034, 17035, 17036, 17037, 17038,
                         17039, 17040, 17041, 17042, 17043, 17044, 17045, 17046};
    const int xs[8] = {12, 36, 60, 83, 107, 131, 155, 179};
    // The remainder picks the column and the half picks the line: swatch 11 has id 17042 and
    // stands at x 83 (11 % 8 is 3), y 33.
    for (int i = 0; i < 16; ++i) e.push_back({Kind::kColourSwatch, ids[i], xs[i % 8], i < 8 ? 11 : 33, 20, 18, ""});
    e.push_back({Kind::kButton, 1, 57, 62, 50, 14, "OK"});
    e.push_back({Kind::kButton, 2, 108, 62, 50, 14, "CANCEL"});
    return e;
}

// Ten swatches in lines of four, three and three. The first swatch has the left column to itself;
// the other nine form a block of three by three from x 60.
inline std::vector<Expected> LineTypePickerTemplate() {
    std::vector<Expected> e;
    struct At {
        int id, x, y;
    };
    const At at[10] = {{17016, 12, 11},  {17078, 60, 11},  {17079, 107, 11}, {17080, 155, 11}, {17081, 60, 30},
                       {17082, 107, 30}, {17083, 155, 30}, {17084, 60, 49},  {17085, 107, 49}, {17086, 155, 49}};
    for (const At& a : at) e.push_back({Kind::kLineTypeSwatch, a.id, a.x, a.y, 16, 14, ""});
    e.push_back({Kind::kButton, 1, 57, 71, 50, 14, "OK"});
    e.push_back({Kind::kButton, 2, 108, 71, 50, 14, "CANCEL"});
    return e;
}

// Which control shows which setting, from the dialog's field tables: check boxes for flags, edits for
// texts, and each row's colour and line-type swatches.
struct FieldControl {
    std::string name;
    int id;
};
// The row is the number that ends the setting names (1 to 5, 11 to 14, 21 to 23), not a position
// in the list.
struct RowSwatches {
    int row;
    int colour;
    int lineType;
};

// Yields 72 controls: the global pair, 5 rows of 7, 4 rows of 5 and 3 rows of 5. With the two
// swatches of each of the 12 rows that makes 96, the number of registry values.
inline std::vector<FieldControl> FieldControls() {
    std::vector<FieldControl> f{{"mIsLayer", 12000}, {"mLayer", 12016}};
    // Pairs names and ids by position and appends the row number to the name. The id pointer is
    // advanced without a check, so a call must pass at least as many ids as names.
    auto row = [&](int n, std::initializer_list<const char*> names, std::initializer_list<int> ids) {
        const int* id = ids.begin();
        for (const char* name : names) f.push_back({name + std::to_string(n), *id++});
    };
    const int cornerIds[5][7] = {{12001, 12002, 12004, 12005, 12035, 12006, 12039},
                                 {12007, 12008, 12009, 12013, 12036, 12014, 12040},
                                 {12018, 12019, 12021, 12022, 12037, 12023, 12041},
                                 {12026, 12027, 12028, 12029, 12038, 12030, 12042},
                                 {12093, 12094, 12095, 12096, 12100, 12097, 12101}};
    for (int r = 0; r < 5; ++r) {
        const int* i = cornerIds[r];
        // Row index 0 gives "mIsCheck1" with 12001, "mLayer1" with 12002 and so on; the contour
        // and hole rows add 11 and 21 to the index instead of 1.
        row(r + 1, {"mIsCheck", "mLayer", "mOffset", "mCornerR", "mIsCornerConv", "mChamfer", "mIsChamferConv"},
            {i[0], i[1], i[2], i[3], i[4], i[5], i[6]});
    }
    const int contourIds[4][5] = {{12033, 12034, 12043, 12056, 12059},
                                  {12046, 12047, 12048, 12057, 12060},
                                  {12051, 12052, 12053, 12058, 12061},
                                  {12086, 12087, 12088, 12091, 12092}};
    for (int r = 0; r < 4; ++r) {
        const int* i = contourIds[r];
        row(r + 11, {"mIsCheck", "mLayer", "mOffset", "mCornerR", "mIsCheckJoin"}, {i[0], i[1], i[2], i[3], i[4]});
    }
    const int holeIds[3][5] = {
        {12062, 12063, 12064, 12065, 12066}, {12070, 12071, 12072, 12073, 12074}, {12075, 12079, 12080, 12081, 12082}};
    for (int r = 0; r < 3; ++r) {
        const int* i = holeIds[r];
        // In the hole rows the code comes before the layer: 12063 is mCode21 and 12064 is
        // mLayer21.
        row(r + 21, {"mIsCheck", "mCode", "mLayer", "mOffset", "mIsCheckJoin"}, {i[0], i[1], i[2], i[3], i[4]});
    }
    return f;
}

inline std::vector<RowSwatches> Swatches() {
    return {{1, 12011, 12012},  {2, 12015, 12017},  {3, 12024, 12025},  {4, 12031, 12032},
            {5, 12098, 12099},  {11, 12044, 12045}, {12, 12049, 12050}, {13, 12054, 12055},
            {14, 12089, 12090}, {21, 12068, 12069}, {22, 12076, 12077}, {23, 12083, 12084}};
}

// Checks one pixel row of a line-type image against its pattern: the line starts at column 2, ends 2 to
// 4 columns before the right edge, and its runs, on first, follow the pattern over and over, the last
// one cut short at most. Empty when it does; else what is wrong.
inline std::string CheckSampleRow(const std::vector<bool>& on, const int* pattern, int patternCount) {
    // For example, 12 pixels lit at 2 to 4 and 6 to 8 give a right margin of 3 and the runs 3, 1,
    // 3, which fit the pattern {3, 1}. The pattern count must not be zero, since it is used as a
    // divisor.
    int width = static_cast<int>(on.size());
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
        if (!on[x]) continue;
        if (first < 0) first = x;
        last = x;
    }
    // A row with no lit pixel leaves first at -1 and is reported here, before any run is measured.
    if (first != 2) return "the line starts at column " + std::to_string(first);
    int rightMargin = width - 1 - last;
    if (rightMargin < 2 || rightMargin > 4) return "right margin " + std::to_string(rightMargin);
    std::vector<int> runs;
    // Starts and stops on a lit pixel, so runs with an even index are lit and those with an odd
    // index are gaps. A pattern of several runs has to begin with a lit one to match.
    for (int x = first; x <= last;) {
        int start = x;
        while (x <= last && on[x] == on[start]) ++x;
        runs.push_back(x - start);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        int want = pattern[i % patternCount];
        bool lastRun = i + 1 == runs.size();
        // Only the last run may fall short of its pattern length, where the line was cut off; a
        // last run that is too long is still an error.
        if (runs[i] == want || (lastRun && runs[i] < want)) continue;
        return "run " + std::to_string(i) + " is " + std::to_string(runs[i]) + " pixels, not " + std::to_string(want);
    }
    return std::string();
}

}  // namespace dialogtables
