// The liquify dialog over the canvas under the real pointer and keyboard
// through the X server's test input: a push drag changes only the brush's
// square on the screen, the zoom tool's band zooms to its rectangle, and
// Enter and Escape leave the dialog open.

#include "ShownViewFixture.h"

#include "document/VistrelDoc.h"
#include "effects/LiquifyDlg.h"
#include "objects/DrawObject.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/XTestInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace liquify_x11_test {

using viewtest::ViewFixture;

// Opens the liquify dialog on a known bitmap and drives it with pointer and key events sent
// through the X server, then checks the screen pixels or the editor's state. SetUp shows the
// frame, adds the bitmap as the current object and sends the command that opens the dialog. The
// helpers convert the editor's client points to screen points and read the screen back. Input
// arrives asynchronously, so the tests pump messages or poll between sending an event and checking
// its effect.
class LiquifyX11 : public viewtest::ShownViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ViewFixture::SetUp();
        // Writing null deletes the entry, so each test starts without stored liquify settings; the
        // last test relies on LiqSize being absent.
        for (const char16_t* key : {u"LiqSize", u"LiqSt"})
            AfxGetAppProfile().WriteProfileString(u"Settings", key, nullptr);
        ShowFrame(800, 600);
        std::vector<BYTE> pixels(size_t(200) * 150 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const int x = int(i / 4 % 200), y = int(i / 4 / 200);
            // The first channel alternates between 30 and 230 in cells of 8 pixels, so a push of a
            // few pixels shows. The other two hold x (up to 199) and y (up to 149), which fit a
            // byte.
            pixels[i] = BYTE((x / 8 + y / 8) % 2 ? 230 : 30);
            pixels[i + 1] = BYTE(x);
            pixels[i + 2] = BYTE(y);
            pixels[i + 3] = 255;
        }
        auto made = std::make_unique<CDrawObject>();
        made->SetBitmap(pixels.data(), 200, 150, 0);
        made->BitmapWidth = 200;
        made->BitmapHeight = 150;
        made->ConvertToBitmapObject(CPoint(40, 30));
        made->Render();
        object = Add(std::move(made));
        view->SetCurrentObject(object);
        frame->SendMessage(WM_COMMAND, 33142, 0);
        ASSERT_TRUE(view->LiquifyEditor());
        VsTestPumpMessages(200);
    }
    CLiquifyWnd& Editor() { return view->LiquifyEditor()->GetEditor(); }
    // Hides the base fixture's Screen: the points here are client points of the liquify editor,
    // not canvas points.
    POINT Screen(CPoint client)
    {
        Editor().ClientToScreen(&client);
        return client;
    }
    // Pumps messages first, so pending painting reaches the screen before it is read.
    std::vector<DWORD> Grab(const CRect& screen)
    {
        VsTestPumpMessages(150);
        std::vector<DWORD> pixels;
        EXPECT_TRUE(VsXTestGrabScreen(screen, pixels));
        return pixels;
    }
    CDrawObject* object = nullptr;
};


TEST_F(LiquifyX11, APushDragChangesOnlyTheBrushesSquare)
{
    CLiquifyWnd& editor = Editor();
    editor.SetBrushRadius(12);
    const CPoint o = editor.GetOffset();
    // One screen pixel is taken per image pixel, so an index into a grab is also an image
    // coordinate.
    CRect picture(Screen(o), CSize(editor.GetImageWidth(), editor.GetImageHeight()));
    const std::vector<DWORD> before = Grab(picture);
    const CPoint from(o.x + 90, o.y + 70), to(o.x + 96, o.y + 70);
    ASSERT_TRUE(VsXTestMovePointer(Screen(from)));
    ASSERT_TRUE(VsXTestButton(1, true));
    VsTestPumpMessages(50);
    ASSERT_TRUE(VsXTestMovePointer(Screen(to)));
    VsTestPumpMessages(50);
    ASSERT_TRUE(VsXTestButton(1, false));
    const std::vector<DWORD> after = Grab(picture);
    ASSERT_EQ(before.size(), after.size());
    // The brush's applications lie between the two points: every changed
    // pixel is within a radius of the segment's square.
    const CRect square(from.x - o.x - 12, from.y - o.y - 12, to.x - o.x + 13, to.y - o.y + 13);
    // The square spans 78 to 108 across and 58 to 82 down: points 90 and 96 at height 70, widened
    // by the radius 12. PtInRect leaves out the right and bottom edges, hence the 13.
    int changed = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (before[size_t(y) * picture.Width() + x] != after[size_t(y) * picture.Width() + x]) {
                ++changed;
                EXPECT_TRUE(square.PtInRect(CPoint(x, y))) << x << "," << y;
            }
    // Without this a drag that did nothing would pass the loop.
    EXPECT_GT(changed, 20);
}

TEST_F(LiquifyX11, TheZoomBandZoomsToItsRectangle)
{
    CLiquifyDlg& dlg = *view->LiquifyEditor();
    // The zoom-in button of the tool bar, clicked.
    CToolBar* bar = dlg.GetToolbar();
    CRect button;
    bar->GetItemRect(bar->CommandToIndex(33166), &button);
    bar->ClientToScreen(&button);
    ASSERT_TRUE(VsXTestClick(button.CenterPoint()));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Editor().GetTool() == 100; }));
    const CSize client = Editor().GetClientSize();
    const CPoint o = Editor().GetOffset();
    ASSERT_TRUE(VsXTestDrag(Screen(CPoint(o.x + 40, o.y + 30)), Screen(CPoint(o.x + 120, o.y + 70))));
    // The band is 80 x 40, and the tighter direction decides. A 600 x 400 client gives 601 / 80 =
    // 7.51 and 401 / 40 = 10.03, so 7.51, rounded to one decimal as 7.5; 20 is the upper limit.
    const float factor = std::min(float(client.cx + 1) / 80.0f, float(client.cy + 1) / 40.0f);
    const double expected = std::min(20.0, std::trunc(factor * 10 + 0.5) / 10);
    EXPECT_TRUE(VsXTestWaitUntil([&] { return Editor().GetZoom() == expected; })) << Editor().GetZoom();
}

TEST_F(LiquifyX11, EnterAndEscapeLeaveTheDialogOpen)
{
    const CPoint o = Editor().GetOffset();
    ASSERT_TRUE(VsXTestClick(Screen(CPoint(o.x - 5 > 0 ? o.x - 5 : 2, 5))));
    VsTestPumpMessages(100);
    // The dialog should not react, so there is no condition to poll for; the fixed pump after the
    // keys gives a wrong close time to show.
    ASSERT_TRUE(VsXTestKey(VK_RETURN));
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    VsTestPumpMessages(200);
    EXPECT_TRUE(view->LiquifyEditor());
    EXPECT_EQ(view->ToolMode(), 37);
    // The default comes back only while the entry is absent, so this also shows that neither key
    // stored the brush size.
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"LiqSize", -1), UINT(-1));
}

}  // namespace liquify_x11_test
