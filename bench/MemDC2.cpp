// What the double buffer adds to a paint: one window's WM_PAINT drawing the
// same picture (background, a panel, lines and text) straight into its paint
// context and through CMemDC2, at 1920 x 1080 and at 64 x 64; the difference
// of the pair is the buffer's cost (goal: at most 2 ms and 20 us). Runs on
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "PumpMessages.h"
#include "raster/MemDC2.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void Draw(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, RGB(128, 128, 128));
    CRect panel = client;
    panel.DeflateRect(client.Width() / 16, client.Height() / 16);
    dc.FillSolidRect(&panel, RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 160));
    CPen* old = dc.SelectObject(&pen);
    for (int y = panel.top; y < panel.bottom; y += 8) {
        dc.MoveTo(panel.left, y);
        dc.LineTo(panel.right, y);
    }
    dc.SelectObject(old);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(panel.left + 2, panel.top + 2, u"50%", 3);
}

class CPaintedWnd : public CWnd {
public:
    bool buffered = false;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        if (buffered) {
            CMemDC2 buffer(&dc, client);
            Draw(buffer, client);
        } else {
            Draw(dc, client);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// Arguments: width, height, 1 for the buffered paint.
void Paint(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    CPaintedWnd window;
    window.buffered = state.range(2) != 0;
    window.CreateEx(0, nullptr, u"Vistrel", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    Pump();
    for (auto _ : state) {
        window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
    CRect client;
    window.GetClientRect(&client);
    state.counters["width"] = client.Width();
    state.counters["height"] = client.Height();
    window.DestroyWindow();
}

}  // namespace

BENCHMARK(Paint)
    ->ArgNames({"w", "h", "buffered"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({64, 64, 0})
    ->Args({64, 64, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
