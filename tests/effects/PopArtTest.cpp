/*
 * Tests the poster effect of CPopArt and the steps it is built from. Run works on a BGRA picture
 * in place: it extracts features, each a group of similar colours, and repaints the picture in at
 * most fifty flat colours without touching alpha. An attempt observer and a progress object let
 * the tests watch the extraction from outside. Later tests call the steps directly: the Luv
 * conversions, the colour table and the clean-up of small regions. Pictures come from seeded
 * noise, so the same input returns on each run.
 */
#include "effects/PopArt.h"

#include "common/NoiseBytes.h"
#include "effects/PopArtSteps.h"
#include "objects/DrawObject.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace pop_art_test {

using namespace popart;

using Bgr = std::array<int, 3>;

// Four quadrants of distinct colours with noise of up to ±noise on each
// channel; alpha runs through every value.
std::vector<BYTE> Quadrants(int width, int height, int noise, uint32_t seed = 7)
{
    // Blue, green, red, in the order the pixels store them. The index below is row half times two
    // plus column half, so the last colour belongs to the second half of both rows and columns.
    const Bgr colours[4] = {{40, 60, 200}, {200, 80, 30}, {50, 180, 60}, {230, 230, 220}};
    const std::vector<unsigned char> jitter = NoiseBytes(size_t(width) * height * 3, seed);
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            const Bgr& c = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            for (int ch = 0; ch < 3; ++ch) {
                // For noise 24 the remainder runs from 0 to 48, so the offset runs from -24 to 24.
                // Zero noise skips the jitter and gives the clean picture.
                const int offset = noise ? jitter[i * 3 + ch] % (2 * noise + 1) - noise : 0;
                pixels[i * 4 + ch] = static_cast<BYTE>(std::clamp(c[ch] + offset, 0, 255));
            }
            // Seven is odd, so i * 7 passes through all 256 byte values before it repeats.
            pixels[i * 4 + 3] = static_cast<BYTE>(i * 7);
        }
    return pixels;
}

// Packs blue, green and red into one key and leaves alpha out, so pixels that differ in alpha
// alone count as one colour.
std::set<uint32_t> Colours(const std::vector<BYTE>& pixels)
{
    std::set<uint32_t> set;
    for (size_t i = 0; i < pixels.size(); i += 4) set.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    return set;
}

class ProgressSteps : public CRenderProgress {
public:
    void SetProgressStep(int step, LPCTSTR text) override
    {
        steps.push_back(step);
        // A set folds repeated texts together, so comparing it with a single text checks every
        // call at once.
        texts.insert(CString(text).ToUtf8());
    }
    std::vector<int> steps;
    std::set<std::string> texts;
};


// Each run uses a new CPopArt, so equal results depend on the picture and the seed and not on
// anything kept from an earlier run.
TEST(PopArt, TheSamePictureAndSeedGiveTheSamePosterOfAtMostFiftyColoursAndKeepAlpha)
{
    const std::vector<BYTE> original = Quadrants(120, 90, 24);
    std::vector<BYTE> first = original, second = original;
    EXPECT_EQ(CPopArt().Run(first.data(), 120, 90, 2342643), 1);
    EXPECT_EQ(CPopArt().Run(second.data(), 120, 90, 2342643), 1);
    EXPECT_EQ(first, second);
    EXPECT_LE(Colours(first).size(), 50u);
    EXPECT_LT(Colours(first).size(), Colours(original).size());
    for (size_t i = 3; i < first.size(); i += 4) ASSERT_EQ(first[i], original[i]) << i;
}

TEST(PopArt, NoisyQuadrantsBecomeFlatAreasNearTheirColours)
{
    const int w = 120, h = 90;
    std::vector<BYTE> pixels = Quadrants(w, h, 10);
    ProgressSteps progress;
    ASSERT_EQ(CPopArt().Run(pixels.data(), w, h, 2342643, &progress), 1);
    const std::vector<BYTE> clean = Quadrants(w, h, 0);
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        std::set<uint32_t> seen;
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) {
                // Moves x and y into the quadrant. For quadrant 3 at x = y = 0 that is row 45 and
                // column 60, so pixel 45 * 120 + 60 = 5460 and byte 21840.
                const size_t i = (size_t(y + (quadrant / 2) * h / 2) * w + x + (quadrant % 2) * w / 2) * 4;
                seen.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
                for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(pixels[i + ch], clean[i + ch], 12) << quadrant;
            }
        EXPECT_EQ(seen.size(), 1u) << quadrant;
    }
    EXPECT_EQ(progress.texts, std::set<std::string>{"Rendering..."});
    ASSERT_FALSE(progress.steps.empty());
    // The steps may repeat but not go back, and they end at 50 even though this picture has only
    // four colours to find.
    EXPECT_EQ(progress.steps.back(), 50);
    EXPECT_TRUE(std::is_sorted(progress.steps.begin(), progress.steps.end()));
}

TEST(PopArt, AFeatureNeedsAtLeastFourHundredPixelsOrTheRootOfThePictureSize)
{
    const struct {
        long long pixels;
        int minimum;
    } cases[] = {{1, 400}, {10800, 400}, {160000, 400}, {250000, 500}, {1000000, 1000}, {12000000, 3464}};
    for (const auto& c : cases) EXPECT_EQ(CPopArt::MinFeatureSize(c.pixels), c.minimum) << c.pixels;
}

TEST(PopArt, AfterTheFirstFailureOneCandidateIsDrawnAndTheEleventhFailureEndsExtraction)
{
    // Quadrants that give features, and a band of pure noise below them that
    // no window gathers into one.
    std::vector<BYTE> pixels = Quadrants(120, 100, 10);
    const std::vector<unsigned char> noise = NoiseBytes(120 * 10 * 4, 11);
    // Overwrites the first ten rows of the buffer, 1200 pixels with their alpha. That is above the
    // 400 pixel minimum, so the noise is large enough to keep extraction trying.
    std::copy(noise.begin(), noise.end(), pixels.begin());
    struct Attempt {
        int feature, candidates;
        bool accepted;
    };
    std::vector<Attempt> attempts;
    CPopArt popArt;
    popArt.SetAttemptObserver([&](int feature, int candidates, bool accepted) {
        attempts.push_back({feature, candidates, accepted});
    });
    popArt.Run(pixels.data(), 120, 100, 2342643);
    ASSERT_FALSE(attempts.empty());
    int failures = 0, features = 0;
    for (const Attempt& a : attempts) {
        // The observer reports the number of features accepted so far, so a failed attempt is
        // followed by another with the same number. The counters are updated only after the checks
        // because each attempt is judged by what came before it.
        EXPECT_EQ(a.feature, features);
        EXPECT_EQ(a.candidates, failures == 0 ? 25 : 1);
        a.accepted ? ++features : ++failures;
    }
    EXPECT_GE(features, 4);
    // Staying below fifty shows that the failures ended the extraction and not the limit on
    // colours.
    EXPECT_LT(features, 50);
    EXPECT_EQ(failures, 11);
    EXPECT_FALSE(attempts.back().accepted);
}

TEST(PopArt, PicturesWithoutAFeatureComeBackAtOnce)
{
    const struct {
        int width, height;
        bool oneColour;
    } cases[] = {{0, 0, false}, {1, 1, false}, {5, 0, false}, {19, 21, false}, {100, 100, true}};
    for (const auto& c : cases) {
        // Four extra bytes keep the buffer from being empty for pictures of no size. They are
        // compared too, so a write just past the picture would show.
        std::vector<BYTE> pixels = NoiseBytes(size_t(c.width) * c.height * 4 + 4, 3);
        if (c.oneColour)
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 4 == 3 ? BYTE(i) : 77;
        const std::vector<BYTE> original = pixels;
        int attempts = 0;
        CPopArt popArt;
        popArt.SetAttemptObserver([&](int, int, bool) { ++attempts; });
        EXPECT_EQ(popArt.Run(pixels.data(), c.width, c.height, 1), 1);
        EXPECT_EQ(pixels, original) << c.width << "x" << c.height;
        EXPECT_EQ(attempts, 0) << c.width << "x" << c.height;
    }
    EXPECT_EQ(CPopArt().Run(nullptr, 100, 100, 1), 1);
}

TEST(PopArt, ColoursSurviveTheTripThroughLuv)
{
    const Luv white = RgbToLuv(255, 255, 255), black = RgbToLuv(0, 0, 0);
    EXPECT_EQ(white.L, 100);
    EXPECT_EQ(white.u, 0);
    EXPECT_EQ(white.v, 0);
    EXPECT_EQ(black.L, 0);
    EXPECT_EQ(black.u, 0);
    EXPECT_EQ(black.v, 0);
    // Here the three numbers stand in the order of RgbToLuv's arguments, not blue first, and
    // LuvToRgb writes them back in that same order.
    const Bgr rgbs[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 120, 40}, {30, 60, 90}, {128, 128, 128}};
    for (const Bgr& rgb : rgbs) {
        const Luv luv = RgbToLuv(rgb[0], rgb[1], rgb[2]);
        Centre c;
        c.L = float(luv.L), c.u = float(luv.u), c.v = float(luv.v);
        int back[3];
        LuvToRgb(c, back);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(back[ch], rgb[ch], 8) << rgb[0] << "," << rgb[1] << "," << rgb[2];
    }
    int dark[3];
    // The standard conversion divides u by 13 times L. With 10 / (13 * 0.05), about 15.4, the
    // result would be far outside real colours, so a lightness this low has to come out as black.
    LuvToRgb(Centre{0.05f, 10.0f, 10.0f, true}, dark);
    EXPECT_EQ(dark[0] + dark[1] + dark[2], 0);
}

TEST(PopArt, ColourTableListsColoursInAscendingOrderWithCountsAndIndices)
{
    // B, G, R, A: colours 0x0A1405 twice, 0x000080, 0x0A1441 (same bucket as the first).
    const std::vector<BYTE> pixels = {5, 20, 10, 0, 0x80, 0, 0, 0, 5, 20, 10, 9, 0x41, 20, 10, 0};
    ColourTable table;
    BuildColourTable(pixels.data(), 4, table);
    ASSERT_EQ(table.colours, 3u);
    const uint32_t rgb[] = {0x000080, 0x0A1405, 0x0A1441};
    const int counts[] = {1, 2, 1};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(table.rgb[c], rgb[c]);
        EXPECT_EQ(table.count[c], counts[c]);
    }
    // Each entry is a position in the sorted table, not the order of appearance: the first pixel's
    // colour 0x0A1405 comes after 0x000080 and so has index 1.
    const int32_t expected[] = {1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table.pixelColour[i], expected[i]);
}

TEST(PopArt, CleanUpGivesALonePixelItsNearestNeighbourLabelAndEndsWhereNoneCanHelp)
{
    // A 5 × 5 picture: dark left (label 0), light right (label 1), and one
    // middle pixel of label 2 whose colour is nearer the light side.
    const int w = 5, h = 5;
    std::vector<BYTE> pixels(w * h * 4, 0);
    std::vector<BYTE> labels(w * h);
    for (int i = 0; i < w * h; ++i) {
        const bool light = i % w >= 2;
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = light ? 220 : 30;
        labels[i] = light ? 1 : 0;
    }
    const int middle = 2 * w + 2;
    // Grey 180 is 40 away from the light side and 150 from the dark one. The pixel touches both,
    // with a dark neighbour on its left, so the choice has to come from colour. Its own centre
    // matches it exactly, but a region of one pixel may not keep its label.
    pixels[middle * 4] = pixels[middle * 4 + 1] = pixels[middle * 4 + 2] = 180;
    labels[middle] = 2;
    ColourTable colours;
    BuildColourTable(pixels.data(), w * h, colours);
    Centre centres[3];
    const int greys[3] = {30, 220, 180};
    for (int j = 0; j < 3; ++j) {
        const Luv luv = RgbToLuv(greys[j], greys[j], greys[j]);
        centres[j] = Centre{float(luv.L), float(luv.u), float(luv.v), true};
    }
    Regions regions;
    std::vector<BYTE> cleaned = labels;
    CleanUpSmallRegions(cleaned.data(), w, w * h, 3, centres, colours, 5.0f, 2, regions);
    std::vector<BYTE> expected = labels;
    expected[middle] = 1;
    EXPECT_EQ(cleaned, expected);

    // Nothing labelled around the small regions: the sweeps end all the same.
    std::vector<BYTE> none(w * h, 3);
    none[0] = 0;
    CleanUpSmallRegions(none.data(), w, w * h, 3, centres, colours, 5.0f, 8, regions);
    std::vector<BYTE> alone(w * h, 3);
    // Four pixels at a width of five: the picture ends before its first row is full, and the
    // unlabelled pixels must stay as they are.
    CleanUpSmallRegions(alone.data(), w, 4, 3, centres, colours, 5.0f, 8, regions);
    EXPECT_EQ(alone[0], 3);
}

TEST(PopArt, TheColourTableIsTheSameOnOneThreadAndOnMany)
{
    // Over 2^21 pixels, so that the picture is cut in slices.
    const int w = 1500, h = 1500;
    const std::vector<unsigned char> pixels = NoiseBytes(size_t(w) * h * 4, 5);
    ColourTable one, many;
    CWorkerPool::Shared().SetThreadCount(1);
    BuildColourTable(pixels.data(), size_t(w) * h, one);
    CWorkerPool::Shared().SetThreadCount(4);
    BuildColourTable(pixels.data(), size_t(w) * h, many);
    // The pool is shared by the whole process, so its thread count is set back before the checks.
    // A failing ASSERT leaves the test at once and would skip a reset placed below it.
    CWorkerPool::Shared().SetThreadCount(0);
    // Has to hold before the comparisons below, since one table's colour count sets how many bytes
    // are read from both.
    ASSERT_EQ(one.colours, many.colours);
    EXPECT_EQ(std::memcmp(one.rgb.Data(), many.rgb.Data(), one.colours * 4), 0);
    EXPECT_EQ(std::memcmp(one.count.Data(), many.count.Data(), one.colours * 4), 0);
    EXPECT_EQ(std::memcmp(one.pixelColour.Data(), many.pixelColour.Data(), size_t(w) * h * 4), 0);
    // The counts must add up to the number of pixels, which shows that none was lost or counted
    // twice where the slices meet.
    long long total = 0;
    for (size_t c = 0; c < one.colours; ++c) total += one.count[c];
    EXPECT_EQ(total, (long long)w * h);
}

}  // namespace pop_art_test
