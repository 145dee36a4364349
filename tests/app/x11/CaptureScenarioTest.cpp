// Screen capture as a user meets it, in the program's own main window under
// real input: another X client shows a known pattern; Ctrl+Shift+1 brings
// the overlay over the frozen screen; a press, drag, release and click pick
// a region whose pixels become the document's capture exactly as the server
// holds them; Esc cancels; the arrow keys and Enter adjust to the pixel;
// Ctrl+Shift+2 picks the other client's window and its title; another
// program pasting gets the output's pixels; the colour picker holds the
// mouse, samples the pattern and takes its colour with a click outside.
// Window mode chosen from the Capture menu while the program's window is in
// front picks the other client's window under the pointer, never the
// program's own, which the capture took off the screen; Esc with Auto Save
// on leaves the clipboard, the auto-save folder and the document as they were.

#include "MenuScenario.h"
#include "UserDialogs.h"
#include "app/ColorPickDlg.h"
#include "app/MainFrame.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "controls/CommandIds.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"
#include "raster/ISImageEx.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

// Last: the X headers' macros would clash with the names above.
#include "common/XlibHeader.h"
#include <X11/Xutil.h>

#include "platform/x11/ForeignClient.h"
#include "platform/x11/ForeignPaste.h"

namespace capture_scenario_test {

// The pattern the other client paints, 0x00RRGGBB.
DWORD Pattern(int x, int y)
{
    return (DWORD((x * 9) & 0xFF) << 16) | (DWORD((y * 7) & 0xFF) << 8) | DWORD(((x + y) * 3) & 0xFF);
}

// Another program on the display: a window painted with the pattern.
class PatternClient {
public:
    static constexpr int kWidth = 240, kHeight = 180;
    bool Open()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 300, 200, kWidth, kHeight, 0, 0, 0);
        XStoreName(display, window, "Pattern Source");
        XSelectInput(display, window, ExposureMask | StructureNotifyMask);
        XMapRaised(display, window);
        XSync(display, False);
        return VsXTestWaitMapped(window, 10000);
    }
    // Paints the pattern in the window's own coordinates.
    void Paint()
    {
        Visual* visual = DefaultVisual(display, DefaultScreen(display));
        XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, nullptr, kWidth, kHeight, 32, 0);
        image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                XPutPixel(image, x, y, Pattern(x, y));
        XPutImage(display, window, DefaultGC(display, DefaultScreen(display)), image, 0, 0, 0, 0, kWidth, kHeight);
        XDestroyImage(image);
        XSync(display, False);
    }
    // Serves expose events so the pattern stays painted.
    void Serve()
    {
        while (display && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose)
                Paint();
        }
    }
    // On top of the main window the capture restored, as a user would bring it.
    void Raise()
    {
        XRaiseWindow(display, window);
        XSync(display, False);
        VsTestPumpMessages(300);
        Paint();
    }
    // The region of the screen as the server holds it, on this connection,
    // with the window brought back on top (the main window is restored after
    // a capture and may cover it).
    std::vector<BYTE> ReadRgb(const CRect& r)
    {
        XRaiseWindow(display, window);
        XSync(display, False);
        VsTestPumpMessages(300);
        Paint();
        XImage* image = XGetImage(display, DefaultRootWindow(display), r.left, r.top, r.Width(), r.Height(),
                                  AllPlanes, ZPixmap);
        std::vector<BYTE> rgb;
        if (!image)
            return rgb;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                rgb.push_back(BYTE(p >> 16));
                rgb.push_back(BYTE(p >> 8));
                rgb.push_back(BYTE(p));
            }
        XDestroyImage(image);
        return rgb;
    }
    ~PatternClient()
    {
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
    Display* display = nullptr;
    Window window = 0;
};

class CaptureScenario : public MenuScenario {
protected:
    // Captures start at once and stay in memory.
    void PrepareSettings(CProfile& settings) override
    {
        settings.WriteProfileInt(u"Settings", u"Wait", 0);
        settings.WriteProfileInt(u"Send", u"Disk", 0);
        settings.WriteProfileInt(u"ColorPick", u"Aver", 0);
    }
    void Serve() override
    {
        client.Serve();
        MenuScenario::Serve();
    }
    void SetUp() override
    {
        MenuScenario::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(client.Open());
        client.Paint();
        RECT r{};
        ASSERT_TRUE(Settled([&] {
            client.Serve();
            return VsXTestWindowRect(client.window, r) != FALSE;
        }));
        // Let the window manager place it, then paint once more.
        VsTestPumpMessages(300);
        ASSERT_TRUE(VsXTestWindowRect(client.window, r));
        where = CRect(r);
        ASSERT_EQ(where.Width(), PatternClient::kWidth);
        client.Paint();
        VsTestPumpMessages(100);
    }
    POINT At(int x, int y) const { return POINT{where.left + x, where.top + y}; }

    PatternClient client;
    CRect where;
};

TEST_F(CaptureScenario, RegionEscArrowsEnterAndWindowModeCaptureWhatTheServerShows)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    const POINT from = At(30, 20), to = At(130, 100);
    bool sawGrab = false;
    Act(
        [&] {
            VsXTestMovePointer(At(5, 5));
            VsXTestKey('1', kXTestControl | kXTestShift, 100);
            sawGrab = WaitGrab(true);
            Sleep(150);
            VsXTestMovePointer(from);
            Sleep(50);
            VsXTestDrag(from, to);
            Sleep(50);
            VsXTestClick(to);
            WaitGrab(false);
        },
        [&] { return doc->CaptureWidth == 100; });
    EXPECT_TRUE(sawGrab) << "the overlay held the pointer";
    EXPECT_FALSE(VsXTestPointerGrabbed()) << "and let it go";
    ASSERT_EQ(doc->CaptureWidth, 100);
    ASSERT_EQ(doc->CaptureHeight, 80);
    const CRect region(from.x, from.y, to.x, to.y);
    EXPECT_TRUE(doc->CaptureImage == client.ReadRgb(region)) << "the raw capture is what the server shows";
    EXPECT_EQ(doc->CaptureImage[0], BYTE(Pattern(30, 20) >> 16));
    EXPECT_TRUE(doc->HasOutputImage());

    // Another program pastes the output as a picture of its own.
    {
        ForeignClient paster;
        home.WriteFile("pasted.png", ForeignPaste(paster, "image/png"));
        CISImageEx pasted;
        ASSERT_EQ(pasted.LoadFile(home.ChildC("pasted.png")), 0u);
        ASSERT_EQ(pasted.ConvertTo24(), 0u);
        ASSERT_EQ(pasted.GetSize(), CSize(doc->OutputWidth, doc->OutputHeight));
        EXPECT_TRUE(std::equal(doc->OutputImage.begin(), doc->OutputImage.end(), pasted.GetBits()))
            << "the pasting program gets the output's pixels";
    }

    // Esc: the capture stays as it was.
    client.Raise();
    const std::vector<BYTE> kept = doc->CaptureImage;
    bool escGrab = false;
    Act(
        [&] {
            VsXTestKey('1', kXTestControl | kXTestShift, 100);
            escGrab = WaitGrab(true);
            Sleep(100);
            VsXTestKey(VK_ESCAPE);
            WaitGrab(false);
        },
        [&] { return !VsXTestPointerGrabbed(); });
    EXPECT_TRUE(escGrab);
    EXPECT_TRUE(doc->CaptureImage == kept);

    // Arrows move the pointer a pixel at a time; Enter fixes and finishes.
    client.Raise();
    Act(
        [&] {
            VsXTestMovePointer(At(60, 50));
            VsXTestKey('1', kXTestControl | kXTestShift, 100);
            WaitGrab(true);
            Sleep(150);
            VsXTestKey(VK_RETURN);
            for (int i = 0; i < 7; ++i)
                VsXTestKey(VK_RIGHT), Sleep(20);
            for (int i = 0; i < 4; ++i)
                VsXTestKey(VK_DOWN), Sleep(20);
            Sleep(100);
            VsXTestKey(VK_RETURN);
            WaitGrab(false);
        },
        [&] { return doc->CaptureWidth == 7; });
    ASSERT_EQ(doc->CaptureWidth, 7);
    ASSERT_EQ(doc->CaptureHeight, 4);
    EXPECT_TRUE(doc->CaptureImage == client.ReadRgb(CRect(At(60, 50).x, At(60, 50).y, At(67, 54).x, At(67, 54).y)));


    // Window mode: the other client's window and its title.
    client.Raise();
    Act(
        [&] {
            VsXTestMovePointer(At(100, 90));
            VsXTestKey('2', kXTestControl | kXTestShift, 100);
            WaitGrab(true);
            Sleep(150);
            VsXTestMovePointer(At(110, 95));
            Sleep(100);
            VsXTestClick(At(111, 95));
            WaitGrab(false);
        },
        [&] { return doc->CaptureWidth > 0; });
    EXPECT_EQ(doc->CapturedText, u"Pattern Source");
    EXPECT_GE(doc->CaptureWidth, PatternClient::kWidth);
    EXPECT_GE(doc->CaptureHeight, PatternClient::kHeight);
}

TEST_F(CaptureScenario, WindowModeFromTheCaptureMenuWithTheProgramInFrontPicksTheWindowUnderThePointer)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    // The program's window in front, over the other client's.
    frame->SetWindowPos(nullptr, where.left - 60, where.top - 40, 640, 480, SWP_NOZORDER);
    const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
    ASSERT_TRUE(VsXTestActivate(main));
    ASSERT_TRUE(VsXTestWaitActive(main, 10000));
    doc->CaptureWidth = 0;
    const POINT pointer = At(110, 95);
    ASSERT_TRUE(Choose(
        {'P', {}, ID_CAPTURE_WINDOW},
        [&] {
            WaitGrab(true);
            Sleep(150);
            VsXTestMovePointer(pointer);
            Sleep(100);
            VsXTestMovePointer(POINT{pointer.x + 1, pointer.y});
            Sleep(100);
            VsXTestClick(POINT{pointer.x + 1, pointer.y});
            WaitGrab(false);
        },
        [&] { return doc->CaptureWidth > 0; }));
    EXPECT_EQ(doc->CapturedText, u"Pattern Source");
    // The capture is the other client's window with the manager's frame;
    // its inside is the pattern, pixel for pixel.
    const CRect picked = doc->CaptureRect;
    ASSERT_EQ(doc->CaptureWidth, picked.Width());
    ASSERT_TRUE(picked.PtInRect(CPoint(where.left, where.top)) && picked.right >= where.right &&
                picked.bottom >= where.bottom)
        << picked.left << "," << picked.top << " " << picked.Width() << "x" << picked.Height();
    int differing = 0;
    for (int y = 0; y < PatternClient::kHeight; ++y)
        for (int x = 0; x < PatternClient::kWidth; ++x) {
            const BYTE* c = &doc->CaptureImage[(size_t(where.top - picked.top + y) * picked.Width() +
                                                (where.left - picked.left + x)) * 3];
            const DWORD p = Pattern(x, y);
            differing += c[0] != BYTE(p >> 16) || c[1] != BYTE(p >> 8) || c[2] != BYTE(p);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(frame->IsWindowVisible()) << "the program's window is back";
}

TEST_F(CaptureScenario, EscInTheOverlayLeavesTheClipboardTheAutoSaveFolderAndTheDocumentUnchanged)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    const std::filesystem::path folder = std::filesystem::path(home.Child("snaps"));
    std::filesystem::create_directories(folder);
    AfxGetAppProfile().WriteProfileString(u"Disk", u"Filename", CString::FromUtf8((folder / "snap1.png").string()));
    app->m_bSendDisk = 1;
    app->m_bSendClipboard = 1;
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    };
    // A capture first: there is an output that Esc could save again.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    Act([&] { VsXTestKey('3', kXTestControl | kXTestShift, 100); }, [&] { return doc->CaptureWidth == width; });
    ASSERT_EQ(files().size(), 1u);

    // Another program puts something on the clipboard.
    ForeignClient other;
    const Window owner = other.MakeWindow(0, 0, 1, 1);
    const Atom clipboard = XInternAtom(other.display(), "CLIPBOARD", False);
    XSetSelectionOwner(other.display(), clipboard, owner, CurrentTime);
    XSync(other.display(), False);
    ASSERT_EQ(XGetSelectionOwner(other.display(), clipboard), owner);

    const std::set<std::string> saved = files();
    const std::vector<BYTE> capture = doc->CaptureImage, output = doc->OutputImage;
    const CString text = doc->CapturedText;
    const BOOL modified = doc->IsModified();
    for (const char key : {'1', '2'}) {
        SCOPED_TRACE(key);
        bool grabbed = false;
        Act(
            [&] {
                VsXTestMovePointer(At(40, 40));
                VsXTestKey(key, kXTestControl | kXTestShift, 100);
                grabbed = WaitGrab(true);
                Sleep(100);
                VsXTestKey(VK_ESCAPE);
                WaitGrab(false);
            },
            [&] { return !VsXTestPointerGrabbed() && frame->IsWindowVisible(); });
        EXPECT_TRUE(grabbed);
        VsTestPumpMessages(300);
        EXPECT_EQ(XGetSelectionOwner(other.display(), clipboard), owner) << "the other program keeps the clipboard";
        EXPECT_EQ(files(), saved) << "no file written";
        EXPECT_TRUE(doc->CaptureImage == capture);
        EXPECT_TRUE(doc->OutputImage == output);
        EXPECT_EQ(doc->CapturedText, text);
        EXPECT_EQ(doc->IsModified(), modified);
    }
}

// At no wait the cross-hair and the grabs come with the hot-key itself, before
// the overlay: an Esc the moment the pointer is held cancels, whether the
// overlay has shown yet or not, and leaves neither the pointer nor the
// keyboard held. With a wait the pointer stays free until it is over: the
// user is still arranging the screen.
TEST_F(CaptureScenario, EscAtOnceAfterTheHotKeyCancelsAndHoldsNothingAndAWaitLeavesThePointerFree)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    Act([&] { VsXTestKey('3', kXTestControl | kXTestShift, 100); }, [&] { return doc->CaptureWidth == width; });
    const std::vector<BYTE> capture = doc->CaptureImage, output = doc->OutputImage;
    ForeignClient other;
    const Window root = DefaultRootWindow(other.display());
    for (const int wait : {0, 500}) {
        for (const char key : {'1', '2'}) {
            SCOPED_TRACE(std::string(1, key) + " at wait " + std::to_string(wait));
            doc->CaptureDelay = wait;
            bool freeDuringWait = true, grabbed = false;
            Act(
                [&] {
                    VsXTestMovePointer(At(40, 40));
                    VsXTestKey(key, kXTestControl | kXTestShift, 30);
                    if (wait) {
                        Sleep(wait / 3);
                        freeDuringWait = !VsXTestPointerGrabbed();
                    }
                    grabbed = WaitGrab(true);
                    VsXTestKey(VK_ESCAPE);
                    WaitGrab(false);
                },
                [&] { return !VsXTestPointerGrabbed() && frame->IsWindowVisible(); });
            EXPECT_TRUE(freeDuringWait) << "the pointer is free during the wait";
            EXPECT_TRUE(grabbed);
            VsTestPumpMessages(300);
            EXPECT_FALSE(VsXTestPointerGrabbed());
            EXPECT_EQ(XGrabKeyboard(other.display(), root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
                      GrabSuccess)
                << "the keyboard is free";
            XUngrabKeyboard(other.display(), CurrentTime);
            XSync(other.display(), False);
            EXPECT_TRUE(doc->CaptureImage == capture);
            EXPECT_TRUE(doc->OutputImage == output);
        }
    }
}

TEST_F(CaptureScenario, TheColourPickerHoldsTheMouseSamplesThePatternAndTakesItWithAClickOutside)
{
    // Beside the pattern, wherever the window manager put it, so the window
    // never covers what it samples.
    const int besideRight = where.right + 20;
    const bool roomRight = besideRight + 200 <= ::GetSystemMetrics(SM_CXSCREEN);
    AfxGetAppProfile().WriteProfileInt(u"ColorPick", u"X", roomRight ? besideRight : std::max(0, int(where.left) - 200));
    AfxGetAppProfile().WriteProfileInt(u"ColorPick", u"Y", where.top);
    struct Pick {
        int x, y;
    } picks[] = {{50, 40}, {200, 150}};
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.x);
        // On top each time: the main window comes forward when a picker closes.
        client.Raise();
        CColorPickDlg picker(frame);
        picker.m_crOld = RGB(1, 2, 3);
        bool grabbed = false, released = false;
        std::atomic<bool> finished{false}, closed{false};
        std::thread user([&] {
            grabbed = WaitGrab(true);
            Sleep(150);
            VsXTestMovePointer(At(pick.x - 20, pick.y - 10));
            Sleep(60);
            VsXTestMovePointer(At(pick.x, pick.y));
            Sleep(150);
            VsXTestClick(At(pick.x, pick.y));
            released = WaitGrab(false);
            finished = true;
            // A click the picker never saw would leave it open for good: the
            // test then fails on the answer instead of hanging.
            for (int waited = 0; waited < 10000 && !closed; waited += 50)
                Sleep(50);
            if (!closed && picker.GetSafeHwnd())
                ::PostMessage(picker.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        });
        const INT_PTR answer = picker.DoModal();
        closed = true;
        Settled([&] { return finished.load(); }, 15000);
        user.join();
        EXPECT_TRUE(grabbed) << "the picker's window holds the pointer under the window manager";
        EXPECT_TRUE(released) << "and lets it go";
        EXPECT_EQ(answer, IDOK);
        const DWORD p = Pattern(pick.x, pick.y);
        EXPECT_EQ(picker.m_crNew, RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
    }
}


}  // namespace capture_scenario_test
