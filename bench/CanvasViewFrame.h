#pragma once
// A frame holding a canvas view over a document, made as the program makes
// one; the benchmarks that measure the view or its dialogs stand on it.
#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

#include "platform/windowing/Windowing.h"

#include <cstdlib>

inline CFrameWnd* MakeCanvasViewFrame(CVistrelDoc* doc, const CRect& frameRect)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
    context.m_pCurrentDoc = doc;
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, u"Canvas", WS_OVERLAPPEDWINDOW, frameRect, nullptr, nullptr, 0, &context))
        std::abort();
    frame->InitialUpdateFrame(doc, TRUE);
    return frame;
}

inline CVistrelView* CanvasViewOf(CFrameWnd* frame) { return static_cast<CVistrelView*>(frame->GetActiveView()); }
