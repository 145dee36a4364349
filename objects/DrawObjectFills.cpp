// The fill sources of the render that need no picture: the three built-in
// gradient textures and the colour swatch. They shade the fill already in
// the rendered image (FillColor, or a pattern) towards BackColor.

#include "objects/DrawObject.h"
#include "platform/framework/Constants.h"
#include "platform/framework/WorkerPool.h"
#include "raster/Shapeburst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Angles of the linear gradient in 1024ths of a turn, and back to radians.
constexpr double kTurn1024PerDegree = 0.7111111111111111 * 4.0;
constexpr double kTurn1024PerRadian = -162.97466173075898;
constexpr double kRadianPerTurn1024 = 0.006135923151367188;
// Color Fill 128 reaches the end colour exactly at the far end.
constexpr double kReachUnit = 0.0078125;
constexpr int kSwatchGlyphThreshold = 11;
constexpr int kSwatchGap = 5;
constexpr COLORREF kSwatchFrame = RGB(21, 21, 21);

BYTE Clamped(double v) { return BYTE(std::clamp(v, 0.0, 255.0)); }

// Moves B, G, R towards an end colour by position / length:
// trunc((end - c) / length × position + c). The quotients of the 511
// possible differences are computed once, exactly as the formula does.
class Ramp {
public:
    Ramp(COLORREF end, double length)
        : m_end{GetBValue(end), GetGValue(end), GetRValue(end)}
    {
        for (int d = -255; d <= 255; ++d) m_step[d + 255] = d / length;
    }
    void Blend(BYTE* p, double position) const
    {
        for (int i = 0; i < 3; ++i)
            p[i] = Clamped(std::trunc(m_step[m_end[i] - p[i] + 255] * position + p[i]));
    }

private:
    int m_end[3];
    double m_step[511];
};

// Runs row(y) for every row of a width × height image, in bands on the worker pool.
template <class Row>
void ForRows(int width, int height, const Row& row)
{
    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(size_t(width) * 4),
                                   [&](size_t first, size_t last) {
                                       for (size_t y = first; y < last; ++y) row(int(y));
                                   });
}

void SetColour(BYTE* p, COLORREF c)
{
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
}
}  // namespace

int CDrawObject::GetGradientTextureKind() const
{
    if (sTextureName == _T("Linear Gradient.tmb")) return 1;
    if (sTextureName == _T("Radial Gradient.tmb")) return 2;
    if (sTextureName == _T("Burst Gradient.tmb")) return 3;
    return 0;
}

void CDrawObject::FillLinearGradient()
{
    if (RenderedImage.IsEmpty()) return;
    const int w = RenderedImage.GetWidth(), h = RenderedImage.GetHeight();
    const double angle = GradientAngle * kObjectAnglePi / 180;
    const int a = int(std::trunc(std::sin(angle) * h));
    const int b = int(std::trunc(std::cos(angle) * w));
    const int length = std::abs(a) + std::abs(b);
    const double theta = std::trunc((360.0 - GradientAngle) * kTurn1024PerDegree);
    BYTE* bits = RenderedImage.GetBits();
    if (length == 0) {
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) SetColour(bits + i * 4, BackColor);
        return;
    }
    // The direction of a pixel is a whole number of 1024ths of a turn: its
    // cosines against theta come from a table.
    double cosines[1025];
    for (int phi = -512; phi <= 512; ++phi) cosines[phi + 512] = std::cos((theta - phi) * kRadianPerTurn1024);
    const Ramp ramp(BackColor, length);
    ForRows(w, h, [&](int y) {
        BYTE* p = bits + size_t(y) * size_t(w) * 4;
        const int dy = y - h / 2;
        for (int x = 0; x < w; ++x, p += 4) {
            const int dx = x - w / 2;
            const int phi = int(std::atan2(double(dy), double(dx)) * kTurn1024PerRadian);
            const double r = std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy));
            const double position = std::trunc(std::trunc(cosines[phi + 512] * r + length / 2) * ColorFill * kReachUnit);
            ramp.Blend(p, position);
        }
    });
}

void CDrawObject::FillRadialGradient()
{
    if (RenderedImage.IsEmpty()) return;
    const int w = RenderedImage.GetWidth(), h = RenderedImage.GetHeight();
    const double hw = w * 0.5, hh = h * 0.5;
    const double reach = std::trunc(std::trunc(hw * hh) * ColorFill * kReachUnit);
    BYTE* bits = RenderedImage.GetBits();
    if (reach <= 0) {
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) SetColour(bits + i * 4, BackColor);
        return;
    }
    const Ramp ramp(BackColor, reach);
    ForRows(w, h, [&](int y) {
        BYTE* p = bits + size_t(y) * size_t(w) * 4;
        const double dy = y - h / 2;
        for (int x = 0; x < w; ++x, p += 4) {
            const double dx = x - w / 2;
            ramp.Blend(p, std::clamp(dx * dx * hh / hw + dy * dy * hw / hh, 0.0, reach));
        }
    });
}

void CDrawObject::FillBurstGradient(BYTE* mask)
{
    if (RenderedImage.IsEmpty() || !mask) return;
    CShapeburst().RenderGradient(RenderedImage.GetBits(), mask, RenderedImage.GetWidth(), RenderedImage.GetHeight(),
                                 CShapeburst::kFirstDistanceKind, FillColor, BackColor, ColorFill);
}

void CDrawObject::FillColorSwatch(BYTE* mask, int width, int height)
{
    if (!mask || width < 1 || height < 1) return;
    // The swatch ends five pixels before the first glyph column of any row.
    int first = width;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = mask + size_t(y) * size_t(width);
        for (int x = 0; x < first; ++x) {
            if (row[x] >= kSwatchGlyphThreshold) {
                first = x;
                break;
            }
        }
    }
    const int swatch = first - kSwatchGap;
    if (swatch < 1) return;
    for (int y = 0; y < height; ++y) std::memset(mask + size_t(y) * size_t(width), 255, size_t(swatch));
    if (RenderedImage.IsEmpty() || RenderedImage.GetWidth() != width || RenderedImage.GetHeight() != height) return;
    RenderedImage.FillColor(RGB(0, 0, 0));
    BYTE* bits = RenderedImage.GetBits();
    for (int y = 0; y < height; ++y) {
        BYTE* p = bits + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < swatch; ++x, p += 4) {
            const bool frame = x == 0 || x == swatch - 1 || y == 0 || y == height - 1;
            SetColour(p, frame ? kSwatchFrame : FillColor);
        }
    }
}
