/*
 * Builds a property grid with three open categories under a recording parent window, then drives
 * it through typed text, row editing and a mouse click. An edit travels from the row to its item
 * and on to the parent as a notification, so the tests can check both the stored value and the
 * report. Rows are looked up by caption because row numbers shift when a category opens or closes.
 * The palette and the popup hooks are set outside the fixture's own objects, so TearDown puts them
 * back for the next test.
 */
#include "platform/uikit/Uikit.h"
#include "platform/testsupport/DesktopLook.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/WindowImage.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_property_grid_test {

// Keeps the item pointers in order of arrival. They are borrowed from the grid, so they may be
// compared or used only while the grid still holds its items.
class CGridParent : public CWnd {
public:
    std::vector<CKitPropertyGridItem*> changed;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both the message and its code have to match; other codes of the same message go on to
        // the base class and leave the list alone.
        if (message == WM_KIT_PROPERTYGRID_NOTIFY && wParam == KITPGN_ITEMVALUECHANGED) {
            changed.push_back(reinterpret_cast<CKitPropertyGridItem*>(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class KitPropertyGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on half a grid.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Advanced", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 600), &parent, 103));
        grid.SetTheme(12);
        CKitPropertyGridItem* type = grid.AddCategory(u"Object Type");
        CKitPropertyGridItem* kind = type->AddChild(KitPropertyKind::Enum, u"Type");
        kind->AddConstraint(u"OBJ_SQUARE", 0);
        kind->AddConstraint(u"OBJ_BEZIER", 1);
        // An enum is set by the value of a constraint, not by its position. Here both are 1; for
        // DropType below they differ, as EFF_HAZE is second in the list but has the value 40.
        kind->SetEnum(1);
        kind->SetReadOnly(TRUE);
        type->AddChild(KitPropertyKind::Bool, u"Lock")->SetBool(TRUE);
        type->Expand();
        CKitPropertyGridItem* color = grid.AddCategory(u"Color");
        color->AddChild(KitPropertyKind::Color, u"FillColor")->SetColor(RGB(10, 20, 30));
        color->AddChild(KitPropertyKind::Text, u"sTextureName")->SetText(u"wood.png");
        color->AddChild(KitPropertyKind::Number, u"GradientAngle")->SetNumber(45);
        color->Expand();
        CKitPropertyGridItem* npr = grid.AddCategory(u"NPR Settings");
        npr->SetDescription(u"Settings for NPR");
        npr->AddChild(KitPropertyKind::Double, u"NPRPenSize")->SetDouble(2.5);
        // No value is set for this item, so it starts at the constraint whose value is 0 and reads
        // NO_EFFECT.
        CKitPropertyGridItem* mode = npr->AddChild(KitPropertyKind::Enum, u"DropType");
        mode->AddConstraint(u"NO_EFFECT", 0);
        mode->AddConstraint(u"EFF_HAZE", 40);
        npr->Expand();
    }
    void TearDown() override
    {
        VsTestRestorePalette();
        VsSetPopupMenuHook(nullptr);
        VsSetKitColorPopupHook(nullptr);
    }
    // Searches the rows now shown and compares whole captions, so "Type" does not match "Object
    // Type". The result is -1 if the caption is unknown or its category is closed.
    int RowOf(const CString& caption)
    {
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            if (grid.GetRow(row)->GetCaption() == caption)
                return row;
        }
        return -1;
    }
    // Declared before the grid so that it is destroyed after it: members go in reverse order, and
    // the grid is a child of this window.
    CGridParent parent;
    CKitPropertyGrid grid;
};

TEST_F(KitPropertyGrid, EveryKindIsShownAndReadBack)
{
    EXPECT_EQ(grid.GetTheme(), 12);
    ASSERT_EQ(grid.GetCategoryCount(), 3);
    EXPECT_TRUE(grid.GetCategory(2)->IsExpanded());
    EXPECT_EQ(grid.GetCategory(2)->GetDescription(), u"Settings for NPR");
    // Three category rows plus their 2, 3 and 2 items make 10 rows, which holds only while the
    // categories are open.
    EXPECT_EQ(grid.GetRowCount(), 3 + 2 + 3 + 2);
    EXPECT_EQ(grid.FindItem(u"Type")->GetValueText(), u"OBJ_BEZIER");
    EXPECT_TRUE(grid.FindItem(u"Lock")->GetBool());
    EXPECT_EQ(grid.FindItem(u"Lock")->GetValueText(), u"True");
    EXPECT_EQ(grid.FindItem(u"FillColor")->GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(grid.FindItem(u"FillColor")->GetValueText(), u"10; 20; 30");
    EXPECT_EQ(grid.FindItem(u"sTextureName")->GetText(), u"wood.png");
    EXPECT_EQ(grid.FindItem(u"GradientAngle")->GetNumber(), 45);
    EXPECT_DOUBLE_EQ(grid.FindItem(u"NPRPenSize")->GetDouble(), 2.5);
    EXPECT_EQ(grid.FindItem(u"DropType")->GetValueText(), u"NO_EFFECT");

    // Typed values by kind: good ones are taken, bad ones leave the value.
    struct Typed {
        const char16_t* item;
        const char16_t* text;
        bool taken;
        const char16_t* shown;
    };
    // The order of the entries matters, since a refused text must leave what the entry before it
    // stored: "-7" is taken, then "12x" and 99999999999 (too big for 32 bits) both still show -7.
    // Colours accept commas but are shown with semicolons, and a part of 256 is refused. Empty
    // text is a value for a text item but not for a number.
    for (const Typed& t : {Typed{u"GradientAngle", u"400", true, u"400"}, Typed{u"GradientAngle", u"-7", true, u"-7"},
                           Typed{u"GradientAngle", u"12x", false, u"-7"},
                           Typed{u"GradientAngle", u"99999999999", false, u"-7"},
                           Typed{u"NPRPenSize", u"0.125", true, u"0.125"}, Typed{u"NPRPenSize", u"nan", false, u"0.125"},
                           Typed{u"NPRPenSize", u"", false, u"0.125"}, Typed{u"Lock", u"no", true, u"False"},
                           Typed{u"Lock", u"maybe", false, u"False"}, Typed{u"FillColor", u"255,0,128", true, u"255; 0; 128"},
                           Typed{u"FillColor", u"256;0;0", false, u"255; 0; 128"},
                           Typed{u"FillColor", u"1;2", false, u"255; 0; 128"}, Typed{u"DropType", u"EFF_HAZE", true, u"EFF_HAZE"},
                           Typed{u"DropType", u"EFF_NONE", false, u"EFF_HAZE"},
                           Typed{u"sTextureName", u"", true, u""}}) {
        CKitPropertyGridItem* item = grid.FindItem(t.item);
        EXPECT_EQ(item->SetValueText(t.text) != FALSE, t.taken) << CString(t.text).ToUtf8();
        EXPECT_EQ(item->GetValueText(), t.shown) << CString(t.text).ToUtf8();
    }
    // Typing a constraint's name stores its value, so EFF_HAZE reads back as 40.
    EXPECT_EQ(grid.FindItem(u"DropType")->GetEnum(), 40);
    EXPECT_EQ(grid.FindItem(u"FillColor")->GetColor(), RGB(255, 0, 128));
}

TEST_F(KitPropertyGrid, ValuesAreEditedInPlace)
{
    // A list offers its names; the choice is taken and told to the parent.
    std::vector<CString> offered;
    // Answers in place of a real popup menu while EditRow runs. It notes the entries offered, and
    // its return value of 2 picks the second one, EFF_HAZE.
    VsSetPopupMenuHook([&](const VsPopupMenuRequest& request) -> UINT {
        for (int i = 0; i < ::GetMenuItemCount(request.menu); ++i) {
            char16_t text[64] = {};
            ::GetMenuString(request.menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            offered.push_back(text);
        }
        return 2;
    });
    grid.EditRow(RowOf(u"DropType"));
    EXPECT_EQ(offered, (std::vector<CString>{u"NO_EFFECT", u"EFF_HAZE"}));
    EXPECT_EQ(grid.FindItem(u"DropType")->GetEnum(), 40);
    // Exactly one report is expected, which also shows that the setters called in SetUp told the
    // parent nothing.
    ASSERT_EQ(parent.changed.size(), 1u);
    EXPECT_EQ(parent.changed[0], grid.FindItem(u"DropType"));

    // A read-only item offers nothing.
    offered.clear();
    // The menu hook is still installed, so a menu opened by mistake would fill the list again.
    grid.EditRow(RowOf(u"Type"));
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(grid.FindItem(u"Type")->GetEnum(), 1);

    // A colour goes through the colour popup.
    VsSetKitColorPopupHook([](COLORREF, COLORREF& chosen) {
        chosen = RGB(1, 2, 3);
        return true;
    });
    grid.EditRow(RowOf(u"FillColor"));
    EXPECT_EQ(grid.FindItem(u"FillColor")->GetColor(), RGB(1, 2, 3));

    // A number is typed into an edit field; text that is no number is refused.
    grid.EditRow(RowOf(u"GradientAngle"));
    // The edit field is a child of the grid with the ID 1 and exists only during an edit. After
    // EndEdit it must be gone even if its text was refused, as the last check of this block shows.
    CWnd* edit = grid.GetDlgItem(1);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"90");
    grid.EndEdit(TRUE);
    EXPECT_EQ(grid.FindItem(u"GradientAngle")->GetNumber(), 90);
    grid.EditRow(RowOf(u"GradientAngle"));
    grid.GetDlgItem(1)->SetWindowText(u"ninety");
    grid.EndEdit(TRUE);
    EXPECT_EQ(grid.FindItem(u"GradientAngle")->GetNumber(), 90);
    EXPECT_EQ(grid.GetDlgItem(1), nullptr);

    // A category row opens and closes.
    const int rows = grid.GetRowCount();
    // Color has three items, so closing it takes three rows away and leaves its own row.
    grid.EditRow(RowOf(u"Color"));
    EXPECT_EQ(grid.GetRowCount(), rows - 3);
}

// 0x00RRGGBB of a COLORREF, as grabbed pixels hold it.
DWORD Rgb(COLORREF c)
{
    // A COLORREF has red in its lowest byte, so RGB(1, 2, 3) is 0x00030201 and has to become
    // 0x00010203.
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}

TEST_F(KitPropertyGrid, ItIsDrawnInTheDesktopsListColoursDarkOnesToo)
{
    VsTestUseDarkPalette();
    const KitPalette& palette = CKitPaintManager::Palette();
    ASSERT_EQ(palette.base, RGB(30, 30, 30));
    ASSERT_EQ(palette.highlight, RGB(42, 130, 218));
    // The user picks "Lock" by its name.
    const CRect lock = grid.GetRowRect(RowOf(u"Lock"));
    // The point lies in the left half of the row, where the name is, and to the right of the 14
    // units of margin.
    VsTestClick(grid.m_hWnd, CPoint(40, lock.CenterPoint().y));
    VsTestPumpMessages();
    ASSERT_EQ(grid.GetSelectedItem(), grid.FindItem(u"Lock"));
    // Paints now, so that the picture grabbed next already has the new selection in it.
    grid.UpdateWindow();
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(VsGrabWindowImage(grid.m_hWnd, pixels, width, height));
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_GT(client.Width(), 0);
    // Image pixels per client unit: an image 800 wide of a client area 400 wide gives 2. The check
    // for at least 1 guards the scaled reads below.
    const int k = width / client.Width();
    ASSERT_GE(k, 1);
    // Takes client units and drops the top byte, which is no part of the colour. With k = 2 and a
    // width of 800, at(10, 5) reads index 10 * 800 + 20 = 8020.
    const auto at = [&](int x, int y) { return pixels[size_t(y * k) * width + size_t(x * k)] & 0xFFFFFFu; };
    // No white is left of the old look; the empty list is the list colour and
    // the chosen name the selection colour.
    const CRect last = grid.GetRowRect(grid.GetRowCount() - 1);
    EXPECT_EQ(at(client.Width() / 4, last.bottom + 20), Rgb(palette.base));
    EXPECT_EQ(at(client.Width() / 2 - 4, lock.top + 2), Rgb(palette.highlight));
    int white = 0;
    for (DWORD p : pixels)
        white += (p & 0xFFFFFFu) == 0xFFFFFFu;
    // The selected name's own text is white on the selection; nothing else is.
    const int nameText = (client.Width() / 2) * lock.Height() * k * k;
    EXPECT_LT(white, nameText / 2);
    // A category's mark is drawn in the text colour inside the margin, not typed.
    const CRect color = grid.GetRowRect(RowOf(u"Color"));
    // Counts exact matches only, so blended edge pixels do not add to it. The minimum grows with
    // the area: 9 pixels at k = 1, 36 at k = 2.
    int mark = 0;
    for (int y = color.top * k; y < color.bottom * k; ++y) {
        for (int x = 0; x < 14 * k; ++x)
            mark += (pixels[size_t(y) * width + size_t(x)] & 0xFFFFFFu) == Rgb(palette.text);
    }
    EXPECT_GE(mark, 9 * k * k);
}

}  // namespace kit_property_grid_test
