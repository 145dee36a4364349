// A full repaint of a maximised view: the view's WM_PAINT (background, a page,
// lines and text) into the window's back image, and the toolkit showing it.
// Beside it, a plain copy of as many pixels, the least any repaint costs. Run
// under an X server with a 3840x2160 screen and a window manager, e.g.
//   xvfb-run -s "-screen 0 3840x2160x24" tools/with-wm.sh bench_WindowRepaint
#include "PumpMessages.h"
#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

class CBenchView : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(128, 128, 128));
        CRect page(client.left + 40, client.top + 40, client.right - 40, client.bottom - 40);
        dc.FillSolidRect(&page, RGB(255, 255, 255));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 160));
        CPen* old = dc.SelectObject(&pen);
        for (int y = page.top; y < page.bottom; y += 40) {
            dc.MoveTo(page.left, y);
            dc.LineTo(page.right, y);
        }
        dc.SelectObject(old);
        dc.SetBkMode(TRANSPARENT);
        for (int y = page.top + 10; y < page.bottom; y += 200)
            dc.TextOut(page.left + 20, y, u"Layer 1 - Background", 20);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void Repaint(benchmark::State& state)
{
    CWnd frame;
    frame.CreateEx(0, nullptr, u"Vistrel", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr);
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    CBenchView view;
    CRect client;
    frame.GetClientRect(&client);
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, &frame, 1);
    for (int i = 0; i < 50; ++i) {
        Pump();
        VsWaitForMessage(10);
    }
    frame.GetClientRect(&client);
    view.MoveWindow(&client);
    Pump();
    view.GetClientRect(&client);
    if (client.Width() < 3800 || client.Height() < 2000) {
        state.SkipWithError("the screen is smaller than 3840x2160: no 4K view");
        frame.DestroyWindow();
        return;
    }
    double drawn = 0, shown = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        auto t1 = std::chrono::steady_clock::now();
        Pump();
        auto t2 = std::chrono::steady_clock::now();
        drawn += std::chrono::duration<double, std::milli>(t1 - t0).count();
        shown += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    state.counters["drawn_ms"] = drawn / state.iterations();
    state.counters["shown_ms"] = shown / state.iterations();
    state.counters["width"] = client.Width();
    state.counters["height"] = client.Height();
    frame.DestroyWindow();
}

void PlainCopy(benchmark::State& state)
{
    const size_t bytes = size_t(3840) * 2160 * 4;
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
