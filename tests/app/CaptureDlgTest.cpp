// The capture overlay, the colour picker and the captured-text dialog over a
// fake screen: what is frozen, what is cut, the marks it paints, the
// pointer's shadow and glow, and the picker's averages.
#include "app/CaptureDlg.h"
#include "app/ColorPickDlg.h"
#include "view/CapturedTextDlg.h"

#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace capture_dlg_test {

// Every pixel of the virtual screen is a function of its position.
DWORD Pattern(int x, int y)
{
    // Each channel is cut to a byte, so (30, 20) gives red 270 & 255 = 14, green 370 & 255 = 114
    // and blue 30 ^ 20 = 10. One step to the right changes red by 7, so a picture cut one pixel
    // off does not match.
    return RGB((x * 7 + y * 3) & 0xFF, (x * 5 + y * 11) & 0xFF, (x ^ y) & 0xFF);
}

// A screen made of plain fields. A test sets the monitors, the pointer and the cursor before the
// dialog reads them, and Read computes the pixels on demand instead of storing a picture.
class FakeScreen : public ICaptureScreenServices {
public:
    std::vector<CRect> monitors{CRect(0, 0, 640, 480)};
    CPoint pointer{10, 10};
    // A uniform grey instead of the pattern.
    bool flat = false;
    HICON cursor = nullptr;
    int reads = 0;

    std::vector<CRect> Monitors() override { return monitors; }
    CPoint PointerPosition() override { return pointer; }
    bool Read(const CRect& area, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        ++reads;
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x) {
                // The area's corner is added, so a colour depends on the place on the virtual
                // screen and not on the place in the buffer. An area starting at x = 1920
                // therefore differs from one starting at 0.
                const DWORD c = flat ? RGB(200, 200, 200) : Pattern(area.left + x, area.top + y);
                // The pitch is a signed number of bytes from one row to the next, and each pixel
                // takes four bytes in the order blue, green, red, alpha.
                BYTE* p = topRow + y * pitch + x * 4;
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
                p[3] = 255;
            }
        return true;
    }
    HICON Cursor(CPoint* position) override
    {
        *position = pointer;
        // The handle is null unless a test has made a cursor, though the position is filled in
        // either way.
        return cursor;
    }
    // Read never fails, so there is no refusal to tell.
    CString Refusal() override { return {}; }
};

// Puts the fake screen in place before each test and takes it away afterwards. The tests either
// run the dialog through a hook or call its steps, such as FreezeScreen and Finish, directly
// without a window.
class CaptureOverlay : public ::testing::Test {
protected:
    void SetUp() override { SetCaptureScreenServices(&screen); }
    void TearDown() override
    {
        // The services are held by address and the hooks capture a test's locals, so both are
        // withdrawn before the fixture and its screen are gone.
        SetCaptureScreenServices(nullptr);
        VsSetDialogHook(nullptr);
        if (cursor)
            DestroyIcon(cursor);
    }
    // An 8 x 8 black pointer with its hot spot at the top-left corner.
    HICON MakeCursor()
    {
        std::vector<BYTE> bgra(8 * 8 * 4, 0);
        // Starting at 3 and stepping by 4 touches only the alpha bytes. The colours stay 0, which
        // makes every pixel opaque black.
        for (size_t i = 3; i < bgra.size(); i += 4)
            bgra[i] = 255;
        cursor = VsCreateIcon(bgra.data(), 8, 8, 0, 0);
        return cursor;
    }
    DWORD ScreenPixel(const CCaptureDlg& dlg, int x, int y) const
    {
        // The frozen screen has four bytes per pixel, blue first, with rows from the top down and
        // no padding between them.
        const BYTE* p = dlg.m_pScreenBits + (size_t(y) * dlg.m_nScreenWidth + x) * 4;
        return RGB(p[2], p[1], p[0]);
    }
    static DWORD ResultPixel(const CCaptureDlg& dlg, int x, int y)
    {
        // The result has three bytes per pixel, red first, and no row padding, unlike the frozen
        // screen above.
        const BYTE* p = dlg.m_resultRGB.data() + (size_t(y) * dlg.m_nResultWidth + x) * 3;
        return RGB(p[0], p[1], p[2]);
    }

    FakeScreen screen;
    HICON cursor = nullptr;
};

TEST_F(CaptureOverlay, APresetIsCutFromTheMonitorUnderThePointerClippedButReturnedWhole)
{
    struct Case {
        const char* name;
        CPoint pointer;
        CRect preset;
        INT_PTR answer;
        CSize result;
        CRect returned;
        CPoint origin;  // the screen point the result's first pixel comes from
    };
    // Presets count from the corner of the monitor under the pointer. In the first case that
    // monitor spans 1920 to 2720 by 0 to 600, so a 1920 x 1080 preset is cut to 800 x 600 and its
    // first pixel comes from (1920, 0).
    const Case cases[] = {
        {"the whole primary screen on the smaller second monitor", {1950, 40}, {0, 0, 1920, 1080}, IDOK, {800, 600},
         {0, 0, 1920, 1080}, {1920, 0}},
        {"a part of the primary monitor", {5, 5}, {100, 50, 300, 250}, IDOK, {200, 200}, {100, 50, 300, 250},
         {100, 50}},
        {"edges given the wrong way round", {5, 5}, {300, 250, 100, 50}, IDOK, {200, 200}, {100, 50, 300, 250},
         {100, 50}},
        {"hanging over the left and top edges", {5, 5}, {-20, -10, 30, 40}, IDOK, {30, 40}, {-20, -10, 30, 40},
         {0, 0}},
        {"wholly outside the monitor", {5, 5}, {-50, -50, -10, -10}, IDCANCEL, {0, 0}, {-50, -50, -10, -10}, {0, 0}},
    };
    screen.monitors = {CRect(0, 0, 1920, 1080), CRect(1920, 0, 2720, 600)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.pointer = c.pointer;
        bool shown = false;
        // Closing the overlay here lets a preset that shows it by mistake fail the test instead of
        // waiting for input.
        VsSetDialogHook([&](CDialog& d) {
            shown = true;
            d.EndDialog(IDCANCEL);
        });
        CCaptureDlg dlg;
        dlg.m_rcPreset = c.preset;
        EXPECT_EQ(dlg.DoModal(), c.answer);
        EXPECT_FALSE(shown) << "a preset never shows the overlay";
        // The returned rectangle has its edges put in order but is not clipped: {-20, -10, 30, 40}
        // comes back unchanged although the picture is only 30 x 40.
        EXPECT_EQ(dlg.m_rcPreset, c.returned);
        ASSERT_EQ(dlg.m_nResultWidth, c.result.cx);
        ASSERT_EQ(dlg.m_nResultHeight, c.result.cy);
        if (c.answer == IDOK) {
            for (const CPoint p : {CPoint(0, 0), CPoint(c.result.cx - 1, c.result.cy - 1), CPoint(7, 3)})
                EXPECT_EQ(ResultPixel(dlg, p.x, p.y), Pattern(c.origin.x + p.x, c.origin.y + p.y)) << p.x << "," << p.y;
        }
    }
}

TEST_F(CaptureOverlay, ARightEdgeEqualToTheLeftIsNoPresetAndTwoClicksPickTheRegion)
{
    screen.monitors = {CRect(0, 0, 640, 480)};
    int shown = 0;
    VsSetDialogHook([&](CDialog& d) {
        ++shown;
        const HWND w = d.GetSafeHwnd();
        // The first press and release set the anchor, and the second press alone finishes the
        // selection, so no release follows it.
        VsTestMouse(w, WM_MOUSEMOVE, POINT{30, 20});
        VsTestMouse(w, WM_LBUTTONDOWN, POINT{30, 20});
        VsTestMouse(w, WM_LBUTTONUP, POINT{30, 20});
        VsTestMouse(w, WM_MOUSEMOVE, POINT{90, 65});
        VsTestMouse(w, WM_LBUTTONDOWN, POINT{90, 65});
    });
    CCaptureDlg dlg;
    // Left and right are both 40, which makes the preset count as unset even though it is 290
    // high.
    dlg.m_rcPreset = CRect(40, 10, 40, 300);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dlg.m_rcPreset, CRect(30, 20, 90, 65));
    // The right and bottom edges are exclusive: 90 - 30 = 60 and 65 - 20 = 45, and the last pixel
    // comes from (89, 64).
    ASSERT_EQ(dlg.m_nResultWidth, 60);
    ASSERT_EQ(dlg.m_nResultHeight, 45);
    EXPECT_EQ(ResultPixel(dlg, 0, 0), Pattern(30, 20));
    EXPECT_EQ(ResultPixel(dlg, 59, 44), Pattern(89, 64));
}

TEST_F(CaptureOverlay, EscCancelsAndAWindowModeEnterConfirmsWithoutAPicture)
{
    VsSetDialogHook([](CDialog& d) { VsTestKey(d.GetSafeHwnd(), VK_ESCAPE); });
    {
        CCaptureDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(dlg.m_resultRGB.empty());
    }
    VsSetDialogHook([](CDialog& d) { VsTestKey(d.GetSafeHwnd(), VK_RETURN); });
    CCaptureDlg dlg;
    // In window mode Enter answers IDOK with an empty result, so a caller cannot take IDOK alone
    // as a sign that there is a picture.
    dlg.m_bWindowMode = 1;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_resultRGB.empty());
    EXPECT_EQ(dlg.m_nResultWidth, 0);
}

TEST_F(CaptureOverlay, TheSizeLabelShowsOnlyWhileTheMovingCornerIsRightOfAndBelowTheAnchor)
{
    struct Case {
        CPoint moving;
        int zoom;
        const char16_t* text;
        CPoint corner;  // right edge and top of the text
    };
    // The anchor is (10, 10), so a moving corner at (60, 40) gives 50 x 30. The label sits 2
    // pixels inside that corner, or at (119, 86) with the zoom on. The last three cases lie left
    // of the anchor, level with it, and above and left of it, and give no text.
    const Case cases[] = {
        {{60, 40}, 0, u" 50 x 30 ", {58, 42}},
        {{60, 40}, 1, u" 50 x 30 ", {60 - 1 + 60, 40 - 14 + 60}},
        {{5, 40}, 0, u"", {}},
        {{60, 10}, 0, u"", {}},
        {{9, 9}, 0, u"", {}},
    };
    for (const Case& c : cases) {
        CCaptureDlg dlg;
        dlg.m_bStarted = 1;
        dlg.m_bZoom = c.zoom;
        // The first two numbers of m_rcSel are the anchor and the last two the moving corner.
        dlg.m_rcSel[0] = dlg.m_rcSel[1] = 10;
        dlg.m_rcSel[2] = c.moving.x;
        dlg.m_rcSel[3] = c.moving.y;
        CRect box;
        EXPECT_EQ(dlg.SizeLabel(&box), CString(c.text)) << c.moving.x << "," << c.moving.y;
        if (*c.text) {
            // The box is one pixel wider than the text at the checked edges: for the first case
            // its right is 59 and its top 41.
            EXPECT_EQ(box.right, c.corner.x + 1);
            EXPECT_EQ(box.top, c.corner.y - 1);
            EXPECT_GT(box.Width(), 10);
        } else {
            EXPECT_TRUE(box.IsRectEmpty());
        }
    }
}

TEST_F(CaptureOverlay, TheLoupeNearAnEdgeMagnifiesWhatRemainsThreeTimesWithoutReadingPastThePicture)
{
    screen.monitors = {CRect(0, 0, 320, 240)};
    // Centres near the right, the bottom and the top left edge, then one in the middle where the
    // whole loupe fits.
    for (const CPoint centre : {CPoint(315, 120), CPoint(160, 236), CPoint(3, 4), CPoint(160, 120)}) {
        CCaptureDlg dlg;
        dlg.FreezeScreen();
        ASSERT_EQ(dlg.m_nScreenWidth, 320);
        dlg.m_bZoom = 1;
        // With no selection started, the first corner follows the pointer and so is the loupe's
        // centre.
        dlg.m_rcSel[0] = centre.x;
        dlg.m_rcSel[1] = centre.y;
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        const BITMAPINFO info = VsTopDownBitmapInfo(320, 240);
        void* bits = nullptr;
        CBitmap target;
        // The bitmap's memory is reached through bits, so the painted pixels can be read without a
        // window. At four bytes per pixel its rows need no padding.
        target.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        ASSERT_NE(bits, nullptr);
        CBitmap* old = dc.SelectObject(&target);
        dlg.PaintOverlay(&dc);
        // The bitmap must be out of the device context before it is destroyed, and target,
        // declared later, is destroyed before dc.
        dc.SelectObject(old);
        const int half = 20;
        int checked = 0;
        // Source pixels two and more away from the cross, the frame and the edges.
        for (int j = 2; j < 40; j += 5)
            for (int i = 2; i < 40; i += 5) {
                const int sx = centre.x - half + i, sy = centre.y - half + j;
                // Gives the middle of the 3 x 3 block that source pixel i becomes. With the centre
                // at 160 and i = 2, the source is 142, its block covers 105 to 107 and dx is 106.
                const int dx = centre.x - 3 * half - 1 + 3 * i + 1, dy = centre.y - 3 * half - 1 + 3 * j + 1;
                // Near an edge, part of the source or of the enlarged picture falls outside the
                // 320 x 240 area and has nothing to compare.
                if (sx < 0 || sy < 0 || sx >= 320 || sy >= 240 || dx < 0 || dy < 0 || dx >= 320 || dy >= 240)
                    continue;
                if (std::abs(dx - centre.x) <= 21 && std::abs(dy - centre.y) <= 2)
                    continue;
                if (std::abs(dy - centre.y) <= 21 && std::abs(dx - centre.x) <= 2)
                    continue;
                const BYTE* p = static_cast<BYTE*>(bits) + (size_t(dy) * 320 + dx) * 4;
                EXPECT_EQ(RGB(p[2], p[1], p[0]), Pattern(sx, sy)) << "source " << sx << "," << sy;
                ++checked;
            }
        // The skips above could leave nothing to compare, so a minimum number of checked pixels
        // keeps the test from passing empty.
        EXPECT_GT(checked, 8) << centre.x << "," << centre.y;
    }
}

TEST_F(CaptureOverlay, QuickCropKeepsEveryCornerOnTheImageSoTheResultNeverHoldsTheGreyField)
{
    const int w = 100, h = 80;
    std::vector<BYTE> image(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &image[(size_t(y) * w + x) * 3];
            // Blue is 255 everywhere, so no image pixel can equal the grey (128, 128, 128) of the
            // field around it.
            p[0] = BYTE(x), p[1] = BYTE(y), p[2] = 255;
        }
    CCaptureDlg dlg;
    // The dialog gets a bare pointer, so image is declared before dlg and outlives it.
    dlg.m_pImageRGB = image.data();
    dlg.m_nImageWidth = w;
    dlg.m_nImageHeight = h;
    dlg.LayOutImage();
    ASSERT_TRUE(dlg.m_bImageShown);
    const CRect placed = dlg.m_rcImage;
    EXPECT_EQ(placed.Width(), w);
    EXPECT_EQ(placed.left, (dlg.m_nScreenWidth - w) / 2);
    EXPECT_EQ(ScreenPixel(dlg, 0, 0), RGB(128, 128, 128));
    // Before m_bStarted is set a tracked point becomes the anchor, and afterwards the moving
    // corner. Both points lie far outside and are pulled to opposite corners of the image, so the
    // result is the whole 100 x 80.
    dlg.TrackPoint(CPoint(-500, -500));
    dlg.m_bStarted = 1;
    dlg.TrackPoint(CPoint(5000, 5000));
    ASSERT_TRUE(dlg.Finish());
    ASSERT_EQ(dlg.m_nResultWidth, w);
    ASSERT_EQ(dlg.m_nResultHeight, h);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), dlg.m_resultRGB.begin()));
}

TEST_F(CaptureOverlay, ThePointerIsDrawnPlainOrOverItsShadowOrItsRedGlowInsideItsSquare)
{
    // On an even 200 grey, any change made by the shadow or the glow shows up as a different
    // value.
    screen.flat = true;
    screen.pointer = CPoint(100, 100);
    screen.cursor = MakeCursor();
    struct Case {
        const char* name;
        int shadow, glow;
    };
    for (const Case c : {Case{"plain", 0, 0}, Case{"shadow", 1, 0}, Case{"glow", 0, 1}, Case{"both: glow", 1, 1}}) {
        SCOPED_TRACE(c.name);
        CCaptureDlg dlg;
        // The cursor settings must be in place before FreezeScreen, which draws the pointer into
        // the frozen picture.
        dlg.m_bCaptureCursor = 1;
        dlg.m_bCursorShadow = c.shadow;
        dlg.m_bCursorGlow = c.glow;
        dlg.FreezeScreen();
        EXPECT_EQ(ScreenPixel(dlg, 103, 103), RGB(0, 0, 0)) << "the pointer itself";
        EXPECT_EQ(ScreenPixel(dlg, 99, 99), RGB(200, 200, 200)) << "outside the square";
        EXPECT_EQ(ScreenPixel(dlg, 145, 120), RGB(200, 200, 200));
        // The pointer covers 100 to 107 in both directions, so (109, 105) lies just beside it,
        // where a shadow or glow is visible.
        const DWORD beside = ScreenPixel(dlg, 109, 105);
        // Still inside the square that the shadow or glow is blended over, but beyond the part
        // they tint.
        const DWORD far = ScreenPixel(dlg, 135, 135);
        if (!c.shadow && !c.glow) {
            EXPECT_EQ(beside, RGB(200, 200, 200));
            EXPECT_EQ(far, RGB(200, 200, 200));
        } else if (c.glow) {
            // This branch also takes the case with both flags set: the glow wins, and no separate
            // shadow result is expected.
            EXPECT_GT(GetRValue(beside), GetGValue(beside)) << "tinted red";
            EXPECT_LT(GetGValue(beside), 200);
            EXPECT_EQ(GetGValue(beside), GetBValue(beside));
            // Untouched by the mask: the saved pixel times 255 / 256.
            EXPECT_EQ(far, RGB(199, 199, 199));
        } else {
            EXPECT_LT(GetRValue(beside), 199) << "darkened";
            EXPECT_EQ(GetRValue(beside), GetGValue(beside));
            EXPECT_EQ(GetGValue(beside), GetBValue(beside));
            // The blend touches the whole square, so even an unshaded pixel loses a little: 200 *
            // 255 / 256 = 199, rounded down.
            EXPECT_EQ(far, RGB(199, 199, 199));
        }
    }
}

TEST(ColorPick, AveragesOverTheSquareCentredOnThePointersPixelAndTakesAStrayModeAsSevenBySeven)
{
    // A checkerboard of 2-pixel black and white squares.
    BYTE sample[CColorPickDlg::kSample * CColorPickDlg::kSample * 4];
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            BYTE* p = sample + (y * 10 + x) * 4;
            // Halving x and y groups the pixels in twos, and the parity of the sum alternates the
            // colour: (4, 4) gives 2 + 2, black, and (6, 4) gives 3 + 2, white.
            p[0] = p[1] = p[2] = ((x / 2) + (y / 2)) % 2 ? 255 : 0;
            p[3] = 255;
        }
    struct Case {
        int mode;
        // The mean is rounded down: 4 * 255 / 9 = 113, 12 * 255 / 25 = 122 and 24 * 255 / 49 =
        // 124.
        int grey;
    };
    // 0 of 1, 4 of 9, 12 of 25 and 24 of 49 pixels are white.
    for (const Case c : {Case{0, 0}, Case{1, 113}, Case{2, 122}, Case{3, 124}, Case{4, 124}, Case{-1, 124},
                         Case{1000, 124}})
        EXPECT_EQ(CColorPickDlg::SampleColor(sample, c.mode), RGB(c.grey, c.grey, c.grey)) << c.mode;
    EXPECT_EQ(CColorPickDlg::ModeLabel(0), u"Pixel\n1 x 1");
    EXPECT_EQ(CColorPickDlg::ModeLabel(3), u"Average\n7 x 7");
}

TEST_F(CaptureOverlay, ThePickerSamplesTheScreenAndRemembersAStoredStrayAverageAsSevenBySeven)
{
    CProfile& app = AfxGetAppProfile();
    // None of the three stored values can be used as it is: 9 is not a mode, and the position lies
    // off the screen.
    app.WriteProfileInt(u"ColorPick", u"Aver", 9);
    app.WriteProfileInt(u"ColorPick", u"X", 5000);
    app.WriteProfileInt(u"ColorPick", u"Y", -40);
    int mode = -1;
    COLORREF picked = 0;
    CRect placed;
    VsSetDialogHook([&](CDialog& d) {
        auto& pick = static_cast<CColorPickDlg&>(d);
        // Read before the test overwrites it, as this is the mode the dialog made of the stored 9.
        mode = pick.m_nAverage;
        pick.GetWindowRect(&placed);
        // Mode 0 takes a single pixel, so the colour can be compared with the pattern exactly. It
        // is also the value that is stored when the dialog closes, as checked at the end.
        pick.m_nAverage = 0;
        pick.SampleAt(CPoint(37, 21));
        picked = pick.m_crNew;
        pick.EndDialog(IDOK);
    });
    CColorPickDlg dlg;
    dlg.m_crOld = dlg.m_crNew = RGB(1, 2, 3);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(picked, Pattern(37, 21));
    EXPECT_LE(placed.left, ::GetSystemMetrics(SM_CXSCREEN) - 100);
    // Pulled back onto the screen (the frame's own few pixels aside).
    EXPECT_GE(placed.top, -4);
    EXPECT_LE(placed.top, 4);
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(app.GetProfileInt(u"ColorPick", u"Aver", -1), 0u);
}

TEST(CapturedText, TheDialogShowsTheTextInItsScrollingLine)
{
    CString shown;
    VsSetDialogHook([&](CDialog& d) {
        // The text is read inside the hook, while the dialog's controls exist.
        d.GetDlgItemText(CCapturedTextDlg::IDC_TEXT, shown);
        d.EndDialog(IDOK);
    });
    CCapturedTextDlg dlg;
    dlg.m_strText = u"Untitled - Editor";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // This test does not use the fixture, so it takes away its own hook, which refers to the local
    // shown.
    VsSetDialogHook(nullptr);
    EXPECT_EQ(shown, u"Untitled - Editor");
}

TEST(CaptureCursors, EachPictureIsOurOwnAtOneAndTwiceTheSizeWithItsHotSpotScaled)
{
    for (const UINT id : {132u, 133u, 277u}) {
        std::vector<BYTE> one, two;
        int side1 = 0, side2 = 0;
        CPoint hot1, hot2;
        ASSERT_TRUE(CaptureCursorPicture(id, 1, one, side1, hot1)) << id;
        ASSERT_TRUE(CaptureCursorPicture(id, 2, two, side2, hot2)) << id;
        EXPECT_EQ(side2, 2 * side1);
        EXPECT_EQ(hot2, CPoint(2 * hot1.x, 2 * hot1.y));
        // The hot spot lies on the drawing (a cross-hair's centre, a tip).
        const BYTE* at = &one[(size_t(hot1.y) * side1 + hot1.x) * 4];
        // Alpha 255 at the hot spot means that the point which does the clicking is an opaque part
        // of the picture.
        EXPECT_EQ(at[3], 255) << id;
    }
    std::vector<BYTE> none;
    int side = 0;
    CPoint hot;
    // An id without a picture is refused by the return value.
    EXPECT_FALSE(CaptureCursorPicture(999, 1, none, side, hot));
}

}  // namespace capture_dlg_test
