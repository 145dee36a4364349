// The object selector of the canvas view over 50 objects of 100 to 300
// pixels in a 1920 x 1080 view: one pointer move of a single-object drag,
// handled and repainted (the object's old and new places), and a rubber
// band's selection over a drawing of 5,000 objects.
//   QT_QPA_PLATFORM=offscreen bench_ViewSelector
#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "bench/PumpMessages.h"
#include "platform/windowing/Windowing.h"
#include "view/VistrelView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<CDrawObject> Shape(int x, int y, int w, int h, COLORREF colour, bool ellipse)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BEZIER;
    if (ellipse)
        o->Bezier.MakeEllipse();
    else
        o->Bezier.MakeRectangle();
    o->Box.Set(x, y, w, h, 0);
    o->FillColor = colour;
    o->SetSize(w, h);
    return o;
}

struct SelectorFixture {
    CVistrelDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    CVistrelView* view = nullptr;
    CDrawObject* dragged = nullptr;

    SelectorFixture(int objects, bool render)
    {
        GetVistrelApp();
        doc = new CVistrelDoc;
        doc->m_bAutoDelete = FALSE;
        doc->EditMode = 1;
        doc->CanvasSize = CSize(1900, 1060);
        doc->CanvasColor = RGB(255, 255, 255);
        doc->SnapToGuidelines = 0;
        unsigned seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
        };
        for (int i = 0; i < objects - 1; ++i) {
            const int w = 100 + next(201), h = 100 + next(201);
            auto shape = render ? Shape(next(1900 - w), next(1060 - h), w, h, RGB(next(256), next(256), next(256)),
                                        i % 2 == 1)
                                : std::make_unique<CDrawObject>();
            if (!render) {
                shape->Type = OBJ_BEZIER;
                shape->Box.Set(next(1900 - 40), next(1060 - 40), 20 + next(20), 20 + next(20), 0);
            }
            doc->Objects.push_back(std::move(shape));
        }
        doc->Objects.push_back(Shape(800, 400, 300, 200, RGB(40, 90, 200), false));
        dragged = doc->Objects.back().get();
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
        context.m_pCurrentDoc = doc;
        frame = new CFrameWnd;
        frame->Create(nullptr, u"Canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1940, 1120), nullptr, nullptr, 0, &context);
        frame->InitialUpdateFrame(doc, TRUE);
        view = static_cast<CVistrelView*>(frame->GetActiveView());
        view->MoveWindow(0, 0, 1920, 1080);
        frame->ShowWindow(SW_SHOW);
        view->UpdateWindow();
        Pump();
    }
};

// Made once and kept to the end: windows must not outlive the toolkit.
SelectorFixture& Drawing50()
{
    static SelectorFixture* fixture = new SelectorFixture(50, true);
    return *fixture;
}
SelectorFixture& Drawing5000()
{
    static SelectorFixture* fixture = new SelectorFixture(5000, false);
    return *fixture;
}

void DragMove(benchmark::State& state)
{
    SelectorFixture& f = Drawing50();
    CVistrelView& view = *f.view;
    const CPoint grab = view.CanvasToDevicePoint(CPoint(950, 500));
    // The press picks the object; the first moves leave the dead zone.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 10, grab.y + 10));
    view.UpdateWindow();
    int step = 2;
    CPoint at = grab + CSize(10, 10);
    double oldNewArea = 0;
    for (auto _ : state) {
        const CRect before = f.dragged->GetFullBoundRectFrom(f.dragged->GetRedrawRect());
        at.x += step;
        step = -step;
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        const CRect after = f.dragged->GetFullBoundRectFrom(f.dragged->GetRedrawRect());
        CRect united;
        united.UnionRect(&before, &after);
        oldNewArea = double(united.Width()) * united.Height();
    }
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    state.counters["old_new_px"] = oldNewArea;
    state.counters["objects_drawn"] = static_cast<double>(view.drawnObjects.size());
    state.counters["last_paint_ms"] = view.lastPaintMs;
}
BENCHMARK(DragMove)->Unit(benchmark::kMillisecond);

void SelectInRect5000(benchmark::State& state)
{
    SelectorFixture& f = Drawing5000();
    for (auto _ : state) {
        f.view->SelectInRect(CRect(200, 100, 1500, 900));
        benchmark::DoNotOptimize(f.view->GetSelectedCount());
    }
    state.counters["selected"] = f.view->GetSelectedCount();
    f.view->ClearSelection();
}
BENCHMARK(SelectInRect5000)->Unit(benchmark::kMillisecond);

}  // namespace
