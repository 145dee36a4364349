// Outlines from pixels: a rendered shape or a bitmap's alpha traced into a
// node path, a node path retraced into one clean outline; also the random
// settings of the generated texture.

#include "objects/BitmapFit.h"
#include "objects/DrawObject.h"

#include "platform/framework/Random.h"
#include "platform/gdi/Gdi.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/TraceVector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
// Node paths are retraced at this multiple of their outer size.
constexpr int kRetraceScale = 4;
// Traced item types from 8 up are the library's own bookkeeping.
constexpr int kFirstNonNodeType = 8;
// Slot of RenderFlags raised when a drawn part could not be read back.
constexpr int kReadBackFailedFlag = 0;
constexpr int kGeneratedPatterns = 13;
constexpr double kGeneratedParamRange = 16777214.0;

// The traced items usable as nodes, in pixels of the work image.
std::vector<StrokePoint> TraceWork(CTraceVector& tracer, CDIBSection& work)
{
    std::vector<StrokePoint> points;
    if (!tracer.Trace(work.GetBits(), work.GetWidth(), work.GetHeight(), 0, 0)) return points;
    const int count = tracer.GetDataCount();
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        const int type = tracer.GetData(i, &x, &y);
        if (type >= 0 && type < kFirstNonNodeType) points.push_back(StrokePoint{x, y, BYTE(type)});
    }
    return points;
}

// Every pixel black (0) below the threshold halfway between the smallest
// and largest value, else white; a threshold of 0 or less leaves all white.
template <class Value>
void Threshold(CDIBSection& work, Value value)
{
    BYTE* bits = work.GetBits();
    const size_t count = size_t(work.GetWidth()) * size_t(work.GetHeight());
    int lowest = 255, highest = 0;
    for (size_t i = 0; i < count; ++i) {
        const int v = value(bits + 4 * i);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    const int threshold = lowest + (highest - lowest) / 2;
    for (size_t i = 0; i < count; ++i) {
        BYTE* p = bits + 4 * i;
        const BYTE shade = threshold > 0 && value(p) < threshold ? 0 : 255;
        p[0] = p[1] = p[2] = shade;
    }
}

// The rendered image resampled into a work image of width x height.
bool MakeWork(const CDIBSection& rendered, int width, int height, CDIBSection& work)
{
    if (rendered.IsEmpty() || width < 1 || height < 1) return false;
    work.Create(width, height);
    return FitBitmap(rendered.GetBits(), rendered.GetWidth(), rendered.GetHeight(), 0, work.GetBits(), width, height);
}
} // namespace

int CDrawObject::TakeTracedOutline(const std::vector<StrokePoint>& points, int workWidth, int workHeight)
{
    Polynome.RemoveAll();
    Polynome.SetClosed();
    Box.SetBorder(GetOutlineMargin());
    PathParts = 0;
    SetPackageData(nullptr, 0);
    for (const StrokePoint& p : points) {
        Polynome.AddNode(p.X / workWidth * 1000, p.Y / workHeight * 1000, p.Type);
    }
    return 1;
}

int CDrawObject::RetracePolynome()
{
    if (!IsPolynome() || !GetDesktopWindow()) return 0;
    CTraceVector tracer;
    if (!tracer.LoadTracer()) return 0;
    CWaitCursor wait;
    const int workWidth = GetOuterWidth() * kRetraceScale;
    const int workHeight = GetOuterHeight() * kRetraceScale;
    int margin = GetOutlineMargin() * kRetraceScale;
    if (workWidth - 2 * margin < 1 || workHeight - 2 * margin < 1) margin = 1;
    CDIBSection mask;
    const int made = DrawCombinedParts(mask, kRetraceScale, margin, GetBevelInset());
    if (made == 0) return 0;
    if (made < 0) RenderFlags[kReadBackFailedFlag] = 1;
    const std::vector<StrokePoint> points = TraceWork(tracer, mask);
    PathProgress = 1000;
    if (points.empty()) return 0;
    TakeTracedOutline(points, workWidth, workHeight);
    RefitRebuiltNodePath();
    SetSize(GetOuterWidth(), GetOuterHeight());
    Render();
    return 1;
}

int CDrawObject::TraceRendered(bool byAlpha, int width, int height, COLORREF fill, bool resize)
{
    CTraceVector tracer;
    if (!tracer.LoadTracer()) return 0;
    CWaitCursor wait;
    CDIBSection work;
    if (!MakeWork(RenderedImage, width, height, work)) return 0;
    if (!byAlpha) {
        Threshold(work, [](const BYTE* p) { return 255 - (p[0] + p[1] + p[2]) / 3; });
    } else {
        Threshold(work, [](const BYTE* p) { return int(p[3]); });
    }
    const std::vector<StrokePoint> points = TraceWork(tracer, work);
    PathProgress = 1000;
    if (points.empty()) return 0;

    Bitmap.MakeEmpty();
    TranspMaskImage.MakeEmpty();
    for (double* rect : {BitmapCrop, SliceRect}) {
        rect[0] = rect[1] = 0;
        rect[2] = rect[3] = 1;
    }
    Type = OBJ_POLYNOME;
    SubType = 0;
    if (fill != COLORREF(-1)) FillColor = fill;
    TakeTracedOutline(points, width, height);
    if (ObjectName == _T("Bitmap")) ObjectName = _T("Polynome");
    RefitRebuiltNodePath();
    if (resize) SetSize(GetOuterWidth(), GetOuterHeight());
    return 1;
}

int CDrawObject::TraceRenderedShape(COLORREF fill, double scale)
{
    const int width = int(std::trunc(RenderedImage.GetWidth() * scale));
    const int height = int(std::trunc(RenderedImage.GetHeight() * scale));
    return TraceRendered(false, width, height, fill, true);
}

int CDrawObject::TraceBitmap(int resize, COLORREF fill)
{
    return TraceRendered(true, 2 * RenderedImage.GetWidth(), 2 * RenderedImage.GetHeight(), fill, resize != 0);
}

void CDrawObject::RandomizeGeneratedTexture()
{
    if (IsBitmap()) return;
    for (int& param : GeneratedTextureParams) {
        param = int(std::trunc(double(VsRand()) / VS_RAND_MAX * kGeneratedParamRange + 0.5));
    }
    GeneratedTexture = 1 + int(std::trunc(double(kGeneratedPatterns) * VsRand() / VS_RAND_MAX));
    Render();
}
