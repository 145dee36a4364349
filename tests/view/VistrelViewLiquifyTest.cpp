// Liquify through the frame's routing: the dialog covers the view with its
// first-use settings, a stroke dragged in the editor reaches the object's
// warp grid on Apply and only there, Cancel and a second Liquify drop it,
// Remove drops the grid, and the rulers follow the editor's picture.

#include "ViewFixture.h"

#include "document/VistrelDoc.h"
#include "effects/LiquifyDlg.h"
#include "objects/DrawObject.h"
#include "platform/framework/Profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vistrel_view_liquify_test {

using viewtest::ViewFixture;

// Opens the liquify editor on one bitmap object by sending command 33142 to the frame, then checks
// what the editor, the object's warp grid and the profile hold afterwards. Edits stay in the
// editor's own field until IDOK hands them to the object. Sending 33142 while the editor is open
// closes it without applying, and several tests use that to get back to the starting state. The
// Settings keys LiqSize and LiqSt outlive an editor, so each test starts with them removed and
// sets its own values where it needs them.
class LiquifyTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // A null string deletes the key, so the editor falls back to its first-use values of 25
        // and 90 whatever an earlier test stored.
        for (const char16_t* key : {u"LiqSize", u"LiqSt"})
            AfxGetAppProfile().WriteProfileString(u"Settings", key, nullptr);
        std::vector<BYTE> pixels(size_t(120) * 90 * 4);
        // The first two bytes hold twice the column and twice the row, so no two pixels are alike.
        // The largest values are 119 * 2 = 238 and 89 * 2 = 178, which still fit a byte. Pixel 121
        // is column 1 of row 1 and gets 2 and 2.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = BYTE(i / 4 % 120 * 2);
            pixels[i + 1] = BYTE(i / 4 / 120 * 2);
            pixels[i + 2] = 128;
            pixels[i + 3] = 255;
        }
        auto made = std::make_unique<CDrawObject>();
        made->SetBitmap(pixels.data(), 120, 90, 0);
        made->BitmapWidth = 120;
        made->BitmapHeight = 90;
        made->ConvertToBitmapObject(CPoint(40, 30));
        made->Render();
        // Add takes over the ownership. The plain pointer kept here is only for looking at the
        // object and is valid as long as the document keeps it.
        object = Add(std::move(made));
        view->SetCurrentObject(object);
        view->SaveUndo();
    }
    // SendMessage returns after the command has been handled, so a test can look at the result on
    // its next line.
    void Run(UINT command) { frame->SendMessage(WM_COMMAND, command, 0); }
    // Null while no editor is open, which is why the tests assert on it before they use it.
    CLiquifyDlg* Dialog() { return view->LiquifyEditor(); }
    // A push dragged across the middle of the picture in the editor.
    void PushStroke()
    {
        CLiquifyWnd& editor = Dialog()->GetEditor();
        const CPoint o = editor.GetOffset();
        const int y = o.y + editor.GetImageHeight() / 2;
        // The points are taken from the picture's offset inside the editor window, so the stroke
        // starts 30 pixels into the picture wherever it is placed. Ten moves of 5 pixels carry it
        // to 80, and the release repeats the last point and adds no further way.
        VsTestMouse(editor.m_hWnd, WM_LBUTTONDOWN, CPoint(o.x + 30, y), MK_LBUTTON);
        for (int x = 35; x <= 80; x += 5)
            VsTestMouse(editor.m_hWnd, WM_MOUSEMOVE, CPoint(o.x + x, y), MK_LBUTTON);
        VsTestMouse(editor.m_hWnd, WM_LBUTTONUP, CPoint(o.x + 80, y));
    }
    std::vector<float> EditorField()
    {
        CLiquifyWnd& editor = Dialog()->GetEditor();
        // Two floats for each pixel of the picture. The cast comes first so that the whole product
        // is computed as size_t.
        std::vector<float> field(size_t(editor.GetImageWidth()) * editor.GetImageHeight() * 2);
        editor.CopyField(field.data());
        return field;
    }
    std::vector<float> ObjectGrid() const
    {
        // No grid gives an empty vector, and AllZero accepts that too. A check with AllZero
        // therefore passes both for a missing grid and for one without any displacement.
        if (!object->WarpGrid)
            return {};
        return std::vector<float>(object->WarpGrid.get(),
                                  object->WarpGrid.get() + size_t(object->WarpGridCols) * object->WarpGridRows * 2);
    }
    static bool AllZero(const std::vector<float>& v)
    {
        for (float f : v)
            if (f != 0.0f)
                return false;
        return true;
    }
    CDrawObject* object = nullptr;
};


TEST_F(LiquifyTest, TheDialogCoversTheViewWithTheFirstUseSettings)
{
    Run(33142);
    ASSERT_TRUE(view->LiquifyEditor());
    CLiquifyDlg* dlg = Dialog();
    ASSERT_TRUE(dlg->GetSafeHwnd());
    EXPECT_EQ(view->ToolMode(), 37);
    CRect client, covered;
    view->GetClientRect(&client);
    dlg->GetWindowRect(&covered);
    // The dialog's rectangle comes in screen coordinates and must be brought into the view's
    // before the two can be compared.
    view->ScreenToClient(&covered);
    EXPECT_EQ(covered, client);
    // The scroll bars are gone: the client is the whole window.
    CRect window;
    view->GetWindowRect(&window);
    EXPECT_EQ(client.Size(), window.Size());
    // The editor works on the object's rendered size, the object's grid too.
    EXPECT_EQ(dlg->GetImageWidth(), object->RenderedImage.GetWidth());
    // Opening the editor is enough to give the object a grid of the picture's size; no stroke is
    // needed.
    EXPECT_EQ(object->WarpGridCols, dlg->GetImageWidth());
    EXPECT_EQ(object->WarpGridRows, dlg->GetImageHeight());
    EXPECT_EQ(dlg->GetSizeRoller().GetValue(0), 25);
    EXPECT_EQ(dlg->GetStrengthRoller().GetValue(0), 90);
    EXPECT_EQ(dlg->GetEditor().GetBrushRadius(), 25);
    // The roller shows percent while the editor works with a fraction, so 90 becomes 0.9.
    EXPECT_DOUBLE_EQ(dlg->GetEditor().GetStrength(), 0.9);
    EXPECT_EQ(dlg->GetEditor().GetTool(), 2);

    // The rulers measure the editor's picture at its zoom.
    CRect canvas, marked;
    double zoom = 0;
    COLORREF colour = 0;
    int kind = 0;
    view->GetRulerMarkers(canvas, marked, zoom, colour, nullptr, kind);
    CPoint origin = dlg->GetImageOrigin();
    // The markers are in screen coordinates, so the picture's origin is converted from the
    // dialog's client area first. At zoom 1 the marked size equals the picture's size.
    dlg->ClientToScreen(&origin);
    EXPECT_EQ(canvas, CRect(origin, CSize(dlg->GetImageWidth(), dlg->GetImageHeight())));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(colour, COLORREF(0xC0FFC0));
    EXPECT_DOUBLE_EQ(zoom, 1.0);
}

TEST_F(LiquifyTest, ApplyHandsTheEditorsFieldToTheObjectAndWritesTheProfile)
{
    Run(33142);
    ASSERT_TRUE(Dialog());
    PushStroke();
    // Copied before IDOK, because the editor and its field are gone once the dialog has closed.
    const std::vector<float> field = EditorField();
    ASSERT_FALSE(AllZero(field));
    EXPECT_TRUE(AllZero(ObjectGrid()));  // nothing reaches the object before Apply
    const size_t undoBefore = doc->UndoList.size();
    Dialog()->SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(view->LiquifyEditor());
    EXPECT_EQ(view->ToolMode(), 0);
    EXPECT_EQ(ObjectGrid(), field);
    EXPECT_EQ(doc->UndoList.size(), undoBefore + 1);
    // The default of -1 tells a key that was never written from a stored value.
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"LiqSize", -1), 25u);
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"LiqSt", -1), 90u);

    // Reopening shows the same warp; Remove drops the grid.
    Run(33142);
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(EditorField(), field);
    Dialog()->SendMessage(WM_COMMAND, CLiquifyDlg::IDC_REMOVE);
    EXPECT_FALSE(view->LiquifyEditor());
    // Remove takes the grid away altogether instead of filling it with zeros, and it closes the
    // editor like the other buttons.
    EXPECT_FALSE(object->WarpGrid);
}

TEST_F(LiquifyTest, CancelAndASecondLiquifyDropTheEditAndLeaveTheProfile)
{
    // Values other than the first-use 25 and 90 show that the stored ones are read.
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"LiqSize", 40);
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"LiqSt", 70);
    struct Case {
        const char* name;
        UINT command;  // to the dialog, or 33142 to the frame
    } cases[] = {{"cancel", IDCANCEL}, {"liquify again", 33142}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(33142);
        ASSERT_TRUE(Dialog());
        EXPECT_EQ(Dialog()->GetSizeRoller().GetValue(0), 40);
        // The brush now differs from the stored size, so an unwanted write on closing would leave
        // 12 in the profile instead of 40.
        Dialog()->GetEditor().SetBrushRadius(12);
        PushStroke();
        if (c.command == 33142)
            Run(33142);
        else
            Dialog()->SendMessage(WM_COMMAND, c.command);
        EXPECT_FALSE(view->LiquifyEditor());
        EXPECT_EQ(view->ToolMode(), 0);
        EXPECT_TRUE(AllZero(ObjectGrid()));
        EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"LiqSize", -1), 40u);
        EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"LiqSt", -1), 70u);
    }
}

TEST_F(LiquifyTest, ProfileValuesAreKeptWithinWhatTheEditorHolds)
{
    struct Case {
        // The radius is held within 1 to 250 and the strength within 0 to 100. A size of 1000
        // becomes 250, 0 and -7 become 1, and a strength of -20 becomes 0; 150 and 55 lie inside
        // and pass unchanged.
        int size, strength, radius, percent;
    } cases[] = {{1000, 150, 250, 100}, {0, -20, 1, 0}, {-7, 55, 1, 55}, {150, 0, 150, 0}};
    for (const Case& c : cases) {
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"LiqSize", c.size);
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"LiqSt", c.strength);
        Run(33142);
        ASSERT_TRUE(Dialog());
        EXPECT_EQ(Dialog()->GetEditor().GetBrushRadius(), c.radius) << c.size;
        EXPECT_EQ(Dialog()->GetStrengthRoller().GetValue(0), c.percent) << c.strength;
        // Closes the editor again, so the next round opens a new one that reads the profile
        // afresh.
        Run(33142);
    }
}

TEST_F(LiquifyTest, ButtonsAreLaidOutForAtLeast640Pixels)
{
    Run(33142);
    CLiquifyDlg* dlg = Dialog();
    ASSERT_TRUE(dlg);
    for (int width : {500, 900}) {
        dlg->MoveWindow(0, 0, width, 400);
        auto place = [&](UINT id) {
            CRect r;
            dlg->GetDlgItem(id)->GetWindowRect(&r);
            dlg->ScreenToClient(&r);
            return r;
        };
        const CRect apply = place(IDOK), cancel = place(IDCANCEL), remove = place(CLiquifyDlg::IDC_REMOVE);
        // At 500 pixels the buttons are still placed from a right edge of 640. With buttons 75
        // wide, Apply would start at 560, Cancel at 480 and Remove at 400. The editor window below
        // them follows the real width instead.
        const int W = std::max(width, 640), w = apply.Width();
        EXPECT_EQ(apply.left, W - w - 5) << width;
        EXPECT_EQ(cancel.left, W - 2 * (w + 5)) << width;
        EXPECT_EQ(remove.left, W - 3 * (w + 5)) << width;
        EXPECT_EQ(cancel.top, apply.top);
        EXPECT_EQ(remove.Width(), w);
        CRect editor;
        dlg->GetEditor().GetWindowRect(&editor);
        dlg->ScreenToClient(&editor);
        EXPECT_EQ(editor.left, 0);
        EXPECT_EQ(editor.right, width);
        EXPECT_EQ(editor.bottom, 400);
        EXPECT_GT(editor.top, apply.bottom - 1);
    }
}

TEST_F(LiquifyTest, TheToolBarChoosesTheBrushAndShowsItPressed)
{
    Run(33142);
    CLiquifyDlg* dlg = Dialog();
    ASSERT_TRUE(dlg);
    struct Case {
        UINT command;
        int tool;
    } cases[] = {{33161, 0}, {33162, 1}, {33163, 3}, {33164, 4}, {33165, 5}, {33166, 100}, {33167, 200}, {33160, 2}};
    CToolBar* bar = dlg->GetToolbar();
    for (const Case& c : cases) {
        dlg->SendMessage(WM_COMMAND, c.command, reinterpret_cast<LPARAM>(bar->m_hWnd));
        EXPECT_EQ(dlg->GetEditor().GetTool(), c.tool) << c.command;
        // The range also takes in 33168, which resets the zoom and must not show as pressed for
        // any brush.
        for (UINT id = 33160; id <= 33168; ++id) {
            const int index = bar->CommandToIndex(id);
            ASSERT_GE(index, 0);
            const bool pressed = (bar->GetButtonStyle(index) & TBBS_CHECKED) != 0;
            EXPECT_EQ(pressed, id == c.command) << c.command << " " << id;
        }
    }
    dlg->GetEditor().SetZoom(3.0);
    dlg->SendMessage(WM_COMMAND, 33168, reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_DOUBLE_EQ(dlg->GetEditor().GetZoom(), 1.0);
}

TEST_F(LiquifyTest, ClosingTheDocumentWithTheEditorOpenFreesIt)
{
    Run(33142);
    ASSERT_TRUE(Dialog());
    PushStroke();
    frame->DestroyWindow();
    // The window is gone, so the fixture must not be left with a pointer to it. The object is
    // still read below, as the document outlives its frame here.
    frame = nullptr;
    EXPECT_TRUE(object->WarpGrid);
}

}  // namespace vistrel_view_liquify_test
