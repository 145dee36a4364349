// The dynamic canvas: fitted to the objects it holds.

#include "document/VistrelDoc.h"

namespace {

// A union narrower or lower than this is no drawing to fit to.
constexpr int kSmallestCanvas = 5;

} // namespace

int CVistrelDoc::FitCanvasToObjects()
{
    if (FixedFrameOn) return 1;
    if (Objects.empty()) return 0;
    CaptureCanvas = 0;
    CRect all(0, 0, 0, 0);
    for (const auto& object : Objects) {
        const CRect trim = object->GetTrimRect();
        all.UnionRect(&all, &trim);
        all = object->GetFullBoundRectFrom(all);
    }
    if (all.Width() < kSmallestCanvas || all.Height() < kSmallestCanvas) return 0;
    const bool moved = all.left != 0 || all.top != 0;
    if (moved) {
        for (const auto& object : Objects) {
            const CRect outer = object->GetOuterRect();
            object->MoveTo(outer.left - all.left, outer.top - all.top);
        }
    }
    const CSize size(all.Width(), all.Height());
    if (!moved && size == CanvasSize) return 0;
    CanvasSize = size;
    RepaintAll = 1;
    return 1;
}
