// The exported functions around a run: the output and step preview, the
// published parameters and the image inputs.

#include "engine/TorvaneApi.h"

#include "engine/TorvaneGlobals.h"

#include <cstring>

using namespace torvane;

namespace {

bool IsEntry(int i)
{
    // With three entries 0, 1 and 2 pass; -1 and 3 do not, and an empty list accepts no index.
    return i >= 0 && i < Globals().published.GetCount();
}

void CopyPixels(unsigned char* dst, const BYTE* src, int width, int height)
{
    // Both sides are widened before the product: 30000 × 20000 × 4 is 2,400,000,000 bytes, more
    // than an int holds.
    std::memcpy(dst, src, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

// Entry i takes a value held to its range; the bound node parameter follows.
template <class Set>
void SetPublished(int i, Set set)
{
    CGraphParameter& list = Globals().published;
    // The index is tested before set runs, so the callers' lambdas can use i unchecked.
    if (!IsEntry(i))
        return;
    set(list);
    // Without a graph the list still keeps the new value; there is just no node to pass it to.
    if (CGraphMaster* graph = CurrentGraph())
        graph->ApplyPublishedEntry(list, i);
}

} // namespace

// Output ------------------------------------------------------------------------------------------

void torvane_GetOutputSize(int& width, int& height)
{
    width = height = 0;
    if (CGraphMaster* graph = CurrentGraph()) {
        // A null result counts as 0 × 0, whatever the call left in the two sizes.
        if (!graph->GetOutput(&width, &height))
            width = height = 0;
    }
}

int torvane_GetOutputBuffer(unsigned char* dst, int width, int height)
{
    CGraphMaster* graph = CurrentGraph();
    if (!graph)
        return 0;
    int w = 0;
    int h = 0;
    const BYTE* bits = graph->GetOutput(&w, &h);
    if (!bits)
        w = h = 0;
    // The match must be exact, as rows are packed: a 640 × 480 buffer for a 640 × 479 output gets
    // 0 and stays untouched.
    if (width != w || height != h)
        return 0;
    // An Output node without an image matches 0 x 0: nothing to copy.
    if (bits && dst && w > 0 && h > 0)
        CopyPixels(dst, bits, w, h);
    // 1 says that the sizes matched, not that pixels were written; a null dst ends here too.
    return 1;
}

void torvane_GetStepPreviewSize(int& width, int& height)
{
    width = height = 0;
    if (CGraphMaster* graph = CurrentGraph())
        graph->GetStepPreviewSize(width, height);
}

void torvane_GetStepPreview(unsigned char* dst, int width, int height)
{
    if (CGraphMaster* graph = CurrentGraph())
        graph->CopyStepPreview(dst, width, height);
}

// Published parameters -------------------------------------------------------------------------------

int torvane_GetNumParams()
{
    return Globals().published.GetCount();
}

double torvane_GetParams(int i)
{
    return IsEntry(i) ? Globals().published.GetValue(i) : 0.0;
}

double torvane_GetParam01(int i)
{
    return IsEntry(i) ? Globals().published.GetValue01(i) : 0.0;
}

void torvane_GetAllParams(int i, int& kind, double& value, double& min, double& max, double& extra)
{
    const CGraphParameter& list = Globals().published;
    if (!IsEntry(i)) {
        // min and max keep what the caller put there.
        value = 0.0;
        // Kind -1 tells the caller that there is no entry i.
        kind = -1;
        extra = 0.0;
        return;
    }
    value = list.GetValue(i);
    list.GetRange(i, &min, &max);
    // An empty range is reported one wider, 5..5 as 5..6, so that max - min is not zero for the
    // caller. The list's own range stays as it was.
    if (max == min)
        max = min + 1;
    kind = list.GetKind(i);
    extra = list.GetExtra(i);
}

const wchar_t* torvane_GetParamLabelCHAR(int i)
{
    // The result points into the one shared text buffer, so the host must copy it before the next
    // call that returns text.
    return ToHostText(Globals().published.GetLabel(i));
}

void torvane_SetParams(int i, double value)
{
    SetPublished(i, [i, value](CGraphParameter& list) { list.SetValue(i, value); });
}

void torvane_SetParam01(int i, double t)
{
    SetPublished(i, [i, t](CGraphParameter& list) { list.SetValue01(i, t); });
}

// Inputs ----------------------------------------------------------------------------------------------

void torvane_ReplaceInputCHAR(int n, const wchar_t* path)
{
    // A null path arrives as an empty string.
    if (CGraphMaster* graph = CurrentGraph())
        graph->ReplaceInputImage(n, FromHostText(path));
}
