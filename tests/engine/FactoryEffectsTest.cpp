// Every effect file the program ships runs through the library's exports
// alone: it loads, publishes sliders, ends its run with a picture of the
// input's size that differs from the input, and gives the same bytes again
// from the same random start, whatever the host drew from its own sequence
// before it loaded the effect. A preview on a reduced copy shows what the
// full run gives, reduced.

#include "engine/ScopedHome.h"
#include "engine/TorvaneApi.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Random.h"
#include "tools/factory/SamplePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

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

// hostDraws: numbers the host drew from the thread's sequence before the load
// (a dialog opened after other work).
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
    // the thread that runs them: from the same start they give the same picture.
    VsSrand(1);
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

} // namespace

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

TEST(FactoryEffects, EveryBitmapEffectRunsAndChangesThePicture)
{
    RunAll("Torvane", 30, factory::SampleScene(96, 72));
}

TEST(FactoryEffects, EveryShapeEffectRunsAndChangesTheShape)
{
    RunAll("TorvaneShape", 8, factory::SampleShape(96, 72));
}
