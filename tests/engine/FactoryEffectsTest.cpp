// Every effect file the program ships runs through the library's exports
// alone: it loads, publishes sliders, ends its run with a picture of the
// input's size that differs from the input, and gives the same bytes again
// from the same random start.

#include "engine/ScopedHome.h"
#include "engine/TorvaneApi.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Random.h"
#include "tools/factory/SamplePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<unsigned char> Run(const std::filesystem::path& effect, factory::SamplePixels picture)
{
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
        const std::vector<unsigned char> first = Run(effect, picture);
        EXPECT_TRUE(first != picture.bgra) << "the effect changes the picture";
        EXPECT_TRUE(Run(effect, picture) == first) << "a second run gives the same picture";
    }
    torvane_CleanMemory();
}

} // namespace

TEST(FactoryEffects, EveryBitmapEffectRunsAndChangesThePicture)
{
    RunAll("Torvane", 30, factory::SampleScene(96, 72));
}

TEST(FactoryEffects, EveryShapeEffectRunsAndChangesTheShape)
{
    RunAll("TorvaneShape", 8, factory::SampleShape(96, 72));
}
