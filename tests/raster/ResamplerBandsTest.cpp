#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "raster/ResizeBiCubic.h"
#include "raster/RotateByShear.h"
#include "raster/TwoPassScale.h"

#include "common/PinnedPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace resampler_bands_test {

// A progress callback that never stops: the passes then run in order on the
// calling thread, the way they always ran.
int GoOn(BYTE) { return 1; }
int GoOnShear(int) { return 1; }

template <class Element>
std::vector<Element> RandomElements(size_t count, unsigned seed)
{
    std::vector<Element> v(count);
    for (Element& e : v) {
        seed = seed * 1103515245u + 12345u;
        e = static_cast<Element>((seed >> 16) % 251) / (sizeof(Element) == 1 ? Element(1) : Element(3));
    }
    return v;
}

template <class Filter, class Data>
std::vector<typename Data::Element> Scale(const std::vector<typename Data::Element>& source, UINT sw, UINT sh, UINT tw,
                                          UINT th, bool inOrder)
{
    std::vector<typename Data::Element> target(size_t(tw) * th * Data::Channels);
    C2PassScale<Filter, Data> scaler(inOrder ? GoOn : nullptr);
    EXPECT_EQ(scaler.Scale(source.data(), sw, sh, target.data(), tw, th), target.data());
    return target;
}

std::vector<DWORD> Shear(const std::vector<DWORD>& source, uint32_t w, uint32_t h, double degrees, bool inOrder)
{
    CRotateByShearRGB rotator(inOrder ? GoOnShear : nullptr);
    CRotateSize size{};
    DWORD* turned = rotator.Rotate(source.data(), {w, h}, degrees, size, 0xFF000000u);
    std::vector<DWORD> out(turned, turned + size_t(size.width) * size.height);
    out.push_back(size.width);
    rotator.FreeImage(turned);
    return out;
}

// The resamplers run their lines in bands on the pool when nobody watches
// the progress: the same values as the ordered run, at one thread and eight.
TEST(ResamplerBands, PoolRunsGiveTheOrderedRunsValues)
{
    const UINT w = 500, h = 360;
    const auto bytes = RandomElements<BYTE>(size_t(w) * h * 4, 3);
    const auto floats = RandomElements<float>(size_t(w) * h * 2, 5);
    std::vector<DWORD> pixels(size_t(w) * h);
    std::memcpy(pixels.data(), bytes.data(), pixels.size() * 4);
    struct Case {
        const char* name;
        std::function<bool()> same;  // the pool run against the ordered run
    } cases[] = {
        {"reduce RGBA", [&] {
             return Scale<CBilinearFilter, CDataRGBA_UBYTE>(bytes, w, h, 301, 199, false) ==
                    Scale<CBilinearFilter, CDataRGBA_UBYTE>(bytes, w, h, 301, 199, true);
         }},
        {"enlarge grey", [&] {
             return Scale<CBlackmanFilter, CDataBYTE>(bytes, w, h, 1333, 777, false) ==
                    Scale<CBlackmanFilter, CDataBYTE>(bytes, w, h, 1333, 777, true);
         }},
        {"warp grid floats", [&] {
             return Scale<CBilinearFilter, CDataFLOAT2>(floats, w, h, 900, 300, false) ==
                    Scale<CBilinearFilter, CDataFLOAT2>(floats, w, h, 900, 300, true);
         }},
        {"shear 30", [&] { return Shear(pixels, w, h, 30, false) == Shear(pixels, w, h, 30, true); }},
        {"shear -20", [&] { return Shear(pixels, w, h, -20, false) == Shear(pixels, w, h, -20, true); }},
        {"shear 100", [&] { return Shear(pixels, w, h, 100, false) == Shear(pixels, w, h, 100, true); }},
    };
    for (int threads : {1, 8}) {
        CWorkerPool::Shared().SetThreadCount(threads);
        for (const Case& c : cases)
            EXPECT_TRUE(c.same()) << c.name << " at " << threads << " threads";
    }
    CWorkerPool::Shared().SetThreadCount(0);
}

// The B-spline resize runs its target rows in bands on the pool: bytes pinned
// as the serial loop made them, the same at one thread and eight.
TEST(ResamplerBands, BiCubicResizesKeepTheirBytesAtAnyThreadCount)
{
    const UINT w = 400, h = 300;
    const std::vector<BYTE> rgb = PhotoLikePicture(w, h, 3), rgba = PhotoLikePicture(w, h, 4, 9);
    for (int threads : {1, 8}) {
        CWorkerPool::Shared().SetThreadCount(threads);
        std::vector<BYTE> larger(size_t(917) * 633 * 3), smaller(size_t(151) * 97 * 4);
        CResizeBiCubic resizer;
        resizer.Resize(rgb.data(), w, h, larger.data(), 917, 633);
        resizer.SetBytesPerPixel(4);
        resizer.Resize(rgba.data(), w, h, smaller.data(), 151, 97);
        EXPECT_EQ(Digest(larger), 0x87ac79ffc8086d41ull) << threads;
        EXPECT_EQ(Digest(smaller), 0x953ef8ada7031059ull) << threads;
    }
    CWorkerPool::Shared().SetThreadCount(0);
}

}  // namespace resampler_bands_test
