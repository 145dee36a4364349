// The XY pads' shared surface (light model, colour field, picture, marker)
// and the window-less pad the parameter panel paints.

#include "controls/BlackXYSlider.h"

#include <algorithm>
#include <cmath>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

// The light swings ±50 degrees from straight ahead.
constexpr double kSwing = 1.745329252;

// Takes 64-bit input so that callers can pass unclipped sums of products; a value below 0 becomes
// 0 and one above 255 becomes 255.
int Cap255(long long v)
{
    return static_cast<int>(std::max(0LL, std::min(255LL, v)));
}

double Distance(double x0, double y0, double x1, double y1)
{
    return std::sqrt((x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1));
}

// A COLORREF holds red in its low byte, while a picture word holds it in bits 16 to 23, so the two
// outer channels trade places: RGB(151, 70, 70) is 0x00464697 and becomes 0x00974646.
uint32_t Word(COLORREF c)
{
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

} // namespace

// The three vectors grow together, so one index describes one marker in all of them. A marker past
// kMaxMarkers is dropped without a sign to the caller; FieldColor's fixed distance array relies on
// that same limit.
void CXYPadSurface::AddMarker(int x, int y, COLORREF colour)
{
    if (MarkerCount() >= kMaxMarkers)
        return;
    m_markerColour.push_back(colour);
    m_markerX.push_back(static_cast<uint32_t>(x));
    m_markerY.push_back(static_cast<uint32_t>(y));
    // The field is rebuilt with the next picture.
    m_fieldWidth = m_fieldHeight = 0;
}

// Stores the position only. The light and the picture stay as they were until Render runs, and the
// double copies take the clamped values, not the ones passed in.
void CXYPadSurface::ClampPosition(int x, int y)
{
    m_nX = std::max(m_nMinX, std::min(m_nMaxX, x));
    m_nY = std::max(m_nMinY, std::min(m_nMaxY, y));
    m_dX = m_nX;
    m_dY = m_nY;
}

// Each channel falls in a straight line with the distance from its own point and reaches zero at
// 255. At (0, 255) red has distance 0 and gives 255, green is 284 away and is held at 0, and blue
// is 255 away and gives 0, so the result is pure red.
COLORREF CXYPadSurface::PositionColor(int x, int y)
{
    x = std::max(0, std::min(255, x));
    y = std::max(0, std::min(255, y));
    auto channel = [](double d) {
#ifdef TORVANE_BUILD
        const double f = std::trunc(d) * static_cast<double>(1.0f / 255.0f);
#else
        const double f = std::trunc(d) / 255;
#endif
        return static_cast<int>(std::min(255.0, 255 * std::max(0.0, 1 - f)));
    };
    return RGB(channel(Distance(x, y, 0, 255)), channel(Distance(x, y, 127, 0)), channel(Distance(x, y, 255, 255)));
}

// Adds to the base a share of each marker's colour, weighted by how much nearer it is than the
// farthest one. With markers at distances 30 and 90 the sum is 120 and the weights are 60 and 0,
// so a red of 200 in the nearer marker adds 200 * 60 / 120 = 100. The farthest marker adds
// nothing, and so a lone marker tints only its own place.
COLORREF CXYPadSurface::FieldColor(int u, int v, COLORREF base, const std::vector<uint32_t>& colours,
                                   const std::vector<uint32_t>& xs, const std::vector<uint32_t>& ys)
{
    const size_t n = colours.size();
    int d[kMaxMarkers] = {};
    int dmax = 0;
    long long dsum = 0;
    for (size_t k = 0; k < n && k < kMaxMarkers; ++k) {
        d[k] = static_cast<int>(Distance(u, v, xs[k], ys[k]));
        dmax = std::max(dmax, d[k]);
        dsum += d[k];
    }
    // Must come before the test for a zero sum: without markers the sum is zero too, and
    // colours[0] would not exist.
    if (n == 0)
        return base;
    // Every marker on this very pixel: it shows the (first) marker's colour.
    if (dsum == 0)
        return static_cast<COLORREF>(colours[0]) & 0xFFFFFF;
    long long r = GetRValue(base), g = GetGValue(base), b = GetBValue(base);
    for (size_t k = 0; k < n && k < kMaxMarkers; ++k) {
        const COLORREF c = colours[k];
        const long long w = dmax - d[k];
        r += GetRValue(c) * w / dsum;
        g += GetGValue(c) * w / dsum;
        b += GetBValue(c) * w / dsum;
    }
    return RGB(Cap255(r), Cap255(g), Cap255(b));
}

// Turns the position into two angles and then a vector of length one. The middle of both ranges
// gives (0, 0, 1), straight ahead; the smallest y gives m_ly = -sin(50 degrees), about -0.77,
// which lights the upper rows, where ny is negative. The max with 1 keeps an empty range from
// dividing by zero.
void CXYPadSurface::UpdateLight()
{
    const float fx = static_cast<float>(m_nX - m_nMinX) / static_cast<float>(std::max(1, m_nMaxX - m_nMinX));
    const float fy = static_cast<float>(m_nY - m_nMinY) / static_cast<float>(std::max(1, m_nMaxY - m_nMinY));
    const double a = ((1 - fy) - 0.5) * kSwing;
    const double b = (fx - 0.5) * kSwing;
    m_lx = std::sin(b) * std::cos(a);
    m_ly = -std::sin(a);
    m_lz = std::cos(b) * std::cos(a);
}

COLORREF CXYPadSurface::Shade(double nx, double ny, double nz, COLORREF base) const
{
    const double lx = m_lx, ly = m_ly, lz = m_lz;
    double px = nx, py = ny, pz = nz;
    // For the ball the highlight uses a flatter normal than the diffuse part: x and y shrink by
    // 1.5 and z is worked out again to restore length one, which spreads the bright spot.
    if (m_bSphere) {
#ifdef TORVANE_BUILD
        const double third = static_cast<double>(1.0f / 1.5f);
        px = nx * third;
        py = ny * third;
#else
        px = nx / 1.5;
        py = ny / 1.5;
#endif
        pz = std::sqrt(std::max(0.0, 1 - px * px - py * py));
    }
    const double d = std::max(0.0, lx * nx + ly * ny + lz * nz);
    // The z part of the light reflected about (px, py, pz), that is, how directly the reflection
    // meets a viewer looking along z. The loop below raises it to the sixth power and drops it to
    // zero once it falls under 0.01.
    double r = 2 * (lx * px + ly * py + lz * pz) * pz - lz;
    if (r < 0)
        r = 0;
    double s = r;
    for (int k = 0; k < 5; ++k) {
        s *= r;
        if (s < 0.01) {
            s = 0;
            break;
        }
    }
    // Outside the ball's outline the normal can be longer than one, so the power can pass 1; this
    // bounds it before the fixed-point step.
    s = std::min(s, 2.0);
    // Weights are in 1/256 steps. For normal (0, 0, 1) lit straight ahead with the default
    // settings, kd is 153 and ks is 179; green is (70 * 153 + 255 * 179 + 17 * 256) >> 8 = 237,
    // while red comes to 284 and is capped at 255.
    const long long kd = static_cast<long long>(d * m_dDiffuse * 256);
    const long long ks = static_cast<long long>(s * m_dHighlight * 256);
    auto channel = [&](int light, int high, int c) { return Cap255((light * kd + high * ks + c * 256LL) >> 8); };
    return RGB(channel(GetRValue(m_crLight), GetRValue(m_crHighlight), GetRValue(base)),
               channel(GetGValue(m_crLight), GetGValue(m_crHighlight), GetGValue(base)),
               channel(GetBValue(m_crLight), GetBValue(m_crHighlight), GetBValue(base)));
}

// The light colour and direction are settled first because Shade reads both for each block. The
// buffer and the marker field are kept between calls, so moving the position at an unchanged size
// repeats only the shading.
void CXYPadSurface::Render(int width, int height)
{
    if (m_bColorFromPosition)
        m_crLight = PositionColor(m_nX, m_nY);
    UpdateLight();
    const int k = std::max(1, std::min(8, m_nScale));
    const int W = std::max(0, width - 12) * k;
    const int H = std::max(0, height - 12) * k;
    if (W != m_pictureWidth || H != m_pictureHeight || !m_picture) {
        m_pictureWidth = W;
        m_pictureHeight = H;
        m_picture = VsPixelBuffer(std::max<size_t>(1, static_cast<size_t>(W) * static_cast<size_t>(H)) * 4, true);
        m_fieldWidth = m_fieldHeight = 0;
    }
    if (W == 0 || H == 0 || !m_picture)
        return;
    uint32_t* picture = reinterpret_cast<uint32_t*>(m_picture.Data());
    if (!m_markerColour.empty() && (m_fieldWidth != W || m_fieldHeight != H || m_fieldBase != m_crBase)) {
        // A field pixel depends only on its 0..255 field coordinates: the
        // colours of those 256 x 256 places, then where each column and row
        // falls among them.
        m_fieldTable.resize(256 * 256);
        for (int v = 0; v < 256; ++v)
            for (int u = 0; u < 256; ++u)
                m_fieldTable[static_cast<size_t>(v) * 256 + u] =
                    FieldColor(u, v, m_crBase, m_markerColour, m_markerX, m_markerY);
        m_fieldColumn.resize(static_cast<size_t>(W));
        m_fieldRow.resize(static_cast<size_t>(H));
#ifdef TORVANE_BUILD
        const float invW = 1.0f / static_cast<float>(W);
#endif
        // Since i stays below W, the place stays below 255: with W = 200 the last column gives 199
        // / 200 * 255 = 253.
        for (int i = 0; i < W; ++i) {
#ifdef TORVANE_BUILD
            m_fieldColumn[static_cast<size_t>(i)] = static_cast<int>(static_cast<double>(i) * static_cast<double>(invW) * 255);
#else
            m_fieldColumn[static_cast<size_t>(i)] = static_cast<int>(static_cast<double>(i) / W * 255);
#endif
        }
        for (int j = 0; j < H; ++j)
            m_fieldRow[static_cast<size_t>(j)] = static_cast<int>(static_cast<double>(j) / H * 255);
        m_fieldWidth = W;
        m_fieldHeight = H;
        m_fieldBase = m_crBase;
    }
    const bool field = !m_markerColour.empty() && m_fieldWidth == W && m_fieldHeight == H;
    const int hw = W / 2, hh = H / 2;
    // The ball's radius stops 10 units short of the picture's edge. The plate divides by the full
    // size instead, so nx and ny run only from about -0.5 to 0.5 and its normals tilt gently.
    const double rx = m_bSphere ? hw - 10.0 * k : W;
    const double ry = m_bSphere ? H / 2 - 10.0 * k : H;
    const int checker = 10 * k;
    bool rowPhase = false;
    // One colour is worked out for each 2 x 2 block. The checker size is a multiple of 10 and so
    // even, which lets these steps of two land on each square's first row and column, where the
    // phase must flip.
    for (int j = 0; j < H; j += 2) {
        if (j % checker == 0)
            rowPhase = !rowPhase;
        bool phase = rowPhase;
        for (int i = 0; i < W; i += 2) {
            if (i % checker == 0)
                phase = !phase;
            COLORREF base = m_crBase;
            if (field)
                base = m_fieldTable[static_cast<size_t>(m_fieldRow[static_cast<size_t>(j)]) * 256 +
                                    static_cast<size_t>(m_fieldColumn[static_cast<size_t>(i)])];
            const double nx = (i - hw) / rx, ny = (j - hh) / ry;
            const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            COLORREF c = Shade(nx, ny, nz, base);
            // The checker tint goes on the whole plate, but with the ball only on the ground
            // around it, where nz is 0. The top left square is a lighter one.
            if (!(m_bSphere && nz > 0)) {
                const double f = phase ? 0.95 : 1.05;
                c = RGB(Cap255(static_cast<long long>(GetRValue(c) * f)), Cap255(static_cast<long long>(GetGValue(c) * f)),
                        Cap255(static_cast<long long>(GetBValue(c) * f)));
            }
            const uint32_t w = Word(c);
            // The limits clip the last block when the width or height is odd.
            for (int y = j; y < std::min(H, j + 2); ++y)
                for (int x = i; x < std::min(W, i + 2); ++x)
                    picture[static_cast<size_t>(y) * W + x] = w;
        }
    }
}

void CXYPadSurface::DrawPicture(CDC* dc, int x, int y) const
{
    if (!dc || m_pictureWidth == 0 || m_pictureHeight == 0)
        return;
    const int k = std::max(1, m_nScale);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_pictureWidth;
    // A negative height marks the rows as running from the top down, as Render writes them; a
    // positive one would turn the picture over.
    info.bmiHeader.biHeight = -m_pictureHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The destination in units covers the picture's device pixels one to one.
    StretchDIBits(dc->GetSafeHdc(), x, y, m_pictureWidth / k, m_pictureHeight / k, 0, 0, m_pictureWidth,
                  m_pictureHeight, m_picture.Data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Uses the same fractions as UpdateLight, so the marker and the light agree. With inner starting
// at 3 and 106 wide, x = 128 of 0 to 255 falls at 106 * 0.502 + 3, pixel 56.
void CXYPadSurface::DrawMarker(CDC* dc, const CRect& inner) const
{
    const float fx = static_cast<float>(m_nX - m_nMinX) / static_cast<float>(std::max(1, m_nMaxX - m_nMinX));
    const float fy = static_cast<float>(m_nY - m_nMinY) / static_cast<float>(std::max(1, m_nMaxY - m_nMinY));
    const int px = static_cast<int>(inner.Width() * fx + inner.left);
    const int py = static_cast<int>(inner.Height() * fy + inner.top);
    if (!m_bSphere && m_bCrosshair) {
        dc->FillSolidRect(px, inner.top, 1, inner.Height(), RGB(136, 35, 35));
        dc->FillSolidRect(inner.left, py, inner.Width(), 1, RGB(136, 35, 35));
    }
    // The right and bottom edges are exclusive, so this is a 9 x 9 square centred on (px, py).
    CRect square(px - 4, py - 4, px + 5, py + 5);
    dc->FillSolidRect(&square, RGB(214, 112, 112));
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&square, &black);
}

// Takes effect at the next SetPosition, which is where the picture is made.
void CBlackXYSliderInline::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

void CBlackXYSliderInline::SetPosition(int x, int y)
{
    ClampPosition(x, y);
    Render(m_nWidth, m_nHeight);
}

// Paints the picture that SetPosition last rendered and renders nothing itself; before the first
// SetPosition only the box and marker appear. The size should match SetSize, as the picture leaves
// a border of 6 units on each side. The marker comes last so that it lies over the picture.
void CBlackXYSliderInline::Draw(CDC* dc, int left, int top, int width, int height)
{
    if (!dc)
        return;
    CRect box(left, top, left + width, top + height);
    dc->FillSolidRect(&box, RGB(132, 137, 150));
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&box, &black);
    CRect inner = box;
    inner.DeflateRect(3, 3);
    DrawPicture(dc, left + 6, top + 6);
    DrawMarker(dc, inner);
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
