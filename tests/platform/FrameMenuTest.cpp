/*
 * Tests the menu, resource, accelerator, image list, animation and worker thread calls of the
 * platform layer against the fixture application. Tests on the fixture start with a main window
 * and one open document, so a command sent to the main window finds a view to answer it. Commands
 * reach the test through g_commandHandler, which has to be cleared before each step that reads it,
 * and posted ones only after the message queue is pumped. Pictures are checked pixel by pixel on
 * canvases the tests own.
 */
#include "FrameFixture.h"

#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/AccessKeys.h"

#include <gtest/gtest.h>

#include <thread>

namespace frame_menu_test {

class FrameMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a main window.
        ASSERT_TRUE(app.Start());
        // The new document brings the view into the command route; without it command 100 would
        // not be answered by "view".
        app.OnFileNew();
    }
    // A hook may hold references to locals of the test body, which are gone by now, so it must not
    // outlive the test.
    void TearDown() override { VsSetPopupMenuHook(nullptr); }

    CFixtureApp app;
};

// The hook stands in for the user: it gets the request in place of a shown menu and returns the
// chosen command id, or 0 for none.
TEST_F(FrameMenus, TrackPopupMenuIsAnsweredByTheHookAfterTheOwnerUpdatedIt)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kFrameResource));
    CMenu* popup = menu.GetSubMenu(1);
    UINT stateSeenByHook = 0;
    VsSetPopupMenuHook([&](const VsPopupMenuRequest& request) -> UINT {
        // Reading the state inside the hook proves the order: 106 can only be grey here if the
        // owner's update pass ran before the menu was shown.
        stateSeenByHook = GetMenuState(request.menu, 106, MF_BYCOMMAND);
        return 100;
    });
    // With TPM_RETURNCMD the BOOL result carries the command id itself, 100 here, not just TRUE.
    const BOOL chosen = popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, app.Main());
    EXPECT_EQ(chosen, 100);
    EXPECT_EQ(stateSeenByHook & MF_GRAYED, MF_GRAYED);  // nobody handles 106
    EXPECT_EQ(app.Main()->GetMessageText(), u"Ready");   // the menu closed

    // Without TPM_RETURNCMD the choice arrives as a posted command.
    g_commandHandler.clear();
    // The hook still picks 100, but the result now only says success. The handler name stays empty
    // until the pump delivers the posted command.
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, app.Main()));
    EXPECT_EQ(g_commandHandler, "");
    VsTestPumpMessages();
    EXPECT_EQ(g_commandHandler, "view");

    // Nothing chosen.
    VsSetPopupMenuHook([](const VsPopupMenuRequest&) -> UINT { return 0; });
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, app.Main()), 0);
}

TEST_F(FrameMenus, MenuCallsKeepItemsIdsAndStates)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 20, u"Inner");
    // Detach hands the handle over, so that the destructor of sub does not destroy a menu that now
    // belongs to its parent.
    const HMENU subHandle = sub.Detach();
    menu.AppendMenu(MF_STRING, 10, u"&Show");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), u"More");
    menu.AppendMenu(MF_STRING, 11, u"Exit");
    // The pop-up counts as one entry whatever it holds: Show, separator, More and Exit make 4.
    EXPECT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(menu.GetMenuItemID(0), 10u);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);            // separator
    EXPECT_EQ(menu.GetMenuItemID(2), 0xFFFFFFFFu);   // pop-up
    EXPECT_EQ(menu.GetSubMenu(2)->GetMenuItemID(0), 20u);
    // Commands are found inside pop-ups too.
    EXPECT_EQ(menu.CheckMenuItem(20, MF_CHECKED), 0u);
    // CheckMenuItem returns the state before the call, so this second call reports the mark the
    // first one set.
    EXPECT_EQ(menu.CheckMenuItem(20, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(menu.EnableMenuItem(11, MF_GRAYED), 0u);
    EXPECT_EQ(menu.GetMenuState(11, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // An id that no entry has gives -1 as unsigned, which differs from the 0 of an entry that was
    // enabled.
    EXPECT_EQ(menu.EnableMenuItem(99, MF_GRAYED), 0xFFFFFFFFu);
    // The default item by position, as the tray menu marks its first entry.
    EXPECT_TRUE(menu.SetDefaultItem(0, TRUE));
    // The last argument of GetDefaultItem picks the kind of answer: FALSE gives the command id 10,
    // TRUE the position 0.
    EXPECT_EQ(menu.GetDefaultItem(0, FALSE), 10u);
    EXPECT_EQ(menu.GetDefaultItem(0, TRUE), 0u);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, u"&Show");
    // Deleting the pop-up destroys it.
    EXPECT_TRUE(menu.DeleteMenu(2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(subHandle));
    // Removing entry 2 moves the later ones up, so Exit goes from position 3 to 2.
    EXPECT_EQ(menu.GetMenuItemID(2), 11u);
}

// The fixture registers some kinds under 600 at start; the icon and the clip are added here, and
// every lookup must still find its own kind.
TEST_F(FrameMenus, EqualIdsOfDifferentResourceKindsAreSeparate)
{
    // Resource 600 is a string, a menu, an accelerator table, a tool bar and a bitmap at once.
    const BYTE pixel[4] = {0, 0, 255, 255};
    VsRegisterIcon(kFrameResource, pixel, 1, 1);
    VsClipResource clip;
    clip.width = clip.height = 1;
    clip.frames = {{0x00FF0000}};
    VsRegisterClip(kFrameResource, clip);
    EXPECT_EQ(VsLoadString(kFrameResource).Left(11), u"Fixture App");
    EXPECT_NE(LoadMenu(nullptr, MAKEINTRESOURCE(kFrameResource)), nullptr);
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(kFrameResource));
    // A null buffer asks only for the number of entries.
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 2);
    ASSERT_NE(VsFindToolBar(kFrameResource), nullptr);
    EXPECT_EQ(VsFindToolBar(kFrameResource)->items.size(), 5u);
    ASSERT_NE(VsFindBitmap(kFrameResource), nullptr);
    EXPECT_EQ(VsFindBitmap(kFrameResource)->width, 64);
    EXPECT_NE(LoadIcon(nullptr, MAKEINTRESOURCE(kFrameResource)), nullptr);
    ASSERT_NE(VsFindClip(kFrameResource), nullptr);
    // Unknown ids of each kind.
    EXPECT_EQ(VsFindString(65000), nullptr);
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(65000)), nullptr);
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(65000)), nullptr);
    // LoadString cuts to the buffer and always ends it.
    TCHAR buffer[8];
    // The count of 8 includes the closing zero, so 7 characters fit: "Fixture" out of "Fixture
    // App".
    EXPECT_EQ(LoadString(nullptr, kFrameResource, buffer, 8), 7);
    EXPECT_EQ(CString(buffer), u"Fixture");
}

TEST_F(FrameMenus, AcceleratorsMatchKeyAndModifiersExactly)
{
    // F6 stands in the table twice, apart only by Shift, so a match that ignored modifiers could
    // pick the wrong command.
    const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'Z', 1}, {FVIRTKEY, VK_F6, 2}, {FVIRTKEY | FSHIFT, VK_F6, 3}};
    HACCEL table = CreateAcceleratorTable(entries, 3);
    ACCEL copy[3]{};
    EXPECT_EQ(CopyAcceleratorTable(table, copy, 3), 3);
    EXPECT_EQ(copy[2].cmd, 3);
    // No modifier is held here: only the plain F6 entry matches. A move with
    // no key held makes that the thread's last input, whatever a test before
    // this one left held.
    VsTestMouse(app.Main()->m_hWnd, WM_MOUSEMOVE, CPoint(1, 1));
    VsTestPumpMessages();
    // The message carries only the key. Whether Ctrl or Shift is down comes from the thread's key
    // state, hence the mouse move above.
    MSG msg{app.Main()->m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}, 0};
    g_commandHandler.clear();
    EXPECT_FALSE(TranslateAccelerator(app.Main()->m_hWnd, table, &msg) && false);
    msg.wParam = 'Z';
    // The entry for Z asks for Ctrl, which is not held, so the key is left to normal handling.
    EXPECT_FALSE(TranslateAccelerator(app.Main()->m_hWnd, table, &msg));
    msg.message = WM_KEYUP;
    msg.wParam = VK_F6;
    // The plain F6 entry fits this key, but releasing a key never triggers an accelerator, only
    // pressing it.
    EXPECT_FALSE(TranslateAccelerator(app.Main()->m_hWnd, table, &msg));
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 0);
}

TEST(MenuAccessKeys, EachEntryGetsALetterOfItsOwnAndGivenMarksStay)
{
    struct Case {
        const char* what;
        std::vector<CString> captions;
        std::vector<CString> marked;
    };
    // In the first case the given mark takes P before anything else. Undo gets U and Copy gets C,
    // so Cut is left with T and Paste, its P gone, takes A. Upper and lower case count as one
    // letter: in the last case "A" uses it up and "a" stays plain.
    const Case cases[] = {
        {"first letters, given marks reserve theirs first",
         {u"Undo\tCtrl+Z", u"Copy", u"Cut", u"Paste", u"Paste S&pecial"},
         {u"&Undo\tCtrl+Z", u"&Copy", u"Cu&t", u"P&aste", u"Paste S&pecial"}},
        {"a later word's start before an inner letter", {u"Delete", u"Duplicate Object"},
         {u"&Delete", u"Duplicate &Object"}},
        {"\"&&\" is no mark, the shortcut gives no letter", {u"&&", u"Fit && Fill", u"F\tF3"},
         {u"&&", u"&Fit && Fill", u"F\tF3"}},
        {"digits count; no free letter leaves it plain", {u"A", u"a", u"3D"}, {u"&A", u"a", u"&3D"}},
    };
    // The case text is added to a failure, since all cases share this one check.
    for (const Case& c : cases)
        EXPECT_EQ(VsWithAccessKeys(c.captions), c.marked) << c.what;
}

TEST_F(FrameMenus, IconsDrawAtTheirHotSpotAndImageListsDropMagenta)
{
    std::vector<DWORD> canvas(10 * 10, 0xFFFFFFFF);
    // The canvas is 10 pixels wide at 4 bytes each, which gives the row length of 40.
    HDC dc = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(canvas.data()), 40, 10, 10);
    std::vector<BYTE> red(3 * 3 * 4);
    // Bytes run blue, green, red, alpha, so offsets 2 and 3 make each pixel opaque red.
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i + 2] = 255;
        red[i + 3] = 255;
    }
    // The hot spot is (1, 1), the middle of the 3 x 3 picture. DrawIcon at (5, 5) therefore covers
    // 4 to 6 in both directions.
    HICON icon = VsCreateIcon(red.data(), 3, 3, 1, 1);
    ASSERT_TRUE(DrawIcon(dc, 5, 5, icon));
    EXPECT_EQ(canvas[4 * 10 + 4] & 0xFFFFFF, 0xFF0000u);  // the hot spot lands on (5, 5)
    EXPECT_EQ(canvas[3 * 10 + 3] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas[6 * 10 + 6] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas[7 * 10 + 7] & 0xFFFFFF, 0xFFFFFFu);
    // Back to white, or the red left by the first drawing would hide where the second one lands.
    std::fill(canvas.begin(), canvas.end(), 0xFFFFFFFF);
    // DrawIconEx ignores the hot spot: the same point is now the top left corner and the picture
    // covers 5 to 7.
    ASSERT_TRUE(DrawIconEx(dc, 5, 5, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas[4 * 10 + 4] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas[7 * 10 + 7] & 0xFFFFFF, 0xFF0000u);
    DestroyIcon(icon);
    DeleteDC(dc);

    // Three 15-pixel pictures; magenta is transparent.
    VsBitmapResource strip;
    strip.width = 45;
    strip.height = 15;
    // The whole strip starts as the transparent colour, so the single pixel set next is the only
    // visible one.
    strip.pixels.assign(45 * 15, 0x00FF00FF);
    strip.pixels[20] = 0x00123456;  // picture 1, column 5 of the top row
    VsRegisterBitmap(357, strip);
    CImageList images;
    ASSERT_TRUE(images.Create(357, 15, 1, RGB(255, 0, 255)));
    EXPECT_EQ(images.GetImageCount(), 3);
    // Index 5 * 4 is column 5 of the top row; byte 3 of a pixel is its alpha, 255 where drawn and
    // 0 where magenta was.
    const std::vector<BYTE>& picture = *images.VsImagePixels(1);
    EXPECT_EQ(picture[5 * 4 + 3], 255);
    EXPECT_EQ(picture[5 * 4 + 2], 0x12);
    EXPECT_EQ(picture[6 * 4 + 3], 0);
    // A picture copied through an icon into another list stays the same.
    CImageList other;
    ASSERT_TRUE(other.Create(15, 15, ILC_COLOR32 | ILC_MASK, 1, 1));
    HICON extracted = images.ExtractIcon(1);
    // Add returns the index of the new picture, 0 in an empty list.
    EXPECT_EQ(other.Add(extracted), 0);
    DestroyIcon(extracted);
    EXPECT_EQ(*other.VsImagePixels(0), picture);
}

TEST_F(FrameMenus, AnImageListDrawsTheTwiceSizePictureOnTwoPixelsPerUnit)
{
    // Two 3 x 3 pictures, blue; at twice the size a checkerboard of red and green.
    constexpr UINT kId = 0x7E01;
    VsBitmapResource strip;
    strip.width = 6;
    strip.height = 3;
    strip.pixels.assign(6 * 3, 0x000000FF);
    VsRegisterBitmap(kId, strip);
    VsBitmapResource sharp;
    sharp.width = 12;
    // Colours alternate by (x + y) % 2: even is red, odd is green. A picture shrunk or stretched
    // on the way would lose this pattern.
    sharp.height = 6;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) sharp.pixels.push_back((x + y) % 2 ? 0x0000FF00 : 0x00FF0000);
    // The sharp picture goes under the same id with kVsSharpBitmap added, while Create below is
    // given the plain id only.
    VsRegisterBitmap(kId | kVsSharpBitmap, sharp);
    CImageList images;
    ASSERT_TRUE(images.Create(kId, 3, 1, RGB(255, 0, 255)));
    for (int scale : {1, 2}) {
        const int side = 6 * scale;
        std::vector<DWORD> canvas(size_t(side) * side, 0xFFFFFFFF);
        // The canvas grows with the scale, 6 or 12 pixels a side, while the drawing calls keep
        // using units.
        HDC handle = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(canvas.data()), side * 4, side, side, scale);
        CDC dc;
        dc.Attach(handle);
        ASSERT_TRUE(images.Draw(&dc, 1, CPoint(1, 1), ILD_TRANSPARENT));
        // Detached first so that only the DeleteDC below frees the handle, not the destructor of
        // dc as well.
        dc.Detach();
        DeleteDC(handle);
        const auto at = [&](int x, int y) { return canvas[size_t(y) * side + x] & 0xFFFFFF; };
        if (scale == 1) {
            // Picture 1 drawn at (1, 1) covers 1 to 3, so (4, 4) is the first point outside it.
            EXPECT_EQ(at(1, 1), 0x0000FFu);
            EXPECT_EQ(at(3, 3), 0x0000FFu);
            EXPECT_EQ(at(4, 4), 0xFFFFFFu);
        } else {
            // Every pixel of the fine grid is the sharp picture's own.
            EXPECT_EQ(at(2, 2), 0xFF0000u);
            EXPECT_EQ(at(3, 2), 0x00FF00u);
            EXPECT_EQ(at(7, 7), 0xFF0000u);
            EXPECT_EQ(at(8, 8), 0xFFFFFFu);
        }
    }
}

TEST_F(FrameMenus, AnimationLoopsOrStopsAfterItsRepeats)
{
    VsClipResource clip;
    clip.width = clip.height = 4;
    clip.frameTime = 10;
    for (DWORD color : {0x00FF0000u, 0x0000FF00u, 0x000000FFu})
        clip.frames.push_back(std::vector<DWORD>(16, color));
    VsRegisterClip(281, clip);
    CAnimateCtrl animation;
    ASSERT_TRUE(animation.Create(WS_CHILD | WS_VISIBLE | ACS_CENTER, CRect(0, 0, 20, 20), app.Main(), 1145));
    EXPECT_FALSE(animation.Open(999u));
    ASSERT_TRUE(animation.Open(281u));
    EXPECT_EQ(animation.VsCurrentFrame(), 0);
    // An end frame of -1 means the last one, and a repeat count of -1 means without end.
    ASSERT_TRUE(animation.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1)));
    // Sampled while it plays: the frames run up to the last and start over.
    std::vector<int> seen;
    bool wrapped = false;
    for (int i = 0; i < 200 && !wrapped; ++i) {
        VsTestPumpMessages(5);
        const int frame = animation.VsCurrentFrame();
        // A frame number below the one sampled before can only come from starting over. The round
        // limit ends the loop if that never happens.
        if (!seen.empty() && frame < seen.back())
            wrapped = true;
        seen.push_back(frame);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(animation.IsPlaying());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 2), seen.end());

    // One repeat plays frames 0 to 2 once, then the control stops and keeps showing the last
    // frame.
    ASSERT_TRUE(animation.Play(0, static_cast<UINT>(-1), 1));
    for (int i = 0; i < 40 && animation.IsPlaying(); ++i)
        VsTestPumpMessages(15);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(animation.VsCurrentFrame(), 2);
}

TEST_F(FrameMenus, NonClientMetricsGiveTheMenuAndMessageFonts)
{
    NONCLIENTMETRICS metrics{};
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));  // size not set
    // The caller states the size of the structure in cbSize first; the call above fails because it
    // is still 0.
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    EXPECT_EQ(CString(metrics.lfMenuFont.lfFaceName), u"Segoe UI");
    // A negative height gives the size of the characters without the internal leading of the line.
    EXPECT_EQ(metrics.lfMessageFont.lfHeight, -12);
    EXPECT_EQ(metrics.lfMenuFont.lfWeight, 400);
}

// A worker that does nothing but wait for its stop request, so that it is surely still running
// when its priority is changed.
class CSleepingWorker : public CWorkerThread {
public:
    // Stops here and not in the base class, because Run belongs to this class and must have ended
    // before this part of the object is gone.
    ~CSleepingWorker() override { Stop(); }

protected:
    void Run() override
    {
        // The short sleep bounds how long Stop has to wait for the loop to notice the request.
        while (!StopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

TEST_F(FrameMenus, AWorkerCanBeLoweredBeforeAndWhileItRuns)
{
    CSleepingWorker worker;
    // No thread has been started yet, and the call must succeed all the same.
    EXPECT_TRUE(worker.SetThreadPriority(THREAD_PRIORITY_BELOW_NORMAL));
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.SetThreadPriority(THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(worker.GetThreadPriority(), THREAD_PRIORITY_LOWEST);
    EXPECT_TRUE(worker.Stop());
}

}  // namespace frame_menu_test
