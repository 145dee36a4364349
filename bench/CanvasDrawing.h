#pragma once
// A canvas view of 1920 x 1080 over a drawing of shapes of 100 to 300 pixels,
// the drawing the view's speed goals are stated for, made the same way by
// every benchmark of the view. The last object is a 300 x 200 rectangle at
// (800, 400), the one the drag benchmarks move.

#include "app/VistrelApp.h"
#include "bench/CanvasViewFrame.h"
#include "bench/PumpMessages.h"
#include "document/VistrelDoc.h"
#include "platform/windowing/Windowing.h"
#include "view/VistrelView.h"

#include <memory>

inline std::unique_ptr<CDrawObject> CanvasShape(int x, int y, int w, int h, COLORREF colour, bool ellipse)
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

struct CanvasDrawing {
    CVistrelDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    CVistrelView* view = nullptr;
    CDrawObject* last = nullptr;

    // objects in all, placed by a fixed seed; unrendered ones are boxes of
    // 20 to 40 pixels with no picture, for work that only hit-tests.
    explicit CanvasDrawing(int objects, bool rendered = true)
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
            if (rendered) {
                const int w = 100 + next(201), h = 100 + next(201);
                const int x = next(1900 - w), y = next(1060 - h);
                const int r = next(256), g = next(256), b = next(256);
                doc->Objects.push_back(CanvasShape(x, y, w, h, RGB(r, g, b), i % 2 == 1));
            } else {
                auto box = std::make_unique<CDrawObject>();
                box->Type = OBJ_BEZIER;
                const int x = next(1900 - 40), y = next(1060 - 40), w = 20 + next(20), h = 20 + next(20);
                box->Box.Set(x, y, w, h, 0);
                doc->Objects.push_back(std::move(box));
            }
        }
        doc->Objects.push_back(CanvasShape(800, 400, 300, 200, RGB(40, 90, 200), false));
        last = doc->Objects.back().get();
        frame = MakeCanvasViewFrame(doc, CRect(0, 0, 1940, 1120));
        view = CanvasViewOf(frame);
        view->MoveWindow(0, 0, 1920, 1080);
        frame->ShowWindow(SW_SHOW);
        view->UpdateWindow();
        Pump();
    }
};
