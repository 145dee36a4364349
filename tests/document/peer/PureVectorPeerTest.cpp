// "Pure Vector Export" traces a bitmap object's opaque pixels: other programs
// draw (Ghostscript, poppler, librsvg, and emf2svg with librsvg) or read
// (ezdxf) each of the five formats, and the traced shape covers the opaque
// half of the bitmap and leaves its clear half and the rest of the canvas.

#include "document/peer/PureVectorFixture.h"
#include "exchange/peer/PeerPictures.h"
#include "exchange/peer/PeerTools.h"

#include <filesystem>
#include <sstream>

namespace pure_vector_peer_test {

using namespace drawingtest;

constexpr int kWidth = 300, kHeight = 200;
constexpr uint32_t kBlue = 0x0000FF;
// The bitmap at (100, 50), 80 × 60: opaque on its left half. The trace
// covers it and reaches at most the node path's outline margin beyond it.
const CRect kOpaque(100, 50, 140, 110);
constexpr int kMargin = 2;

class PureVectorPeers : public PureVectorExportTest {
protected:
    void SetUp() override
    {
        SetUpCanvas(kWidth, kHeight);
        Add(HalfTransparentBitmap(kOpaque.left, kOpaque.top, 80, 60), u"bitmap")->FillColor = RGB(0, 0, 255);
    }

    // Blue over the opaque half, white past the margin around it (a pixel
    // left on each edge for the rasterisers' own rules).
    static void ExpectTraced(const RgbPicture& drawn)
    {
        ASSERT_EQ(drawn.width, kWidth);
        ASSERT_EQ(drawn.height, kHeight);
        int inside = 0, outside = 0, insideBlue = 0, outsideWhite = 0;
        CRect inner = kOpaque;
        inner.DeflateRect(1, 1);
        CRect outer = kOpaque;
        outer.InflateRect(kMargin + 1, kMargin + 1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (inner.PtInRect(CPoint(x, y)))
                    ++inside, insideBlue += Near(drawn.At(x, y), kBlue, 3);
                else if (!outer.PtInRect(CPoint(x, y)))
                    ++outside, outsideWhite += Near(drawn.At(x, y), 0xFFFFFF, 3);
            }
        EXPECT_EQ(insideBlue, inside);
        EXPECT_EQ(outsideWhite, outside);
    }

};

TEST_F(PureVectorPeers, GhostscriptDrawsTheEps)
{
    const std::string eps = Export("d.eps");
    ASSERT_TRUE(RenderWithGhostscript({eps}, Child("eps.png"), {"-dEPSCrop", "-dUseFastColor"}));
    ExpectTraced(ReadPng(Child("eps.png")));
}

TEST_F(PureVectorPeers, PopplerDrawsThePdf)
{
    const std::string pdf = Export("d.pdf");
    RunPeer("poppler-utils", {"/usr/bin/pdftoppm", "-png", "-r", "72", "-singlefile", pdf, Child("pdf")});
    ExpectTraced(ReadPng(Child("pdf.png")));
}

TEST_F(PureVectorPeers, LibrsvgDrawsTheSvg)
{
    const std::string svg = Export("d.svg");
    ASSERT_TRUE(RenderWithRsvg(svg, Child("svg.png")));
    ExpectTraced(ReadPng(Child("svg.png")));
}

TEST_F(PureVectorPeers, Emf2svgConvertsTheEmf)
{
    const std::string emf = Export("d.emf");
    RunPeer("emf2svg", {"/usr/bin/emf2svg-conv", "-i", emf, "-o", Child("emf.svg")});
    ASSERT_TRUE(RenderWithRsvg(Child("emf.svg"), Child("emf.png")));
    ExpectTraced(ReadPng(Child("emf.png")));
}

// ezdxf lists each polyline's bounds and the area it encloses (shoelace).
const char kDxfShapes[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() != 'POLYLINE':
        print('ENTITY', e.dxftype())
        continue
    p = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
    area = abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(p, p[1:] + p[:1]))) / 2
    xs = [q[0] for q in p]
    ys = [q[1] for q in p]
    print('POLYLINE %.2f %.2f %.2f %.2f %.1f' % (min(xs), min(ys), max(xs), max(ys), area))
)";

TEST_F(PureVectorPeers, EzdxfReadsTheTracedOutline)
{
    const std::string dxf = Export("d.dxf");
    const ChildResult read = RunPeer("python3-ezdxf", {"/usr/bin/python3", "-c", kDxfShapes, dxf});
    std::istringstream lines(read.output);
    std::string kind;
    double left = 0, bottom = 0, right = 0, top = 0, area = 0;
    lines >> kind >> left >> bottom >> right >> top >> area;
    ASSERT_EQ(kind, "POLYLINE") << read.output;
    // The file's y axis points up from the canvas's bottom edge.
    const double outward[4] = {kOpaque.left - left, kOpaque.top - (kHeight - top), right - kOpaque.right,
                               (kHeight - bottom) - kOpaque.bottom};
    for (double o : outward) {
        EXPECT_GE(o, -0.5) << read.output;
        EXPECT_LE(o, kMargin + 0.5) << read.output;
    }
    EXPECT_GE(area, kOpaque.Width() * kOpaque.Height()) << read.output;
    EXPECT_LE(area, (kOpaque.Width() + 2 * kMargin) * (kOpaque.Height() + 2 * kMargin)) << read.output;
    lines >> kind;
    EXPECT_TRUE(lines.fail()) << "one outline only: " << read.output;
}

}  // namespace pure_vector_peer_test
