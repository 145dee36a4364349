// Polar Coordinates, Little Planet and Displacement Map.

#include "engine/nodes/GraphRemapNodes.h"

#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace graph_remap_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// A smooth picture: blue grows to the right, green upward, red with the distance from the centre.
void FillSmooth(CQuickBitmap& bitmap, int w, int h)
{
    bitmap.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = bitmap.GetBits() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = static_cast<BYTE>(x * 255 / (w - 1));
            p[1] = static_cast<BYTE>(y * 255 / (h - 1));
            p[2] = static_cast<BYTE>(std::min(255.0, std::hypot(x - w / 2, y - h / 2) * 4));
            p[3] = static_cast<BYTE>(x + y);
        }
}


TEST(GraphPolar, ThereAndBackIsCloseToTheInputAndKeepsAlpha)
{
    CQuickBitmap in;
    FillSmooth(in, 96, 96);
    CGraphPolar toPolar, back;
    ASSERT_EQ(toPolar.Process(&in), 1);
    EXPECT_NE(Bytes(toPolar.m_output), Bytes(in));
    back.SetParamValue(CGraphPolar::kDirection, CGraphPolar::kToRectangular);
    ASSERT_EQ(back.Process(&toPolar.m_output), 1);
    // Inside the circle the picture comes back within a few levels on average.
    double total = 0;
    int count = 0;
    for (int y = 20; y < 76; ++y)
        for (int x = 20; x < 76; ++x) {
            const auto p = PixelOf(back.m_output, x, y), q = PixelOf(in, x, y);
            for (int k = 0; k < 3; ++k)
                total += std::abs(p[k] - q[k]);
            count += 3;
            ASSERT_EQ(p[3], q[3]);
        }
    EXPECT_LT(total / count, 4.0);
    EXPECT_GT(total, 0);
}

TEST(GraphPolar, OnePixelPicturesStayAsTheyAre)
{
    CQuickBitmap in;
    FillFlat(in, 1, 1, 10, 20, 30, 40);
    for (int direction = 0; direction < 2; ++direction) {
        CGraphPolar node;
        node.SetParamValue(CGraphPolar::kDirection, direction);
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    }
}

TEST(GraphLittlePlanet, ZoomFactorAndEdgeWidth)
{
    EXPECT_EQ(CGraphLittlePlanet::ZoomFactor(100), 10);
    EXPECT_DOUBLE_EQ(CGraphLittlePlanet::ZoomFactor(10), 10.0 / 90);
    EXPECT_DOUBLE_EQ(CGraphLittlePlanet::ZoomFactor(60), 0.25);
    // "Blend Edges" 100 on 300 pixels blends the right 100 columns.
    EXPECT_EQ(CGraphLittlePlanet::EdgeWidth(100, 300), 100);
    EXPECT_EQ(CGraphLittlePlanet::EdgeWidth(30.9, 300), 30);
    EXPECT_EQ(CGraphLittlePlanet::EdgeWidth(100, 2), 0);
}

TEST(GraphLittlePlanet, TheCentreOfAnOddPictureShowsRowZeroInBothModes)
{
    CQuickBitmap in;
    FillSmooth(in, 31, 21);
    for (int x = 0; x < 31; ++x) {
        BYTE* p = in.GetBits() + static_cast<size_t>(x) * 4;
        p[0] = 11;
        p[1] = 22;
        p[2] = 33;
    }
    for (int mode = 0; mode < 2; ++mode)
        for (int edges = 0; edges < 2; ++edges) {
            CGraphLittlePlanet node;
            node.SetParamValue(CGraphLittlePlanet::kMode, mode);
            node.SetParamValue(CGraphLittlePlanet::kEdgeMode, edges);
            node.SetParamValue(CGraphLittlePlanet::kZoom, 100);
            ASSERT_EQ(node.Process(&in), 1);
            const auto p = PixelOf(node.m_output, 15, 10);
            EXPECT_EQ(p, (std::array<BYTE, 4>{11, 22, 33, PixelOf(in, 15, 10)[3]})) << mode << edges;
        }
}

TEST(GraphLittlePlanet, ThePlanetShowsTheBottomAtItsCentreAndTheTopAtItsRim)
{
    CQuickBitmap in;
    FillSmooth(in, 64, 48);
    CGraphLittlePlanet planet, inverse;
    planet.SetParamValue(CGraphLittlePlanet::kBlendEdges, 0);
    inverse.SetParamValue(CGraphLittlePlanet::kBlendEdges, 0);
    inverse.SetParamValue(CGraphLittlePlanet::kMode, 1);
    ASSERT_EQ(planet.Process(&in), 1);
    ASSERT_EQ(inverse.Process(&in), 1);
    // Green counts the rows upward: low near the planet's centre, high at its corner.
    EXPECT_LT(PixelOf(planet.m_output, 33, 24)[1], 60);
    EXPECT_GT(PixelOf(planet.m_output, 0, 0)[1], 150);
    EXPECT_GT(PixelOf(inverse.m_output, 33, 24)[1], 190);
}

TEST(GraphDisplacement, FlatMapsAndStrength0ReturnTheImage)
{
    CQuickBitmap in, flat, varied;
    FillPicture(in, 20, 15);
    FillFlat(flat, 20, 15, 90, 90, 90, 255);
    FillPicture(varied, 20, 15, 9);
    CGraphDisplacement node;
    ASSERT_EQ(node.ProcessPair(&in, &flat), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    node.SetParamValue(CGraphDisplacement::kStrength, 0);
    ASSERT_EQ(node.ProcessPair(&in, &varied), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphDisplacement::kStrength), 0);

    EXPECT_EQ(node.ProcessPair(&in, nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
}

TEST(GraphDisplacement, PixelsMoveAgainstTheSlopeAndOutsideNeighboursTakeTheirOwnPixel)
{
    // A map that rises to the right pulls pixels from the right: sx = x + s × (-3 × step).
    CQuickBitmap in, ramp;
    FillSmooth(in, 24, 10);
    ramp.Create(24, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 24; ++x)
            SetGrey(ramp, x, y, static_cast<BYTE>(x * 5));
    for (int y = 0; y < 10; ++y)
        ramp.GetBits()[(static_cast<size_t>(y) * 24) * 4 + 3] = 255;
    CGraphDisplacement node;
    // Slope 10 / 255 per two pixels: 3 × s × 10 / 255 = 1 pixel at s = 8.5.
    node.SetParamValue(CGraphDisplacement::kStrength, 8.5);
    ASSERT_EQ(node.ProcessPair(&in, &ramp), 1);
    for (int x = 2; x < 20; ++x)
        EXPECT_NEAR(PixelOf(node.m_output, x, 5)[0], PixelOf(in, x - 1, 5)[0], 1) << x;
    // The map tiles: past the last column it reads 0 again, so the last
    // column samples 11 pixels to its right, wholly outside: it keeps its pixel.
    EXPECT_EQ(PixelOf(node.m_output, 23, 5), PixelOf(in, 23, 5));
}

}  // namespace graph_remap_nodes_test
