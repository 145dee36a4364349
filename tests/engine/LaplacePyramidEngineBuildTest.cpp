// The engine library's build of the Laplacian pyramid (these tests compile
// with TORVANE_BUILD): in namespace torvane, on the engine's integer image,
// with an opaque output and a Gaussian pyramid of alpha bytes.
#include "raster/LaplacePyramid.h"

#include "common/NoiseBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace laplace_pyramid_engine_build_test {

using torvane::CLaplacePyramid;

TEST(LaplacePyramidEngineBuild, CollapseIsExactAndTheOutputOpaque)
{
    const int width = 37, height = 21;
    const std::vector<BYTE> bgra = NoiseBytes(size_t(width) * height * 4, 9);
    CLaplacePyramid pyramid;
    pyramid.BuildFromBGRA(bgra.data(), width, height, 8);
    EXPECT_EQ(pyramid.GetLevelCount(), 5); // 37x21, 19x11, 10x6, 5x3, 3x2; 2x1 stops
    pyramid.Collapse();
    std::vector<BYTE> out(bgra.size(), 0);
    pyramid.ToBGRA(out.data(), width, height);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i % 4 == 3 ? 255 : bgra[i]) << i;
}

TEST(LaplacePyramidEngineBuild, AlphaPyramidIsGaussian)
{
    const int width = 8, height = 6;
    std::vector<BYTE> bgra(size_t(width) * height * 4, 0);
    for (int i = 0; i < width * height; ++i) bgra[i * 4 + 3] = 200;
    bgra[3] = 0; // pixel (0, 0) transparent

    CLaplacePyramid pyramid;
    pyramid.BuildFromBGRA(bgra.data(), width, height, 8);
    pyramid.BuildAlphaPyramid(bgra.data(), width, height, 8);
    EXPECT_EQ(pyramid.GetLevelCount(), 0); // the colour levels are freed
    // 8x6, 4x3, 2x2; 1x1 would fall below 2.
    ASSERT_NE(pyramid.GetPlane(2), nullptr);
    EXPECT_EQ(pyramid.GetPlane(3), nullptr);
    EXPECT_EQ(pyramid.GetPlane(-1), nullptr);
    EXPECT_EQ(pyramid.GetPlane(0)[0], 0);
    EXPECT_EQ(pyramid.GetPlane(0)[1], 200);
    // The repeated corner weighs 121 of 256: 200 x 135 / 256.
    EXPECT_EQ(pyramid.GetPlane(1)[0], 105);
    EXPECT_EQ(pyramid.GetPlane(1)[11], 200);

    pyramid.BuildAlphaPyramid(bgra.data(), width, height, 1);
    EXPECT_EQ(pyramid.GetPlane(1), nullptr);
}

}  // namespace laplace_pyramid_engine_build_test
