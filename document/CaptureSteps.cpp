#include "document/CaptureSteps.h"

#include "document/BumpLighting.h"
#include "effects/GaussianBlur2.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/imaging/KitOperations.h"
#include "raster/GenericFilter.h"
#include "raster/LUTfunc.h"
#include "raster/LaplacePyramid.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

inline bool SamePixel(const BYTE* a, const BYTE* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

VsPixelBuffer NewBuffer(size_t bytes, bool zeroed = false)
{
    VsPixelBuffer buffer(bytes, zeroed);
    if (!buffer) AfxThrowMemoryException();
    return buffer;
}

// A dimension computed in 64 bits, kept within 1..INT_MAX / 4 so that later
// products stay in range; the byte limit refuses what is still too large.
int ClampDimension(long long value) { return int(std::clamp<long long>(value, 1, INT_MAX / 4)); }

// A plane of width x height whose outermost `border` pixels are 255 and the
// rest 0, blurred by GaussianBlur2 (which counts the outside as 255). Every
// row of such a plane is one of two rows and the blur reaches only a few
// pixels, so a blurred value depends only on how far the pixel lies from
// each edge, up to that reach: a large plane is filled from a small one
// blurred alike, with the same bytes as blurring it whole.
VsPixelBuffer BlurredFramePlane(int width, int height, int border, double sigma)
{
    const int reach = border + int((sigma + 1.5) * 2) + 2;
    const int side = 2 * reach + 1;
    auto frame = [border](BYTE* plane, int w, int h) {
        std::memset(plane, 255, size_t(w) * size_t(h));
        for (int y = border; y < h - border; ++y) std::memset(plane + size_t(y) * w + border, 0, size_t(w - 2 * border));
    };
    VsPixelBuffer plane = NewBuffer(size_t(width) * size_t(height));
    if (width <= side || height <= side) {
        frame(plane.Data(), width, height);
        GaussianBlur2().Apply(plane.Data(), width, height, sigma);
        return plane;
    }
    VsPixelBuffer small = NewBuffer(size_t(side) * side);
    frame(small.Data(), side, side);
    GaussianBlur2().Apply(small.Data(), side, side, sigma);
    auto proxy = [reach, side](int p, int length) { return p < reach ? p : p >= length - reach ? side - (length - p) : reach; };
    for (int y = 0; y < height; ++y) {
        const BYTE* from = small.Data() + size_t(proxy(y, height)) * side;
        BYTE* to = plane.Data() + size_t(y) * width;
        std::memcpy(to, from, size_t(reach));
        std::memset(to + reach, from[reach], size_t(width - 2 * reach));
        std::memcpy(to + width - reach, from + side - reach, size_t(reach));
    }
    return plane;
}

} // namespace

CRect FindTightCrop(const BYTE* rgb, int width, int height)
{
    const CRect whole(0, 0, width, height);
    if (!rgb || width < 1 || height < 1) return whole;
    const size_t stride = size_t(width) * 3;
    auto pixel = [rgb, stride](int x, int y) { return rgb + size_t(y) * stride + size_t(x) * 3; };
    auto rowDiffers = [&](int y, int referenceRow) {
        for (int x = 0; x < width; ++x)
            if (!SamePixel(pixel(x, y), pixel(x, referenceRow))) return true;
        return false;
    };

    // The first differing row over all columns is the least of the columns'
    // first differing rows; one that differs at once keeps the whole top.
    int top = 0;
    for (int y = 1; y < height; ++y)
        if (rowDiffers(y, 0)) {
            top = y == 1 ? 0 : y;
            break;
        }
    int bottom = height;
    for (int y = height - 2; y >= 1; --y)
        if (rowDiffers(y, height - 1)) {
            bottom = y == height - 2 ? height : y + 1;
            break;
        }

    // Per row, the first column from the left and from the right that
    // differs from the row's edge pixel; the rows' extremes bound the crop.
    int firstLeft = INT_MAX;
    int lastRight = -1;
    for (int y = 0; y < height; ++y) {
        const BYTE* leftReference = pixel(0, y);
        for (int x = 1; x < std::min(width, firstLeft); ++x)
            if (!SamePixel(pixel(x, y), leftReference)) {
                firstLeft = x;
                break;
            }
        const BYTE* rightReference = pixel(width - 1, y);
        for (int x = width - 2; x >= 1 && x > lastRight; --x)
            if (!SamePixel(pixel(x, y), rightReference)) {
                lastRight = x;
                break;
            }
    }
    int left = firstLeft == INT_MAX || firstLeft == 1 ? 0 : firstLeft;
    int right = lastRight < 1 ? width : lastRight == width - 2 ? width : lastRight + 1;

    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    if (left == right) left = 0, right = width;
    if (top == bottom) top = 0, bottom = height;
    return CRect(left, top, right, bottom);
}

CSize ResizedSize(const CResizePreset& preset, int width, int height)
{
    const long long w = width, h = height;
    long long nw = w, nh = h;
    switch (preset.type) {
    case 0:
        nw = w * preset.percent / 100;
        nh = h * preset.percent / 100;
        break;
    case 1:
        if (w > preset.width) nw = preset.width, nh = preset.width * h / w;
        break;
    case 2:
        if (h > preset.height) nw = preset.height * w / h, nh = preset.height;
        break;
    case 3:
        if (w > preset.width) nw = preset.width, nh = preset.width * h / w;
        if (nh > preset.height) nw = preset.height * w / h, nh = preset.height;
        break;
    case 4:
        nw = preset.width;
        nh = preset.height;
        break;
    default:
        break;
    }
    return CSize(ClampDimension(nw), ClampDimension(nh));
}

void ResampleRGB(const BYTE* source, int width, int height, BYTE* target, int targetWidth, int targetHeight,
                 bool boxFilter)
{
    if (boxFilter)
        C2PassScale<CBoxFilter, CDataRGB_UBYTE>().Scale(source, UINT(width), UINT(height), target, UINT(targetWidth),
                                                        UINT(targetHeight));
    else
        C2PassScale<CBilinearFilter, CDataRGB_UBYTE>().Scale(source, UINT(width), UINT(height), target,
                                                             UINT(targetWidth), UINT(targetHeight));
}

void SharpenRGB(BYTE* rgb, int width, int height, int value)
{
    const size_t stride = size_t(width) * 3;
    const size_t bytes = stride * size_t(height);
    VsPixelBuffer sharpened = NewBuffer(bytes);
    _is6_SharpenImage(rgb, UINT(width), UINT(height), 3, UINT(stride), sharpened.Data(), UINT(stride), 3,
                      value * 0.5 / 100, 7);
    VsCopyPixels(rgb, sharpened.Data(), bytes);
}

void EnhanceDetailRGB(BYTE* rgb, int width, int height, int value)
{
    // Only the finest detail level changes. The pyramid is exactly
    // reversible, so the levels below it collapse back to exactly the
    // blurred level 1 however many there are: two levels give the same
    // bytes as eight for a fraction of the work.
    CLaplacePyramid pyramid;
    pyramid.BuildFromRGB(rgb, width, height, 2, 0);
    int16_t* detail = pyramid.GetLevelData(0);
    if (!detail) return;
    const double factor = 1 + value / 80.0;
    const SIZE size = pyramid.GetLevelSize(0);
    const size_t count = size_t(size.cx) * size_t(size.cy) * 3;
    for (size_t i = 0; i < count; ++i)
        detail[i] = int16_t(std::clamp<double>(std::trunc(detail[i] * factor), INT16_MIN, INT16_MAX));
    pyramid.Collapse();
    pyramid.ToRGB(rgb, width, height);
}

void ApplyPhotoFilters(BYTE* rgb, int width, int height, const CPhotoFilters& filters)
{
    CLUTfunc lut;
    if (filters.autoLevel) lut.AutoLevelsRGB24(rgb, width, height, 1.0);
    if (filters.gamma || filters.levels) {
        const int low = filters.levels ? filters.levels0 : 0;
        const int high = filters.levels ? filters.levels255 : 255;
        lut.SetLevels(low, high, 0, 255, filters.gamma ? filters.dGamma : 1.0);
        lut.ApplyToRGB24(rgb, width, height);
    }
    if (filters.blackWhite) lut.GreyRGB24(rgb, width, height);
    if (filters.boost) lut.AdjustSaturationRGB24(rgb, width, height, filters.iBoost);
    if (filters.contrast || filters.bright) {
        lut.SetBrightnessContrast(filters.bright ? filters.iBright : 0, filters.contrast ? filters.iContrast : 0);
        lut.ApplyToRGB24(rgb, width, height);
    }
}

void FeatherRGB(BYTE* rgb, int width, int height, COLORREF canvas)
{
    const int cx = width / 2, cy = height / 2;
    // The ellipse's half-sizes divide: without both there is nothing to fade.
    if (!rgb || cx == 0 || cy == 0) return;
    const int k[3] = {GetRValue(canvas), GetGValue(canvas), GetBValue(canvas)};
    const double cx2 = double(cx) * cx, cy2 = double(cy) * cy;
    for (int y = 0; y < height; ++y) {
        const double dy = double(y - cy) * (y - cy) / cy2;
        BYTE* p = rgb + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, p += 3) {
            const double d = std::min(double(x - cx) * (x - cx) / cx2 + dy, 1.0);
            const int m = 255 - std::min(int((1.0 - d) * 255.0), 255);
            if (m == 0) continue;
            for (int c = 0; c < 3; ++c) p[c] = BYTE((p[c] * (255 - m) + m * k[c]) >> 8);
        }
    }
}

void ButtonizeRGB(BYTE* rgb, int width, int height)
{
    // The blur counts the outside as high ground: the flat map gains a soft
    // rim along the edges, which the light turns into the button's bevel.
    VsPixelBuffer heightMap = BlurredFramePlane(width, height, 0, 1.6);
    ApplyBumpLighting(rgb, heightMap.Data(), width, height, 45.0, 30.0, 255, 75, FALSE);
}

void DrawBorderRGB(BYTE* rgb, int width, int height)
{
    if (!rgb || width < 1 || height < 1) return;
    const size_t stride = size_t(width) * 3;
    std::memset(rgb, 0, stride);
    std::memset(rgb + stride * size_t(height - 1), 0, stride);
    for (int y = 0; y < height; ++y) {
        BYTE* row = rgb + stride * size_t(y);
        std::memset(row, 0, 3);
        std::memset(row + stride - 3, 0, 3);
    }
}

void AddDropShadowRGB(const BYTE* rgb, int width, int height, COLORREF canvas, BYTE* target)
{
    const int W = width + 20, H = height + 20;
    VsPixelBuffer mask = BlurredFramePlane(W, H, 10, 3.2);
    const BYTE* m = mask.Data();
    const int k[3] = {GetRValue(canvas), GetGValue(canvas), GetBValue(canvas)};
    const size_t count = size_t(W) * size_t(H);
    for (size_t i = 0; i < count; ++i) {
        BYTE* p = target + i * 3;
        for (int c = 0; c < 3; ++c) {
            const int v = k[c] + m[i] - 255;
            p[c] = BYTE(v < 1 ? 0 : v);
        }
    }
    const size_t stride = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(target + (size_t(y + 7) * W + 7) * 3, rgb + stride * size_t(y), stride);
}
