// The canvas view's paint of a drawing of 50 objects of 100 to 300 pixels in
// a 1920 x 1080 view: a full repaint (the picture below the current object
// made anew), and one frame of dragging a 300 x 200 object (its old and new
// places repainted, the picture below it reused). The update rectangle of a
// drag frame is reported beside the area the object covers. Run once as it
// is and once with QT_SCALE_FACTOR=2 for the device pixel ratio of 2, e.g.
//   QT_QPA_PLATFORM=offscreen bench_CanvasPaint
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 bench_CanvasPaint
#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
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

struct CanvasFixture {
    CVistrelDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    CVistrelView* view = nullptr;
    CDrawObject* dragged = nullptr;

    CanvasFixture()
    {
        GetVistrelApp();
        doc = new CVistrelDoc;
        doc->m_bAutoDelete = FALSE;
        doc->EditMode = 1;
        doc->CanvasSize = CSize(1900, 1060);
        doc->CanvasColor = RGB(255, 255, 255);
        unsigned seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
        };
        for (int i = 0; i < 49; ++i) {
            const int w = 100 + next(201), h = 100 + next(201);
            doc->Objects.push_back(Shape(next(1900 - w), next(1060 - h), w, h,
                                         RGB(next(256), next(256), next(256)), i % 2 == 1));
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
    }
};

// Made once and kept to the end: its windows must not outlive the toolkit
// in a destructor that runs after the program's own end.
CanvasFixture& Fixture()
{
    static CanvasFixture* fixture = new CanvasFixture;
    return *fixture;
}

void FullRepaint(benchmark::State& state)
{
    CanvasFixture& f = Fixture();
    f.view->SetCurrentObject(f.dragged);
    for (auto _ : state) {
        f.view->rebuildBackBuffer = 1;
        f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    CRect client;
    f.view->GetClientRect(&client);
    state.counters["client_w"] = client.Width();
    state.counters["objects_drawn"] = static_cast<double>(f.view->drawnObjects.size());
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

void DragFrame(benchmark::State& state)
{
    CanvasFixture& f = Fixture();
    f.view->SetCurrentObject(f.dragged);
    f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int step = 1;
    double updateArea = 0, objectAreas = 0;
    for (auto _ : state) {
        const CRect before = f.view->CanvasToDeviceRect(f.dragged->GetFullBoundRectFrom(f.dragged->GetRedrawRect()));
        f.view->InvalidateObject(f.dragged);
        const CRect outer = f.dragged->GetOuterRect();
        f.dragged->MoveTo(outer.left + step, outer.top + step);
        step = -step;
        f.view->InvalidateObject(f.dragged);
        const CRect after = f.view->CanvasToDeviceRect(f.dragged->GetFullBoundRectFrom(f.dragged->GetRedrawRect()));
        CRect update;
        f.view->GetUpdateRect(&update);
        CRect united;
        united.UnionRect(&before, &after);
        updateArea = double(update.Width()) * update.Height();
        objectAreas = double(united.Width()) * united.Height();
        f.view->UpdateWindow();
    }
    state.counters["update_px"] = updateArea;
    state.counters["old_new_px"] = objectAreas;
    state.counters["objects_drawn"] = static_cast<double>(f.view->drawnObjects.size());
}
BENCHMARK(DragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
