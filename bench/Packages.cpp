// Packages in a 1920 x 1080 view: Create Package of 50 shapes and its
// Unpack; one stroke step of the signature canvas repainted at zoom 2 on an
// 1100 x 460 canvas, and the whole canvas repainted; Advanced Properties
// from DoModal to its first paint.
//   QT_QPA_PLATFORM=offscreen bench_Packages
#include "bench/CanvasDrawing.h"
#include "bench/DialogOpening.h"
#include "objects/AdvancedProperties.h"
#include "objects/SignatureDraw.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

CanvasDrawing& Drawing()
{
    static CanvasDrawing* drawing = [] {
        auto* d = new CanvasDrawing(50);
        d->doc->UndoLevels = 2;
        return d;
    }();
    return *drawing;
}

// The drawing's 50 shapes, selected, packed into one package.
CDrawObject* Pack(CanvasDrawing& d)
{
    std::vector<CDrawObject*> all;
    for (const auto& object : d.doc->Objects)
        all.push_back(object.get());
    d.view->SelectObjects(all);
    d.view->OnCreatePackage();
    return d.view->CurrentObject();
}

void CreatePackage50Objects(benchmark::State& state)
{
    CanvasDrawing& d = Drawing();
    for (auto _ : state) {
        Pack(d);
        d.view->UpdateWindow();
        state.PauseTiming();
        d.view->OnUnpackPackage();
        d.doc->UndoList.clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(d.doc->Objects.size());
}
BENCHMARK(CreatePackage50Objects)->Unit(benchmark::kMillisecond);

void Unpack50Objects(benchmark::State& state)
{
    CanvasDrawing& d = Drawing();
    for (auto _ : state) {
        state.PauseTiming();
        CDrawObject* package = Pack(d);
        d.doc->UndoList.clear();
        d.view->SetCurrentObject(package);
        state.ResumeTiming();
        d.view->OnUnpackPackage();
        d.view->UpdateWindow();
    }
    state.counters["objects"] = double(d.doc->Objects.size());
}
BENCHMARK(Unpack50Objects)->Unit(benchmark::kMillisecond);

// A window holding only the canvas, 1100 x 460, with a long fitted stroke.
struct SignatureCanvas {
    CFrameWnd* frame = new CFrameWnd;
    CStatic placeholder;
    CSignatureDraw canvas;
    SignatureCanvas()
    {
        frame->Create(nullptr, u"Signature", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1140, 520), nullptr, nullptr, 0, nullptr);
        placeholder.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 460), frame, 1258);
        canvas.CreateOver(frame, &placeholder);
        frame->ShowWindow(SW_SHOW);
        canvas.Drawing = 1;
        for (int stroke = 0; stroke < 8; ++stroke) {
            canvas.Strokes.AddPoint(0.05, 0.1 + stroke * 0.1, STROKE_START);
            for (int i = 1; i <= 60; ++i)
                canvas.Strokes.AddPoint(0.05 + i * 0.015, 0.1 + stroke * 0.1 + 0.04 * std::sin(i * 0.3),
                                        BYTE(i % 3 == 1 ? STROKE_CUBIC : 0));
        }
        Pump();
    }
};

SignatureCanvas& Signature()
{
    static SignatureCanvas* s = new SignatureCanvas;
    return *s;
}

void SignatureStrokeStepRepaint(benchmark::State& state)
{
    SignatureCanvas& s = Signature();
    int step = 0;
    for (auto _ : state) {
        // One mouse step of a stroke, a few pixels on, back and forth across
        // the canvas: the point added, the canvas painted as the step asks.
        const int phase = step % 200;
        const int x = 100 + 6 * (phase < 100 ? phase : 200 - phase);
        const int y = 200 + static_cast<int>(60 * std::sin(step * 0.1));
        s.canvas.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        s.canvas.UpdateWindow();
        ++step;
    }
    state.counters["points"] = s.canvas.Strokes.GetCount();
}
BENCHMARK(SignatureStrokeStepRepaint)->Unit(benchmark::kMillisecond);

// The whole canvas painted, as after an exposure or a finished stroke.
void SignatureWholeRepaint(benchmark::State& state)
{
    SignatureCanvas& s = Signature();
    for (auto _ : state) {
        s.canvas.Invalidate(FALSE);
        s.canvas.UpdateWindow();
    }
    state.counters["points"] = s.canvas.Strokes.GetCount();
}
BENCHMARK(SignatureWholeRepaint)->Unit(benchmark::kMillisecond);

void AdvancedPropertiesOpens(benchmark::State& state)
{
    static CDrawObject object;
    object.DropType = EFF_GLOW;
    MeasureOpenToFirstPaint<CAdvancedProperties>(state, [](CAdvancedProperties& d) { d.SetObject(&object); });
}
BENCHMARK(AdvancedPropertiesOpens)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
