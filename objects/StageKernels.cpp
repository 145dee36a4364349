/*
 * Makes zeroed and blurred byte planes, works out drop-effect geometry and resamples a picture for
 * a larger render. BlurredCopy joins the two plane helpers: it takes a fresh plane, copies the
 * source in and blurs that in place. A failed allocation raises the framework's memory exception,
 * while a resize that is refused leaves the picture as it was.
 */
#include "objects/StageKernels.h"

#include "objects/CurveMath.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "raster/GaussianBlur.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// A resized picture larger than this is not made: a scale or size read
// from a file must not ask for more than a render can hold.
constexpr unsigned long long kMaxPictureBytes = 1ull << 30;
// Far beyond any blur a drop effect makes.
constexpr int kMaxDropMargin = 4096;
} // namespace

VsPixelBuffer ZeroPlane(size_t bytes)
{
    // A request for zero bytes still allocates one, so the test below looks at a real buffer even
    // for an empty plane.
    VsPixelBuffer plane(bytes ? bytes : 1, true);
    if (!plane) AfxThrowMemoryException();
    return plane;
}

void BlurPlane(BYTE* plane, int width, int height, int profile, double radius)
{
    GaussianBlur blur;
    blur.SetProfile(profile);
    blur.Apply(plane, width, height, radius, 0);
}

VsPixelBuffer BlurredCopy(const BYTE* plane, int width, int height, int profile, double radius)
{
    const size_t count = size_t(width) * size_t(height);
    VsPixelBuffer copy = ZeroPlane(count);
    std::memcpy(copy.Data(), plane, count);
    BlurPlane(copy.Data(), width, height, profile, radius);
    return copy;
}

int DropImageMarginOf(int stored) { return std::clamp(stored, 0, kMaxDropMargin); }

void DropShift(int angle, int offset, int renderScale, int& dx, int& dy)
{
    const double radians = angle * kObjectAnglePi / 180.0;
    const double reach = double(offset) * renderScale;
    // Fractions are cut toward zero, so opposite angles mirror each other: offset 5 at scale 2 and
    // 45 degrees gives 7.07, hence 7 and 7; 225 degrees gives -7 and -7.
    dx = TruncToInt(std::cos(radians) * reach);
    dy = TruncToInt(std::sin(radians) * reach);
}

void CStagePicture::Resize(long long targetWidth, long long targetHeight)
{
    if (!pixels || width < 1 || height < 1 || targetWidth < 1 || targetHeight < 1) return;
    if (targetWidth == width && targetHeight == height) return;
    // Three bytes per pixel: 20000 × 20000 needs 1.2 billion bytes and is refused, 10000 × 10000
    // needs 300 million and passes.
    const unsigned long long bytes = (unsigned long long)targetWidth * (unsigned long long)targetHeight * 3;
    if (bytes > kMaxPictureBytes) return;
    VsPixelBuffer target{size_t(bytes)};
    if (!target) AfxThrowMemoryException();
    if (!C2PassScale<CBilinearFilter, CDataRGB_UBYTE>().Scale(pixels, UINT(width), UINT(height), target.Data(),
                                                              UINT(targetWidth), UINT(targetHeight)))
        return;
    // Replaced only after scaling, because pixels may point into the copy left by an earlier
    // resize.
    copy = std::move(target);
    pixels = copy.Data();
    width = int(targetWidth);
    height = int(targetHeight);
}
