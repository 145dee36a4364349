// The canvas view's tools, each pointer move handled and the window painted:
// a node dragged on a path of 500 nodes, a pencil stroke of 2,000 points,
// the crop and squeeze previews of a 1-megapixel bitmap object, and a new
// rectangle from its release to the painted window in a drawing of 50
// objects at 1920 x 1080.
//   QT_QPA_PLATFORM=offscreen bench_ViewTools
#include "bench/CanvasDrawing.h"
#include "tests/view/ViewTestAccess.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A closed path of nodes around a wavy circle, each node with its two handles.
std::unique_ptr<CDrawObject> NodePath(int nodes)
{
    CPtrList points;
    for (int n = 0; n < nodes; ++n) {
        const double a = 2 * 3.14159265358979 * n / nodes;
        const double r = 300 + 20 * std::sin(7 * a);
        const double x = 700 + r * std::cos(a), y = 520 + r * std::sin(a);
        for (int k = 0; k < 3; ++k)
            points.AddTail(new CBezierItem(x, y));
    }
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BEZIER;
    o->FillColor = RGB(40, 160, 90);
    o->MakePath(&points, TRUE);
    while (!points.IsEmpty())
        delete static_cast<CBezierItem*>(points.RemoveHead());
    return o;
}

std::unique_ptr<CDrawObject> BitmapObject(int side)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BITMAPC;
    o->Bitmap.Create(side, side);
    BYTE* bits = o->Bitmap.GetBits();
    for (size_t i = 0; i < size_t(side) * side * 4; ++i)
        bits[i] = BYTE(i * 13 + (i >> 12));
    o->BitmapWidth = side;
    o->BitmapHeight = side;
    o->Box.Set(200, 40, side, side, 0);
    o->SliceRect[0] = o->SliceRect[1] = 0.2;
    o->SliceRect[2] = o->SliceRect[3] = 0.8;
    o->SliceScale = 0.3;
    o->BitmapCrop[0] = o->BitmapCrop[1] = 0.1;
    o->BitmapCrop[2] = o->BitmapCrop[3] = 0.9;
    o->SetSize(side, side);
    o->Render();
    return o;
}

// The shared drawing with what the tool benchmarks do to it.
struct ToolFixture : CanvasDrawing {
    using CanvasDrawing::CanvasDrawing;
    CDrawObject* Add(std::unique_ptr<CDrawObject> object)
    {
        doc->Objects.push_back(std::move(object));
        return doc->Objects.back().get();
    }
    void Send(UINT message, UINT keys, CPoint canvas)
    {
        const CPoint p = view->CanvasToDevicePoint(canvas);
        view->SendMessage(message, keys, MAKELPARAM(p.x, p.y));
    }
    void Paint()
    {
        view->Invalidate(FALSE);
        view->UpdateWindow();
        Pump();
    }
};

// Made once and kept to the end: windows must not outlive the toolkit.
ToolFixture& Drawing(int objects)
{
    // One rectangle, out of the way of the tools' work.
    static ToolFixture* empty = new ToolFixture(1);
    static ToolFixture* fifty = new ToolFixture(50);
    return objects ? *fifty : *empty;
}

void NodeDrag500(benchmark::State& state)
{
    ToolFixture& f = Drawing(0);
    CDrawObject* path = f.Add(NodePath(500));
    path->Render();
    f.view->SetCurrentObject(path);
    ViewTestAccess(*f.view).SetToolMode(5);
    f.Paint();
    const CPoint node = path->GetNodePoint(1);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, node);
    int step = 3;
    CPoint at = node;
    for (auto _ : state) {
        at.x += step;
        step = -step;
        f.Send(WM_MOUSEMOVE, MK_LBUTTON, at);
        f.view->UpdateWindow();
    }
    f.Send(WM_LBUTTONUP, 0, at);
    state.counters["node_grabbed"] = f.view->Drag().hitNode;
    f.view->SetCurrentObject(nullptr);
    f.doc->RemoveObject(path);
    ViewTestAccess(*f.view).SetToolMode(0);
}
BENCHMARK(NodeDrag500)->Unit(benchmark::kMillisecond);

void PencilStroke2000(benchmark::State& state)
{
    ToolFixture& f = Drawing(0);
    ViewTestAccess(*f.view).SetToolMode(14);
    f.Paint();
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(100, 100));
    int n = 0;
    auto point = [&n] {
        ++n;
        return CPoint(100 + (n * 7) % 1600, 100 + (n * 13) % 800);
    };
    while (f.view->Drag().strokePoints.GetCount() < 2000) f.Send(WM_MOUSEMOVE, MK_LBUTTON, point());
    f.view->UpdateWindow();
    for (auto _ : state) {
        f.Send(WM_MOUSEMOVE, MK_LBUTTON, point());
        f.view->UpdateWindow();
    }
    state.counters["stroke_points"] = static_cast<double>(f.view->Drag().strokePoints.GetCount());
    // The stroke is dropped rather than made into an object.
    f.view->CancelTool();
}
BENCHMARK(PencilStroke2000)->Unit(benchmark::kMillisecond);

void BitmapPreview(benchmark::State& state, int mode)
{
    ToolFixture& f = Drawing(0);
    CDrawObject* picture = f.Add(BitmapObject(1000));
    f.view->SetCurrentObject(picture);
    ViewTestAccess(*f.view).SetToolMode(mode);
    f.Paint();
    // Crop: the left edge; squeeze: the left edge of the squeezed band.
    const CPoint grab = f.view->Drag().handleRects[1].CenterPoint();
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, grab);
    int step = 4;
    CPoint at = grab;
    for (auto _ : state) {
        at.x += step;
        step = -step;
        f.Send(WM_MOUSEMOVE, MK_LBUTTON, at);
        f.view->UpdateWindow();
    }
    // The press grabbed the edge: the editor holds the drag.
    state.counters["grabbed"] = f.view->Drag().dragging;
    state.counters["live_render"] = picture->LastRenderTime <= 16.0 ? 1 : 0;
    state.counters["render_ms"] = picture->LastRenderTime;
    f.Send(WM_LBUTTONUP, 0, at);
    f.view->SetCurrentObject(nullptr);
    f.doc->RemoveObject(picture);
    ViewTestAccess(*f.view).SetToolMode(0);
}
void CropPreview1MP(benchmark::State& state)
{
    BitmapPreview(state, 39);
}
void SqueezePreview1MP(benchmark::State& state)
{
    BitmapPreview(state, 40);
}
BENCHMARK(CropPreview1MP)->Unit(benchmark::kMillisecond);
BENCHMARK(SqueezePreview1MP)->Unit(benchmark::kMillisecond);

void NewRectangleReleaseToPainted(benchmark::State& state)
{
    ToolFixture& f = Drawing(50);
    f.Paint();
    for (auto _ : state) {
        state.PauseTiming();
        ViewTestAccess(*f.view).SetToolMode(2);
        f.Send(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(600, 300));
        f.Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint(900, 500));
        f.view->UpdateWindow();
        state.ResumeTiming();
        f.Send(WM_LBUTTONUP, 0, CPoint(900, 500));
        f.view->UpdateWindow();
        state.PauseTiming();
        CDrawObject* made = f.doc->Objects.back().get();
        f.view->SetCurrentObject(nullptr);
        f.doc->RemoveObject(made);
        f.doc->ClearUndo();
        f.Paint();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(f.doc->Objects.size());
}
BENCHMARK(NewRectangleReleaseToPainted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
