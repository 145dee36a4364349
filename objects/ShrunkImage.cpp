/*
 * Makes a smaller 32-bit copy of an image and leaves the source as it was.
 */
#include "objects/ShrunkImage.h"

#include "platform/framework/Exceptions.h"
#include "raster/DIBSection.h"
#include "raster/TwoPassScale.h"

#include <algorithm>

CShrunkImage ShrinkImage(const CDIBSection& image, int amountX, int amountY)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    CShrunkImage s;
    // Of a side of 100, amount 10 leaves 90 and amount 99 leaves 1, but amount 100 leaves all 100.
    s.width = amountX >= 0 && amountX < W ? std::max(W - amountX, 1) : W;
    s.height = amountY >= 0 && amountY < H ? std::max(H - amountY, 1) : H;
    s.pixels = VsPixelBuffer(size_t(s.width) * size_t(s.height) * 4);
    if (!s.pixels) AfxThrowMemoryException();
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(image.GetBits(), UINT(W), UINT(H), s.pixels.Data(),
                                                          UINT(s.width), UINT(s.height));
    return s;
}
