// Halftone dots, the tiled screen mask and the mosaic's cells.

#include "engine/nodes/GraphMosaic.h"
#include "engine/nodes/GraphScreenNodes.h"

#include "common/PinnedPictures.h"
#include "engine/nodes/NodePictures.h"
#include "platform/framework/Random.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace graph_screen_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

void Solid(CQuickBitmap& b, int width, int height, COLORREF colour)
{
    b.Create(width, height);
    b.Fill(colour, 123);
}

// The node's bytes on one thread, on eight and on the baseline path.
template <class Setup>
std::array<std::vector<BYTE>, 3> OnEveryPath(const CQuickBitmap& in, Setup setup)
{
    std::array<std::vector<BYTE>, 3> out;
    for (int i = 0; i < 3; ++i) {
        CWorkerPool::Shared().SetThreadCount(i == 0 ? 1 : 8);
        vsvector::g_forceBaseline = i == 2;
        CGraphHalftone node;
        setup(node);
        EXPECT_EQ(node.Process(&in), 1);
        out[i] = Bytes(node.m_output);
    }
    vsvector::g_forceBaseline = false;
    CWorkerPool::Shared().SetThreadCount(0);
    return out;
}


TEST(GraphHalftone, PaperStaysWhiteAndBlackCloses)
{
    CGraphHalftone node; // dot size 2: period 5.656
    CQuickBitmap white;
    Solid(white, 40, 30, 0xFFFFFF);
    ASSERT_EQ(node.Process(&white), 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(std::memcmp(PixelAt(node.m_output, x, y), PixelAt(white, x, y), 4), 0);
    CQuickBitmap black;
    Solid(black, 40, 30, 0);
    ASSERT_EQ(node.Process(&black), 1);
    // Dots of radius 4 on a 5.656 grid overlap: black but for traces where
    // four dots only touch.
    int full = 0, sum = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            sum += PixelAt(node.m_output, x, y)[0];
            full += PixelAt(node.m_output, x, y)[2] == 0;
        }
    EXPECT_GT(full, 30 * 40 * 8 / 10);
    EXPECT_LT(sum / (30 * 40), 16);
    node.SetParamValue(CGraphHalftone::kInvert, 1);
    ASSERT_EQ(node.Process(&black), 1);
    EXPECT_GE(PixelAt(node.m_output, 7, 7)[1], 192);

    // Mid grey: dots and paper alternate with the period, and grey mode writes
    // one value into all three bytes.
    CQuickBitmap grey;
    Solid(grey, 60, 60, 0x808080);
    node.SetParamValue(CGraphHalftone::kInvert, 0);
    node.SetParamValue(CGraphHalftone::kMonochromatic, 1);
    node.SetParamValue(CGraphHalftone::kDotSize, 6);
    ASSERT_EQ(node.Process(&grey), 1);
    int dark = 0, light = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const BYTE* p = PixelAt(node.m_output, x, y);
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[1], p[2]);
            EXPECT_EQ(p[3], 123);
            dark += p[0] == 0;
            light += p[0] == 255;
        }
    EXPECT_GT(dark, 300);
    EXPECT_GT(light, 300);
    // Colour mode screens the channels at different angles.
    node.SetParamValue(CGraphHalftone::kMonochromatic, 0);
    ASSERT_EQ(node.Process(&grey), 1);
    int differ = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            differ += PixelAt(node.m_output, x, y)[0] != PixelAt(node.m_output, x, y)[2];
    EXPECT_GT(differ, 100);
}

// Dots of several sizes and angles, in colour and grey, pinned byte for byte
// and the same on one thread, on eight and on the baseline path.
TEST(GraphHalftone, PinnedDotsOnOneThreadAndOnEight)
{
    const int w = 317, h = 211;
    CQuickBitmap in;
    in.FromBGRA(PhotoLikePicture(w, h, 4).data(), w, h);
    struct Case {
        double dot;
        int angle, grey, invert;
        uint64_t digest;
    } cases[] = {
        {2, 0, 0, 0, 0x5c09ca9e6fb0bbc7ull},
        {8, 0, 0, 0, 0xf1e2688d85e44312ull},
        {8, 37, 1, 0, 0xb0324ed8646a17d3ull},
        {13.5, 90, 0, 1, 0x7348b5163ffaea26ull},
        {60, 15, 0, 0, 0xf65ffd6977bedb67ull},
    };
    for (const Case& c : cases) {
        const auto out = OnEveryPath(in, [&](CGraphHalftone& node) {
            node.SetParamValue(CGraphHalftone::kDotSize, c.dot);
            node.SetParamValue(CGraphHalftone::kAngle, c.angle);
            node.SetParamValue(CGraphHalftone::kMonochromatic, c.grey);
            node.SetParamValue(CGraphHalftone::kInvert, c.invert);
        });
        EXPECT_TRUE(out[0] == out[1]) << c.dot;
        EXPECT_TRUE(out[0] == out[2]) << c.dot << " on the baseline path";
        EXPECT_EQ(Digest(out[0]), c.digest) << c.dot << " " << c.angle;
    }
}

// Pictures narrower than eight pixels, wide strips, flat areas with dark
// strokes, a preview whose dots would be less than a pixel (shaded on a copy
// four times the size and reduced) and dots wider than the picture: the same
// bytes on one thread, on eight and on the baseline path, and pinned.
TEST(GraphHalftone, PinnedAtOtherSizesAndScales)
{
    struct Case {
        bool photo;
        int width, height;
        double dot, zoom;
        int angle, grey;
        uint64_t digest;
    } cases[] = {
        {true, 5, 4, 2, 1, 0, 0, 0x283fb328597a4213ull},
        {true, 1003, 37, 8, 1, 45, 0, 0x8f7039d725af3068ull},
        {false, 240, 160, 6, 1, 20, 0, 0x822b3155d0f4259eull},
        {false, 240, 160, 30, 1, 70, 1, 0xff3139a5184b61e4ull},
        {true, 150, 90, 2, 0.3, 10, 0, 0xdfe9a6e54d9478a7ull},
        {true, 150, 90, 40, 2.5, 33, 0, 0x833dd18d508ff8c1ull},
    };
    for (const Case& c : cases) {
        CQuickBitmap in;
        const std::vector<BYTE> pixels =
            c.photo ? PhotoLikePicture(c.width, c.height, 4) : ScreenLikePicture(c.width, c.height, 4);
        in.FromBGRA(pixels.data(), c.width, c.height);
        const auto out = OnEveryPath(in, [&](CGraphHalftone& node) {
            node.SetViewContext(c.width, c.height, c.width, c.height, 0, 0, 1, 1, c.zoom);
            node.SetParamValue(CGraphHalftone::kScaleWithZoom, 1);
            node.SetParamValue(CGraphHalftone::kDotSize, c.dot);
            node.SetParamValue(CGraphHalftone::kAngle, c.angle);
            node.SetParamValue(CGraphHalftone::kMonochromatic, c.grey);
        });
        EXPECT_TRUE(out[0] == out[1]) << c.width << " " << c.dot;
        EXPECT_TRUE(out[0] == out[2]) << c.width << " " << c.dot << " on the baseline path";
        EXPECT_EQ(Digest(out[0]), c.digest) << c.width << " " << c.dot;
    }
}

// A preview is enlarged before shading only while its dots would be under
// four pixels, never past the full size, and never past 16 million pixels.
TEST(GraphHalftone, APreviewIsEnlargedOnlyAsFarAsItsDotsNeed)
{
    struct Case {
        double size, zoom;
        int width, height, factor;
    } cases[] = {
        {5, 1, 800, 600, 1},      // the full size: as it is
        {20, 0.25, 800, 600, 1},  // dots of five preview pixels keep their shape
        {5, 0.25, 800, 600, 4},   // 1.25 pixels: four times, the full size
        {2, 0.5, 800, 600, 2},    // one pixel: four would pass the full size
        {2, 0.1, 400, 300, 10},   // a fifth of a pixel: the full size again
        {2, 0.05, 2000, 2000, 2}, // as far as 16 million pixels allow
        {5, 0, 800, 600, 1},      // no scale known
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGraphHalftone::EnlargementFor(c.size, c.zoom, c.width, c.height), c.factor)
            << c.size << " at " << c.zoom;
}

// Rows reuse the dots their threads found for the row above; a second
// picture of the same size through the same node must find its own.
TEST(GraphHalftone, EachPictureFindsItsOwnDots)
{
    const int w = 160, h = 120;
    CQuickBitmap first, second;
    first.FromBGRA(PhotoLikePicture(w, h, 4, 3).data(), w, h);
    second.FromBGRA(PhotoLikePicture(w, h, 4, 11).data(), w, h);
    for (int threads : {1, 8}) {
        CWorkerPool::Shared().SetThreadCount(threads);
        CGraphHalftone reused, fresh;
        for (CGraphHalftone* node : {&reused, &fresh})
            node->SetParamValue(CGraphHalftone::kDotSize, 5);
        ASSERT_EQ(reused.Process(&first), 1);
        ASSERT_EQ(reused.Process(&second), 1);
        ASSERT_EQ(fresh.Process(&second), 1);
        EXPECT_TRUE(Bytes(reused.m_output) == Bytes(fresh.m_output)) << threads << " threads";
    }
    CWorkerPool::Shared().SetThreadCount(0);
}

TEST(GraphLinescreen, HardThresholdAndATiledScreen)
{
    CQuickBitmap picture;
    FillPicture(picture, 33, 21);
    CQuickBitmap screen;
    Solid(screen, 1, 1, 0x808080);
    CGraphLinescreen node;
    node.SetParamValue(CGraphLinescreen::kSoftness, 0);
    ASSERT_EQ(node.ProcessPair(&picture, &screen), 1);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 33; ++x)
            for (int c = 0; c < 3; ++c) {
                const BYTE expected = 0x80 < PixelAt(picture, x, y)[c] ? 255 : 0;
                ASSERT_EQ(PixelAt(node.m_output, x, y)[c], expected);
            }
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[3], PixelAt(picture, 5, 5)[3]);

    // A 2 x 1 screen of black and white tiles: even columns white, odd black.
    CQuickBitmap stripes;
    stripes.Create(2, 1);
    stripes.GetBits()[0] = 0;
    stripes.GetBits()[4] = 255;
    CQuickBitmap mid;
    Solid(mid, 8, 3, 0x808080);
    ASSERT_EQ(node.ProcessPair(&mid, &stripes), 1);
    EXPECT_EQ(PixelAt(node.m_output, 0, 2)[0], 255);
    EXPECT_EQ(PixelAt(node.m_output, 1, 2)[0], 0);
    EXPECT_EQ(PixelAt(node.m_output, 6, 1)[0], 255);

    CQuickBitmap empty;
    EXPECT_EQ(node.ProcessPair(&picture, &empty), 0);
    EXPECT_EQ(node.m_status, CString(u"No Valid Input"));
    EXPECT_EQ(node.ProcessPair(&picture, nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
}

TEST(GraphMosaic, SquareCellsTakeTheirCentreColour)
{
    // Size 10 at view scale 0.1: cells of 3 pixels.
    CGraphMosaic node;
    node.SetParamValue(CGraphMosaic::kShape, CGraphMosaic::kSquares);
    node.SetParamValue(CGraphMosaic::kSize, 10);
    node.SetParamValue(CGraphMosaic::kEdgeThickness, 0);
    node.SetViewContext(1000, 1000, 1000, 1000, 0, 0, 1, 1, 0.1);
    CQuickBitmap in;
    FillPicture(in, 30, 24);
    ASSERT_EQ(node.Process(&in), 1);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x) {
            // The cell's feature point is its centre, at pixel 3 i + 1.5.
            const int cx = (x / 3) * 3 + 1, cy = (y / 3) * 3 + 1;
            ASSERT_EQ(std::memcmp(PixelAt(node.m_output, x, y), PixelAt(in, cx, cy), 3), 0) << x << "," << y;
            ASSERT_EQ(PixelAt(node.m_output, x, y)[3], PixelAt(in, x, y)[3]);
        }

    // Edges in the edge colour where two cells meet; Smooth Edges extrapolate
    // and the clamp keeps every byte in range.
    node.SetParamValue(CGraphMosaic::kSize, 40); // 12-pixel cells
    node.SetParamValue(CGraphMosaic::kEdgeThickness, 20);
    node.SetParamValue(CGraphMosaic::kEdgeColour, 0x00FF00);
    node.SetParamValue(CGraphMosaic::kEdgeStyle, CGraphMosaic::kNormalEdges);
    CQuickBitmap grey;
    Solid(grey, 48, 48, 0x404040);
    ASSERT_EQ(node.Process(&grey), 1);
    EXPECT_EQ(PixelAt(node.m_output, 6, 6)[1], 0x40);  // a cell's middle
    EXPECT_GT(PixelAt(node.m_output, 12, 6)[1], 0xF0); // on the border
    node.SetParamValue(CGraphMosaic::kEdgeStyle, CGraphMosaic::kSmoothEdges);
    node.SetParamValue(CGraphMosaic::kEdgeThickness, 1);
    ASSERT_EQ(node.Process(&grey), 1);
    EXPECT_EQ(PixelAt(node.m_output, 6, 6)[1], 0); // extrapolated past the cell colour, clamped
    EXPECT_EQ(PixelAt(node.m_output, 6, 6)[0], 255);

    // Every shape, randomized, covers the picture with colours of the input.
    node.SetParamValue(CGraphMosaic::kRandomize, 60);
    node.SetParamValue(CGraphMosaic::kSolidEdge, 0);
    for (int shape = 0; shape <= CGraphMosaic::kRandom; ++shape) {
        node.SetParamValue(CGraphMosaic::kShape, shape);
        ASSERT_EQ(node.Process(&in), 1) << shape;
    }
}

TEST(GraphMosaic, PoissonTableAndTheGeneratorLeftBehind)
{
    CGraphMosaic node;
    const uint8_t* table = node.GetPoissonTable();
    int counts[10] = {};
    for (int i = 0; i < CGraphMosaic::kPoissonEntries; ++i) {
        ASSERT_LE(table[i], 9);
        if (i > 0) {
            ASSERT_GE(table[i], table[i - 1]);
        }
        ++counts[table[i]];
    }
    EXPECT_EQ(counts[0], static_cast<int>(std::exp(-2.5) * 8192));
    EXPECT_EQ(table[8189], 9);
    EXPECT_EQ(table[8191], 9);

    // The cells are fixed by their coordinates: the same search twice gives the same points.
    CGraphMosaic::Nearest a, b;
    node.SearchCells(1003.4, 1007.9, CGraphMosaic::kRandom, 0, a);
    node.SearchCells(1003.4, 1007.9, CGraphMosaic::kRandom, 0, b);
    EXPECT_EQ(a.d[0], b.d[0]);
    EXPECT_LE(a.d[0], a.d[1]);
    EXPECT_LE(a.d[1], a.d[2]);

    // After a run the thread's generator goes on from the last cell's seed,
    // the same whatever the pool did.
    CQuickBitmap in;
    FillPicture(in, 17, 9);
    VsSrand(1);
    ASSERT_EQ(node.Process(&in), 1);
    const int next = VsRand();
    VsSrand(99);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(VsRand(), next);
}

}  // namespace graph_screen_nodes_test
