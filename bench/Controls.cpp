// Where a person waits on the self-drawn controls:
// - one step of a point drag on the curve editor at 600 × 400 (table,
//   picture, repaint; goal 4 ms);
// - one step of a hue drag on the colour wheel (square rebuilt, repaint;
//   goal 4 ms), and the wheel panel's first show at 300 × 400 (ring built,
//   first paint; goal 100 ms);
// - the preview window fitting a 4000 × 3000 picture into 640 × 480
//   (goal 40 ms).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "PumpMessages.h"
#include "controls/BlackProfile.h"
#include "controls/ColorWheelCtrl.h"
#include "controls/PreviewWndSimple.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

CWnd* MakeHost(int width, int height)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto* host = new CWnd;
    host->CreateEx(0, nullptr, u"Vistrel", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    Pump();
    return host;
}

void CurveDragStep(benchmark::State& state)
{
    CWnd* host = MakeHost(620, 420);
    CBlackProfile profile;
    profile.Create(CRect(0, 0, 600, 400), host);
    profile.RemoveAllPoints();
    for (double x : {0.0, 0.25, 0.5, 0.75, 1.0})
        profile.AddPoint(x, 0.5 + 0.3 * std::sin(x * 6));
    profile.Rebuild();
    Pump();
    // The point at 0.5 moved up and down as a hand drags it.
    const CPoint press(300, static_cast<int>(400 * (1 - profile.GetPoint(2)->y)));
    profile.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    int step = 0;
    for (auto _ : state) {
        const int y = 60 + (step++ * 7) % 280;
        profile.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, y));
        profile.UpdateWindow();
        Pump();
    }
    profile.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 100));
    profile.DestroyWindow();
    host->DestroyWindow();
    delete host;
}

void WheelHueStep(benchmark::State& state)
{
    CWnd* host = MakeHost(300, 400);
    CWnd panel;
    panel.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), host, 1);
    CColorWheelCtrl wheel;
    wheel.CreateOverParent(&panel);
    wheel.UpdateWindow();
    Pump();
    const double r = (wheel.m_inner + wheel.m_outer) / 2.0;
    const CPoint centre(150, wheel.m_ringSize / 2);
    auto onRing = [&](double degrees) {
        const double a = degrees * 3.141592653589 / 180;
        return MAKELPARAM(centre.x + static_cast<int>(std::cos(a) * r), centre.y + static_cast<int>(std::sin(a) * r));
    };
    wheel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onRing(0));
    int step = 0;
    for (auto _ : state) {
        wheel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, onRing((step++ * 13) % 360));
        wheel.UpdateWindow();
        Pump();
    }
    wheel.SendMessage(WM_LBUTTONUP, 0, onRing(0));
    Pump();
    state.counters["ring"] = wheel.m_ringSize;
    wheel.DestroyWindow();
    panel.DestroyWindow();
    host->DestroyWindow();
    delete host;
}

void WheelFirstShow(benchmark::State& state)
{
    CWnd* host = MakeHost(320, 420);
    for (auto _ : state) {
        CWnd panel;
        panel.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), host, 1);
        CColorWheelCtrl wheel;
        wheel.CreateOverParent(&panel);
        wheel.SetColor(RGB(40, 120, 200));
        wheel.UpdateWindow();
        Pump();
        state.PauseTiming();
        wheel.DestroyWindow();
        panel.DestroyWindow();
        Pump();
        state.ResumeTiming();
    }
    host->DestroyWindow();
    delete host;
}

void PreviewFit(benchmark::State& state)
{
    CWnd* host = MakeHost(700, 520);
    CStatic placeholder;
    placeholder.Create(u"", WS_CHILD, CRect(0, 0, 641, 481), host, 2);
    CPreviewWndSimple preview;
    preview.CreateOverControl(host, &placeholder);
    CQuickBitmap picture;
    picture.Create(4000, 3000);
    BYTE* bits = picture.GetBits();
    for (size_t i = 0; i < size_t(4000) * 3000 * 4; ++i)
        bits[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    for (auto _ : state) {
        preview.SetSource(&picture, TRUE);
        benchmark::DoNotOptimize(preview.m_display.GetBits());
    }
    state.counters["width"] = preview.m_display.GetWidth();
    preview.DestroyWindow();
    host->DestroyWindow();
    delete host;
}

}  // namespace

BENCHMARK(CurveDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(WheelHueStep)->Unit(benchmark::kMillisecond);
BENCHMARK(WheelFirstShow)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewFit)->Unit(benchmark::kMillisecond);
