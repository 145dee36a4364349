// Every effect file the program ships runs through the library's exports
// alone: it loads, publishes sliders, ends its run with a picture of the
// input's size that differs from the input, and gives the same bytes again,
// whatever the host drew from its own random sequence before it loaded and
// before it ran the effect. A preview on a reduced copy shows what the full
// run gives, reduced. An abort at any moment of a run leaves no trace.

#include "engine/GraphTestNodes.h"
#include "engine/ScopedHome.h"
#include "engine/TorvaneApi.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Random.h"
#include "platform/framework/Time.h"
#include "tools/factory/SamplePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace factory_effects_test {

std::vector<std::filesystem::path> Effects(const char* category)
{
    std::vector<std::filesystem::path> found;
    const std::filesystem::path folder = std::filesystem::path(VsProgramFolder().ToUtf8()) / category;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".nodfx")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// hostDraws: numbers the host drew from the thread's sequence before the
// load and again before the run (a dialog opened, and Process pressed, after
// other work).
std::vector<unsigned char> RunEffect(const std::filesystem::path& effect, factory::SamplePixels picture, int hostDraws = 0)
{
    VsSrand(1);
    for (int i = 0; i < hostDraws; ++i)
        VsRand();
    torvane_ReInitGraph();
    const std::wstring wide = effect.wstring();
    EXPECT_EQ(torvane_LoadNodfx(wide.c_str()), 1);
    EXPECT_GE(torvane_GetNumParams(), 1) << "the parameter panel shows the effect's sliders";
    // Grain, clouds, scattering and ripples draw from the random sequence of
    // the thread that runs them: a run starts it afresh, so the host's draws
    // change nothing.
    for (int i = 0; i < hostDraws; ++i)
        VsRand();
    EXPECT_EQ(torvane_ProcessFullImageNoMT(picture.bgra.data(), picture.width, picture.height, nullptr), 1);
    EXPECT_EQ(torvane_HasErrors(), 0);
    int width = 0;
    int height = 0;
    torvane_GetOutputSize(width, height);
    EXPECT_EQ(width, picture.width);
    EXPECT_EQ(height, picture.height);
    std::vector<unsigned char> out(static_cast<size_t>(picture.width) * picture.height * 4);
    if (width == picture.width && height == picture.height)
        EXPECT_EQ(torvane_GetOutputBuffer(out.data(), width, height), 1);
    return out;
}

void RunAll(const char* category, size_t atLeast, const factory::SamplePixels& picture)
{
    ScopedHome home("docs");
    const auto effects = Effects(category);
    EXPECT_GE(effects.size(), atLeast);
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.filename().string());
        const std::vector<unsigned char> first = RunEffect(effect, picture);
        EXPECT_TRUE(first != picture.bgra) << "the effect changes the picture";
        EXPECT_TRUE(RunEffect(effect, picture, 37) == first)
            << "a second run, loaded after the host drew other numbers, gives the same picture";
    }
    torvane_CleanMemory();
}

// The picture reduced by factor with a box filter.
std::vector<unsigned char> Reduce(const std::vector<unsigned char>& bgra, int width, int height, int factor)
{
    const int w = width / factor, h = height / factor;
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i)
                        sum += bgra[(static_cast<size_t>(y * factor + j) * width + x * factor + i) * 4 + c];
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<unsigned char>(sum / (factor * factor));
            }
    return out;
}

using Clock = std::chrono::steady_clock;
constexpr unsigned kRunDone = 32813, kRunAborted = 32817, kRunProgress = 2049;

// Threaded runs asked sooner than the engine's guard after the last one are
// refused: the clock steps past it before every start.
DWORD g_steppedNow = 500000;
DWORD SteppedClock()
{
    return g_steppedNow;
}

// Starts a threaded final run of the loaded effect on picture, as the effect
// dialog does.
void StartRun(std::vector<unsigned char>& picture, int width, int height, graphtest::CRecordingWnd& window)
{
    g_steppedNow += 1000;
    ASSERT_EQ(torvane_ProcessFullImage(picture.data(), width, height, &window), 1);
}

std::vector<unsigned char> Output(int width, int height)
{
    int w = 0, h = 0;
    torvane_GetOutputSize(w, h);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * 4);
    if (w == width && h == height)
        EXPECT_EQ(torvane_GetOutputBuffer(out.data(), w, h), 1);
    return out;
}

// Mean absolute difference of the colour bytes.
double MeanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (i % 4 != 3) {
            sum += std::abs(int(a[i]) - int(b[i]));
            ++n;
        }
    return n ? sum / n : 0;
}


TEST(FactoryEffects, APreviewShowsWhatTheFullRunGivesReduced)
{
    ScopedHome home("docs");
    const int factor = 4;
    const factory::SamplePixels picture = factory::SampleScene(384, 288);
    std::vector<unsigned char> small = Reduce(picture.bgra, picture.width, picture.height, factor);
    const int w = picture.width / factor, h = picture.height / factor;
    // Effects whose look depends on a size in pixels: at the preview's scale
    // their sizes shrink with the picture.
    for (const char* name : {"hexagon_mosaic.nodfx", "motion_blur.nodfx", "soft_glow.nodfx"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path effect = std::filesystem::path(VsProgramFolder().ToUtf8()) / "Torvane" / name;
        const std::vector<unsigned char> full = Reduce(RunEffect(effect, picture), picture.width, picture.height, factor);
        ASSERT_EQ(torvane_ProcessQuickImageNoMT(small.data(), w, h, nullptr, picture.width, picture.height,
                                                1.0 / factor),
                  1);
        int ow = 0, oh = 0;
        torvane_GetOutputSize(ow, oh);
        ASSERT_EQ(ow, w);
        ASSERT_EQ(oh, h);
        std::vector<unsigned char> preview(static_cast<size_t>(w) * h * 4);
        ASSERT_EQ(torvane_GetOutputBuffer(preview.data(), w, h), 1);
        // Compared where a dot or tile of the preview's size averages out.
        const double difference =
            MeanDifference(Reduce(preview, w, h, factor), Reduce(full, w, h, factor));
        EXPECT_LT(difference, 12.0);
    }
    torvane_CleanMemory();
}

// Halftone's dots are a few pixels of the full picture, under two of the
// preview's: the preview still shows the result's tone and its grain,
// reduced, not dots of a preview pixel (too light, or too coarse when they
// keep their size in the preview's pixels).
TEST(FactoryEffects, HalftonesPreviewIsItsResultReduced)
{
    ScopedHome home("docs");
    const factory::SamplePixels picture = factory::SampleScene(960, 720);
    const std::filesystem::path effect = std::filesystem::path(VsProgramFolder().ToUtf8()) / "Torvane" / "halftone.nodfx";
    const std::vector<unsigned char> full = RunEffect(effect, picture);
    for (int factor : {2, 4, 6}) {
        SCOPED_TRACE(factor);
        const int w = picture.width / factor, h = picture.height / factor;
        const std::vector<unsigned char> reduced = Reduce(full, picture.width, picture.height, factor);
        std::vector<unsigned char> small = Reduce(picture.bgra, picture.width, picture.height, factor);
        ASSERT_EQ(torvane_ProcessQuickImageNoMT(small.data(), w, h, nullptr,
                                                picture.width, picture.height, 1.0 / factor),
                  1);
        std::vector<unsigned char> preview(static_cast<size_t>(w) * h * 4);
        ASSERT_EQ(torvane_GetOutputBuffer(preview.data(), w, h), 1);
        // Pixel by pixel, and over blocks of two preview pixels, where the
        // pattern's grain shows.
        EXPECT_LT(MeanDifference(preview, reduced), 14.0);
        EXPECT_LT(MeanDifference(Reduce(preview, w, h, 2), Reduce(reduced, w, h, 2)), 7.0);
        // The tone: the mean of every colour byte.
        double tonePreview = 0, toneReduced = 0;
        for (size_t i = 0; i < preview.size(); ++i)
            if (i % 4 != 3) {
                tonePreview += preview[i];
                toneReduced += reduced[i];
            }
        EXPECT_NEAR(tonePreview / (preview.size() * 3 / 4), toneReduced / (reduced.size() * 3 / 4), 3.0);
    }
    torvane_CleanMemory();
}

TEST(FactoryEffects, EveryBitmapEffectRunsAndChangesThePicture)
{
    RunAll("Torvane", 30, factory::SampleScene(96, 72));
}

TEST(FactoryEffects, EveryShapeEffectRunsAndChangesTheShape)
{
    RunAll("TorvaneShape", 8, factory::SampleShape(96, 72));
}

// Abort asked as each node of a factory effect begins and halfway through
// it, in the threaded run the dialog starts: the run ends by the aborted
// message and the engine stops running, whichever loop of whichever node it
// was in (no node goes on with tables a stopped loop never filled, and none
// runs after the stop); the host's picture is as it was; and the next whole
// run gives the bytes of a run never aborted, so nothing a stopped node left
// passes for a result.
TEST(FactoryEffects, AnAbortAtAnyMomentEndsTheRunAndLeavesNoTrace)
{
    using graphtest::Message;
    ScopedHome home("docs");
    VsSetTickCountHook(&SteppedClock);
    int aborted = 0;
    for (const char* category : {"Torvane", "TorvaneShape"}) {
        const factory::SamplePixels picture = category == std::string("Torvane") ? factory::SampleScene(480, 360)
                                                                                 : factory::SampleShape(480, 360);
        const int width = picture.width, height = picture.height;
        for (const auto& effect : Effects(category)) {
            SCOPED_TRACE(effect.filename().string());
            torvane_ReInitGraph();
            torvane_SetMessages(kRunDone, kRunAborted, kRunProgress);
            ASSERT_EQ(torvane_LoadNodfx(effect.wstring().c_str()), 1);
            std::vector<unsigned char> host = picture.bgra;

            // A whole run: when each node began, when the run ended, its bytes.
            graphtest::CRecordingWnd whole;
            std::vector<Clock::time_point> begun;
            whole.onProgress = [&](int, int) { begun.push_back(Clock::now()); };
            StartRun(host, width, height, whole);
            ASSERT_TRUE(whole.WaitForEnd(60000));
            const Clock::time_point ended = Clock::now();
            ASSERT_EQ(whole.messages.back().kind, Message::Done);
            while (torvane_IsRunning())
                VsWaitForMessage(5);
            const std::vector<unsigned char> result = Output(width, height);

            for (size_t node = 0; node < begun.size(); ++node) {
                const Clock::duration length = (node + 1 < begun.size() ? begun[node + 1] : ended) - begun[node];
                for (int half : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << "node " << node << (half ? ", halfway" : ", as it began"));
                    graphtest::CRecordingWnd window;
                    size_t seen = 0;
                    window.onProgress = [&](int, int) { ++seen; };
                    StartRun(host, width, height, window);
                    while (seen <= node && !window.Ended())
                        VsWaitForMessage(1);
                    const Clock::time_point at = Clock::now() + length * half / 2;
                    while (Clock::now() < at && !window.Ended())
                        VsWaitForMessage(1);
                    torvane_Abort(1);
                    EXPECT_EQ(torvane_IsRunning(), 0);
                    ASSERT_TRUE(window.WaitForEnd(10000));
                    if (window.messages.back().kind == Message::Done)
                        continue; // it ended before the request: nothing was aborted
                    EXPECT_EQ(window.messages.back().kind, Message::Aborted);
                    aborted += window.messages.back().kind == Message::Aborted;
                    EXPECT_TRUE(host == picture.bgra) << "the host's picture changed";
                }
            }

            graphtest::CRecordingWnd again;
            StartRun(host, width, height, again);
            ASSERT_TRUE(again.WaitForEnd(60000));
            EXPECT_EQ(again.messages.back().kind, Message::Done);
            while (torvane_IsRunning())
                VsWaitForMessage(5);
            EXPECT_TRUE(Output(width, height) == result) << "a run after the aborts gives another picture";
        }
    }
    // Most requests came while a run went on: the stops were tried.
    EXPECT_GT(aborted, 60);
    torvane_CleanMemory();
    VsSetTickCountHook(nullptr);
}

}  // namespace factory_effects_test
