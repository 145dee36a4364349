// The engine library compiles the resampler with TORVANE_BUILD: its byte data
// is summed in single precision, three-byte pixels truncated, four-byte
// pixels rounded. The data names stand for other types there, so this file
// shares nothing with the program's instantiations.
#define TORVANE_BUILD 1
#include "raster/TwoPassScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace two_pass_scale_engine_build_test {

template <class Data>
std::vector<BYTE> Doubled(const std::vector<BYTE>& source)
{
    const UINT width = static_cast<UINT>(source.size() / Data::Channels);
    std::vector<BYTE> target(source.size() * 2);
    C2PassScale<CBilinearFilter, Data>().Scale(source.data(), width, 1, target.data(), width * 2, 1);
    return target;
}

TEST(TwoPassScaleEngineBuild, ByteDataRules)
{
    // The half position between 0 and 255 sums to 127.5.
    EXPECT_EQ(Doubled<CDataBYTE>({0, 255})[1], 127);
    EXPECT_EQ(Doubled<CDataRGB_UBYTE>({0, 0, 0, 255, 255, 255})[3], 127);
    EXPECT_EQ(Doubled<CDataRGBA_UBYTE>({0, 0, 0, 0, 255, 255, 255, 255})[4], 128);
}

}  // namespace two_pass_scale_engine_build_test
