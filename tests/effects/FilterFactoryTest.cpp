/*
 * Runs the filter table and the per-pixel helpers on small synthetic pictures and compares the
 * bytes. The factory tests follow one call order: SelectFilter loads a filter's defaults, SetParam
 * may change them, SetImage backs up the caller's pixels, and Apply writes its result into those
 * same pixels. A pixel is four bytes, blue, green, red and alpha, with rows stored one after
 * another.
 */
#include "effects/FilterFactory.h"
#include "effects/FilterPixel.h"

#include "platform/framework/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace filter_factory_test {

// B, G and R run across, up and diagonally; alpha varies on its own.
std::vector<BYTE> Gradient(int width, int height)
{
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[(size_t(y) * width + x) * 4];
            // At width 16 the last column gives exactly 15 × 255 / 15 = 255; the max with 1 keeps
            // a one-pixel side from dividing by zero.
            p[0] = BYTE(x * 255 / std::max(width - 1, 1));
            p[1] = BYTE(y * 255 / std::max(height - 1, 1));
            p[2] = BYTE((x + y) * 255 / std::max(width + height - 2, 1));
            p[3] = BYTE(x * 13 + y * 7);
        }
    return pixels;
}

CString g_shown;
// Replaces the dialog so that no run waits for a click. The text goes to a global because the
// handler is a plain function pointer without a context argument.
int RecordBox(const CString& text, const CString&, UINT)
{
    g_shown = text;
    return IDOK;
}


TEST(FilterFactory, TableHoldsTheFiltersAndEndsWithAnEmptyName)
{
    CFilterFactory f;
    EXPECT_EQ(f.GetHighestIndex(), 26);
    EXPECT_EQ(f.GetFilterName(0), CString(u"Color - Boost"));
    EXPECT_EQ(f.GetFilterName(10), CString(u"Effect -Ebossed"));
    EXPECT_EQ(f.GetFilterName(12), CString(u"Effect -Aged Photo"));
    EXPECT_EQ(f.GetFilterName(26), CString(u"Special - Mosaic Hard"));
    for (int i = 27; i < 40; ++i) EXPECT_TRUE(f.GetFilterName(i).IsEmpty()) << i;
    // Counts up to the first empty name, so a gap at index 5 would give 5 here even if the highest
    // index were still 26.
    int listed = 0;
    while (!f.GetFilterName(listed).IsEmpty()) ++listed;
    EXPECT_EQ(listed, 27);

    f.SelectFilter(17);
    EXPECT_EQ(f.GetParamCount(), 6);
    EXPECT_EQ(f.GetParamLabel(5), CString(u"Blue range"));
    EXPECT_EQ(f.GetParam(5), 63);
    // COLORREF is laid out as 0x00BBGGRR, so 0xFF0000 is pure blue and 0x0000FF pure red.
    EXPECT_EQ(f.GetParamColor(5), COLORREF(0xFF0000));
    EXPECT_EQ(f.GetParamColor(0), COLORREF(0x0000FF));
    EXPECT_TRUE(f.GetParamLabel(6).IsEmpty());
    EXPECT_EQ(f.GetParam(8), 0);
    EXPECT_EQ(f.GetParamColor(-1), COLORREF(0xFFFFFF));
    f.SelectFilter(3);
    EXPECT_EQ(f.GetParamColor(1), COLORREF(0x404040));
}

TEST(FilterFactory, AddFilterWithoutIndexWritesAfterTheHighest)
{
    CFilterFactory f;
    const CFilterFactory::ParamEntry params[CFilterFactory::kParamCount] = {{CString(u"Amount"), 9, 0}};
    f.AddFilter(-1, CString(u"Extra"), 1, params);
    EXPECT_EQ(f.GetFilterName(27), CString(u"Extra"));
    EXPECT_EQ(f.GetHighestIndex(), 26);
    f.SelectFilter(27);
    EXPECT_EQ(f.GetParam(0), 9);
}

TEST(FilterFactory, SelectingResetsTheParametersToTheDefaults)
{
    CFilterFactory f;
    f.SelectFilter(7);
    f.SetParam(0, 200);
    f.SetParam(9, 5);
    EXPECT_EQ(f.GetParam(0), 200);
    f.SelectFilter(7);
    EXPECT_EQ(f.GetParam(0), 19);
    EXPECT_EQ(f.GetParam(5), 255);
}

TEST(FilterFactory, EveryFilterLeavesAlphaAndApplyingTwiceEqualsOnce)
{
    const std::vector<BYTE> source = Gradient(16, 16);
    for (int index = 0; index < CFilterFactory::kFilterCount; ++index) {
        std::vector<BYTE> pixels = source;
        CFilterFactory f;
        f.SelectFilter(index);
        ASSERT_EQ(f.SetImage(pixels.data(), 16, 16), 1);
        ASSERT_EQ(f.Apply(), 1);
        const std::vector<BYTE> once = pixels;
        for (size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], source[i]) << index;
        if (index == 12) continue;  // Aged Photo draws new dust every time
        // The second run has to start from the backup SetImage took; a filter that read its own
        // output would, for example, sharpen twice.
        ASSERT_EQ(f.Apply(), 1);
        EXPECT_EQ(pixels, once) << index;
    }
}

TEST(FilterFactory, OnePixelPicturesReadTheirOnePixelEverywhere)
{
    for (int index = 0; index < CFilterFactory::kFilterCount; ++index) {
        BYTE pixel[4] = {40, 90, 160, 77};
        CFilterFactory f;
        f.SelectFilter(index);
        ASSERT_EQ(f.SetImage(pixel, 1, 1), 1);
        f.Apply();
        EXPECT_EQ(pixel[3], 77) << index;
    }
    // Sharpen at full strength: 5c minus four clamped neighbours that are c.
    BYTE pixel[4] = {40, 90, 160, 77};
    CFilterFactory f;
    f.SelectFilter(4);
    for (int i = 0; i < 3; ++i) f.SetParam(i, 255);
    f.SetImage(pixel, 1, 1);
    f.Apply();
    EXPECT_EQ(pixel[0], 40);
    EXPECT_EQ(pixel[1], 90);
    EXPECT_EQ(pixel[2], 160);
}

TEST(FilterFactory, ApplyAfterAFailedBackupChangesNothing)
{
    const VsMessageBoxHandler old = VsSetMessageBoxHandler(&RecordBox);
    g_shown.Empty();
    BYTE pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CFilterFactory f;
    f.SelectFilter(26);
    // No machine holds this backup.
    EXPECT_EQ(f.SetImage(pixels, 0x7FFFFFFF, 0x7FFFFFFF), 0);
    EXPECT_EQ(g_shown, CString(u"Out of memory."));
    EXPECT_EQ(f.Apply(), 0);
    EXPECT_EQ(pixels[0], 1);
    EXPECT_EQ(pixels[15], 16);
    // The checks above are EXPECTs, which carry on after a failure; a failing ASSERT would return
    // early and leave RecordBox installed for later tests.
    VsSetMessageBoxHandler(old);

    CFilterFactory unbound;
    EXPECT_EQ(unbound.Apply(), 0);
}

TEST(FilterFactory, PixelServices)
{
    std::vector<BYTE> pixels = Gradient(3, 2);
    const int params[CFilterPixel::kParamCount] = {};
    int scratch[CFilterPixel::kScratchColumns] = {};
    int dust = 0;
    CFilterPixel f(pixels.data(), 3, 2, params, scratch, &dust);
    const BYTE* p = &pixels[(1 * 3 + 2) * 4];
    // The weights add up to 255 but the divisor is 256, so white does not stay 255: this pixel is
    // 255, 255, 255 and gives 255 × 255 / 256 = 254.
    EXPECT_EQ(f.GetGrey(2, 1), (76 * p[2] + 150 * p[1] + 29 * p[0]) / 256);
    EXPECT_EQ(f.GetGrey(3, 1), 0);
    EXPECT_EQ(f.GetChannel(-1, 0, CFilterPixel::kRed), 0);
    EXPECT_EQ(f.GetClampedChannel(9, -4, CFilterPixel::kBlue), pixels[2 * 4]);
    f.SetCurrent(0, 0, pixels.data(), pixels.data());
    const int sum[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Six of the nine reads land on row 0, three on row 1, clamped; divisor 0 is 1.
    const int expected = 4 * pixels[0] + 2 * pixels[4] + 2 * pixels[12] + pixels[16];
    EXPECT_EQ(f.Convolve3x3(CFilterPixel::kBlue, sum, 0), expected);
    // The sum is 2 × 127 + 127 = 381, so Convolve3x3 returns values beyond a byte unclamped;
    // divided by -2 it truncates toward zero to -190.
    EXPECT_EQ(f.Convolve3x3(CFilterPixel::kBlue, sum, -2), expected / -2);
    // PutChannel writes to the pixel last given to SetCurrent, and it is here that values are
    // clamped to 0..255.
    f.PutChannel(CFilterPixel::kGreen, 300);
    f.PutChannel(CFilterPixel::kRed, -5);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[2], 0);
}

}  // namespace filter_factory_test
