#include "engine/nodes/GraphBlend.h"

#include "engine/nodes/NodePictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace graph_blend_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// A w × 1 image of the given B, G, R, A pixels.
void Pixels(CQuickBitmap& image, std::initializer_list<std::array<int, 4>> pixels)
{
    image.Create(static_cast<int>(pixels.size()), 1);
    BYTE* p = image.GetBits();
    for (const auto& px : pixels)
        for (int c = 0; c < 4; ++c)
            *p++ = static_cast<BYTE>(px[c]);
}

void Grey(CQuickBitmap& image, int w, int h, int grey, int alpha)
{
    image.Create(w, h);
    image.Fill(RGB(grey, grey, grey), static_cast<BYTE>(alpha));
}


TEST(GraphBlend, InputsAreCheckedBothAndForSize)
{
    CGraphBlend node;
    CQuickBitmap a, b, empty, other;
    Grey(a, 4, 3, 10, 255);
    Grey(b, 4, 3, 20, 255);
    Grey(other, 3, 4, 20, 255);
    struct Case {
        const CQuickBitmap* a;
        const CQuickBitmap* b;
        const char16_t* status;
    } cases[] = {
        {nullptr, &b, u"Serious Error"}, {&empty, &b, u"No Valid Input"}, {&a, nullptr, u"Serious Error"},
        {&a, &empty, u"No Valid Input"}, {&a, &other, u"No Valid Input"},
    };
    for (const Case& c : cases) {
        node.m_status = u"";
        EXPECT_EQ(node.ProcessPair(c.a, c.b), 0);
        EXPECT_EQ(node.m_status, CString(c.status));
        EXPECT_FALSE(node.m_output.IsValid());
    }
}

TEST(GraphBlend, BlendingFunctionsAtTheirLimits)
{
    struct Case {
        int mode, t, u, f;
    } cases[] = {
        {5, 200, 0, 0},     // Color Burn over 0
        {5, 0, 1, 0},       // Color Burn far below 0 is held at 0
        {9, 17, 255, 255},  // Color Dodge over 255
        {19, 3, 255, 255},  // Reflect over 255
        {20, 255, 9, 255},  // Glow of 255
        {13, 200, 0, 0},    // Vivid Light over 0
        {16, 200, 0, 0},    // so Hard Mix too
        {16, 200, 200, 255},
        {3, 255, 255, 255}, // Multiply
        {3, 128, 128, 64},
        {7, 0, 0, 1},       // Screen's shift by 8 bits leaves 1
        {11, 0, 64, 32},    // Soft Light, single precision
        {11, 255, 255, 255},
        {23, 50, 200, -150}, // Subtract may go negative
        {21, 10, 200, 65},   // Phoenix
        {24, 200, 200, 110}, // Negation
        {15, 10, 200, 144},  // Pin Light
        {14, 100, 200, 244}, // Linear Light
        {1, 3, 4, 3},        // Average truncates
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGraphBlend::BlendBytes(c.mode, c.t, c.u), c.f) << "mode " << c.mode;
}

TEST(GraphBlend, OpacityMixesBeforeTheClamp)
{
    CGraphBlend node;
    CQuickBitmap a, b;
    Pixels(a, {{200, 50, 0, 255}});
    Pixels(b, {{50, 200, 0, 255}});
    node.SetParamValue(CGraphBlend::kType, 23); // Subtract
    node.SetParamValue(CGraphBlend::kOpacity, 50);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    const BYTE* p = node.m_output.GetBits();
    EXPECT_EQ(p[0], 100); // (200 - 50) / 2 + 50 / 2
    EXPECT_EQ(p[1], 25);  // (50 - 200) / 2 + 200 / 2
    EXPECT_EQ(p[3], 255);

    // Opacity 0: the bottom colour, opaque.
    CQuickBitmap c, d;
    FillPicture(c, 9, 7, 3);
    FillPicture(d, 9, 7, 4);
    c.SetAlpha(255);
    node.SetParamValue(CGraphBlend::kOpacity, 0);
    node.SetParamValue(CGraphBlend::kType, 3);
    ASSERT_EQ(node.ProcessPair(&c, &d), 1);
    for (int i = 0; i < 9 * 7; ++i) {
        const BYTE* o = node.m_output.GetBits() + i * 4;
        const BYTE* u = d.GetBits() + i * 4;
        EXPECT_TRUE(o[0] == u[0] && o[1] == u[1] && o[2] == u[2] && o[3] == 255) << i;
    }
    // Opacity 100, Normal, opaque top: A itself.
    node.SetParamValue(CGraphBlend::kOpacity, 100);
    node.SetParamValue(CGraphBlend::kType, 0);
    ASSERT_EQ(node.ProcessPair(&c, &d), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(c));
}

TEST(GraphBlend, TheTopAlphaStep)
{
    CGraphBlend node;
    node.SetParamValue(CGraphBlend::kType, 3);
    CQuickBitmap a, b;
    // Over a transparent bottom the alpha falls just short for some values.
    Pixels(a, {{90, 90, 90, 33}, {90, 90, 90, 132}, {90, 90, 90, 0}, {1, 2, 3, 77}});
    Pixels(b, {{10, 20, 30, 0}, {10, 20, 30, 0}, {11, 22, 33, 44}, {10, 20, 30, 255}});
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    const BYTE* p = node.m_output.GetBits();
    EXPECT_EQ(p[3], 32);
    EXPECT_EQ(p[7], 131);
    // Top alpha 0: the bottom pixel exactly.
    EXPECT_EQ(std::vector<BYTE>(p + 8, p + 12), (std::vector<BYTE>{11, 22, 33, 44}));
    // Any top alpha over an opaque bottom is opaque.
    EXPECT_EQ(p[15], 255);

    // Swapped, B is the top: where B is transparent, A's pixel comes through.
    node.SetParamValue(CGraphBlend::kSwap, 1);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    p = node.m_output.GetBits();
    EXPECT_EQ(std::vector<BYTE>(p, p + 4), (std::vector<BYTE>{90, 90, 90, 33}));
}

TEST(GraphBlend, HslTypesAndAStoredTypeOutsideTheList)
{
    CGraphBlend node;
    CQuickBitmap a, b;
    Pixels(a, {{0, 0, 255, 255}, {0, 0, 255, 128}});
    Pixels(b, {{128, 128, 128, 255}, {128, 128, 128, 200}});
    node.SetParamValue(CGraphBlend::kType, 29); // Color: hue and saturation of red, lightness of grey
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    const BYTE* p = node.m_output.GetBits();
    // Single precision leaves the full channel just short of 1.
    EXPECT_GE(p[2], 254);
    EXPECT_LE(p[1], 1);
    EXPECT_EQ(p[0], p[1]);
    // Luminosity of a grey top over a grey bottom is the top's grey.
    Pixels(a, {{200, 200, 200, 255}});
    Pixels(b, {{50, 50, 50, 255}});
    node.SetParamValue(CGraphBlend::kType, 30);
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    EXPECT_NEAR(node.m_output.GetBits()[0], 200, 1);

    // A stored type past the list keeps B's colour; the alpha step still runs.
    node.GetParams().GetEntry(CGraphBlend::kType)->value = 31;
    Pixels(a, {{200, 200, 200, 255}, {200, 200, 200, 0}});
    Pixels(b, {{50, 60, 70, 9}, {50, 60, 70, 9}});
    ASSERT_EQ(node.ProcessPair(&a, &b), 1);
    p = node.m_output.GetBits();
    EXPECT_EQ(std::vector<BYTE>(p, p + 8), (std::vector<BYTE>{50, 60, 70, 255, 50, 60, 70, 9}));
    node.GetParams().GetEntry(CGraphBlend::kType)->value = NAN;
    EXPECT_EQ(node.ProcessPair(&a, &b), 1);
    node.GetParams().GetEntry(CGraphBlend::kOpacity)->value = NAN;
    node.GetParams().GetEntry(CGraphBlend::kType)->value = 3;
    EXPECT_EQ(node.ProcessPair(&a, &b), 1);
    // NaN opacity is the lowest opacity: the bottom colour.
    EXPECT_EQ(node.m_output.GetBits()[0], 50);
}

TEST(GraphBlend, ButtonsChooseTheCommonTypes)
{
    CGraphBlend node;
    struct Case {
        int param, button, type;
    } cases[] = {{6, 1, 0}, {6, 2, 3}, {6, 3, 6}, {7, 1, 10}, {7, 2, 11}, {7, 3, 7}};
    for (const Case& c : cases) {
        node.SetParamValue(CGraphBlend::kType, 20);
        EXPECT_EQ(node.OnButton(c.param, c.button), 1);
        EXPECT_EQ(node.GetParamValue(CGraphBlend::kType), c.type);
    }
    EXPECT_EQ(node.OnButton(6, 4), 1);
    EXPECT_EQ(node.OnButton(5, 1), 1);
    EXPECT_EQ(node.GetParamValue(CGraphBlend::kType), 7);
    EXPECT_EQ(node.GetParamListItem(CGraphBlend::kType, 30), CString(u"Luminosity"));
    EXPECT_EQ(node.GetParamListItem(CGraphBlend::kType, 6), CString(u"Lighten"));
}

TEST(GraphBlend, AnyThreadCountGivesTheSameBytes)
{
    CQuickBitmap a, b;
    FillPicture(a, 301, 257, 5);
    FillPicture(b, 301, 257, 6);
    CGraphBlend node;
    node.SetParamValue(CGraphBlend::kOpacity, 70);
    for (int mode : {3, 11, 27}) {
        node.SetParamValue(CGraphBlend::kType, mode);
        CWorkerPool::Shared().SetThreadCount(1);
        ASSERT_EQ(node.ProcessPair(&a, &b), 1);
        const std::vector<BYTE> single = Bytes(node.m_output);
        CWorkerPool::Shared().SetThreadCount(0);
        ASSERT_EQ(node.ProcessPair(&a, &b), 1);
        EXPECT_EQ(Bytes(node.m_output), single) << mode;
    }
}

}  // namespace graph_blend_test
