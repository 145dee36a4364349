#pragma once
// A canvas view in a frame of its own over a document whose one object is a
// bitmap of the given pixels (bottom-up B, G, R, A) at (10, 10), made current;
// for the benchmarks of the view's bitmap commands and their dialogs.
#include "bench/CanvasViewFrame.h"
#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

#include "platform/windowing/Windowing.h"

#include <cstdlib>
#include <cstring>
#include <memory>

inline CVistrelView* MakeBitmapObjectView(const BYTE* pixels, int width, int height, CSize canvas, CRect frameRect)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto* doc = new CVistrelDoc;
    doc->EditMode = 1;
    doc->CanvasSize = canvas;
    auto object = std::make_unique<CDrawObject>();
    object->Bitmap.Create(width, height);
    std::memcpy(object->Bitmap.GetBits(), pixels, size_t(width) * size_t(height) * 4);
    object->BitmapWidth = width;
    object->BitmapHeight = height;
    object->ConvertToBitmapObject(CPoint(10, 10));
    object->Render();
    doc->Objects.push_back(std::move(object));
    auto* made = CanvasViewOf(MakeCanvasViewFrame(doc, frameRect));
    made->SetCurrentObject(doc->Objects.front().get());
    return made;
}
