// The Quick Palette's styles pane and its object library pane: the grid's
// arithmetic, the tabs and their sections, clicks, the paint and the text
// drop spot, all in windows of their own.
#include "library/StyleDlg.h"

#include "animation/UserDiffData.h"
#include "common/PumpUntil.h"
#include "common/ScratchFolder.h"
#include "controls/ControlHost.h"
#include "library/StyleRecord.h"
#include "objects/DrawObject.h"
#include "platform/desktop/Clipboard.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/DesktopLook.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace style_dlg_test {

TEST(StyleListTest, GridArithmetic)
{
    struct Row {
        int items, columns, rows;
    };
    // 6 items at 3 columns end with an empty row; 7 fill one cell of the third.
    for (const Row& r : {Row{6, 3, 3}, Row{7, 3, 3}, Row{0, 3, 1}, Row{5, 0, 6}, Row{5, 1, 6}})
        EXPECT_EQ(CStyleList::RowCount(r.items, r.columns), r.rows) << r.items << " at " << r.columns;
    // Cells at least 68 units wide, for a 64-unit thumbnail: two across a
    // pane of the default width beside its scroll bar.
    EXPECT_EQ(CStyleList::ColumnsForWidth(142), 2);
    EXPECT_EQ(CStyleList::ColumnsForWidth(135), 1);
    EXPECT_EQ(CStyleList::ColumnsForWidth(40), 0);
    EXPECT_EQ(CStyleList::ColumnAt(170, 3), 2);
    EXPECT_EQ(CStyleList::ColumnAt(150, 5), 2);
    EXPECT_EQ(CStyleList::ColumnAt(400, 3), 2);
    // Cells widened to share a 180-pixel pane: 60 each.
    EXPECT_EQ(CStyleList::ColumnAt(119, 3, 60), 1);
    EXPECT_EQ(CStyleList::ColumnAt(120, 3, 60), 2);
    EXPECT_EQ(CStyleList::LabelOf(u"/x/Watercolor.prs"), u"Watercolor");
    EXPECT_EQ(CStyleList::LabelOf(u"/x/SixteenCharName.prs"), u"SixteenCha..");
    EXPECT_EQ(CStyleList::LabelOf(u"C:\\p\\Eleven_Name.prs"), u"Eleven_Name");
    // The cells show the name whole, wrapped under the thumbnail.
    EXPECT_EQ(CStyleList::NameOf(u"/x/SixteenCharName.prs"), u"SixteenCharName");
    EXPECT_EQ(CStyleList::NameOf(u"/x/Studio Three Point.sty"), u"Studio Three Point");
}

class StyleDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        VsSetProgramFolder(scratch.ChildC("prog"));
        AfxGetAppProfile().WriteProfileInt(u"Style", u"Tabsel", 0);
        messages.clear();
        previous = VsSetMessageBoxHandler(&Answer);
    }
    void TearDown() override
    {
        if (pane.m_hWnd) pane.DestroyWindow();
        VsSetMessageBoxHandler(previous);
        SetStylesPaneOverride(nullptr);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    void Open(int width = 160, int height = 240)
    {
        ASSERT_TRUE(pane.CreatePane(host.Wnd()));
        pane.MoveWindow(0, 0, width, height);
        SetStylesPaneOverride(&pane);
    }
    // A style item with a thumbnail of one colour.
    void Item(const std::string& path, BYTE red = 200)
    {
        scratch.WriteFile(path, "item");
        CISImageEx image;
        ASSERT_EQ(image.Create(50, 50, 24), 0u);
        BYTE* p = image.GetBits();
        for (size_t i = 0; i < image.ByteCount(); i += 3) p[i] = red, p[i + 1] = 0, p[i + 2] = 0;
        const std::string tmb = path.substr(0, path.size() - 3) + "tmb";
        ASSERT_EQ(image.SaveFile(scratch.ChildC(tmb), IS_TYPE_BMP), 0u);
    }

    ControlHost host;
    ScratchFolder scratch;
    CStyleDlg pane;
    // Every box is answered Yes and remembered.
    static int Answer(const CString& text, const CString&, UINT)
    {
        messages.push_back(text);
        return IDYES;
    }
    static inline std::vector<CString> messages;
    VsMessageBoxHandler previous = nullptr;
};

TEST_F(StyleDlgTest, TabsselFourSelectsTheStyleTab)
{
    AfxGetAppProfile().WriteProfileInt(u"Style", u"Tabsel", 4);
    Open();
    EXPECT_EQ(pane.GetCurrentTab(), 4);
    EXPECT_EQ(pane.GetTabBar().m_texts[pane.GetTabBar().GetCurSel()], u"Style");
    EXPECT_EQ(pane.GetCurrentSection(), u"Styles\\Lib1\\");
    pane.DestroyWindow();
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Style", u"Tabsel", -1), 4);
}

TEST_F(StyleDlgTest, EachTabListsItsSection)
{
    Open();
    struct Row {
        int tab;
        const char16_t* section;
        bool objects;
    };
    for (const Row& r : {Row{0, u"Styles\\Texture\\", false}, Row{3, u"Styles\\Shadow\\", false},
                         Row{5, u"Styles\\Lights\\", false}, Row{6, u"NPR\\Presets", false},
                         Row{7, u"Styles\\", true}, Row{9, u"Styles\\", true}}) {
        pane.SelectTab(r.tab);
        EXPECT_EQ(pane.GetCurrentSection(), r.section) << r.tab;
        EXPECT_EQ(pane.GetObjectLibrary().IsWindowVisible() != FALSE, r.objects) << r.tab;
        EXPECT_EQ(pane.GetList().IsWindowVisible() != FALSE, !r.objects) << r.tab;
    }
    EXPECT_EQ(pane.GetObjectLibrary().GetSection(), u"Objects\\Misc");
}

TEST_F(StyleDlgTest, PresetsListNoneFirstWithLabels)
{
    Item("prog/NPR/Presets/Aquarell.prs");
    Item("prog/NPR/Presets/None.prs");
    Item("docs/Vistrel5/NPR/Presets/Charcoal.prs");
    Open();
    pane.SelectTab(kStyleTabPaint);
    CStyleList& list = pane.GetList();
    ASSERT_EQ(list.m_items.GetSize(), 3);
    EXPECT_EQ(GetPathFileName(list.m_items[0]), u"None.prs");
    EXPECT_EQ(GetPathFileName(list.m_items[1]), u"Aquarell.prs");
    EXPECT_EQ(list.m_labels, 1);
}

TEST_F(StyleDlgTest, ColumnsFollowTheWidthAndAClickSelectsACell)
{
    for (int i = 0; i < 7; ++i) Item("prog/Styles/Texture/S" + std::to_string(i) + ".sty", BYTE(20 * i));
    Open(260, 300);
    CStyleList& list = pane.GetList();
    list.MoveWindow(0, 40, 170, 150);
    list.UpdateColumns();
    EXPECT_EQ(list.m_columns, 2);
    list.MoveWindow(0, 40, 40, 150);
    list.UpdateColumns();
    EXPECT_EQ(list.m_columns, 0);

    // High enough for every row: no scroll bar covers the cells' right end.
    list.MoveWindow(0, 40, 240, 3 * list.m_cellHeight + 4);
    list.UpdateColumns();
    pane.RefreshList();
    ASSERT_EQ(list.m_columns, 3);
    EXPECT_EQ(list.GetCount(), 3);
    // A click in the last column of the second row.
    VsTestClick(list.m_hWnd, CPoint(200, list.m_cellHeight + 10));
    PumpUntil([&] { return list.GetCurSel() == 1; });
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(list.m_selectedColumn, 2);
    EXPECT_EQ(list.GetSelectedPosition(), 5);
    EXPECT_EQ(GetPathFileName(list.GetSelectedPath()), u"S5.sty");
}

TEST_F(StyleDlgTest, CellsShowTheirThumbnailsAndTheSelectedOneItsFocus)
{
    Item("prog/Styles/Texture/A.sty", 255);
    Item("prog/Styles/Texture/B.sty", 0);
    Open(260, 240);
    CStyleList& list = pane.GetList();
    list.MoveWindow(0, 40, 240, 150);
    list.UpdateColumns();
    pane.RefreshList();
    const Shown shown = ShownPixels(list);
    ASSERT_GT(shown.width, 120);
    // Red thumbnail, black thumbnail, an empty cell in the list colour, all
    // framed in the palette's shadow; the cells share the width beside the
    // scroll bar's room, each thumbnail in the middle of its cell.
    const auto rgb = [](COLORREF c) { return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c); };
    ASSERT_GE(list.m_columns, 3);
    const int cell = list.m_cellWidth, middle = cell / 2;
    EXPECT_EQ(shown.At(middle, 25), DWORD(0xFF0000));
    EXPECT_EQ(shown.At(cell + middle, 25), DWORD(0x000000));
    EXPECT_EQ(shown.At(2 * cell + middle, 25), rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(shown.At(cell, 25), rgb(GetSysColor(COLOR_BTNSHADOW)));
}

// A library object whose thumbnail keeps its coverage (as the factory's
// do): a square of one colour in the middle, nothing around it.
void WriteCoveredThumbnail(const std::string& file, BYTE grey)
{
    constexpr int side = 32;
    std::vector<BYTE> bytes(54 + side * side * 4, 0);
    const auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = BYTE(v >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put(2, uint32_t(bytes.size())), put(10, 54), put(14, 40), put(18, side), put(22, side);
    bytes[26] = 1, bytes[28] = 32;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            BYTE* p = &bytes[54 + (size_t(y) * side + x) * 4];
            const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
            // Colour over white, coverage in the fourth byte.
            p[0] = p[1] = p[2] = inside ? grey : 255;
            p[3] = inside ? 255 : 0;
        }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A white object on a light list and a black one on a dark list stand on a
// ground of the palette's tone that they show on; a white one on a dark
// list and a black one on a light list on the cell colour itself.
TEST_F(StyleDlgTest, ObjectCellsShowTheirObjectsInLightAndDark)
{
    struct Case {
        bool dark;
        BYTE object;
        bool toned;  // ground moved from the cell colour towards the text
    };
    const auto brightness = [](DWORD c) { return int(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) / 3; };
    for (const Case c : {Case{false, 255, true}, Case{false, 0, false}, Case{true, 0, true}, Case{true, 255, false}}) {
        SCOPED_TRACE(std::string(c.dark ? "dark" : "light") + (c.object ? " white" : " black"));
        if (c.dark) VsTestUseDarkPalette();
        scratch.WriteFile("prog/Objects/User/Thing.obj", "item");
        WriteCoveredThumbnail(scratch.Child("prog/Objects/User/Thing.tmb"), c.object);
        if (!pane.m_hWnd) Open(260, 240);
        pane.SelectTab(kStyleTabObjects);
        CStyleList& list = pane.GetObjectLibrary().m_list;
        list.MoveWindow(0, 40, 240, 150);
        list.UpdateColumns();
        pane.RefreshList();
        list.m_thumbnails.Clear();
        list.Invalidate();
        const Shown shown = ShownPixels(list);
        ASSERT_GT(shown.width, 80);
        const int middle = list.m_cellWidth / 2, top = 3;
        const DWORD object = shown.At(middle, top + 32), ground = shown.At(middle, top + 4);
        const DWORD cell = shown.At(middle, list.m_cellHeight - 2);
        EXPECT_EQ(brightness(object), c.object) << std::hex << object;
        EXPECT_GE(std::abs(brightness(object) - brightness(ground)), 60) << "the object stands out";
        EXPECT_EQ(ground != cell, c.toned) << std::hex << ground << " on " << cell;
        if (c.dark) VsTestRestorePalette();
    }
}

TEST_F(StyleDlgTest, DeleteAsksNothingWithoutACellAndRemovesAUserItem)
{
    Item("docs/Vistrel5/Styles/Texture/Mine.sty");
    Open();
    pane.OnStyleAdded(CString());
    pane.DeleteSelected();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"Please select a style first.");
    ASSERT_TRUE(pane.SelectItemByName(u"mine.sty"));
    pane.DeleteSelected();
    EXPECT_FALSE(std::filesystem::exists(scratch.Child("docs/Vistrel5/Styles/Texture/Mine.sty")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Child("docs/Vistrel5/Styles/Texture/Mine.tmb")));
    EXPECT_EQ(pane.GetList().m_items.GetSize(), 0);
}

TEST_F(StyleDlgTest, ATextDroppedOnTheSpotDeletesTheSelectedObject)
{
    Item("docs/Vistrel5/Objects/User/Thing.obj");
    Open();
    pane.SelectTab(kStyleTabObjects);
    CObjectLibraryDlg& library = pane.GetObjectLibrary();
    ASSERT_TRUE(library.SelectItemByName(u"Thing.obj"));
    for (const CPoint point : {CPoint(10, 30), CPoint(110, 30)}) {
        COleDataSource source;
        const CString text = library.GetSelectedPath();
        const size_t bytes = (size_t(text.GetLength()) + 1) * sizeof(char16_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(block), text.GetString(), bytes);
        GlobalUnlock(block);
        source.CacheGlobalData(CF_UNICODETEXT, block);
        CDragDrop::PlayForTests(library.m_hWnd, source, point, 0, true);
    }
    // The first drop was elsewhere; the second asked and deleted.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(scratch.Child("docs/Vistrel5/Objects/User/Thing.obj")));
}

}  // namespace style_dlg_test
