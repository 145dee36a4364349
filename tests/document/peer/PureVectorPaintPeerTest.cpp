// "Pure Vector Export" paints every path as its own kind asks, in every
// format alike: a rectangle, an open polyline, an open curve, a pencil stroke
// and a circle with a gradient, all of one colour, each in a cell of its own.
// librsvg draws the SVG, poppler the PDF and Ghostscript the EPS; each
// object's coverage matches our own drawing of the path list (open paths
// stroked, never filled; closed ones filled, never only outlined) in the
// object's colour, and qpdf and poppler find nothing wrong in the PDF.

#include "document/peer/PureVectorFixture.h"
#include "exchange/peer/PeerPictures.h"
#include "exchange/peer/PeerTools.h"

#include "objects/Bezier.h"

#include <cmath>
#include <filesystem>

namespace pure_vector_paint_peer_test {

using namespace drawingtest;

constexpr int kWidth = 400, kHeight = 260;
constexpr COLORREF kRed = RGB(220, 0, 0);

// The cells the objects lie in, left to right and top to bottom.
const CRect kCells[] = {{0, 0, 130, 130}, {130, 0, 260, 130}, {260, 0, 400, 130}, {0, 130, 200, 260},
                        {200, 130, 400, 260}};

std::unique_ptr<CDrawObject> Polyline(std::initializer_list<POINT> corners)
{
    // Three points a node, its two controls on the node: straight segments.
    std::vector<std::unique_ptr<CBezierItem>> items;
    CPtrList list;
    for (const POINT& p : corners)
        for (int k = 0; k < 3; ++k) {
            items.push_back(std::make_unique<CBezierItem>(p.x, p.y));
            list.AddTail(items.back().get());
        }
    auto o = std::make_unique<CDrawObject>();
    EXPECT_TRUE(o->MakePath(&list, 0));
    return o;
}

std::unique_ptr<CDrawObject> Freehand(const std::vector<POINT>& points, bool smooth)
{
    auto o = std::make_unique<CDrawObject>();
    EXPECT_TRUE(o->MakeFreePath(points.data(), int(points.size()), smooth ? 1 : 0));
    return o;
}

class PureVectorPaints : public PureVectorExportTest {
protected:
    void SetUp() override
    {
        SetUpCanvas(kWidth, kHeight);
        objects.push_back(Shape(20, 20, 90, 80, kRed));
        objects.push_back(Polyline({{145, 110}, {185, 20}, {245, 110}}));
        std::vector<POINT> wave, scribble;
        for (int i = 0; i <= 40; ++i)
            wave.push_back(POINT{275 + i * 3, LONG(65 + 40 * std::sin(i * 0.16))});
        objects.push_back(Freehand(wave, true));
        for (int i = 0; i <= 60; ++i)
            scribble.push_back(POINT{20 + i * 2 + (i % 3), LONG(190 + 45 * std::sin(i * 0.25) * std::cos(i * 0.07))});
        objects.push_back(Freehand(scribble, false));
        auto circle = Shape(250, 145, 100, 100, kRed, true);
        circle->sTextureName = u"Radial Gradient.tmb";
        objects.push_back(std::move(circle));
        for (auto& o : objects) {
            o->FillColor = kRed;
            doc->Objects.push_back(std::move(o));
        }
        objects.clear();
    }

    // Our own drawing of the path list the export writes, each path alone
    // (so none is painted as another's kind): the object as a node path of
    // its colour in its outer box, one picture a cell.
    std::vector<RgbPicture> Expected()
    {
        std::vector<RgbPicture> pictures;
        for (const auto& object : doc->Objects) {
            CDrawObject scratch;
            scratch.CopyFrom(object.get());
            scratch.ConvertToPolynome();
            CPolynome path;
            path = scratch.Polynome;
            path.exportColor = object->FillColor;
            const CRect outer = scratch.GetOuterRect();
            path.exportBox = RECT{outer.left, outer.top, outer.right, outer.bottom};
            EXPECT_EQ(path.open != 0, object != doc->Objects.front() && object != doc->Objects.back());
            ExportPathList alone;
            alone.Add(&path);
            pictures.push_back(RasterisePaths(alone, kWidth, kHeight));
        }
        return pictures;
    }

    // In each cell, the pixels a peer painted cover what we paint (within a
    // pixel of each other, as rasterisers place thin strokes apart) with an
    // overlap of at least 0.97, and they are red, not black or grey.
    static void ExpectObjects(const std::vector<RgbPicture>& expectedCells, const RgbPicture& drawn)
    {
        ASSERT_EQ(expectedCells.size(), std::size(kCells));
        ASSERT_EQ(drawn.width, kWidth);
        ASSERT_EQ(drawn.height, kHeight);
        const auto painted = [](uint32_t c) {
            const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            return 255 - std::min({r, g, b}) > 60;
        };
        const auto reddish = [](uint32_t c) {
            const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            return r - std::max(g, b) > 40;
        };
        for (size_t cell = 0; cell < std::size(kCells); ++cell) {
            const CRect& area = kCells[cell];
            const RgbPicture& expected = expectedCells[cell];
            const auto near = [&](const RgbPicture& picture, int x, int y) {
                for (int v = -1; v <= 1; ++v)
                    for (int u = -1; u <= 1; ++u) {
                        const int px = x + u, py = y + v;
                        if (px >= 0 && py >= 0 && px < kWidth && py < kHeight && painted(picture.At(px, py)))
                            return true;
                    }
                return false;
            };
            int ours = 0, theirs = 0, oursMatched = 0, theirsMatched = 0, theirsRed = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    if (painted(expected.At(x, y))) ++ours, oursMatched += near(drawn, x, y);
                    if (painted(drawn.At(x, y)))
                        ++theirs, theirsMatched += near(expected, x, y), theirsRed += reddish(drawn.At(x, y));
                }
            ASSERT_GT(ours, 50) << "cell " << cell;
            const double overlap = double(oursMatched + theirsMatched) / double(ours + theirs);
            EXPECT_GE(overlap, 0.97) << "cell " << cell << ": ours " << ours << ", theirs " << theirs;
            EXPECT_GE(theirsRed, theirs * 9 / 10) << "cell " << cell << ": of " << theirs << " painted";
        }
    }

    std::vector<std::unique_ptr<CDrawObject>> objects;
};

TEST_F(PureVectorPaints, LibrsvgDrawsEachPathOfTheSvgAsItsKindAsks)
{
    const std::string svg = Export("d.svg");
    ASSERT_TRUE(RenderWithRsvg(svg, Child("svg.png")));
    ExpectObjects(Expected(), ReadPng(Child("svg.png")));
}

TEST_F(PureVectorPaints, PopplerDrawsEachPathOfThePdfAndQpdfFindsNoFault)
{
    const std::string pdf = Export("d.pdf");
    const ChildResult checked = RunPeer("qpdf", {"/usr/bin/qpdf", "--check", pdf});
    EXPECT_EQ(checked.output.find("WARNING"), std::string::npos) << checked.output;
    const ChildResult drawn =
        RunPeer("poppler-utils", {"/usr/bin/pdftoppm", "-png", "-r", "72", "-singlefile", pdf, Child("pdf")});
    EXPECT_EQ(drawn.output.find("Error"), std::string::npos) << drawn.output;
    ExpectObjects(Expected(), ReadPng(Child("pdf.png")));
}

TEST_F(PureVectorPaints, GhostscriptDrawsEachPathOfTheEps)
{
    const std::string eps = Export("d.eps");
    ASSERT_TRUE(RenderWithGhostscript({eps}, Child("eps.png"), {"-dEPSCrop"}));
    ExpectObjects(Expected(), ReadPng(Child("eps.png")));
}

}  // namespace pure_vector_paint_peer_test
