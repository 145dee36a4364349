// The time base of the animation writers: which rendered frames an output
// takes, the delay of each, the GIF delay and the sprite's cell count.

#include "animation/AnimTimeBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace anim_time_base_test {

// The time base is taken by value, so walking it to the end leaves the caller's where it stood and
// its delays can still be read. The cap of 100000 frames turns a walk that never reaches AtEnd
// into a failed comparison instead of a hang.
std::vector<int> Visited(CAnimTimeBase timeBase)
{
    std::vector<int> frames;
    while (!timeBase.AtEnd() && frames.size() < 100000) {
        frames.push_back(timeBase.Index());
        timeBase.Advance();
    }
    return frames;
}

struct Case {
    const char* name;
    int documentFps, exportFps, change;
    float speed;
    int count;
    std::vector<int> frames;
    int delayMs, gifDelay;
};

TEST(AnimTimeBase, FramesAndDelays)
{
    // With change off the export rate is ignored: 30 fps gives 1000 / 30 = 33 ms although
    // exportFps is 15. At 15 of 30 fps the walk steps by two and, as 10 would lie past the end,
    // takes the last frame 9 as well. Speed shortens the delay only: 66.7 ms at speed 2 becomes
    // 33, with the same frames.
    const std::vector<Case> cases = {
        {"30 fps, change off", 30, 15, 0, 1.0f, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 33, 3},
        {"15 of 30 fps", 30, 15, 1, 1.0f, 10, {0, 2, 4, 6, 8, 9}, 66, 7},
        {"60 of 30 fps", 30, 60, 1, 1.0f, 4, {0, 0, 1, 1, 2, 2, 3, 3}, 16, 2},
        {"speed 2 at 15 fps", 30, 15, 1, 2.0f, 10, {0, 2, 4, 6, 8, 9}, 33, 3},
        {"a third ends on the last", 30, 10, 1, 1.0f, 10, {0, 3, 6, 9}, 100, 10},
        {"a single frame", 30, 15, 0, 1.0f, 1, {0}, 33, 3},
        {"no frames", 30, 15, 0, 1.0f, 0, {}, 33, 3},
        {"1 fps at speed 0.1", 30, 1, 1, 0.1f, 2, {0, 1}, 10000, 1000},
    };
    for (const Case& c : cases) {
        CAnimExportSettings settings;
        settings.documentFps = c.documentFps;
        settings.exportFps = c.exportFps;
        settings.change = c.change;
        settings.playbackSpeed = c.speed;
        const CAnimTimeBase timeBase(settings, c.count);
        EXPECT_EQ(Visited(timeBase), c.frames) << c.name;
        EXPECT_EQ(timeBase.DelayMs(), c.delayMs) << c.name;
        EXPECT_EQ(timeBase.GifDelay(), c.gifDelay) << c.name;
    }
}

TEST(AnimTimeBase, GifDelayIsRoundedAndHeldTo10000Ms)
{
    // GIF delays count hundredths of a second, so 33 ms is 3.3 and gives 3, while 66 ms is 6.6 and
    // gives 7. Anything above 10000 ms is held to 1000, and a negative delay becomes 0.
    EXPECT_EQ(CAnimTimeBase::GifDelayOf(33), 3);
    EXPECT_EQ(CAnimTimeBase::GifDelayOf(66), 7);
    EXPECT_EQ(CAnimTimeBase::GifDelayOf(10000), 1000);
    EXPECT_EQ(CAnimTimeBase::GifDelayOf(25000), 1000);
    EXPECT_EQ(CAnimTimeBase::GifDelayOf(-40), 0);
}

TEST(AnimTimeBase, RatesBelowOneAndTinyStepsStillEnd)
{
    CAnimExportSettings settings;
    settings.exportFps = 0;
    settings.change = 1;
    settings.documentFps = 0;
    settings.playbackSpeed = 0.0f;
    const CAnimTimeBase raised(settings, 3);
    // The constructor writes the raised rate back into the caller's settings, so the settings
    // cannot be const and later code sees 1, not 0.
    EXPECT_EQ(settings.exportFps, 1); // raised in the settings too
    EXPECT_EQ(raised.DelayMs(), 10000);
    EXPECT_EQ(Visited(raised), (std::vector<int>{0, 1, 2}));

    // At most 1000 frames a second: one rendered frame gives about 1000.
    settings.documentFps = 1;
    settings.exportFps = 2000000000;
    settings.playbackSpeed = 1.0f;
    const CAnimTimeBase tiny(settings, 1);
    EXPECT_EQ(tiny.DelayMs(), 1);
    // The tolerance leaves room for rounding in about a thousand fractional steps.
    EXPECT_NEAR(double(Visited(tiny).size()), 1000.0, 2.0);
}

TEST(AnimTimeBase, SkippingAnUnloadedFrameMovesOneFrameWithoutTheLastFrameRule)
{
    CAnimExportSettings settings;
    settings.documentFps = 30;
    settings.exportFps = 15;
    settings.change = 1;
    CAnimTimeBase timeBase(settings, 10);
    // Four steps of two reach 8. Another Advance would stop at 9 by the last frame rule, whereas
    // SkipUnloaded goes from 8 to 9 and then to 10, the end.
    for (int i = 0; i < 4; ++i) timeBase.Advance(); // at 8
    ASSERT_EQ(timeBase.Index(), 8);
    timeBase.SkipUnloaded();
    EXPECT_EQ(timeBase.Index(), 9);
    timeBase.SkipUnloaded();
    EXPECT_TRUE(timeBase.AtEnd());
}

TEST(AnimTimeBase, SpriteCellsAreTheFramesTheWalkVisits)
{
    CAnimExportSettings settings;
    settings.documentFps = 30;
    EXPECT_EQ(CAnimTimeBase(settings, 10).CountCells(), 10);
    EXPECT_EQ(CAnimTimeBase(settings, 31).CountCells(), 31);
    settings.change = 1;
    settings.exportFps = 15;
    // 0, 2, 4, 6, 8 and the last one once more.
    EXPECT_EQ(CAnimTimeBase(settings, 10).CountCells(), 6);
    settings.exportFps = 60;
    EXPECT_EQ(CAnimTimeBase(settings, 10).CountCells(), 20);
    EXPECT_EQ(CAnimTimeBase(settings, 0).CountCells(), 0);
    // Counted from the start, wherever the time base stands.
    CAnimTimeBase walked(settings, 10);
    // Two half steps bring the walk to frame 1; the count must still be all 20 cells, not the 18
    // that remain.
    walked.Advance();
    walked.Advance();
    EXPECT_EQ(walked.CountCells(), 20);
}

TEST(AnimTimeBase, GifDelaysAddUpToTheOutputsLength)
{
    struct Case {
        int documentFps, exportFps, change;
        float speed;
        int frames;
        std::vector<int> first;
    };
    const Case cases[] = {
        {30, 0, 0, 1.0f, 31, {3, 4, 3, 3, 4, 3}},
        {24, 0, 0, 1.0f, 48, {4, 4, 5, 4, 4, 4}},
        {25, 0, 0, 1.0f, 50, {4, 4, 4, 4}},
        {30, 12, 1, 0.5f, 30, {17, 16, 17}},
        // Ten seconds a frame at most.
        {30, 1, 1, 0.1f, 3, {1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        CAnimExportSettings s;
        s.documentFps = c.documentFps, s.exportFps = c.exportFps, s.change = c.change, s.playbackSpeed = c.speed;
        CAnimTimeBase timeBase(s, c.frames);
        // Speed counts only when change is on, and the ten second limit applies before the sum is
        // compared.
        const double exactMs = std::min(1000.0 / timeBase.Rate() / (c.change ? c.speed : 1.0f), 10000.0);
        int n = 0, sum = 0;
        // n is the position in the output, not the rendered frame. Each delay is the difference of
        // two rounded running totals: at 30 fps the totals 3.33, 6.67 and 10 round to 3, 7 and 10,
        // which gives 3, 4, 3.
        for (; !timeBase.AtEnd(); timeBase.Advance(), ++n) {
            const int delay = timeBase.GifDelayAt(n);
            if (size_t(n) < c.first.size()) EXPECT_EQ(delay, c.first[size_t(n)]) << c.documentFps << " frame " << n;
            sum += delay;
        }
        // Only the final total is rounded, so the sum is at most half a hundredth off, however
        // many frames there are.
        EXPECT_NEAR(sum, n * exactMs / 10.0, 0.5) << c.documentFps << "/" << c.exportFps;
    }
}

}  // namespace anim_time_base_test
