#pragma once
// A timeline window in a shown host that records the window's notifications,
// over a container whose view window is the host, and what the window paints.

#include "animation/TimelineWnd.h"

#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// A shown top-level window that records the horizontal-scroll messages its
// children send or post to it, in the order it handles them.
class TimelineHost : public CWnd {
public:
    struct Heard {
        WPARAM wParam;
        LPARAM lParam;
    };
    TimelineHost()
    {
        m_ok = CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, 0, 0, 480, 240, nullptr, nullptr) != FALSE;
        if (m_ok)
            ShowWindow(SW_SHOW);
    }
    ~TimelineHost() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }
    bool Ok() const { return m_ok; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL)
            heard.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Heard> heard;

private:
    bool m_ok = false;
};

// What the toolkit shows of a window, 0x00RRGGBB, after pending paints.
inline std::vector<DWORD> ShownPixels(CWnd& wnd)
{
    wnd.UpdateWindow();
    VsTestPumpMessages(20);
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(VsTestGrabClient(wnd.m_hWnd, pixels, width, height));
    return pixels;
}

class TimelineWndTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        host.MoveWindow(0, 0, kWidth + 40, kHeight + 60);
        ASSERT_TRUE(wnd.Create(&host, CTimelineWnd::kWindowId));
        wnd.MoveWindow(0, 0, kWidth, kHeight);
        wnd.m_nDisplayMode = 0;
        timeline.viewWindow = host.m_hWnd;
        wnd.SetTimeline(&timeline);
        VsTestPumpMessages();
        host.heard.clear();
    }

    // Keyframes in one lane of an object's track, the lane switched on.
    void Keys(int objectId, int lane, std::initializer_list<int> frames)
    {
        CString name;
        name.Format(u"Object %d", objectId);
        timeline.AddTrack(objectId, name);
        if (lane != LANE_MOTION)
            timeline.EnableLane(objectId, lane, TRUE);
        for (int frame : frames) {
            CKeyFR source;
            source.x = frame;
            timeline.AddKeyframe(frame, objectId, name, source, lane, 0);
        }
    }
    std::vector<int> Frames(int objectId, int lane) const
    {
        std::vector<int> frames;
        for (int i = 0; i < timeline.GetKeyframeCount(objectId, lane); ++i)
            frames.push_back(timeline.GetTrack(objectId)->GetKeyframe(i, lane)->frame);
        return frames;
    }
    void Layout()
    {
        CRect client;
        wnd.GetClientRect(&client);
        wnd.ComputeLayout(client);
    }
    int RowHeight() const { return 2 * wnd.GetFontHeight(); }
    int HalfMark() const { return (RowHeight() - 4) / 2; }
    // The middle of a track's row, as shown now.
    int RowMiddle(int track, int row)
    {
        Layout();
        return wnd.TrackTop(track) + row * RowHeight() + RowHeight() / 2;
    }
    CPoint At(int frame, int track, int row)
    {
        const int y = RowMiddle(track, row);
        return CPoint(wnd.FrameToX(frame), y);
    }
    CPoint OnRuler(int frame)
    {
        Layout();
        return CPoint(wnd.FrameToX(frame), wnd.GetFontHeight());
    }

    // Mouse input through the toolkit, handled before the test looks.
    void Mouse(UINT message, CPoint point, UINT keys = 0)
    {
        VsTestMouse(wnd.m_hWnd, message, point, keys);
        VsTestPumpMessages();
    }
    void Click(CPoint point, UINT keys = 0)
    {
        Mouse(WM_LBUTTONDOWN, point, keys);
        Mouse(WM_LBUTTONUP, point, keys);
    }
    void Drag(CPoint from, CPoint to, UINT keys = 0)
    {
        Mouse(WM_LBUTTONDOWN, from, keys);
        Mouse(WM_MOUSEMOVE, to, keys | MK_LBUTTON);
        Mouse(WM_LBUTTONUP, to, keys);
    }
    // The notifications heard since the last call, in the order handled.
    std::vector<WPARAM> Events()
    {
        VsTestPumpMessages(10);
        std::vector<WPARAM> events;
        for (const TimelineHost::Heard& h : host.heard) {
            EXPECT_EQ(h.lParam, reinterpret_cast<LPARAM>(wnd.m_hWnd));
            events.push_back(h.wParam);
        }
        host.heard.clear();
        return events;
    }

    // What the window paints, in a memory context of its size.
    struct Painted {
        CDC dc;
        CBitmap bitmap;
        CBitmap* old = nullptr;
        ~Painted() { dc.SelectObject(old); }
        COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
        int Count(const CRect& area, COLORREF colour)
        {
            int n = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    n += dc.GetPixel(x, y) == colour ? 1 : 0;
            return n;
        }
    };
    void Paint(Painted& painted)
    {
        CRect client;
        wnd.GetClientRect(&client);
        painted.dc.CreateCompatibleDC(nullptr);
        painted.bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
        painted.old = painted.dc.SelectObject(&painted.bitmap);
        wnd.PaintTo(&painted.dc, client);
    }

    TimelineHost host;
    CAnimTimeline timeline;
    CTimelineWnd wnd;
};

constexpr COLORREF Hex(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
