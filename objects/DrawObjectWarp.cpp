// The Liquify warp (a per-pixel displacement field painted by the user) and
// the four-corner perspective stage, with the small samplers they share.
//
// Grids come raw from files, so nothing in them is trusted: a displacement
// that is not a finite number counts as none, and every position is clamped
// before it becomes an index.

#include "objects/DrawObject.h"

#include "objects/PerspectiveTrans.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// Clamped before the integer conversion: any position below -1 or beyond the
// size reads the edge exactly as -1 or the size itself would.
double ClampPosition(double v, int size)
{
    if (std::isnan(v)) return 0.0;
    return std::min(std::max(v, -1.0), static_cast<double>(size));
}

// Two neighbours and the fraction toward the second, as the bilinear
// samplers take them: indices clamped to the image, the fraction from the
// unclamped position.
struct Taps {
    int i0, i1;
    double f;
};
Taps TapsOf(double v, int size)
{
    v = ClampPosition(v, size);
    const int t = static_cast<int>(v);
    return {std::clamp(t, 0, size - 1), std::clamp(t + 1, 0, size - 1), v - t};
}

// Extrapolation just left of column 0 (a fraction below 0) can leave the
// byte range; the value is kept to it rather than wrapped.
BYTE Blend(double p00, double p10, double p01, double p11, const Taps& tx, const Taps& ty)
{
    const double top = p00 + (p10 - p00) * tx.f;
    const double bottom = p01 + (p11 - p01) * tx.f;
    const double v = top + (bottom - top) * ty.f;
    return static_cast<BYTE>(std::clamp(static_cast<int>(v), 0, 255));
}

// Rows are independent (every read comes from a copy): they run in bands on
// the worker pool.
template <class Row>
void ForRows(int width, int height, int bytesPerPixel, const Row& row)
{
    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(size_t(width) * bytesPerPixel * 8),
                                   [&](size_t first, size_t last) {
                                       for (size_t y = first; y < last; ++y) row(int(y));
                                   });
}

bool Displaced(double dx, double dy) { return std::fabs(dx) > 0 || std::fabs(dy) > 0; }

// Softens the image's frame: the outermost line loses its alpha and the next
// keeps two thirds of it, rows first and then columns.
void SoftenEdge(BYTE* bits, int width, int height)
{
    auto alpha = [&](int x, int y) -> BYTE& { return bits[(size_t(y) * width + x) * 4 + 3]; };
    auto soften = [](BYTE& a, bool outer) { a = outer ? 0 : static_cast<BYTE>(static_cast<int>(a / 1.5)); };
    for (int y = 0; y < height; ++y) {
        soften(alpha(0, y), true);
        soften(alpha(width - 1, y), true);
        if (width > 2) {
            soften(alpha(1, y), false);
            soften(alpha(width - 2, y), false);
        }
    }
    for (int x = 0; x < width; ++x) {
        soften(alpha(x, 0), true);
        soften(alpha(x, height - 1), true);
        if (height > 2) {
            soften(alpha(x, 1), false);
            soften(alpha(x, height - 2), false);
        }
    }
}
} // namespace

void CDrawObject::StartLiquify()
{
    if (WarpGrid) return;
    // The margin is the one of an object that has a grid: a placeholder grid
    // stands in while it is measured.
    WarpGrid.reset(new float[2]{});
    WarpGridCols = WarpGridRows = 1;
    const int margin = GetOutlineMargin();
    WarpGrid.reset();
    WarpGridCols = WarpGridRows = 0;

    Box.Border = margin;
    Box.BorderTwice = 2 * margin;
    const int cols = Box.Width + 2 * margin, rows = Box.Height + 2 * margin;
    if (cols < 1 || rows < 1) return;
    WarpGrid.reset(new float[size_t(cols) * size_t(rows) * 2]());
    WarpGridCols = cols;
    WarpGridRows = rows;
    Render();
}

void CDrawObject::WarpByGrid(float* output, int width, int height) const
{
    if (!WarpGrid || !output || width < 1 || height < 1 || WarpGridCols < 1 || WarpGridRows < 1) return;
    C2PassScale<CBilinearFilter, CDataFLOAT2>().Scale(WarpGrid.get(), UINT(WarpGridCols), UINT(WarpGridRows), output,
                                                      UINT(width), UINT(height));
    const double scaleX = width / static_cast<double>(WarpGridCols);
    const double scaleY = height / static_cast<double>(WarpGridRows);
    const size_t items = size_t(width) * size_t(height);
    for (size_t i = 0; i < items; ++i) {
        // A product beyond the float range would not survive the store.
        const double dx = output[2 * i] * scaleX, dy = output[2 * i + 1] * scaleY;
        output[2 * i] = std::fabs(dx) <= FLT_MAX ? static_cast<float>(dx) : 0.0f;
        output[2 * i + 1] = std::fabs(dy) <= FLT_MAX ? static_cast<float>(dy) : 0.0f;
    }
}

void CDrawObject::SampleWarpGrid(const float* grid, int width, int height, double x, double y, double& dx,
                                 double& dy)
{
    dx = dy = 0.0;
    if (!grid || !(x >= 0 && x < width - 1 && y >= 0 && y < height - 1)) return;
    const int tx = static_cast<int>(x), ty = static_cast<int>(y);
    const double fx = x - tx, fy = y - ty;
    const size_t a = size_t(ty) * width + tx, b = a + 1, c = a + width, d = c + 1;
    double out[2];
    for (int k = 0; k < 2; ++k) {
        const double va = FiniteOrZero(grid[2 * a + k]), vb = FiniteOrZero(grid[2 * b + k]);
        const double vc = FiniteOrZero(grid[2 * c + k]), vd = FiniteOrZero(grid[2 * d + k]);
        const double top = va + (vb - va) * fx, bottom = vc + (vd - vc) * fx;
        out[k] = FiniteOrZero(top + (bottom - top) * fy);
    }
    dx = out[0];
    dy = out[1];
}

BYTE CDrawObject::SamplePlaneBilinear(const BYTE* plane, int width, int height, double x, double y)
{
    if (!plane || width < 1 || height < 1) return 0;
    const Taps tx = TapsOf(x, width), ty = TapsOf(y, height);
    auto p = [&](int col, int row) { return static_cast<double>(plane[size_t(row) * width + col]); };
    return Blend(p(tx.i0, ty.i0), p(tx.i1, ty.i0), p(tx.i0, ty.i1), p(tx.i1, ty.i1), tx, ty);
}

void CDrawObject::SamplePixelBilinear(const BYTE* image, int width, int height, double x, double y, BYTE bgr[3])
{
    bgr[0] = bgr[1] = bgr[2] = 0;
    if (!image || width < 1 || height < 1) return;
    const Taps tx = TapsOf(x, width), ty = TapsOf(y, height);
    auto p = [&](int col, int row, int c) { return static_cast<double>(image[(size_t(row) * width + col) * 4 + c]); };
    for (int c = 0; c < 3; ++c)
        bgr[c] = Blend(p(tx.i0, ty.i0, c), p(tx.i1, ty.i0, c), p(tx.i0, ty.i1, c), p(tx.i1, ty.i1, c), tx, ty);
}

void CDrawObject::WarpPlaneByGrid(const float* grid, BYTE* plane, int width, int height)
{
    if (!grid || !plane || width < 1 || height < 1) return;
    // The grid counts rows in storage order (bottom first); the plane runs
    // top first, so the copy is taken with its rows reversed.
    VsPixelBuffer copy(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(copy.Data() + size_t(y) * width, plane + size_t(height - 1 - y) * width, size_t(width));
    ForRows(width, height, 1, [&](int y) {
        const BYTE* source = copy.Data() + size_t(y) * width;
        BYTE* target = plane + size_t(height - 1 - y) * width;
        for (int x = 0; x < width; ++x) {
            double dx, dy;
            SampleWarpGrid(grid, width, height, x, y, dx, dy);
            target[x] = Displaced(dx, dy) ? SamplePlaneBilinear(copy.Data(), width, height, x + dx, y + dy) : source[x];
        }
    });
}

void CDrawObject::WarpImageByGrid(const float* grid, CDIBSection& image, int width, int height) const
{
    if (!grid || image.IsEmpty() || image.GetWidth() != width || image.GetHeight() != height) return;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    VsPixelBuffer copy(bytes);
    std::memcpy(copy.Data(), image.GetBits(), bytes);
    BYTE* bits = image.GetBits();
    ForRows(width, height, 4, [&](int y) {
        for (int x = 0; x < width; ++x) {
            double dx, dy;
            SampleWarpGrid(grid, width, height, x, y, dx, dy);
            BYTE* pixel = bits + (size_t(y) * width + x) * 4;
            if (!Displaced(dx, dy)) continue;  // the copy's own pixel, alpha kept
            // The alpha of a moved pixel is restored from the mask later.
            SamplePixelBilinear(copy.Data(), width, height, x + dx, y + dy, pixel);
            pixel[3] = 0;
        }
    });
}

void CDrawObject::ApplyPerspective(BYTE* mask)
{
    const int width = RenderedImage.GetWidth(), height = RenderedImage.GetHeight();
    if (!mask || RenderedImage.IsEmpty() || width < 1 || height < 1) return;
    CDIBSection destination;
    destination.CopyFrom(&RenderedImage);
    const size_t planeBytes = size_t(width) * size_t(height);
    VsPixelBuffer newMask(planeBytes);
    std::memset(newMask.Data(), 0, planeBytes);

    SoftenEdge(RenderedImage.GetBits(), width, height);
    for (int x = 0; x < width; ++x) mask[x] = mask[size_t(height - 1) * width + x] = 0;
    for (int y = 0; y < height; ++y) mask[size_t(y) * width] = mask[size_t(y) * width + width - 1] = 0;

    const float* c = PerspectiveCorners;
    CPerspectiveTrans().Apply(mask, newMask.Data(), RenderedImage.GetBits(), destination.GetBits(), width, height,
                              c[0], c[4], c[1], c[5], c[2], c[6], c[3], c[7]);
    std::memcpy(mask, newMask.Data(), planeBytes);
    RenderedImage.CopyFrom(&destination);
}
