// The pen of painterly rendering: the object's outline stroked with a brush
// picture into a stroke image whose alpha collects the ink.

#include "objects/DrawObject.h"

#include "engine/imaging/GaussianRecBlur.h"
#include "objects/BrushStamp.h"

#include <vector>

namespace {
constexpr double kOutlineInsetShare = 1.5;
constexpr double kFeatherInsetShare = 0.5;
// Where the blurred fill is fainter than this, ink fades with its square.
constexpr int kConfineEdge = 16;

bool HasPixels(const CDIBSection& image) { return !image.IsEmpty() && image.GetWidth() > 0 && image.GetHeight() > 0; }

// Node paths are stroked into the stroke image less the outline margin, or
// less one pixel where the margin would leave nothing; only PathProgress of
// the path is stroked.
template <class StrokeNodes>
void StrokeNodePath(CDrawObject& o, CDIBSection& stroke, StrokeNodes strokeNodes)
{
    const int w = stroke.GetWidth();
    const int h = stroke.GetHeight();
    int m = o.GetOutlineMargin();
    if (w - 2 * m < 1 || h - 2 * m < 1) m = 1;
    o.Polynome.drawnPerMille = o.PathProgress;
    strokeNodes(stroke.GetBits(), w, h, m, o.GetBevelInset());
}
} // namespace

int CDrawObject::GetBevelInset() const
{
    if (!Bezier.Closed) return 0;
    if (BevelType == BEVEL_OUTLINE) return static_cast<int>(BevelWidth * kOutlineInsetShare);
    if (BevelType == BEVEL_FEATHER) return static_cast<int>(BevelWidth * kFeatherInsetShare);
    return 0;
}

int CDrawObject::DrawPenStrokesBezier(CDIBSection& stroke, const BYTE* brush, int brushWidth, int brushHeight,
                                      int overlapEnds, int variant)
{
    if (!HasPixels(stroke)) return 1;
    const int w = stroke.GetWidth();
    const int h = stroke.GetHeight();
    const int m = GetOutlineMargin();
    const std::vector<POINT> points = Bezier.MapForPenStroke(m, m, w - 2 * m, h - 2 * m, GetBevelInset());
    const size_t n = points.size();
    if (n < 4 || (n - 1) % 3 != 0) return 1;
    CBrushStamp stamp(stroke.GetBits(), w, h, brush, brushWidth, brushHeight, overlapEnds);
    CBrushStamp::State state;
    state.channel = CBrushStamp::FirstChannel(variant);
    POINT previous = points[0];
    int offset = 0;
    stamp.StampPolyline(CBezier::Flatten(points.data(), int(n)), previous, offset, state);
    Bezier.LastBrushAngle = state.lastAngle;
    return 1;
}

int CDrawObject::DrawPenStrokesPath(CDIBSection& stroke, const BYTE* brush, int brushWidth, int brushHeight,
                                    int overlapEnds, int variant)
{
    if (!HasPixels(stroke)) return 1;
    StrokeNodePath(*this, stroke, [&](BYTE* bits, int w, int h, int m, int inset) {
        Polynome.StrokeWithBrush(bits, w, h, m, m, w - 2 * m, h - 2 * m, inset, brush, brushWidth, brushHeight,
                                 overlapEnds, variant);
    });
    return 1;
}

int CDrawObject::DrawPenStrokesSubpaths(CDIBSection& stroke, const BYTE* brush, int brushWidth, int brushHeight,
                                        int overlapEnds, int variant)
{
    if (!HasPixels(stroke)) return 1;
    StrokeNodePath(*this, stroke, [&](BYTE* bits, int w, int h, int m, int inset) {
        const int parts = Polynome.CountPartMarkers() + 1;
        for (int k = 0; k < parts; ++k) {
            Polynome.StrokePartWithBrush(bits, w, h, m, m, w - 2 * m, h - 2 * m, inset, brush, brushWidth,
                                         brushHeight, overlapEnds, variant, k);
        }
    });
    const int w = stroke.GetWidth();
    const int h = stroke.GetHeight();
    if (!HasPixels(RenderedImage) || RenderedImage.GetWidth() != w || RenderedImage.GetHeight() != h) return 1;
    // Ink stays inside the fill, softly: the fill's alpha blurred by half
    // the brush decides how much of it is kept.
    std::vector<BYTE> fill(size_t(w) * size_t(h));
    RenderedImage.CopyChannelTo(fill.data(), 3);
    const unsigned radius = brushHeight > 1 ? unsigned(brushHeight / 2) : 0;
    CGaussianRecBlur().StackBlur(fill.data(), unsigned(w), unsigned(h), radius, radius);
    BYTE* ink = stroke.GetBits();
    for (size_t i = 0; i < fill.size(); ++i) {
        const int b = fill[i];
        const int keep = b < kConfineEdge ? b * b : 255;
        ink[i * 4 + 3] = BYTE(ink[i * 4 + 3] * keep / 255);
    }
    return 1;
}
