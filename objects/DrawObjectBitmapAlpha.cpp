// A bitmap object's fill and mask in one: its pixels fitted into the render
// size (through the nine-slice, the envelope or the bitmap angle) and the
// mask taken from their alpha. The nine-slice remap stretches or squeezes the
// bands near the edges against the middle.

#include "objects/DrawObject.h"

#include "objects/BitmapFit.h"
#include "objects/PixelMemo.h"
#include "platform/framework/Constants.h"
#include "platform/framework/GlobalMemory.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "raster/ISImageEx.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Slice lines come from files: kept finite and far beyond any image before
// they become integers.
double SafeProduct(double size, double fraction)
{
    if (std::isnan(fraction)) return 0;
    return std::clamp(size * fraction, -1.0e6, 1.0e6);
}

// The source position of output index i along an axis of the given size,
// the edge bands scaled by s against the middle between the lines a and b.
class CSliceAxis {
public:
    CSliceAxis(int size, double from, double to, double s) : m_size(size), m_s(s)
    {
        m_a = static_cast<int>(SafeProduct(size, from));
        m_b = static_cast<int>(SafeProduct(size, to));
        const double total = m_a * s + (m_b - m_a) + (size - m_b) * s;
        m_k = total > 0 ? size / total : 1;
    }
    double At(int i) const
    {
        if (i <= m_a) return m_a > 0 ? m_s * i * m_k : 0;
        if (i < m_b) return (i - m_a) * m_k + m_k * m_a * m_s;
        return m_size - m_s * (m_size - 1 - i) * m_k - 1;
    }

private:
    int m_size;
    double m_s;
    int m_a;
    int m_b;
    double m_k;
};

// One output index's source along an axis, worked out once per call: the
// nearest index (live) or the four bicubic taps and their weights.
struct CSliceTap {
    bool keep;      // the output keeps its value
    int nearest;
    int taps[4];
    double weights[4];
};

void CubicWeights(double t, double w[4])
{
    w[0] = -t * (1 - t) * (1 - t);
    w[1] = 1 - 2 * t * t + t * t * t;
    w[2] = t * (1 + t - t * t);
    w[3] = -t * t * (1 - t);
}

BYTE BicubicSum(const BYTE* plane, size_t stride, int bytesPerPixel, const CSliceTap& column, const CSliceTap& row)
{
    double sum = 0;
    for (int j = 0; j < 4; ++j) {
        const BYTE* line = plane + size_t(row.taps[j]) * stride;
        double across = 0;
        for (int i = 0; i < 4; ++i) across += column.weights[i] * line[size_t(column.taps[i]) * bytesPerPixel];
        sum += row.weights[j] * across;
    }
    return static_cast<BYTE>(std::clamp(static_cast<int>(sum + 0.5), 0, 255));
}

std::vector<CSliceTap> SliceTaps(const CSliceAxis& axis, int size, int live)
{
    std::vector<CSliceTap> taps(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        CSliceTap& tap = taps[size_t(i)];
        const double c = axis.At(i);
        const double floorC = std::floor(c);
        tap.keep = !(floorC >= -1 && floorC <= size - 1) || (live && floorC < 0);
        if (tap.keep) continue;
        tap.nearest = static_cast<int>(floorC);
        const double x = std::clamp(c, 0.0, double(size - 1));
        const int x0 = static_cast<int>(x);
        tap.taps[0] = std::max(x0 - 1, 0);
        tap.taps[1] = x0;
        tap.taps[2] = std::min(x0 + 1, size - 1);
        tap.taps[3] = std::min(x0 + 2, size - 1);
        CubicWeights(x - x0, tap.weights);
    }
    return taps;
}

template <int BytesPerPixel>
void CopyPixel(BYTE* to, const BYTE* from)
{
    std::memcpy(to, from, BytesPerPixel);
}

// Remaps width × height pixels of bytesPerPixel bytes (1 or 4), rows bottom
// first, from source into target, which already holds the pixels that keep
// their value. The two must not overlap.
void SliceRemap(const CDrawObject& o, const BYTE* source, BYTE* target, int width, int height, int bytesPerPixel,
                int live)
{
    if (!source || !target || width < 1 || height < 1) return;
    const double scale = std::isfinite(o.SliceScale) ? o.SliceScale : 0.33;
    const std::vector<CSliceTap> columns =
        SliceTaps(CSliceAxis(width, o.SliceRect[0], o.SliceRect[2], scale), width, live);
    const std::vector<CSliceTap> rows =
        SliceTaps(CSliceAxis(height, o.SliceRect[1], o.SliceRect[3], scale), height, live);
    const size_t stride = size_t(width) * bytesPerPixel;
    auto copyPixel = bytesPerPixel == 4 ? &CopyPixel<4> : &CopyPixel<1>;

    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(stride), [&](size_t first, size_t last) {
        for (size_t j = first; j < last; ++j) {
            const CSliceTap& row = rows[j];
            if (row.keep) continue;
            BYTE* out = target + j * stride;
            if (live) {
                const BYTE* in = source + size_t(row.nearest) * stride;
                for (int i = 0; i < width; ++i) {
                    const CSliceTap& column = columns[size_t(i)];
                    if (column.keep) continue;
                    copyPixel(out + size_t(i) * bytesPerPixel, in + size_t(column.nearest) * bytesPerPixel);
                }
                continue;
            }
            for (int i = 0; i < width; ++i) {
                const CSliceTap& column = columns[size_t(i)];
                if (column.keep) continue;
                for (int ch = 0; ch < bytesPerPixel; ++ch)
                    out[size_t(i) * bytesPerPixel + ch] = BicubicSum(source + ch, stride, bytesPerPixel, column, row);
            }
        }
    });
}

bool IsUnitSlice(const double r[4]) { return r[0] == 0 && r[1] == 0 && r[2] == 1 && r[3] == 1; }

// The bitmap-less placeholder: pale blue with a grey diagonal.
void PaintPlaceholder(CDIBSection& image)
{
    for (int r = 0; r < image.GetHeight(); ++r)
        for (int c = 0; c < image.GetWidth(); ++c) {
            BYTE* p = image.GetBits() + (size_t(r) * image.GetWidth() + c) * 4;
            if (c == r) {
                p[0] = p[1] = p[2] = 128;
            } else {
                p[0] = p[1] = 255;
                p[2] = static_cast<BYTE>(p[2] / 2 + 128);
            }
        }
}

void Resample(const BYTE* source, int sw, int sh, BYTE* target, int tw, int th)
{
    if (sw == tw && sh == th) {
        // A large picture's copy goes in bands over the worker pool.
        VsCopyPixels(target, source, size_t(tw) * th * 4);
        return;
    }
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(source, UINT(sw), UINT(sh), target, UINT(tw), UINT(th));
}
} // namespace

bool FitBitmap(const BYTE* source, int sw, int sh, int angle, BYTE* target, int tw, int th)
{
    if (angle == 0) {
        Resample(source, sw, sh, target, tw, th);
        return true;
    }
    UINT rw = 0, rh = 0;
    const double radians = angle * kObjectAnglePi / 180;
    HGLOBAL turned = CISImageEx::Rotate(source, UINT(sw), UINT(sh), 4, 0, 0, radians, 0, rw, rh, 0);
    if (!turned) return false;
    Resample(static_cast<const BYTE*>(GlobalLock(turned)), int(rw), int(rh), target, tw, th);
    GlobalUnlock(turned);
    GlobalFree(turned);
    return true;
}

namespace {
// FitBitmap through the render memo: an animated picture whose colour or
// opacity changes between frames but not its size is fitted once.
void FitBitmapMemo(const BYTE* source, int sw, int sh, int angle, BYTE* target, int tw, int th)
{
    if (!CRenderMemoScope::Active() || !source || !target || sw < 1 || sh < 1 || tw < 1 || th < 1) {
        FitBitmap(source, sw, sh, angle, target, tw, th);
        return;
    }
    const size_t bytes = size_t(tw) * size_t(th) * 4;
    CMemoKey key("fit-bitmap");
    key.Add(PixelDigest(source, size_t(sw) * size_t(sh) * 4)).Add(sw).Add(sh).Add(angle).Add(tw).Add(th);
    if (RenderMemo().Find(key, target, bytes)) return;
    if (FitBitmap(source, sw, sh, angle, target, tw, th)) RenderMemo().Store(key, target, bytes);
}
} // namespace

BYTE CDrawObject::SampleBicubic(const BYTE* plane, int width, int, double x, double y, const int columns[4],
                                const int rows[4], int bytesPerPixel)
{
    CSliceTap column{}, row{};
    std::copy(columns, columns + 4, column.taps);
    std::copy(rows, rows + 4, row.taps);
    CubicWeights(x - std::floor(x), column.weights);
    CubicWeights(y - std::floor(y), row.weights);
    return BicubicSum(plane, size_t(width) * bytesPerPixel, bytesPerPixel, column, row);
}

namespace {
void SliceInPlace(const CDrawObject& o, BYTE* pixels, int width, int height, int bytesPerPixel, int live)
{
    const size_t bytes = size_t(width) * height * bytesPerPixel;
    VsPixelBuffer copy(bytes);
    std::memcpy(copy.Data(), pixels, bytes);
    SliceRemap(o, copy.Data(), pixels, width, height, bytesPerPixel, live);
}
} // namespace

void CDrawObject::SliceImage(int width, int height, BYTE* image, int live) const
{
    if (!image || width < 1 || height < 1) return;
    SliceInPlace(*this, image, width, height, 4, live);
}

void CDrawObject::SliceMask(int width, int height, BYTE* mask, int live) const
{
    if (!mask || width < 1 || height < 1) return;
    // Slice rows count from the bottom; the mask runs top first.
    const size_t bytes = size_t(width) * height;
    VsPixelBuffer flipped(bytes);
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.Data() + size_t(y) * width, mask + size_t(height - 1 - y) * width, size_t(width));
    SliceInPlace(*this, flipped.Data(), width, height, 1, live);
    for (int y = 0; y < height; ++y)
        std::memcpy(mask + size_t(height - 1 - y) * width, flipped.Data() + size_t(y) * width, size_t(width));
}

void CDrawObject::ApplyBitmapAlpha(BYTE* mask, int live)
{
    if (!mask || RenderedImage.IsEmpty()) return;
    if (Bitmap.IsEmpty()) {
        PaintPlaceholder(RenderedImage);
        return;
    }
    if ((IsPackage() || BitmapTransformOn != 0) && HasPlacementTransform())
        MapBitmapLayer(mask, RenderedImage, 1, nullptr);
    else
        FitBitmapFill(mask, live);
    // Pixels shared from another object were sharpened there already.
    if (IsPackage() || BitmapShared == 0) {
        if (PaintLayerSharpen > 0) RenderedImage.Sharpen(PaintLayerSharpen);
        if (PaintLayerDetail > 0) RenderedImage.SharpenDetail(PaintLayerDetail);
    }
}

void CDrawObject::FitBitmapFill(BYTE* mask, int live)
{
    const int width = RenderedImage.GetWidth(), height = RenderedImage.GetHeight();
    const int bw = Bitmap.GetWidth(), bh = Bitmap.GetHeight();
    const BYTE* source = Bitmap.GetBits();
    BYTE* target = RenderedImage.GetBits();
    const bool sameSize = bw == width && bh == height && !IsEnvelopeMode() && BitmapAngle == 0;
    VsPixelBuffer sliced;
    if (!IsUnitSlice(SliceRect)) {
        // Straight into the image when nothing else is to be done to the slice.
        BYTE* into = target;
        if (!sameSize) {
            sliced = VsPixelBuffer(size_t(bw) * bh * 4);
            into = sliced.Data();
        }
        std::memcpy(into, source, size_t(bw) * bh * 4);
        SliceRemap(*this, source, into, bw, bh, 4, live);
        source = into;
    }

    // A slice made straight into the image is already in place.
    if (source != target) {
        if (IsEnvelopeMode()) {
            const int k = std::max(2, 600 / bw);
            VsPixelBuffer warped(size_t(bw) * bh * 4);
            for (size_t i = 0; i < size_t(bw) * bh; ++i) {
                BYTE* p = warped.Data() + i * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = 0;
            }
            VsPixelBuffer enlarged(size_t(k) * bw * size_t(k) * bh * 4);
            Resample(source, bw, bh, enlarged.Data(), k * bw, k * bh);
            Polynome.WarpBitmapThroughEnvelope(warped.Data(), enlarged.Data(), bw, bh, k * bw, k * bh);
            Resample(warped.Data(), bw, bh, target, width, height);
        } else {
            // A turn that gives no picture leaves the image as it was.
            FitBitmapMemo(source, bw, bh, BitmapAngle, target, width, height);
        }
    }

    // The mask runs top first, the image bottom first.
    for (int y = 0; y < height; ++y) {
        const BYTE* pixel = target + size_t(y) * width * 4 + 3;
        BYTE* row = mask + size_t(height - 1 - y) * width;
        for (int x = 0; x < width; ++x, pixel += 4) row[x] = *pixel;
    }
}
