// The character map: the 'name' table reader on font files the test writes
// (good, without names, cut short and lying), the grid's hit test, the
// magnified preview's three sizes and the insert button without a character.

#include "controls/FontMap.h"

#include "ControlHost.h"
#include "DialogDriving.h"
#include "common/NameTableFont.h"
#include "platform/framework/MessageBox.h"
#include "platform/testsupport/DesktopLook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace font_map_test {

using fonttest::BuildFont;
using fonttest::NameRecord;
using fonttest::Wide;

// Checks the character map in two ways: the name reader and the hit test without a window, the
// picking and painting through the running dialog. For the reader, font bytes are built in memory,
// sometimes damaged at a known offset, written to a temporary file and parsed by a fresh CFontMap.
// For the dialog, RunWith clicks the controls inside DoModal and copies out what it needs, because
// the windows are gone once the dialog ends. The process id and a counter keep the file names
// apart between parallel runs and between calls.
std::string WriteFile(const std::vector<uint8_t>& bytes)
{
    static int counter = 0;
    const std::string path = "/tmp/fontmap-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".ttf";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct Parsed {
    // Neither of the reader's results, 0 and 1, so a value that was never set can't pass for one.
    int result = -1;
    CString names[8];
    CString platform, encoding, language;
};

// Writes the bytes out, reads them with a new map so that nothing carries over from an earlier
// case, deletes the file and copies the results before the map goes.
Parsed Parse(const std::vector<uint8_t>& bytes)
{
    const std::string path = WriteFile(bytes);
    CFontMap map;
    Parsed p;
    p.result = map.ParseNameTable(CString::FromUtf8(path));
    std::remove(path.c_str());
    for (int i = 0; i < 8; ++i) p.names[i] = map.m_names[i];
    p.platform = map.m_platform;
    p.encoding = map.m_encoding;
    p.language = map.m_language;
    return p;
}

// Names are kept by name id, while platform, encoding and language are single values that later
// records overwrite.
TEST(FontMapNames, TheLastRecordDescribesTheFileAndTheLastNameOfEachIdWins)
{
    struct Case {
        const char* what;
        std::vector<NameRecord> records;
        const char16_t* family;
        const char16_t* platform;
        const char16_t* encoding;
        const char16_t* language;
    };
    // A record is platform, encoding, language, name id and text. In the iso case the second
    // record sets platform and encoding but leaves the language from code 2057 standing, so
    // British English remains.
    const Case cases[] = {
        {"macintosh last",
         {{3, 1, 0x0409, 1, Wide("Older")}, {1, 0, 2, 1, "Newer"}},
         u"Newer", u"Macintosh", u"Roman", u"German"},
        {"windows last",
         {{1, 21, 22, 1, "Mac"}, {3, 1, 0x0409, 1, Wide("Win")}},
         u"Win", u"Microsoft", u"UGL character set with Unicode indexing scheme.", u"American English"},
        {"unknown codes", {{1, 99, 99, 1, "Odd"}}, u"Odd", u"Macintosh", u"unknown", u"unknown"},
        {"iso keeps the language",
         {{3, 0, 2057, 1, Wide("Brit")}, {2, 2, 0, 1, "Iso"}},
         u"Iso", u"ISO", u"ISO 8859-1", u"British English"},
        {"empty names are skipped", {{3, 1, 0x0409, 1, Wide("Kept")}, {0, 3, 0, 1, ""}}, u"Kept", u"Apple Unicode",
         u"UGL character set with Unicode indexing scheme.", u"American English"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(BuildFont(c.records).bytes);
        EXPECT_EQ(p.result, 1) << c.what;
        EXPECT_EQ(p.names[1], CString(c.family)) << c.what;
        EXPECT_EQ(p.platform, CString(c.platform)) << c.what;
        EXPECT_EQ(p.encoding, CString(c.encoding)) << c.what;
        EXPECT_EQ(p.language, CString(c.language)) << c.what;
    }
    const Parsed full = Parse(BuildFont(fonttest::DescribedFace("Sample")).bytes);
    EXPECT_EQ(full.names[0], CString(u"(c) Nobody"));
    EXPECT_EQ(full.names[4], CString(u"Sample Regular"));
    EXPECT_EQ(full.names[5], CString(u"Version 1.0"));
    EXPECT_EQ(full.names[7], CString(u"Mark"));
}

// Each case breaks one place of a good two-record font. Names read before the damage stay, and the
// result is still 1, because the file itself could be opened.
TEST(FontMapNames, DamagedFilesStopTheReadingWithWhatWasRead)
{
    const std::vector<NameRecord> records = {{3, 1, 0x0409, 1, Wide("First")}, {3, 1, 0x0409, 4, Wide("Second")}};
    const fonttest::FontBytes good = BuildFont(records);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char16_t* family;
        const char16_t* fullName;
    };
    std::vector<Case> cases;
    cases.push_back({"no name table", BuildFont(records, false).bytes, u"", u""});
    auto cut = good.bytes;
    // A name record is 12 bytes, so this keeps the first and half of the second. The strings lie
    // behind the records and are cut off too, which is why even "First" is missing.
    cut.resize(good.firstRecord + 12 + 6);
    cases.push_back({"cut in the second record", cut, u"", u""});
    auto shortStrings = good.bytes;
    // Takes the last two bytes, one UTF-16 unit, from "Second". The name is then dropped whole and
    // not stored shortened.
    shortStrings.resize(shortStrings.size() - 2);
    cases.push_back({"cut in the last string", shortStrings, u"First", u""});
    auto lyingTable = good.bytes;
    // A directory entry is a tag, a checksum, an offset and a length of four bytes each, so the
    // offset is at +8.
    fonttest::Set32(lyingTable, good.directoryEntry + 8, 0xFFFFFFF0u);
    cases.push_back({"table offset past the end", lyingTable, u"", u""});
    auto lyingString = good.bytes;
    // Skips the first record's 12 bytes, then goes to +10 in the second, where the string offset
    // is the last field. The first record stays intact.
    fonttest::Set16(lyingString, good.firstRecord + 12 + 10, 0xFFF0);
    cases.push_back({"string offset past the end", lyingString, u"First", u""});
    auto manyRecords = good.bytes;
    // The count is the second 16-bit field of the table. It now claims 65535 records, yet the two
    // real ones come first and are both read.
    fonttest::Set16(manyRecords, good.nameTable + 2, 0xFFFF);
    cases.push_back({"a record count beyond the table", manyRecords, u"First", u"Second"});
    // The first 12 bytes are the font header, without the directory entry that would lead to the
    // names.
    cases.push_back({"only the offset table", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 12), u"",
                     u""});
    for (const Case& c : cases) {
        const Parsed p = Parse(c.bytes);
        EXPECT_EQ(p.result, 1) << c.what;
        EXPECT_EQ(p.names[1], CString(c.family)) << c.what;
        EXPECT_EQ(p.names[4], CString(c.fullName)) << c.what;
    }
    CFontMap map;
    map.m_platform = u"before";
    // A file that can't be opened gives 0 and leaves the fields as they were, unlike a damaged
    // one.
    EXPECT_EQ(map.ParseNameTable(u"/nonexistent/font.ttf"), 0);
    EXPECT_EQ(map.m_platform, CString(u"before"));
}

// The code is 32 + 23 * row + column: row 9, column 16 gives 32 + 207 + 16 = 255, and the next
// cell would be 256, so it gives -1. Column 23 also gives -1 and does not wrap round to 55 on the
// next row.
TEST(FontMapGrid, CellsCountFrom32RowByRowAndStopAt255)
{
    const int cell = CFontMap::kCellSize;
    struct Case {
        int row, column;
        int code;
    };
    for (const Case& c : {Case{0, 0, 32}, Case{0, 22, 54}, Case{1, 0, 55}, Case{9, 16, 255}, Case{9, 17, -1},
                          Case{10, 0, -1}, Case{0, 23, -1}}) {
        const CPoint inside(c.column * cell + cell / 2, c.row * cell + 3);
        EXPECT_EQ(CFontMap::CodeAt(inside, cell), c.code) << c.row << " " << c.column;
    }
    EXPECT_EQ(CFontMap::CharacterOf(65), CString(u"A"));
    // Codes from 0x80 go through the Windows-1252 table, so this one is the euro sign and not
    // U+0080.
    EXPECT_EQ(CFontMap::CharacterOf(0x80), CString(u"\u20AC"));
}

class FontMapDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes().clear();
        // Answers at once, so a message box can't hold up a running test. The lambda captures
        // nothing and reaches the list through the static boxes().
        saved = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            boxes().push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { VsSetMessageBoxHandler(saved); }
    static std::vector<CString>& boxes()
    {
        static std::vector<CString> b;
        return b;
    }
    VsMessageBoxHandler saved = nullptr;
};

// Clicks a point of the grid frame as the mouse would.
void ClickGrid(CFontMap& map, CPoint inGrid)
{
    VsTestClick(map.m_frameGrid.m_hWnd, inGrid);
    VsTestPumpMessages();
}

// Rows of the preview frame with dark ink.
int InkHeight(CWnd& frame)
{
    const Shown shown = ShownPixels(frame);
    int top = -1, bottom = -1;
    // The first dark pixel settles a row, so the inner loop stops there. The result spans the
    // first to the last dark row, gaps included: rows 10 to 29 give 20, and a frame without ink
    // gives 0.
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if ((shown.At(x, y) & 0xFF) < 100) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(FontMapDialogTest, AClickPicksTheCellAndTheZoomGrowsThePreview)
{
    CFontMap map;
    map.m_lf.lfHeight = 10;
    map.m_lf.lfWeight = FW_NORMAL;
    // Fifteen letters and the closing null, 16 in all; a smaller count would leave the face name
    // unterminated.
    std::copy_n(u"Liberation Sans", 16, map.m_lf.lfFaceName);
    int codes[2] = {0, 0};
    int heights[3] = {0, 0, 0};
    const INT_PTR result = RunWith(map, [&](CDialog& d) {
        const int cell = CFontMap::kCellSize;
        // A point inside the first cell, which is code 32, the space.
        ClickGrid(map, CPoint(5, 5));
        codes[0] = map.m_code;
        // "|" is row 4, column 0: code 32 + 4 * 23.
        ClickGrid(map, CPoint(cell / 2, 4 * cell + cell / 2));
        codes[1] = map.m_code;
        const int radios[] = {CFontMap::IDC_ZOOM_1X, CFontMap::IDC_ZOOM_2X, CFontMap::IDC_ZOOM_4X};
        // Measured after each click, since the one preview frame is repainted at the new size.
        for (int i = 0; i < 3; ++i) {
            ClickItem(d, radios[i]);
            heights[i] = InkHeight(map.m_framePreview);
        }
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(codes[0], 32);
    EXPECT_EQ(codes[1], 124);
    EXPECT_EQ(map.m_glyph, CString(u"|"));
    // Comes before the divisions: it rules out a zero height and asks for enough rows that
    // rounding hardly moves the ratios.
    ASSERT_GT(heights[0], 20);
    EXPECT_NEAR(heights[1] / double(heights[0]), 2.0, 0.15);
    // The largest setting draws about three times the first height, although its id says 4X.
    EXPECT_NEAR(heights[2] / double(heights[0]), 3.0, 0.2);
}

// Where a control of the dialog lies in its client area.
CRect ItemRect(CDialog& d, int id)
{
    CRect r;
    // GetWindowRect answers in screen coordinates, so the rectangle is moved into the dialog's own
    // before it is compared with others.
    d.GetDlgItem(id)->GetWindowRect(&r);
    d.ScreenToClient(&r);
    return r;
}

TEST_F(FontMapDialogTest, PickingLeavesNoEmptyBandAndKeepsOkBesideCancel)
{
    CFontMap map;
    std::copy_n(u"Liberation Sans", 16, map.m_lf.lfFaceName);
    RunWith(map, [&](CDialog& d) {
        CRect client;
        d.GetClientRect(&client);
        // Eight by eight dialog units turned into pixels, so the allowed gaps grow with the
        // dialog's font and aren't fixed pixel counts.
        CRect units(0, 0, 8, 8);
        d.MapDialogRect(&units);
        const CRect grid = ItemRect(d, CFontMap::IDC_GRID);
        const CRect ok = ItemRect(d, IDOK), cancel = ItemRect(d, IDCANCEL);
        const CRect zoom = ItemRect(d, CFontMap::IDC_ZOOM_1X);
        // The grid holds exactly its cells, the row under it follows at once
        // and the dialog ends under that row.
        EXPECT_EQ(grid.Width(), CFontMap::kColumns * CFontMap::kCellSize + 1);
        EXPECT_EQ(grid.Height(), CFontMap::kRows * CFontMap::kCellSize + 1);
        const CRect preview = ItemRect(d, CFontMap::IDC_PREVIEW);
        EXPECT_EQ(preview.top, grid.top);
        EXPECT_EQ(preview.bottom, grid.bottom);
        EXPECT_GT(preview.left, grid.right);
        for (const CRect& below : {ok, cancel, zoom}) {
            EXPECT_GT(below.top, grid.bottom);
            // The row may start up to 24 dialog units below the grid, and the client area may go
            // on for up to 16 below the row.
            EXPECT_LT(below.top - grid.bottom, 3 * units.Height());
            EXPECT_LE(below.bottom, client.bottom);
            EXPECT_LT(client.bottom - below.bottom, 2 * units.Height());
        }
        EXPECT_GT(cancel.left, ok.right);
        EXPECT_LT(cancel.left - ok.right, units.Width());
        EXPECT_LE(cancel.right, client.right);
        EXPECT_FALSE(d.GetDlgItem(CFontMap::IDC_DESCRIPTION)->IsWindowVisible());
        ClickItem(d, IDCANCEL);
    });
}

TEST_F(FontMapDialogTest, OnADarkPaletteTheGridIsAPageOfTheListColours)
{
    // The destructor puts the palette back however the test ends. It runs after the last check, so
    // GetSysColor still gives the dark colours there.
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    CFontMap map;
    std::copy_n(u"Liberation Sans", 16, map.m_lf.lfFaceName);
    DWORD page = 0, chosen = 0, preview = 0;
    RunWith(map, [&](CDialog& d) {
        const int cell = CFontMap::kCellSize;
        ClickGrid(map, CPoint(cell / 2, cell + cell / 2));  // row 1, column 0: '7'
        const Shown grid = ShownPixels(map.m_frameGrid);
        // Row 9, column 22 would be code 32 + 207 + 22 = 261, so no glyph can cover the background
        // here.
        page = grid.At(22 * cell + cell / 2, 9 * cell + cell / 2);  // past code 255: an empty cell
        // Two pixels into the clicked cell, near its corner, where the highlight shows and the "7"
        // doesn't reach.
        chosen = grid.At(2, cell + 2);
        preview = ShownPixels(map.m_framePreview).At(2, 2);
        ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(page, Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(preview, Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(chosen, Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    // The three channels together stay below 300, an average under 100 of 255, so the equal
    // colours above can't both be light.
    EXPECT_LT(int(page & 0xFF) + int((page >> 8) & 0xFF) + int(page >> 16), 3 * 100) << "a dark page";
}

}  // namespace font_map_test
