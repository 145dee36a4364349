#include "objects/FloodFill.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace flood_fill_test {

using Bgr = std::array<BYTE, 3>;

// A picture of width × height pixels of one colour, alpha 255.
struct Picture {
    int width, height;
    std::vector<BYTE> pixels;

    Picture(int w, int h, Bgr colour) : width(w), height(h), pixels(size_t(w) * h * 4)
    {
        for (int i = 0; i < w * h; ++i)
            Set(i % w, i / w, colour);
    }
    void Set(int x, int y, Bgr colour)
    {
        BYTE* p = &pixels[(size_t(y) * width + x) * 4];
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
        p[3] = 255;
    }
    int Alpha(int x, int y) const { return pixels[(size_t(y) * width + x) * 4 + 3]; }
};

const Bgr kLeft = {10, 20, 30}, kRight = {200, 100, 50};


TEST(FloodFill, FillsTheRegionWithinTheToleranceAndSoftensItsEdge)
{
    Picture picture(8, 4, kLeft);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            picture.Set(x, y, kRight);
    EXPECT_EQ(CFloodFill().Fill(picture.pixels.data(), 8, 4, 1, 1, 0, 1, 5), 1);
    // Softening by 0.1: the last filled column takes 0.1 × 85, the first
    // untouched one 0.1 × 170 + 0.9 × 255.
    const int expected[8] = {0, 0, 0, 8, 246, 255, 255, 255};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(picture.Alpha(x, y), expected[x]) << x << "," << y;
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
        EXPECT_EQ(picture.pixels[i], i % 32 < 16 ? kLeft[0] : kRight[0]);
}

TEST(FloodFill, ToleranceAndFourConnectivityBoundTheRegion)
{
    // Seed colour in a 7 × 7 picture of kRight; a pixel 5 away is taken, one
    // 6 away is not, and a diagonal neighbour is never reached.
    Picture picture(7, 7, kRight);
    picture.Set(1, 1, kLeft);
    picture.Set(2, 1, {15, 25, 35});
    picture.Set(3, 1, {16, 20, 30});
    picture.Set(2, 2, kLeft);
    picture.Set(3, 3, kLeft);
    std::vector<BYTE> before = picture.pixels;
    CFloodFill().Fill(picture.pixels.data(), 7, 7, 1, 1, 0, 1, 5);
    // The mean of a filled pixel's neighbourhood shows in its alpha; a pixel
    // left alone keeps most of its 255.
    EXPECT_LT(picture.Alpha(1, 1), 128);
    EXPECT_LT(picture.Alpha(2, 1), 128);
    EXPECT_LT(picture.Alpha(2, 2), 128);
    EXPECT_GT(picture.Alpha(3, 1), 200);
    EXPECT_GT(picture.Alpha(3, 3), 200);

    // Tolerance 0: only exact colours.
    picture.pixels = before;
    CFloodFill().Fill(picture.pixels.data(), 7, 7, 1, 1, 0, 1, 0);
    EXPECT_LT(picture.Alpha(1, 1), 128);
    EXPECT_GT(picture.Alpha(2, 1), 200);
    EXPECT_GT(picture.Alpha(2, 2), 200);
}

TEST(FloodFill, TransparentPixelsPassTheFillOn)
{
    // The seed's own alpha does not matter, nor does that of the pixels on the way.
    Picture picture(5, 1, kLeft);
    picture.pixels[3] = 0;
    picture.pixels[2 * 4 + 3] = 0;
    CFloodFill().Fill(picture.pixels.data(), 5, 1, 0, 0, 0, 1, 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(picture.Alpha(x, 0), 0) << x;
}

TEST(FloodFill, EdgesAndBadArguments)
{
    Picture one(1, 1, kLeft);
    EXPECT_EQ(CFloodFill().Fill(one.pixels.data(), 1, 1, 0, 0, 0, 1, 5), 1);
    EXPECT_EQ(one.Alpha(0, 0), 0);

    Picture corner(4, 3, kLeft);
    EXPECT_EQ(CFloodFill().Fill(corner.pixels.data(), 4, 3, 3, 2, 0, 1, 0), 1);
    EXPECT_EQ(corner.Alpha(0, 0), 0);

    Picture picture(4, 3, kLeft);
    const std::vector<BYTE> before = picture.pixels;
    EXPECT_EQ(CFloodFill().Fill(nullptr, 4, 3, 0, 0, 0, 1, 5), 0);
    EXPECT_EQ(CFloodFill().Fill(picture.pixels.data(), 4, 3, 4, 0, 0, 1, 5), 0);
    EXPECT_EQ(CFloodFill().Fill(picture.pixels.data(), 4, 3, 0, -1, 0, 1, 5), 0);
    EXPECT_EQ(CFloodFill().Fill(picture.pixels.data(), 0, 3, 0, 0, 0, 1, 5), 0);
    EXPECT_EQ(picture.pixels, before);
}

}  // namespace flood_fill_test
