#include <gtest/gtest.h>

#include "animation/RecordDlg.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/XTestInput.h"
#include "raster/ISImageEx.h"

#include "platform/x11/ForeignClient.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kPattern = 0x20C040; // what lies under the frame

void SetPlace(int left, int top, int width, int height, int cursor)
{
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(u"Settings", u"AnimRecLeft", left);
    profile.WriteProfileInt(u"Settings", u"AnimRecTop", top);
    profile.WriteProfileInt(u"Settings", u"AnimRecW", width);
    profile.WriteProfileInt(u"Settings", u"AnimRecH", height);
    profile.WriteProfileInt(u"Settings", u"AnimRecCapCursor", cursor);
    profile.WriteProfileInt(u"Settings", u"AnimRecCapDivis", 2);
    profile.WriteProfileInt(u"Settings", u"AnimRecCapHK1", 118);
    profile.WriteProfileInt(u"Settings", u"AnimRecCapHK2", 119);
}

CRect WindowRect(CWnd& w)
{
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

class RecordX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        CScreenSnapshot::Install();
        ASSERT_TRUE(VsXTestAvailable());
        below = other.MakeWindow(0, 0, 700, 500);
        other.Paint(below, 700, 500, [](int, int) { return kPattern; });
        XSelectInput(other.display(), below, ButtonPressMask | ExposureMask);
        // Beneath every window, as the desktop's other programs lie under the frame.
        XLowerWindow(other.display(), below);
        XSync(other.display(), False);
    }

    ForeignClient other;
    Window below = 0;
};

TEST_F(RecordX11Test, KeysRecordWhatLiesUnderTheHoleAndClicksGoThrough)
{
    SetPlace(100, 80, 300, 220, 0);
    CRecordDlg recorder;
    std::vector<CString> files;
    recorder.m_finished = [&](CRecordDlg& r) { files = r.GetRecordedFiles(); };
    ASSERT_TRUE(recorder.Create(nullptr));
    ASSERT_TRUE(VsXTestWaitPlaced(recorder.m_hWnd));
    const RecordRect hole = recorder.GetCaptureRect();
    ASSERT_GT(hole.Width(), 100);

    // A click at the hole's centre reaches the window beneath.
    const POINT centre{(hole.left + hole.right) / 2, (hole.top + hole.bottom) / 2};
    ASSERT_TRUE(VsXTestClick(centre));
    XEvent event{};
    EXPECT_TRUE(VsXTestWaitUntil([&] {
        return XCheckWindowEvent(other.display(), below, ButtonPressMask, &event) == True;
    }, 3000)) << "the hole did not let the click through";

    ASSERT_TRUE(VsXTestKeysym(XK_F7));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return recorder.Capture().FramesWritten() >= 4; }, 5000));

    // While recording a drag of the frame does not move it.
    const CRect before = WindowRect(recorder);
    const POINT strip{before.left + 40, before.top + 8};
    ASSERT_TRUE(VsXTestDrag(strip, POINT{strip.x + 60, strip.y + 50}));
    VsXTestWaitUntil([] { return false; }, 200);
    EXPECT_EQ(WindowRect(recorder), before);

    // Paused, it moves (by the window manager where one runs), and the hole goes with it.
    ASSERT_TRUE(VsXTestKeysym(XK_F7));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return recorder.GetState() == CRecordCapture::statePaused; }));
    ASSERT_TRUE(VsXTestDrag(strip, POINT{strip.x + 60, strip.y + 50}));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return WindowRect(recorder) == before + CPoint(60, 50); }, 3000))
        << WindowRect(recorder).left << "," << WindowRect(recorder).top;
    EXPECT_EQ(recorder.GetCaptureRect().left, hole.left + 60);

    ASSERT_TRUE(VsXTestKeysym(XK_F8));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !files.empty(); }, 5000));
    for (const CString& file : files) {
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(file), 0u) << file.ToUtf8();
        ASSERT_EQ(picture.GetSize(), CSize(hole.Width(), hole.Height()));
        // Every pixel is the pattern: the frame's own red never shows.
        const BYTE* bits = picture.GetBits();
        for (int y = 0; y < hole.Height(); y += 7)
            for (int x = 0; x < hole.Width(); x += 7) {
                const BYTE* p = bits + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
                ASSERT_NEAR(p[0], 0x20, 12) << x << "," << y;
                ASSERT_NEAR(p[1], 0xC0, 12) << x << "," << y;
                ASSERT_NEAR(p[2], 0x40, 12) << x << "," << y;
            }
    }
}

TEST_F(RecordX11Test, TheStripMovesAndTheCornerResizesAsTheStateAllows)
{
    const struct {
        const char* what;
        bool paused;
        bool corner;
        CPoint moved;
        CSize grown;
    } cases[] = {
        {"stopped, strip", false, false, CPoint(40, 30), CSize(0, 0)},
        {"stopped, corner", false, true, CPoint(0, 0), CSize(40, 30)},
        {"paused, corner", true, true, CPoint(0, 0), CSize(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetPlace(100, 80, 300, 220, 0);
        CRecordDlg recorder;
        recorder.m_finished = [](CRecordDlg&) {};
        ASSERT_TRUE(recorder.Create(nullptr));
        ASSERT_TRUE(VsXTestWaitPlaced(recorder.m_hWnd));
        if (c.paused) {
            recorder.StartPause();
            recorder.StartPause();
        }
        const CRect before = WindowRect(recorder);
        const RecordRect holeBefore = recorder.GetCaptureRect();
        const POINT from = c.corner ? POINT{before.right - 3, before.bottom - 3} : POINT{before.left + 40, before.top + 8};
        ASSERT_TRUE(VsXTestDrag(from, POINT{from.x + 40, from.y + 30}));
        // The window manager's resize may end a pixel or two from the pointer.
        const CRect expected(before.TopLeft() + c.moved, before.Size() + c.grown);
        const auto near = [&] {
            const CRect now = WindowRect(recorder);
            return std::abs(now.left - expected.left) <= 2 && std::abs(now.top - expected.top) <= 2 &&
                   std::abs(now.right - expected.right) <= 2 && std::abs(now.bottom - expected.bottom) <= 2;
        };
        EXPECT_TRUE(VsXTestWaitUntil(near, 3000))
            << WindowRect(recorder).left << "," << WindowRect(recorder).top << " " << WindowRect(recorder).Width()
            << "x" << WindowRect(recorder).Height();
        VsXTestWaitUntil([] { return false; }, 200);
        // The hole follows the frame.
        const CRect now = WindowRect(recorder);
        const RecordRect hole = recorder.GetCaptureRect();
        EXPECT_EQ(hole.left - now.left, holeBefore.left - before.left);
        EXPECT_EQ(hole.top - now.top, holeBefore.top - before.top);
        EXPECT_EQ(now.right - hole.right, before.right - holeBefore.right);
        EXPECT_EQ(now.bottom - hole.bottom, before.bottom - holeBefore.bottom);
        recorder.Stop();
    }
}

TEST_F(RecordX11Test, CursorIsRecordedAtItsHotSpotOnlyWhenIncluded)
{
    for (int include : {0, 1}) {
        SetPlace(100, 80, 300, 220, include);
        CRecordDlg recorder;
        std::vector<CString> files;
        recorder.m_finished = [&](CRecordDlg& r) { files = r.GetRecordedFiles(); };
        ASSERT_TRUE(recorder.Create(nullptr));
        ASSERT_TRUE(VsXTestWaitPlaced(recorder.m_hWnd));
        const RecordRect hole = recorder.GetCaptureRect();
        const POINT at{hole.left + 60, hole.top + 50};
        ASSERT_TRUE(VsXTestMovePointer(at));
        recorder.StartPause();
        ASSERT_TRUE(VsXTestWaitUntil([&] { return recorder.Capture().FramesWritten() >= 2; }, 5000));
        recorder.Stop();
        ASSERT_FALSE(files.empty());
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(files.back()), 0u);
        // Count pixels around the pointer (at 60, 50 in the hole) that are not the pattern.
        int changed = 0;
        for (int y = 38; y < 62; ++y)
            for (int x = 48; x < 72; ++x) {
                const BYTE* p = picture.GetBits() + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
                if (std::abs(p[1] - 0xC0) > 40)
                    ++changed;
            }
        // Nowhere else: the cursor sits at its hot spot, not at the hole's corner.
        int before = 0;
        for (int y = 2; y < 24; ++y)
            for (int x = 2; x < 30; ++x) {
                const BYTE* p = picture.GetBits() + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
                if (std::abs(p[1] - 0xC0) > 40)
                    ++before;
            }
        if (include)
            EXPECT_GT(changed, 5) << "cursor missing";
        else
            EXPECT_EQ(changed, 0) << "cursor drawn";
        EXPECT_EQ(before, 0);
    }
}

} // namespace
