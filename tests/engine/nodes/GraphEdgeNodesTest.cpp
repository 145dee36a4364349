/*
 * Runs the edge, emboss and norm nodes on flat areas, sharp steps and bright squares, where the
 * right answer can be worked out by hand. Flat input shows the resting value of a node, a step
 * shows its response to a gradient, and a mixed picture checks that alpha is copied from the
 * input. The later tests cover single parameters, the buttons and defaults, and the name that is
 * left after drawing.
 */
#include "engine/nodes/GraphEdgeNodes.h"

#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <memory>

namespace graph_edge_nodes_test {

using namespace torvane;
using namespace nodetest;

// The one value of B, G and R over the whole output, or -1 when it varies.
int OneValue(const CQuickBitmap& bitmap)
{
    const BYTE first = bitmap.GetBits()[0];
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            for (int k = 0; k < 3; ++k)
                if (PixelAt(bitmap, x, y)[k] != first)
                    return -1;
    return first;
}


// The emboss answer is the shade of a flat area under light at 30 degrees: 255 × sin 30° = 127.5,
// cut to 127. The Euclidean norm of three equal bytes is their value times the root of 3, so 100
// gives 173, while 255 would give 441 and is limited to 255.
TEST(GraphEdgeNodes, OneColourImagesGiveEachNodesFlatAnswer)
{
    struct Case {
        std::unique_ptr<CGraphNode> node;
        int mode; // parameter 0 value, or -1
        BYTE grey;
        int expected;
    } cases[] = {
        {std::make_unique<CGraphEdges>(), -1, 100, 0},
        {std::make_unique<CGraphSobel>(), CGraphSobel::kSobel, 100, 0},
        {std::make_unique<CGraphSobel>(), CGraphSobel::kPrewitt, 100, 0},
        {std::make_unique<CGraphSobel>(), CGraphSobel::kCannyLow, 100, 0},
        {std::make_unique<CGraphSobel>(), CGraphSobel::kCannyHigh, 100, 0},
        {std::make_unique<CGraphSobel>(), CGraphSobel::kEigen, 100, 0},
        {std::make_unique<CGraphEmboss>(), -1, 100, 127},
        {std::make_unique<CGraphGradientNorm>(), -1, 100, 255},
        {std::make_unique<CGraphEucliNorm>(), -1, 100, 173},
        {std::make_unique<CGraphEucliNorm>(), -1, 255, 255},
        {std::make_unique<CGraphEucliNorm>(), -1, 0, 0},
    };
    for (Case& c : cases) {
        CQuickBitmap in;
        FillFlat(in, 24, 18, c.grey, c.grey, c.grey, 123);
        // Mode -1 marks nodes whose parameter 0 is not a mode, so their defaults stay untouched.
        if (c.mode >= 0)
            c.node->SetParamValue(0, c.mode);
        ASSERT_EQ(c.node->Process(&in), 1) << c.node->m_name.ToUtf8();
        EXPECT_EQ(OneValue(c.node->m_output), c.expected) << c.node->m_name.ToUtf8() << " " << c.mode;
        // Alpha was filled with 123, a value none of the expected greys has, so a node that writes
        // its result into alpha would show up.
        EXPECT_EQ(PixelAt(c.node->m_output, 7, 9)[3], 123) << c.node->m_name.ToUtf8();
    }
    // Pure red alone reaches 255.
    CQuickBitmap red;
    // With one colour set, the norm is that colour itself, so no limiting is involved in this 255.
    FillFlat(red, 4, 4, 0, 0, 255, 1);
    CGraphEucliNorm norm;
    ASSERT_EQ(norm.Process(&red), 1);
    EXPECT_EQ(OneValue(norm.m_output), 255);
    norm.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(norm.m_name, CString(u"Norm"));
}

TEST(GraphEdgeNodes, EveryNodeKeepsTheInputsAlpha)
{
    CQuickBitmap in;
    FillPicture(in, 33, 21);
    std::unique_ptr<CGraphNode> nodes[] = {std::make_unique<CGraphEdges>(), std::make_unique<CGraphSobel>(),
                                           std::make_unique<CGraphEmboss>(), std::make_unique<CGraphGradientNorm>(),
                                           std::make_unique<CGraphEucliNorm>()};
    for (auto& node : nodes) {
        // The Sobel node runs through its six modes, since they may take different routes to the
        // output; the other nodes run once.
        for (int mode = 0; mode < (dynamic_cast<CGraphSobel*>(node.get()) ? 6 : 1); ++mode) {
            if (dynamic_cast<CGraphSobel*>(node.get()))
                node->SetParamValue(CGraphSobel::kMode, mode);
            ASSERT_EQ(node->Process(&in), 1);
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 33; ++x)
                    ASSERT_EQ(PixelAt(node->m_output, x, y)[3], PixelAt(in, x, y)[3]) << node->m_name.ToUtf8();
        }
    }
    CQuickBitmap none;
    CGraphEmboss emboss;
    // An empty bitmap and a null pointer both make Process return 0, but they leave different
    // status texts.
    EXPECT_EQ(emboss.Process(&none), 0);
    EXPECT_EQ(emboss.m_status, CString(u"No Valid Input"));
    EXPECT_EQ(emboss.Process(nullptr), 0);
    EXPECT_EQ(emboss.m_status, CString(u"Serious Error"));
}

// Edges are drawn black on white, and Density sets how strong a gradient has to be. At 30 even
// flat areas count as edges and the whole output is black; at 0 just the outline of the square is
// left.
TEST(GraphEdgeNodes, EdgesDensityMovesTheThreshold)
{
    // A bright square on black: its outline is the strong gradient.
    CQuickBitmap in;
    FillFlat(in, 40, 40, 0, 0, 0, 255);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            SetGrey(in, x, y, 255);
    CGraphEdges node;
    // Width 0 keeps the outline thin, so the probes inside and outside the square stay clear of
    // it.
    node.SetParamValue(CGraphEdges::kEdgeWidth, 0);
    node.SetParamValue(CGraphEdges::kDensity, 30);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(OneValue(node.m_output), 0) << "Density 30: the smallest gradient passes";
    node.SetParamValue(CGraphEdges::kDensity, 0);
    ASSERT_EQ(node.Process(&in), 1);
    // (10, 20) is on the left side of the square, (20, 20) well inside it and (2, 2) on the black
    // ground.
    EXPECT_EQ(PixelAt(node.m_output, 10, 20)[0], 0) << "the outline is black";
    EXPECT_EQ(PixelAt(node.m_output, 20, 20)[0], 255);
    EXPECT_EQ(PixelAt(node.m_output, 2, 2)[0], 255);
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphEdges::kDensity), 25);
}

TEST(GraphEdgeNodes, SobelAndPrewittOfAStepAndTheirDrawNames)
{
    // Black for x below 3 and grey 90 from there on, so the gradient is purely horizontal and
    // touches columns 2 and 3.
    CQuickBitmap in;
    FillFlat(in, 6, 3, 0, 0, 0, 255);
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x)
            SetGrey(in, x, y, 90);
    CGraphSobel sobel;
    ASSERT_EQ(sobel.Process(&in), 1);
    // Gx = 4 x 90 = 360 next to the step: trunc(360 x 5/9) = 200; Prewitt 3 x 90 → 150.
    EXPECT_EQ(PixelAt(sobel.m_output, 2, 1)[0], 200);
    // Row 0 has no row above it and still gives the full 200, so the border is not weakened by
    // missing neighbours.
    EXPECT_EQ(PixelAt(sobel.m_output, 3, 0)[2], 200);
    EXPECT_EQ(PixelAt(sobel.m_output, 0, 1)[0], 0);
    sobel.SetParamValue(CGraphSobel::kMode, CGraphSobel::kPrewitt);
    ASSERT_EQ(sobel.Process(&in), 1);
    // 3 × 90 = 270, and 270 × 5/9 = 150.
    EXPECT_EQ(PixelAt(sobel.m_output, 2, 1)[1], 150);

    const struct {
        int mode;
        const char16_t* caption;
    } names[] = {{0, u"Sobel"}, {1, u"Prewitt"}, {3, u"Canny"}, {5, u"Eigen"}};
    for (const auto& n : names) {
        sobel.SetParamValue(CGraphSobel::kMode, n.mode);
        sobel.Draw(nullptr, 0, 0, 0, 1);
        EXPECT_EQ(sobel.m_name, CString(u"Simple Edge Detection")) << "the caption lasts one drawing";
    }
    // Canny draws white edges on black along the step.
    CQuickBitmap square;
    FillFlat(square, 40, 40, 0, 0, 0, 255);
    for (int y = 12; y < 28; ++y)
        for (int x = 12; x < 28; ++x)
            SetGrey(square, x, y, 255);
    sobel.SetParamValue(CGraphSobel::kMode, CGraphSobel::kCannyMedium);
    ASSERT_EQ(sobel.Process(&square), 1);
    int white = 0;
    // The side of the square is at x = 12. The probe takes the columns 9 to 14 because Canny
    // smooths and thins, so the exact column of the white line is left open.
    for (int x = 9; x < 15; ++x)
        white += PixelAt(sobel.m_output, x, 20)[0] == 255;
    EXPECT_GT(white, 0);
    // The inside of the square is as flat as the ground around it, so both stay black.
    EXPECT_EQ(PixelAt(sobel.m_output, 20, 20)[0], 0);
    EXPECT_EQ(PixelAt(sobel.m_output, 3, 3)[0], 0);
}

TEST(GraphEdgeNodes, EmbossModesAndItsMiddleGreyButton)
{
    CQuickBitmap white;
    FillFlat(white, 10, 10, 255, 255, 255, 9);
    CGraphEmboss node;
    // Light from straight above shades a flat area 255: multiplied, white gives 254.
    node.SetParamValue(CGraphEmboss::kMode, 1);
    node.SetParamValue(CGraphEmboss::kLightElevation, 90);
    ASSERT_EQ(node.Process(&white), 1);
    // Multiplying loses one level even at full light: 255 × 255 / 256 cut to a whole number is
    // 254.
    EXPECT_EQ(OneValue(node.m_output), 254);
    // Back to 30 degrees, where the flat shade is the middle grey that the soft light check relies
    // on.
    node.SetParamValue(CGraphEmboss::kLightElevation, 30);
    // Soft light with the flat shade of 127 leaves the image nearly as it is.
    CQuickBitmap picture;
    FillPicture(picture, 30, 20);
    node.SetParamValue(CGraphEmboss::kMode, 2);
    ASSERT_EQ(node.Process(&picture), 1);
    for (int x = 0; x < 30; ++x)
        EXPECT_NEAR(PixelAt(node.m_output, x, 19)[0], PixelAt(picture, x, 19)[0], 1) << x;
    // Under 4 pixels no pixel is in the computed range: all flat shade.
    CQuickBitmap tiny;
    FillPicture(tiny, 3, 12);
    node.SetParamValue(CGraphEmboss::kMode, 0);
    ASSERT_EQ(node.Process(&tiny), 1);
    EXPECT_EQ(OneValue(node.m_output), 127);

    node.SetParamValue(CGraphEmboss::kLightElevation, 70);
    // The elevation was moved to 70 first so that the button has something to undo. It sets 30,
    // the angle whose sine of 0.5 turns flat areas middle grey.
    EXPECT_EQ(node.OnButton(CGraphEmboss::kHeight, 0), 1);
    EXPECT_EQ(node.GetParamValue(CGraphEmboss::kLightElevation), 30);
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphEmboss::kHeight), 1);
    EXPECT_EQ(node.GetParamValue(CGraphEmboss::kLightAngle), 135);
}

// This node works the other way round from Sobel: flat areas are white and a strong gradient goes
// to black.
TEST(GraphEdgeNodes, NormalizedGradientDarkensStrongGradients)
{
    CQuickBitmap in;
    FillFlat(in, 30, 30, 0, 0, 0, 255);
    for (int y = 0; y < 30; ++y)
        for (int x = 15; x < 30; ++x)
            SetGrey(in, x, y, 255);
    CGraphGradientNorm node;
    // Without blur the step stays one pixel sharp, so column 15 gets the full gradient and column
    // 3 none.
    node.SetParamValue(CGraphGradientNorm::kBlur, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 15, 15)[0], 0);
    EXPECT_EQ(PixelAt(node.m_output, 3, 15)[0], 255);
    node.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(node.m_name, CString(u"Normalized Gradient"));
    node.ResetParams();
    EXPECT_EQ(node.GetParamValue(CGraphGradientNorm::kBlur), 0.5);
}

}  // namespace graph_edge_nodes_test
