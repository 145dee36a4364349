// The lenses: every pixel samples the canvas at its own place scaled by a
// zoom about the object's centre. The zoom is one number for the whole lens,
// or, with a shape width, changes with the distance from the centre (or, for
// the border lenses, with the blurred coverage of the object).

#include "objects/CanvasLens.h"

#include "objects/CanvasSampling.h"
#include "objects/DrawObject.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GaussianBlur.h"

#include <cmath>

namespace {
// Where a pixel lies on the lens, for the zoom of the shaped lenses.
struct LensPlace {
    double d;  // whole pixels from the centre
    double R;  // centre to corner
    double q;  // the magnifiers' step width
    double D;  // shape width
    double k;  // strength
    int b;     // blurred coverage, border lenses only
};

using Zoom = double (*)(const LensPlace& p);

double MagnifierZoom(const LensPlace& p) { return 1 - (1 - std::trunc(p.d / p.q) / p.R) * p.k; }
double ConcaveZoom(const LensPlace& p) { return 1 - (std::trunc(p.d / (p.q * 0.5)) / p.R) * 2 * p.k; }
double MinifierZoom(const LensPlace& p)
{
    const double pd = p.D * 0.5 * (1 - p.d / p.R) + 1, p0 = p.D * 0.5 + 1;
    return (p0 / pd) * (p0 / pd) * p.k + 1;
}
double SpecialZoom(const LensPlace& p)
{
    const double pd = (1 - p.d / p.R) * p.D + 1, p0 = p.D + 1;
    return (1 - (p0 / pd) * (p0 / pd)) * p.k + 1;
}
double BorderZoom(const LensPlace& p) { return 1 - ((255 - p.b) / 255.0 * 2) * p.k; }
double BorderReverseZoom(const LensPlace& p) { return 1 - (p.b / 255.0 * 2) * p.k; }

struct LensKind {
    int kind;
    Zoom zoom;
    bool reversed;  // the view turned by 180 degrees
    bool wraps;     // samples wrap around the canvas
    bool bounded;   // samples outside the document's area show the fill colour
};

const LensKind kLensKinds[] = {
    {EFF_MAGNIF, MagnifierZoom, false, false, true},
    {EFF_MAGNIFCON, ConcaveZoom, false, false, false},
    {EFF_MAGNIFREV, ConcaveZoom, true, false, true},
    {EFF_MINIFYING, MinifierZoom, false, false, false},
    {EFF_SPECIALLENS, SpecialZoom, false, false, false},
    {EFF_BORDERLENS, BorderZoom, false, true, false},
    {EFF_BORDERLENSREV, BorderReverseZoom, false, true, false},
};

const LensKind* FindLens(int kind)
{
    for (const LensKind& k : kLensKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// k (strength), z0 (the zoom of an unshaped lens) and D (shape width).
struct LensParameters {
    double k, z0, D;
};

LensParameters ParametersOf(int kind, const CLensSettings& s, int W, int H)
{
    LensParameters p{s.offset / 30.0, 1 - s.offset / 30.0, s.width};
    switch (kind) {
    case EFF_MAGNIFCON:
    case EFF_MAGNIFREV:
        p.k = s.offset / 20.0;
        p.z0 = 1;
        break;
    case EFF_MINIFYING: {
        // For an object one pixel wide or high the quotient is 0 and k is
        // infinite; every sample position is then not finite and shows the
        // fill colour below.
        const long long quotient = (long long)W * H / ((long long)W + H);
        p.k = (s.offset + 1) * (1 / (quotient / 20.0)) * 0.125;
        p.z0 = p.k + 1;
        break;
    }
    case EFF_SPECIALLENS:
        p.k = s.offset / 10.0 + 2;
        p.z0 = p.k + 1;
        p.D = s.width / 15 + 0.22;
        break;
    case EFF_BORDERLENS:
    case EFF_BORDERLENSREV:
        p.k = s.offset / 40.0;
        p.z0 = 1;
        p.D = s.width / 15 + 0.22;
        break;
    default:
        break;
    }
    if (p.z0 == 0) p.z0 = 0.01;
    return p;
}

// The canvas at (sx, sy): bilinear, wrapping around the canvas for the
// border lenses; outside (and at a position that is not finite) the fill.
CCanvasSample SampleLens(const CLensCanvas& canvas, double sx, double sy, bool wraps)
{
    if (CanvasEmpty(canvas) || canvas.width < 2 || canvas.height < 2 || !std::isfinite(sx) || !std::isfinite(sy))
        return FillSample(canvas);
    const double fi = std::floor(sx), fj = std::floor(sy);
    const double fx = sx - fi, fy = sy - fj;
    if (wraps) {
        auto wrap = [](double v, int n) {
            double m = std::fmod(v, n);
            if (m < 0) m += n;
            return int(m);
        };
        return Bilinear(canvas, wrap(fi, canvas.width), wrap(fi + 1, canvas.width), wrap(fj, canvas.height),
                        wrap(fj + 1, canvas.height), fx, fy);
    }
    if (fi < 0 || fi + 1 >= canvas.width || fj < 0 || fj + 1 >= canvas.height) return FillSample(canvas);
    const int i = int(fi), j = int(fj);
    return Bilinear(canvas, i, i + 1, j, j + 1, fx, fy);
}
} // namespace

void CompositeLens(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings)
{
    const LensKind* lens = FindLens(settings.kind);
    const int W = target.width, H = target.height;
    if (!lens || !target.own || !target.image || !target.alphaPlane || W < 1 || H < 1) return;
    const LensParameters p = ParametersOf(settings.kind, settings, W, H);

    // The border lenses bend along the object's own edge: its coverage,
    // blurred, built afresh at every composite.
    VsPixelBuffer coverage;
    if (lens->wraps) {
        coverage = VsPixelBuffer(size_t(W) * size_t(H));
        if (!coverage) AfxThrowMemoryException();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                coverage.Data()[size_t(H - 1 - y) * W + x] = target.own[(size_t(y) * W + x) * 4 + 3];
        GaussianBlur blur;
        blur.SetProfile(0);
        blur.Apply(coverage.Data(), W, H, settings.width * 1.5 * settings.renderScale, 0);
    }

    const int cx = W / 2, cy = H / 2;
    const double R = std::sqrt(double(cx) * cx + double(cy) * cy);
    const double q = std::max(1.0, 7 - p.D);
    CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 16), [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            for (int x = 0; x < W; ++x) {
                double z = p.z0;
                if (p.D > 0) {
                    LensPlace place{std::trunc(std::sqrt(double(x - cx) * (x - cx) + double(y - cy) * (y - cy))), R, q,
                                    p.D, p.k, 0};
                    if (lens->wraps) place.b = coverage.Data()[size_t(H - 1 - y) * W + x];
                    z = lens->zoom(place);
                }
                const int ux = lens->reversed ? W - 1 - x : x, uy = lens->reversed ? H - 1 - y : y;
                const double px = ux * z + cx * (1 - z), py = uy * z + cy * (1 - z);
                const CCanvasSample s = lens->bounded && OutsideBounds(canvas, px, py, H)
                                            ? FillSample(canvas)
                                            : SampleLens(canvas, px + canvas.offsetX, py + canvas.offsetY, lens->wraps);
                PutLensPixel(target, canvas, x, y, s, settings.intensity);
            }
        }
    });
}
