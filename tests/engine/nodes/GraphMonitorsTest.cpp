// Monitor and Scope Monitor: thumbnails and channel views, the three scope
// plots at their worked positions, and the graticule loaded once per change
// of display.

#include "engine/nodes/GraphMonitors.h"
#include "engine/nodes/GraphRunEx.h"
#include "engine/nodes/NodeFolders.h"
#include "engine/nodes/NodePictures.h"
#include "platform/GdiTestCanvas.h"
#include "tools/factory/HaldImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace graph_monitors_test {

using namespace torvane;

void FillColour(CQuickBitmap& bitmap, int width, int height, BYTE r, BYTE g, BYTE b)
{
    bitmap.Create(width, height);
    bitmap.Fill(RGB(r, g, b), 255);
}

// The places (column, row from the top) where the plot differs from black.
std::set<std::pair<int, int>> Traces(const CQuickBitmap& display)
{
    std::set<std::pair<int, int>> traced;
    const int w = display.GetWidth(), h = display.GetHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // PixelAt counts rows from the other end than the returned set: its row 199 in a plot
            // 200 high becomes row 0 here. Alpha is ignored, since a black background may be
            // opaque.
            const BYTE* p = nodetest::PixelAt(display, x, y);
            if (p[0] || p[1] || p[2])
                traced.emplace(x, h - 1 - y);
        }
    return traced;
}

// Holds one scope for the length of a test, so state kept between runs, such as the loaded
// background, carries from one Plot call to the next. Each test starts with a new fixture.
class ScopeTest : public ::testing::Test {
public:
    // Fills the input with a single colour, so all samples fall on the same few spots, then runs
    // the scope. Displays 0, 1 and 2 are the vectorscope, the waveform and the parade. The result
    // is a reference and not a copy, so read it before plotting again.
    CQuickBitmap& Plot(int display, BYTE r, BYTE g, BYTE b, bool doubled = false)
    {
        FillColour(input, 64, 48, r, g, b);
        scope.SetParamValue(CGraphMonitorVect::kDisplay, display);
        scope.SetParamValue(CGraphMonitorVect::kDoubled, doubled ? 1 : 0);
        // EXPECT and not ASSERT: the latter returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_EQ(scope.Process(&input), 1);
        return const_cast<CQuickBitmap&>(scope.GetDisplay());
    }
    nodetest::ScopedNodeFolders folders; // no graticules: a black background
    CGraphMonitorVect scope;
    CQuickBitmap input;
};


TEST_F(ScopeTest, VectorscopeGreyAtTheCentreRedUpLeftBlueRight)
{
    // A colour without any tint sits at the centre. Each spot is two columns wide, hence the pairs
    // of neighbouring places.
    const auto grey = Traces(Plot(0, 128, 128, 128));
    EXPECT_EQ(grey, (std::set<std::pair<int, int>>{{100, 99}, {101, 99}}));
    // 188 × 200 samples on one spot saturate it.
    const BYTE* centre = nodetest::PixelAt(scope.GetDisplay(), 100, 200 - 1 - 99);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[3], 255);

    // Red: U = trunc(-76 × 0.984) = -74, x = 100 - 26; V far up, clamped to row 0.
    EXPECT_EQ(Traces(Plot(0, 255, 0, 0)), (std::set<std::pair<int, int>>{{74, 0}, {75, 0}}));
    // Blue: U = trunc(226 × 0.984) = 222, x = 100 + 78; V = trunc(-29 × 1.754) = -50.
    EXPECT_EQ(Traces(Plot(0, 0, 0, 255)), (std::set<std::pair<int, int>>{{178, 116}, {179, 116}}));
    // Doubled, the differences reach ±510 and land clamped at the border.
    EXPECT_EQ(Traces(Plot(0, 0, 0, 255, true)), (std::set<std::pair<int, int>>{{198, 134}, {199, 134}}));
    // Yellow is the complement of blue and lands at the opposite border. The two-column spot stays
    // inside the plot at both ends: columns 0 and 1 here, 198 and 199 for blue.
    EXPECT_EQ(Traces(Plot(0, 255, 255, 0, true)), (std::set<std::pair<int, int>>{{0, 62}, {1, 62}}));
    // A mild colour spreads twice as far.
    const auto single = *Traces(Plot(0, 140, 128, 120)).begin();
    // The set is ordered by column, so its first element is the left column of the spot in both
    // plots.
    const auto twice = *Traces(Plot(0, 140, 128, 120, true)).begin();
    // One column of slack, because the position is truncated separately in each plot.
    EXPECT_NEAR(twice.first - 100, 2 * (single.first - 100), 1);
}

TEST_F(ScopeTest, WaveformAndParadeRowsForBlackAndWhite)
{
    // The scale 199 / 255 in fixed point with 8 fractional bits: 199.78 is truncated to 199.
    const int s = static_cast<int>(199 * (1.0f / 255) * 256.0f);
    // Luma of black and white spans 0 to 219 above an offset of 16. Black: 239 * 199 >> 8 = 185;
    // white: 20 * 199 >> 8 = 15.
    const int blackRow = ((255 - 0 - 16) * s) >> 8;
    const int whiteRow = ((255 - 219 - 16) * s) >> 8;
    EXPECT_EQ(blackRow, 185);
    EXPECT_EQ(whiteRow, 15);
    for (auto [level, row] : {std::pair<BYTE, int>{0, blackRow}, {255, whiteRow}}) {
        const auto traced = Traces(Plot(1, level, level, level));
        // One place in each of the 188 columns. Together with the first and last column checked
        // below, this gives an unbroken line from 0 to 187.
        ASSERT_EQ(traced.size(), 188u);
        for (const auto& [x, y] : traced)
            EXPECT_EQ(y, row);
        EXPECT_EQ(traced.begin()->first, 0);
        EXPECT_EQ(traced.rbegin()->first, 187);
        EXPECT_EQ(nodetest::PixelAt(scope.GetDisplay(), 0, 199 - row)[1], 255);
    }
    // The parade: red at the top of the first panel, green and blue at the bottom of theirs.
    const auto parade = Traces(Plot(2, 255, 0, 0));
    // The parade plots the raw channel without the offset of 16, so 255 reaches row 0 and 0 lands
    // at 255 * 199 >> 8 = 198. Both conditions accept column 62, where the first two panels meet.
    for (const auto& [x, y] : parade)
        EXPECT_TRUE((x < 63 && y == 0) || (x >= 62 && y == ((255 * s) >> 8))) << x << "," << y;
    // Row 199 for PixelAt is the top row. The trace has the colour of its channel: red full, green
    // empty.
    const BYTE* red = nodetest::PixelAt(scope.GetDisplay(), 10, 199);
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[1], 0);
}

TEST_F(ScopeTest, TheGraticuleIsLoadedOncePerChangeOfDisplay)
{
    // The picture is looked up below the program folder, which the fixture redirects, so the test
    // supplies its own.
    std::filesystem::create_directories(folders.Program().Child("Modules"));
    const std::string path = folders.Program().Child("Modules/VectorScope.png");
    // Replaces the graticule file with a flat grey one. The grey value later tells which version
    // of the file the scope is showing.
    auto writeGrey = [&](int grey) {
        factory::RgbImage image(10, 10, 8);
        for (auto& sample : image.samples)
            sample = static_cast<uint16_t>(grey);
        ASSERT_TRUE(factory::WritePng(path, image));
    };
    writeGrey(50);
    Plot(0, 128, 128, 128);
    ASSERT_TRUE(scope.GetBackground().IsValid());
    // The file is 10 pixels wide; the background has been enlarged to the size of the plot.
    EXPECT_EQ(scope.GetBackground().GetWidth(), 200);
    // Grey input traces only near the centre, so a pixel in the corner shows the background.
    EXPECT_EQ(nodetest::PixelAt(scope.GetDisplay(), 3, 3)[0], 50);
    writeGrey(90);
    Plot(0, 128, 128, 128);
    // Still the old grey although the file has changed: while the display stays the same, the file
    // is not read again.
    EXPECT_EQ(nodetest::PixelAt(scope.GetDisplay(), 3, 3)[0], 50);
    // Another display has no file: black; back again, the new picture.
    Plot(1, 128, 128, 128);
    EXPECT_FALSE(scope.GetBackground().IsValid());
    EXPECT_EQ(nodetest::PixelAt(scope.GetDisplay(), 3, 3)[0], 0);
    Plot(0, 128, 128, 128);
    EXPECT_EQ(nodetest::PixelAt(scope.GetDisplay(), 3, 3)[0], 90);

    EXPECT_EQ(scope.Process(nullptr), 0);
    EXPECT_EQ(scope.m_status, CString(u"Serious Error"));
    EXPECT_EQ(scope.OnDoubleClick(CPoint(0, 0), 0), 1);
    // Width and height in one number: 100 by 120 after the first double-click, 200 by 220 after
    // the second.
    EXPECT_EQ(scope.m_width * 1000 + scope.m_height, 100120);
    scope.OnDoubleClick(CPoint(0, 0), 0);
    EXPECT_EQ(scope.m_width * 1000 + scope.m_height, 200220);
}

TEST(Monitor, ThumbnailFitsTheBoxAndShowsTheChosenChannel)
{
    CQuickBitmap in;
    in.Create(400, 200);
    in.Fill(RGB(10, 20, 30), 255);
    CGraphMonitor monitor;
    // Expected bytes for each view in memory order. View 1 shows the colours, views 2 to 4 a
    // single channel as grey, and view 5 the alpha, white here because the input is opaque.
    struct View {
        int view;
        BYTE b, g, r, a;
    } views[] = {{1, 30, 20, 10, 255}, {2, 10, 10, 10, 255}, {3, 20, 20, 20, 255},
                 {4, 30, 30, 30, 255}, {5, 255, 255, 255, 255}};
    for (const View& v : views) {
        monitor.SetParamValue(CGraphMonitor::kView, v.view);
        ASSERT_EQ(monitor.Process(&in), 1);
        // 120 × 120: 112 < trunc(95 × 2), so 112 × 56.
        ASSERT_EQ(monitor.GetThumbnail().GetWidth(), 112);
        ASSERT_EQ(monitor.GetThumbnail().GetHeight(), 56);
        const BYTE* p = nodetest::PixelAt(monitor.GetThumbnail(), 50, 20);
        EXPECT_EQ(p[0], v.b) << v.view;
        EXPECT_EQ(p[1], v.g) << v.view;
        EXPECT_EQ(p[2], v.r) << v.view;
        EXPECT_EQ(p[3], v.a) << v.view;
    }
    // All channels: over the checkerboard, an opaque byte loses one step.
    monitor.SetParamValue(CGraphMonitor::kView, 0);
    ASSERT_EQ(monitor.Process(&in), 1);
    EXPECT_EQ(nodetest::PixelAt(monitor.GetThumbnail(), 50, 20)[0], 29);

    // Box sizes: a double-click enlarges, the option sets.
    EXPECT_EQ(monitor.OnDoubleClick(CPoint(1, 1), 0), 1);
    EXPECT_EQ(monitor.m_width, 250);
    monitor.OnDoubleClick(CPoint(1, 1), 0);
    EXPECT_EQ(monitor.m_width, 120);
    monitor.SetParamValue(CGraphMonitor::kDoubleSize, 1);
    // Setting the parameter alone is not enough in this sequence: the box is read after
    // OnParamChanged has been told.
    monitor.OnParamChanged(CGraphMonitor::kDoubleSize);
    EXPECT_EQ(monitor.m_height, 250);
    ASSERT_EQ(monitor.Process(&in), 1);
    // The thumbnail is 8 pixels narrower than its box, as before: 250 - 8 = 242, and 120 - 8 =
    // 112.
    EXPECT_EQ(monitor.GetThumbnail().GetWidth(), 242);

    // The caption names the view unless the user named the monitor.
    GdiTestCanvas canvas(300, 300);
    monitor.SetParamValue(CGraphMonitor::kView, 5);
    // The name is worked out while drawing, so Draw has to run before each check of m_name.
    monitor.Draw(CDC::FromHandle(canvas.dc), 0, 0, -1, 1);
    EXPECT_EQ(monitor.m_name, CString(u"Alpha Channel"));
    monitor.GetParams().SetText(CGraphMonitor::kCaption, u"Mine");
    monitor.Draw(CDC::FromHandle(canvas.dc), 0, 0, -1, 1);
    EXPECT_EQ(monitor.m_name, CString(u"Mine"));
    EXPECT_EQ(monitor.Process(nullptr), 0);
}

TEST(RunExFit, ResizesBicubicOnlyWhenTheSizeDiffers)
{
    CQuickBitmap bitmap;
    nodetest::FillPicture(bitmap, 40, 30);
    bitmap.SetChannelTag(3);
    const auto before = nodetest::Bytes(bitmap);
    CGraphRunEx::FitToSize(bitmap, 40, 30);
    // A target side of 0 counts as no request. The bytes are compared after both calls, so neither
    // may touch the picture.
    CGraphRunEx::FitToSize(bitmap, 0, 30);
    EXPECT_EQ(nodetest::Bytes(bitmap), before);
    CGraphRunEx::FitToSize(bitmap, 200, 100);
    EXPECT_EQ(bitmap.GetWidth(), 200);
    EXPECT_EQ(bitmap.GetHeight(), 100);
    // Resizing must carry over the tag that marks a picture as a single extracted channel.
    EXPECT_EQ(bitmap.GetChannelTag(), 3);
    CQuickBitmap empty;
    CGraphRunEx::FitToSize(empty, 10, 10);
    EXPECT_FALSE(empty.IsValid());
}

}  // namespace graph_monitors_test
