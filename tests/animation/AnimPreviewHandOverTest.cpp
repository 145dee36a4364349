// The preview of frames being rendered: the reduction to the shown size, on
// the pool or on one thread, and the hand-over that keeps the newest frame.

#include "animation/AnimPreviewHandOver.h"
#include "raster/DIBSection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace anim_preview_hand_over_test {

// An opaque frame of noise.
void MakeNoise(CDIBSection& frame, int w, int h)
{
    frame.Create(w, h);
    uint32_t state = 12345;
    BYTE* p = frame.GetBits();
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i, p += 4) {
        for (int c = 0; c < 3; ++c) {
            state = state * 1664525u + 1013904223u;
            p[c] = BYTE(state >> 24);
        }
        p[3] = 255;
    }
}

// Top-down R, G, B, each the rounded mean of its factor × factor block.
std::vector<BYTE> BlockMeans(const CDIBSection& frame, int factor)
{
    const int w = frame.GetWidth() / factor, h = frame.GetHeight() / factor;
    std::vector<BYTE> rgb;
    const unsigned a = 255u * unsigned(factor * factor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 2; c >= 0; --c) {
                unsigned sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const int row = frame.GetHeight() - 1 - (y * factor + dy);
                        sum += frame.GetBits()[(size_t(row) * frame.GetWidth() + size_t(x * factor + dx)) * 4 + c];
                    }
                rgb.push_back(BYTE((sum * 255u + a / 2) / a));
            }
    return rgb;
}

TEST(AnimPreview, OpaqueFramesReduceToTheRoundedMeanOfEachBlock)
{
    // A box of 30 × 20 units: the frame's size picks the factor; 9 and 11 take the general path.
    for (int factor : {2, 3, 4, 8, 9, 11}) {
        CDIBSection frame;
        MakeNoise(frame, 30 * factor, 20 * factor);
        const std::vector<BYTE> expected = BlockMeans(frame, factor);
        for (bool parallel : {true, false}) {
            const std::string at = "factor " + std::to_string(factor) + (parallel ? " on the pool" : " alone");
            const CAnimPreviewPixels made = MakeAnimPreview(frame, 0, {30, 20, 1}, parallel);
            ASSERT_EQ(made.width, 30) << at;
            ASSERT_EQ(made.height, 20) << at;
            EXPECT_TRUE(made.rgb == expected) << at;
        }
    }
    // A frame that fits the box is shown as it is.
    CDIBSection small;
    MakeNoise(small, 20, 10);
    EXPECT_TRUE(MakeAnimPreview(small, 0, {30, 20, 1}, false).rgb == BlockMeans(small, 1));
    EXPECT_TRUE(MakeAnimPreview(CDIBSection(), 0, {30, 20, 1}, false).rgb.empty());
}

// A frame between two whole multiples of the box: the box step, then the
// rest of the way by area. Left half red and right half blue show pure at
// their outer columns, blend only near the middle, and keep the frame's mean.
TEST(AnimPreview, FramesBetweenWholeFactorsKeepTheirColoursAndMean)
{
    for (const int w : {75, 63, 117}) { // 2.5, 2.1 and 3.9 times the box's 30 × 20 units
        const int h = w * 2 / 3;
        CDIBSection frame;
        frame.Create(w, h);
        double frameRed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* p = frame.GetBits() + (size_t(y) * w + x) * 4;
                const bool left = x < w / 2;
                p[0] = left ? 0 : 255, p[1] = 0, p[2] = left ? 255 : 0, p[3] = 255;
                frameRed += p[2];
            }
        const std::string at = "width " + std::to_string(w);
        const CAnimPreviewPixels made = MakeAnimPreview(frame, 0, {30, 20, 1}, false);
        ASSERT_EQ(made.width, 30) << at;
        ASSERT_EQ(made.height, 20) << at;
        double shownRed = 0;
        for (int y = 0; y < 20; ++y) {
            const BYTE* row = made.rgb.data() + size_t(y) * 30 * 3;
            EXPECT_EQ(row[0], 255) << at;
            EXPECT_EQ(row[2], 0) << at;
            EXPECT_EQ(row[29 * 3], 0) << at;
            EXPECT_EQ(row[29 * 3 + 2], 255) << at;
            for (int x = 0; x < 30; ++x) {
                EXPECT_EQ(row[x * 3 + 1], 0) << at;
                EXPECT_NEAR(row[x * 3] + row[x * 3 + 2], 255, 1) << at << " x " << x; // each rounded
                shownRed += row[x * 3];
            }
        }
        EXPECT_NEAR(shownRed / (30 * 20), frameRed / (double(w) * h), 4.0) << at;
    }
}

TEST(AnimPreview, TheHandOverKeepsTheNewestFrameAndRefusesDroppedOnes)
{
    auto pixels = [](BYTE value) {
        CAnimPreviewPixels p;
        p.rgb.assign(3, value);
        p.width = p.height = 1;
        return p;
    };
    CAnimPreviewHandOver handOver;
    CAnimPreviewPixels taken;
    EXPECT_FALSE(handOver.Take(taken));
    const size_t first = handOver.NextOrder(), second = handOver.NextOrder();
    // Frames finish in any order: the second's preview stays, the first's comes too late.
    handOver.Offer(second, pixels(2));
    EXPECT_FALSE(handOver.IsWanted(first));
    handOver.Offer(first, pixels(1));
    ASSERT_TRUE(handOver.Take(taken));
    EXPECT_EQ(taken.rgb[0], 2);
    EXPECT_FALSE(handOver.Take(taken));

    // A drop forgets what waits and refuses every frame numbered before it.
    const size_t third = handOver.NextOrder();
    EXPECT_TRUE(handOver.IsWanted(third));
    handOver.Offer(third, pixels(3));
    const size_t fourth = handOver.NextOrder();
    handOver.Drop();
    EXPECT_FALSE(handOver.Take(taken));
    EXPECT_FALSE(handOver.IsWanted(fourth));
    handOver.Offer(fourth, pixels(4));
    EXPECT_FALSE(handOver.Take(taken));
    const size_t fifth = handOver.NextOrder();
    handOver.Offer(fifth, pixels(5));
    ASSERT_TRUE(handOver.Take(taken));
    EXPECT_EQ(taken.rgb[0], 5);
}

// Previews are made about once per displayed frame, and always for the
// newest frame, so the last frame of a rendering is the one left shown.
TEST(AnimPreview, APreviewIsDueForTheNewestFrameOrOncePerPeriod)
{
    CAnimPreviewPixels one;
    one.rgb.assign(3, 1);
    one.width = one.height = 1;
    CAnimPreviewHandOver handOver;
    const size_t first = handOver.NextOrder(), second = handOver.NextOrder();
    EXPECT_TRUE(handOver.IsDue(second));
    const auto offered = std::chrono::steady_clock::now();
    handOver.Offer(first, one);
    const size_t third = handOver.NextOrder(), fourth = handOver.NextOrder();
    const bool olderDue = handOver.IsDue(third);
    if (std::chrono::steady_clock::now() - offered < kAnimPreviewPeriod) {
        EXPECT_FALSE(olderDue);
    }
    EXPECT_TRUE(handOver.IsDue(fourth));
    std::this_thread::sleep_for(kAnimPreviewPeriod + std::chrono::milliseconds(2));
    EXPECT_TRUE(handOver.IsDue(third));
    EXPECT_FALSE(handOver.IsDue(first)); // already shown
    handOver.Drop();
    EXPECT_FALSE(handOver.IsDue(fourth));
}

}  // namespace anim_preview_hand_over_test
