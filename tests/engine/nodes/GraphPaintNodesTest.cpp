// Gradients, shapes, the vignette and text painted over a picture.

#include "engine/GraphMaster.h"
#include "engine/GraphTestNodes.h"
#include "engine/nodes/GraphDrawText.h"
#include "engine/nodes/GraphGradientNodes.h"
#include "engine/nodes/GraphPrimitive.h"
#include "engine/nodes/GraphScreenNodes.h"
#include "engine/nodes/GraphVignette.h"

#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace graph_paint_nodes_test {

using namespace torvane;
using namespace nodetest;
using nodetest::Bytes;

// The box of the pixels whose colour differs between two pictures.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
    int Height() const { return bottom - top + 1; }
};

// Rows counted from the top of the picture.
Box Changed(const CQuickBitmap& a, const CQuickBitmap& b)
{
    Box box;
    const int W = a.GetWidth(), H = a.GetHeight();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (std::memcmp(PixelAt(a, x, y), PixelAt(b, x, y), 3) != 0) {
                const int top = H - 1 - y;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, top);
                box.bottom = std::max(box.bottom, top);
            }
    return box;
}

void Grey(CQuickBitmap& b, int width, int height, BYTE v, BYTE alpha = 200)
{
    b.Create(width, height);
    b.Fill(RGB(v, v, v), alpha);
}


TEST(GraphGradient, LinearFromTheBottomAndTheMirrorAbove90Degrees)
{
    CQuickBitmap in;
    FillPicture(in, 100, 50);
    CGraphGradient node;
    EXPECT_EQ(node.IsNotYetRun(), 1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.IsNotYetRun(), 0);
    // Angle 0: colour 1 (white) on the bottom row, nearly colour 2 (black) on top.
    EXPECT_EQ(PixelAt(node.m_output, 40, 0)[0], 255);
    EXPECT_LT(PixelAt(node.m_output, 40, 49)[0], 8);
    EXPECT_EQ(PixelAt(node.m_output, 40, 10)[3], PixelAt(in, 40, 10)[3]);
    // The preview is 40 high at the picture's aspect, at most 64 wide.
    EXPECT_EQ(node.m_preview.GetWidth(), 64);
    EXPECT_EQ(node.m_preview.GetHeight(), 32);

    // 120 degrees is 60 degrees mirrored left to right with the ends exchanged.
    CGraphGradient at60, at120;
    at60.SetParamValue(CGraphGradient::kAngle, 60);
    at60.SetParamValue(CGraphGradient::kSwap, 1);
    at120.SetParamValue(CGraphGradient::kAngle, 120);
    ASSERT_EQ(at60.Process(&in), 1);
    ASSERT_EQ(at120.Process(&in), 1);
    for (int y = 0; y < 50; y += 3)
        for (int x = 0; x < 100; x += 3)
            EXPECT_NEAR(PixelAt(at120.m_output, 99 - x, y)[0], PixelAt(at60.m_output, x, y)[0], 1);

    // Non-linearity 0.5 works as 0.4999: a hard edge in the middle, no division by zero.
    node.SetParamValue(CGraphGradient::kNonLinearity, 0.5);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 40, 20)[0], 255);
    EXPECT_EQ(PixelAt(node.m_output, 40, 30)[0], 0);

    // Radial, square and cone run through every pixel, symmetric where they should be.
    for (int shape = 1; shape <= 3; ++shape) {
        node.SetParamValue(CGraphGradient::kShape, shape);
        node.SetParamValue(CGraphGradient::kNonLinearity, 0);
        ASSERT_EQ(node.Process(&in), 1);
        if (shape != 3) {
            EXPECT_EQ(PixelAt(node.m_output, 10, 10)[1], PixelAt(node.m_output, 90, 40)[1]) << shape;
        }
    }
}

TEST(GraphGradient2, LengthZeroIsAHardEdgeOrUniform)
{
    CQuickBitmap in;
    FillPicture(in, 60, 40);
    CGraphGradient2 node;
    node.SetParamValue(CGraphGradient2::kShape, CGraphGradient2::kLinear);
    node.SetParamValue(CGraphGradient2::kLength, 0);
    node.SetParamValue(CGraphGradient2::kAngle, 0);
    ASSERT_EQ(node.Process(&in), 1);
    // Left of the centre line opaque, right of it transparent; colours untouched.
    EXPECT_EQ(PixelAt(node.m_output, 10, 20)[3], 255);
    EXPECT_EQ(PixelAt(node.m_output, 50, 20)[3], 0);
    EXPECT_EQ(std::memcmp(PixelAt(node.m_output, 50, 20), PixelAt(in, 50, 20), 3), 0);
    EXPECT_EQ(node.m_preview.GetHeight(), 40);
    EXPECT_EQ(node.m_preview.GetWidth(), 60);
    EXPECT_EQ(PixelAt(node.m_preview, 10, 20)[0], 255); // the alpha shown as grey

    node.SetParamValue(CGraphGradient2::kShape, CGraphGradient2::kRadial);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 30, 20)[3], 0);
    EXPECT_EQ(PixelAt(node.m_preview, 30, 20)[0], 0);
    node.SetParamValue(CGraphGradient2::kNegative, 1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 3, 3)[3], 255);

    // A radial mask is opaque at its centre and transparent from its length on.
    node.SetParamValue(CGraphGradient2::kNegative, 0);
    node.SetParamValue(CGraphGradient2::kLength, 25);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 30, 20)[3], 255);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[3], 0);
}

TEST(GraphPrimitive, RectanglesEllipsesAndTheSolidBackground)
{
    CQuickBitmap in;
    Grey(in, 100, 80, 100);
    CGraphPrimitive node;
    node.SetParamValue(CGraphPrimitive::kColour, 0x0000FF);
    node.SetParamValue(CGraphPrimitive::kWidth, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));

    // Rectangle at (50 %, 50 %), 40 % x 20 %: columns 30 .. 69, rows 32 .. 47.
    node.SetParamValue(CGraphPrimitive::kWidth, 40);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 30, 32)[2], 255);
    EXPECT_EQ(PixelAt(node.m_output, 69, 47)[2], 255);
    EXPECT_EQ(PixelAt(node.m_output, 70, 40)[2], 100);
    EXPECT_EQ(PixelAt(node.m_output, 50, 48)[2], 100);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[3], 255);

    // With Apply to Alpha a rectangle cuts a hole; an ellipse leaves alpha alone.
    node.SetParamValue(CGraphPrimitive::kToAlpha, 1);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[3], 0);
    node.SetParamValue(CGraphPrimitive::kShape, CGraphPrimitive::kCircle);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[3], 200);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[2], 255);
    EXPECT_EQ(PixelAt(node.m_output, 30, 32)[2], 100); // the box's corner lies outside
    int partial = 0; // anti-aliased: pixels on the outline are partly covered
    for (int y = 30; y < 50; ++y)
        for (int x = 28; x < 72; ++x)
            partial += PixelAt(node.m_output, x, y)[2] > 100 && PixelAt(node.m_output, x, y)[2] < 255;
    EXPECT_GT(partial, 10);

    // No input: black, transparent without a solid background; a rectangle at
    // opacity 1 makes its area opaque.
    node.SetParamValue(CGraphPrimitive::kShape, CGraphPrimitive::kRectangle);
    node.SetParamValue(CGraphPrimitive::kToAlpha, 0);
    node.SetParamValue(CGraphPrimitive::kRemoveInput, 1);
    node.OnParamChanged(CGraphPrimitive::kRemoveInput);
    EXPECT_EQ(node.GetNumInputs(), 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[3], 0);
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[2], 0);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[3], 255);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[2], 255);

    // Solid background: the background colour outside the shape, the shape inside.
    node.SetParamValue(CGraphPrimitive::kRemoveInput, 0);
    node.OnParamChanged(CGraphPrimitive::kRemoveInput);
    EXPECT_EQ(node.GetNumInputs(), 1);
    node.SetParamValue(CGraphPrimitive::kSolidBackground, 1);
    node.SetParamValue(CGraphPrimitive::kBackground, 0x00FF00);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[1], 255);
    EXPECT_EQ(PixelAt(node.m_output, 5, 5)[2], 0);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[2], 255);
    EXPECT_EQ(PixelAt(node.m_output, 50, 40)[1], 0);

    // A preview of the right half at half size shows the shape where the final image has it.
    CQuickBitmap half;
    Grey(half, 25, 40, 100);
    node.SetParamValue(CGraphPrimitive::kSolidBackground, 0);
    node.SetViewContext(100, 80, 25, 40, 0.5, 0, 1, 1, 0.5);
    ASSERT_EQ(node.Process(&half), 1);
    EXPECT_EQ(PixelAt(node.m_output, 0, 20)[2], 255);  // final column 50
    EXPECT_EQ(PixelAt(node.m_output, 10, 20)[2], 100); // final column 70
}

TEST(GraphVignette, AmountZeroCopiesAndARedTintKeepsTheRed)
{
    CQuickBitmap in;
    Grey(in, 60, 40, 200);
    CGraphVignette node;
    node.SetParamValue(CGraphVignette::kAmount, 0);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in));
    node.SetParamValue(CGraphVignette::kAmount, 100);
    node.SetParamValue(CGraphVignette::kRed, 100);
    ASSERT_EQ(node.Process(&in), 1);
    const BYTE* corner = PixelAt(node.m_output, 0, 0);
    EXPECT_EQ(corner[2], 200);
    EXPECT_LT(corner[1], 10);
    EXPECT_LT(corner[0], 10);
    const BYTE* centre = PixelAt(node.m_output, 30, 20);
    EXPECT_EQ(centre[0], 200);
    EXPECT_EQ(centre[3], 200);
    // Diagonal colouring leans one way: the upper right differs from the lower left.
    node.SetParamValue(CGraphVignette::kRed, 50);
    node.SetParamValue(CGraphVignette::kDiagonal, 100);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_NE(PixelAt(node.m_output, 59, 39)[2], PixelAt(node.m_output, 0, 0)[2]);
    node.OnButton(CGraphVignette::kBlack, 1);
    EXPECT_EQ(node.GetParamValue(CGraphVignette::kRed), 0);
    EXPECT_EQ(node.GetParamValue(CGraphVignette::kDiagonal), 0);
    // A single pixel has no edges to darken.
    CQuickBitmap dot;
    Grey(dot, 1, 1, 90);
    ASSERT_EQ(node.Process(&dot), 1);
    EXPECT_EQ(PixelAt(node.m_output, 0, 0)[0], 90);
}

TEST(GraphDrawText, CoverageAndPlacementFollowTheViewScale)
{
    CQuickBitmap in;
    Grey(in, 400, 200, 0);
    CGraphDrawText node;
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(Bytes(node.m_output), Bytes(in)); // no text yet
    node.GetParams().SetText(CGraphDrawText::kText, u"Hello");
    node.SetParamValue(CGraphDrawText::kShadow, 0);
    node.SetParamValue(CGraphDrawText::kTextColour, 0xFFFFFF);
    node.SetParamValue(CGraphDrawText::kFontSize, 10); // 40 pixels on 400
    ASSERT_EQ(node.Process(&in), 1);
    const Box full = Changed(node.m_output, in);
    ASSERT_FALSE(full.Empty());
    EXPECT_NEAR(full.CentreX(), 400 * 0.49, 6);
    EXPECT_NEAR(full.CentreY(), 200 * 0.47, 8);
    EXPECT_GE(full.Height(), 20);
    EXPECT_LE(full.Height(), 44);
    // Smooth edges: partial coverage exists beside full coverage.
    bool partial = false, solid = false;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const BYTE v = PixelAt(node.m_output, x, y)[0];
            partial |= v > 0 && v < 255;
            solid |= v == 255;
        }
    EXPECT_TRUE(partial);
    EXPECT_TRUE(solid);
    const int fullTextHeight = node.GetTextPicture().GetHeight();

    // A preview at a quarter scale: a quarter of the height, the same relative place.
    CQuickBitmap small;
    Grey(small, 100, 50, 0);
    node.SetViewContext(400, 200, 100, 50, 0, 0, 1, 1, 0.25);
    ASSERT_EQ(node.Process(&small), 1);
    const Box preview = Changed(node.m_output, small);
    ASSERT_FALSE(preview.Empty());
    EXPECT_NEAR(node.GetTextPicture().GetHeight(), fullTextHeight / 4.0, 3);
    EXPECT_NEAR(preview.CentreX() * 4, full.CentreX(), 8);
    EXPECT_NEAR(preview.CentreY() * 4, full.CentreY(), 10);

    // The shadow lies right of and below the text, within the text's box.
    node.SetViewContext(400, 200, 400, 200, 0, 0, 1, 1, 1);
    node.SetParamValue(CGraphDrawText::kShadow, 1);
    node.SetParamValue(CGraphDrawText::kShadowColour, 0x0000FF);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_TRUE(node.GetShadowPicture().IsValid());
    const Box withShadow = Changed(node.m_output, in);
    EXPECT_GT(withShadow.right, full.right);
    EXPECT_GT(withShadow.bottom, full.bottom);
}

// A host without a display that chose no Qt platform still gets its text:
// the test runs itself again in such an environment and draws there.
TEST(GraphDrawText, DrawsInAHostWithoutADisplay)
{
    if (std::getenv("VISTREL_NO_DISPLAY_CHILD")) {
        CQuickBitmap in;
        Grey(in, 200, 100, 0);
        CGraphDrawText node;
        node.GetParams().SetText(CGraphDrawText::kText, u"Hello");
        node.SetParamValue(CGraphDrawText::kTextColour, 0xFFFFFF);
        ASSERT_EQ(node.Process(&in), 1);
        EXPECT_FALSE(Changed(node.m_output, in).Empty());
        return;
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("VISTREL_NO_DISPLAY_CHILD=1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=GraphDrawText.DrawsInAHostWithoutADisplay";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(GraphDrawText, FaceNamesAreCutToTheFontDescription)
{
    const CString longName(std::u16string(200, u'x').c_str());
    const LOGFONT font = CGraphDrawText::MakeTextFont(longName, 20, true, false);
    EXPECT_EQ(std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(font.lfFaceName)),
              static_cast<size_t>(CGraphDrawText::kMaxFaceName));
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWeight, 700);
    // "default" keeps the menu font's own face.
    const LOGFONT menu = CGraphDrawText::MakeTextFont(u"default", 12, false, true);
    EXPECT_NE(menu.lfFaceName[0], 0);
    EXPECT_NE(menu.lfFaceName[0], u'd');
    EXPECT_EQ(menu.lfItalic, 1);

    CQuickBitmap in;
    Grey(in, 120, 60, 50);
    CGraphDrawText node;
    node.GetParams().SetText(CGraphDrawText::kText, u"Face");
    node.GetParams().SetText(CGraphDrawText::kFontName, longName);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_TRUE(node.GetTextPicture().IsValid());
}

TEST(GraphGradient, RunsInAGraphOnTheMainImageItIsFed)
{
    // Gradient (no input) → Halftone → Output: the evaluation feeds the
    // generator the main image, whose size it takes.
    graphtest::CRecordingWnd window;
    CGraphMaster master;
    graphtest::SetMain(master, 64, 48);
    const int gradient = master.AddNode(CGraphGradient::kTypeId, 0, 0, nullptr);
    const int halftone = master.AddNode(CGraphHalftone::kTypeId, 0, 0, nullptr);
    master.Connect(gradient, halftone, 1);
    master.Connect(halftone, master.m_outputId, 1);
    master.RunFullNow(&window);

    CQuickBitmap main;
    graphtest::FillImage(main, 64, 48, 1);
    CGraphGradient direct;
    ASSERT_EQ(direct.Process(&main), 1);
    CGraphHalftone screen;
    ASSERT_EQ(screen.Process(&direct.m_output), 1);
    EXPECT_TRUE(graphtest::SamePixels(*master.FindNode(master.m_outputId)->GetOutput(), screen.m_output));
}

}  // namespace graph_paint_nodes_test
