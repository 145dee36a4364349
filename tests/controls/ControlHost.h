#pragma once
// A shown top-level window to put one control into, and what the toolkit
// shows of the control.

#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

class ControlHost {
public:
    ControlHost()
    {
        m_ok = m_wnd.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, 0, 0, 480, 160, nullptr, nullptr) != FALSE;
        if (m_ok) m_wnd.ShowWindow(SW_SHOW);
    }
    ~ControlHost()
    {
        if (m_wnd.GetSafeHwnd()) m_wnd.DestroyWindow();
    }
    bool Ok() const { return m_ok; }
    CWnd* Wnd() { return &m_wnd; }

private:
    CWnd m_wnd;
    bool m_ok = false;
};

// The control's client pixels, 0x00RRGGBB, after pending paints.
struct Shown {
    std::vector<DWORD> pixels;
    int width = 0;
    int height = 0;
    DWORD At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline Shown ShownPixels(CWnd& control)
{
    control.UpdateWindow();
    VsTestPumpMessages(20);
    Shown shown;
    EXPECT_TRUE(VsTestGrabClient(control.m_hWnd, shown.pixels, shown.width, shown.height));
    return shown;
}

// COLORREF 0x00BBGGRR as the toolkit's 0x00RRGGBB.
inline DWORD Rgb(COLORREF c)
{
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}

// A shown top-level window that records the messages its controls send or
// post to it (the ones named in watch), with their parameters.
class RecordingHost : public CWnd {
public:
    struct Heard {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        CString text;  // for the in-place editors' text messages
    };
    explicit RecordingHost(std::vector<UINT> watch) : m_watch(std::move(watch))
    {
        m_ok = CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, 0, 0, 480, 240, nullptr, nullptr) != FALSE;
        if (m_ok) ShowWindow(SW_SHOW);
    }
    ~RecordingHost() override
    {
        if (GetSafeHwnd()) DestroyWindow();
    }
    bool Ok() const { return m_ok; }
    std::vector<Heard> heard;
    // Messages 0x7F4 and 0x7F6 carry a text in lParam.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        for (UINT m : m_watch)
            if (m == message) {
                Heard h{message, wParam, lParam, {}};
                if ((message == 0x7F4 || message == 0x7F6) && lParam) h.text = reinterpret_cast<LPCTSTR>(lParam);
                heard.push_back(h);
            }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> all;
        for (const Heard& h : heard) all.push_back(h.message);
        return all;
    }

private:
    std::vector<UINT> m_watch;
    bool m_ok = false;
};
