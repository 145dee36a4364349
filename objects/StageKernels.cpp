#include "objects/StageKernels.h"

#include "effects/GaussianBlur.h"
#include "platform/framework/Exceptions.h"
#include "raster/TwoPassScale.h"

#include <utility>

namespace {
// A resized picture larger than this is not made: a scale or size read
// from a file must not ask for more than a render can hold.
constexpr unsigned long long kMaxPictureBytes = 1ull << 30;
} // namespace

VsPixelBuffer ZeroPlane(size_t bytes)
{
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

void CStagePicture::Resize(long long targetWidth, long long targetHeight)
{
    if (!pixels || width < 1 || height < 1 || targetWidth < 1 || targetHeight < 1) return;
    if (targetWidth == width && targetHeight == height) return;
    const unsigned long long bytes = (unsigned long long)targetWidth * (unsigned long long)targetHeight * 3;
    if (bytes > kMaxPictureBytes) return;
    VsPixelBuffer target{size_t(bytes)};
    if (!target) AfxThrowMemoryException();
    if (!C2PassScale<CBilinearFilter, CDataRGB_UBYTE>().Scale(pixels, UINT(width), UINT(height), target.Data(),
                                                              UINT(targetWidth), UINT(targetHeight)))
        return;
    copy = std::move(target);
    pixels = copy.Data();
    width = int(targetWidth);
    height = int(targetHeight);
}
