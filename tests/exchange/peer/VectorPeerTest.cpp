// Other programs read the vector files we write: Ghostscript draws the EPS,
// the PDF and the Illustrator file, qpdf checks the PDF, ezdxf loads the DXF,
// xmllint and librsvg read the SVG files, emf2svg converts the EMF. Their
// pictures match our own drawing of the same paths away from the edges.

#include "exchange/AIexport.h"
#include "exchange/SVGexport.h"
#include "exchange/VectorExport.h"

#include "../ExportPaths.h"
#include "PeerPictures.h"
#include "PeerTools.h"

#include "objects/DrawObject.h"
#include "platform/imaging/KitMetafilePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vector_peer_test {

constexpr int kSize = 200;
constexpr COLORREF kDarkGreen = RGB(0, 160, 0);
constexpr COLORREF kPurple = RGB(128, 0, 128);
// Ghostscript's page for an Illustrator file of kSize points square.
const std::vector<std::string> kIllustratorPage = {"-dDEVICEWIDTHPOINTS=200", "-dDEVICEHEIGHTPOINTS=200",
                                                   "-dFIXEDMEDIA"};

// Fills and strokes in several runs, a compound path with a hole, one colour
// in two runs, and a curve whose control points lie far beyond 16 bits.
void BuildDrawing(TestPaths& paths)
{
    paths.Square(kRed, false, 20, 20, 60);
    const double k = 40 * 0.5523;  // a circle of radius 40 around (140, 50) in four arcs
    paths.Add(kBlue, false,
              {Move(180, 50), CurveNode(180, 50 + k), CurveNode(140 + k, 90), CurveNode(140, 90),
               CurveNode(140 - k, 90), CurveNode(100, 50 + k), CurveNode(100, 50), CurveNode(100, 50 - k),
               CurveNode(140 - k, 10), CurveNode(140, 10), CurveNode(140 + k, 10), CurveNode(180, 50 - k),
               CurveNode(180, 50),
               // the hole, drawn the other way round, so both fill rules leave it open
               Move(125, 35), LineTo(125, 65), LineTo(155, 65), LineTo(155, 35)});
    paths.Add(kDarkGreen, true, {Move(20, 120), LineTo(90, 180)});
    paths.Square(kRed, false, 100, 110, 15);
    paths.Add(kPurple, false, {Move(130, 150), CurveNode(130, 40000), CurveNode(190, 40000), CurveNode(190, 150)});
}

class VectorPeers : public ::testing::Test {
protected:
    void SetUp() override { BuildDrawing(paths); }

    std::string Export(const std::string& name)
    {
        CVectorExport exporter;
        EXPECT_EQ(exporter.Export(folder.ChildC(name), paths.List(), kSize, kSize), 1);
        return folder.Child(name);
    }
    // The peer's picture matches ours away from the edges, and shows every fill.
    void ExpectDrawing(const RgbPicture& drawn, int dx = 0, int dy = 0, int width = kSize, int height = kSize)
    {
        const RgbPicture expected = RasterisePaths(*paths.List(), width, height, dx, dy);
        EXPECT_EQ(CompareAwayFromEdges(expected, drawn), "");
        for (COLORREF c : {kRed, kBlue, kPurple})
            EXPECT_GT(CountColour(drawn, uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c)), 200);
        // The one-pixel stroke lies on edges only; it must be there at all.
        EXPECT_GT(CountColour(drawn, 0x00A000, 40), 30);
    }

    TestPaths paths;
    ScratchFolder folder;
};

TEST_F(VectorPeers, GhostscriptDrawsTheEps)
{
    const std::string eps = Export("d.eps");
    const std::string png = folder.Child("eps.png");
    // The plain CMYK to RGB formula of PostScript, not a colour profile's.
    ASSERT_TRUE(RenderWithGhostscript({eps}, png, {"-dEPSCrop", "-dUseFastColor"}));
    ExpectDrawing(ReadPng(png));
}

TEST_F(VectorPeers, QpdfFindsNoFaultAndGhostscriptDrawsThePdf)
{
    const std::string pdf = Export("d.pdf");
    const ChildResult check = RunPeer("qpdf", {"/usr/bin/qpdf", "--check", pdf});
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;
    const std::string png = folder.Child("pdf.png");
    ASSERT_TRUE(RenderWithGhostscript({pdf}, png));
    ExpectDrawing(ReadPng(png));
}

TEST_F(VectorPeers, QpdfSeesAnOffsetOneByteOff)
{
    // The check above is only worth something if a wrong offset shows.
    Export("o.pdf");
    std::string pdf = folder.ReadFile("o.pdf");
    const size_t entry = pdf.find("0000000225 00000 n ");
    ASSERT_NE(entry, std::string::npos);
    pdf.replace(entry, 10, "0000000226");
    folder.WriteFile("o.pdf", pdf);
    const ChildResult check = RunChild({"/usr/bin/qpdf", "--check", folder.Child("o.pdf")});
    ASSERT_TRUE(check.started) << "missing peer /usr/bin/qpdf: install the Debian package qpdf";
    EXPECT_NE(check.exitCode, 0);
    EXPECT_NE(check.output.find("WARNING"), std::string::npos) << check.output;
}

TEST_F(VectorPeers, GhostscriptDrawsTheIllustratorFileOnItsOwn)
{
    CAIexport exporter;
    ASSERT_EQ(exporter.Export(folder.ChildC("d.ai"), paths.List(), kSize, kSize), 1);
    const std::string png = folder.Child("ai.png");
    ASSERT_TRUE(RenderWithGhostscript({folder.Child("d.ai")}, png, kIllustratorPage));
    // The format's page is one point lower than the canvas.
    ExpectDrawing(ReadPng(png), 0, 1);
}

TEST_F(VectorPeers, XmllintAndLibrsvgReadBothSvgWriters)
{
    const std::string flat = Export("d.svg");
    CSVGexport simple;
    ASSERT_EQ(simple.Export(folder.ChildC("s.svg"), paths.List(), kSize, kSize), 1);
    const std::string margin = folder.Child("s.svg");
    for (const std::string& svg : {flat, margin})
        RunPeer("libxml2-utils", {"/usr/bin/xmllint", "--noout", svg});
    ASSERT_TRUE(RenderWithRsvg(flat, folder.Child("d.png")));
    ExpectDrawing(ReadPng(folder.Child("d.png")));
    ASSERT_TRUE(RenderWithRsvg(margin, folder.Child("s.png")));
    ExpectDrawing(ReadPng(folder.Child("s.png")), 5, 5, kSize + 10, kSize + 10);
}

TEST_F(VectorPeers, Emf2svgAndOurPlayerDrawTheEmfAlike)
{
    const std::string emf = Export("d.emf");
    const std::string svg = folder.Child("emf.svg");
    ASSERT_EQ(RunPeer("emf2svg", {"/usr/bin/emf2svg-conv", "-i", emf, "-o", svg}).exitCode, 0);
    ASSERT_TRUE(RenderWithRsvg(svg, folder.Child("emf.png")));
    const RgbPicture peer = ReadPng(folder.Child("emf.png"));

    const std::string bytes = folder.ReadFile("d.emf");
    GdiTestCanvas canvas(kSize, kSize);
    ASSERT_EQ(kit::PlayEmf(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), canvas.dc, kSize, kSize), 0u);
    const RgbPicture ours = PictureOf(canvas, kSize, kSize);
    ExpectDrawing(ours);
    EXPECT_EQ(CompareAwayFromEdges(ours, peer), "");
}

// ---- shapes with holes ----

// A torroid and a rectangular frame as the canvas makes them, a square of the
// torroid's colour over its ring, two squares of one colour drawn in opposite
// turns that overlap, and two nested squares of one turn whose owner fills by
// winding. Every peer leaves the holes empty and fills what the canvas fills.
class HolePeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddRing(kRed, CRect(10, 10, 110, 110), CRect(40, 40, 80, 80), true);
        paths.Square(kRed, false, 85, 85, 30);
        AddRing(kBlue, CRect(120, 10, 190, 80), CRect(140, 30, 170, 60), false);
        paths.Square(kPurple, false, 120, 120, 40);
        paths.Add(kPurple, false, {Move(140, 140), LineTo(140, 180), LineTo(180, 180), LineTo(180, 140)});
        paths.Add(kDarkGreen, false, {Move(20, 130), LineTo(80, 130), LineTo(80, 190), LineTo(20, 190),
                                      Move(35, 145), LineTo(65, 145), LineTo(65, 175), LineTo(35, 175)})
            .exportFillRule = 1;
    }

    // The shape's node path in its outer box, as the document hands it to the writers.
    void AddRing(COLORREF colour, const CRect& outer, const CRect& inner, bool round)
    {
        CDrawObject shape;
        shape.RenderScale = 1;
        if (round)
            shape.MakeTorus(outer, inner);
        else
            shape.MakeFrame(outer, inner);
        CPolynome& path = paths.Add(colour, false, {});
        path = shape.Polynome;
        path.exportFillRule = shape.PathParts;
        const CRect box = shape.GetOuterRect();
        path.exportBox = RECT{box.left, box.top, box.right, box.bottom};
    }

    // What the canvas shows, moved by (dx, dy), and the holes and overlaps by name.
    void ExpectHoles(const RgbPicture& drawn, const std::string& format, int dx = 0, int dy = 0)
    {
        SCOPED_TRACE(format);
        ASSERT_GE(drawn.width, kSize);
        ASSERT_GE(drawn.height, kSize);
        const RgbPicture canvas = RasterisePaths(*paths.List(), drawn.width, drawn.height, dx, dy);
        EXPECT_EQ(CompareAwayFromEdges(canvas, drawn), "");
        const struct {
            const char* what;
            int x, y;
            COLORREF colour;
        } probes[] = {
            {"torroid's hole", 60, 60, kWhite},          {"torroid's ring", 25, 60, kRed},
            {"square over the ring", 92, 92, kRed},      {"frame's inside", 155, 45, kWhite},
            {"frame's side", 130, 45, kBlue},            {"squares of opposite turns", 150, 150, kPurple},
            {"winding path's inner square", 50, 160, kDarkGreen},
        };
        for (const auto& probe : probes) {
            const COLORREF c = probe.colour;
            const uint32_t rgb = uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
            const uint32_t seen = drawn.At(probe.x + dx, probe.y + dy);
            EXPECT_TRUE(Near(seen, rgb, 3)) << probe.what << " is " << std::hex << seen;
        }
    }

    std::string Export(const std::string& name)
    {
        CVectorExport exporter;
        EXPECT_EQ(exporter.Export(folder.ChildC(name), paths.List(), kSize, kSize), 1);
        return folder.Child(name);
    }

    TestPaths paths;
    ScratchFolder folder;
};

TEST_F(HolePeers, GhostscriptLeavesTheHolesOfEpsPdfAndIllustratorFilesEmpty)
{
    ASSERT_TRUE(RenderWithGhostscript({Export("h.eps")}, folder.Child("eps.png"), {"-dEPSCrop", "-dUseFastColor"}));
    ExpectHoles(ReadPng(folder.Child("eps.png")), "EPS");
    ASSERT_TRUE(RenderWithGhostscript({Export("h.pdf")}, folder.Child("pdf.png")));
    ExpectHoles(ReadPng(folder.Child("pdf.png")), "PDF");
    CAIexport illustrator;
    ASSERT_EQ(illustrator.Export(folder.ChildC("h.ai"), paths.List(), kSize, kSize), 1);
    ASSERT_TRUE(RenderWithGhostscript({folder.Child("h.ai")}, folder.Child("ai.png"), kIllustratorPage));
    ExpectHoles(ReadPng(folder.Child("ai.png")), "Illustrator", 0, 1);
}

TEST_F(HolePeers, LibrsvgLeavesTheHolesOfBothSvgWritersEmpty)
{
    ASSERT_TRUE(RenderWithRsvg(Export("h.svg"), folder.Child("svg.png")));
    ExpectHoles(ReadPng(folder.Child("svg.png")), "SVG");
    CSVGexport simple;
    ASSERT_EQ(simple.Export(folder.ChildC("s.svg"), paths.List(), kSize, kSize), 1);
    ASSERT_TRUE(RenderWithRsvg(folder.Child("s.svg"), folder.Child("s.png")));
    // The simple file's margin of five units moves the drawing.
    ExpectHoles(ReadPng(folder.Child("s.png")), "simple SVG", 5, 5);
}

TEST_F(HolePeers, OurPlayerAndEmf2svgLeaveTheHolesOfTheEmfEmpty)
{
    const std::string emf = Export("h.emf");
    const std::string bytes = folder.ReadFile("h.emf");
    GdiTestCanvas canvas(kSize, kSize);
    ASSERT_EQ(kit::PlayEmf(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), canvas.dc, kSize, kSize), 0u);
    ExpectHoles(PictureOf(canvas, kSize, kSize), "EMF, our player");
    const std::string svg = folder.Child("emf.svg");
    ASSERT_EQ(RunPeer("emf2svg", {"/usr/bin/emf2svg-conv", "-i", emf, "-o", svg}).exitCode, 0);
    ASSERT_TRUE(RenderWithRsvg(svg, folder.Child("emf.png")));
    ExpectHoles(ReadPng(folder.Child("emf.png")), "EMF, emf2svg");
}

// ezdxf loads the file, audits it and lists what it read.
const char kDxfReader[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for entry in auditor.errors:
    print('ERROR', entry.message)
for entry in auditor.fixes:
    print('FIX', entry.message)
# ezdxf adds layers of its own (Defpoints); ours are 0 and C<index>.
names = [layer.dxf.name for layer in doc.layers]
print('LAYERS', ' '.join(sorted(n for n in names if n == '0' or n.startswith('C'))))
for e in doc.modelspace():
    if e.dxftype() == 'POLYLINE':
        points = ' '.join('%g,%g' % (v.dxf.location.x, v.dxf.location.y) for v in e.vertices)
        print('POLYLINE', e.dxf.layer, points)
    else:
        print('ENTITY', e.dxftype())
sys.exit(1 if auditor.has_errors else 0)
)";

TEST(DxfPeer, EzdxfReadsLayersAndVerticesAndNothingElse)
{
    ScratchFolder folder;
    TestPaths paths;
    paths.Add(kRed, true, {Move(1, 2), LineTo(3, 4), LineTo(5.5, 6)});
    paths.Add(kBlack, false, {Move(10, 20), LineTo(30, 20), Move(40, 40), LineTo(50, 45)});
    paths.Add(kRed, true, {Move(0, 0), CurveNode(0, 10), CurveNode(10, 10), CurveNode(10, 0)});
    CVectorExport exporter;
    ASSERT_EQ(exporter.Export(folder.ChildC("a.dxf"), paths.List(), 100, 50), 1);
    const ChildResult read = RunPeer("python3-ezdxf", {"/usr/bin/python3", "-c", kDxfReader, folder.Child("a.dxf")});
    const std::vector<std::string> lines = SplitLines(read.output);
    ASSERT_GE(lines.size(), 5u) << read.output;
    EXPECT_EQ(read.output.find("ERROR"), std::string::npos) << read.output;
    EXPECT_EQ(read.output.find("FIX"), std::string::npos) << read.output;
    EXPECT_EQ(lines[0], "LAYERS 0 C1 C18");
    EXPECT_EQ(lines[1], "POLYLINE C1 1,48 3,46 5.5,44");
    EXPECT_EQ(lines[2], "POLYLINE C18 10,30 30,30");
    EXPECT_EQ(lines[3], "POLYLINE C18 40,10 50,5");
    // The move's vertex and the curve's 51.
    EXPECT_EQ(lines[4].substr(0, 26), "POLYLINE C1 0,50 0.5,50.5 ");
    EXPECT_EQ(std::count(lines[4].begin(), lines[4].end(), ' '), 2 + 52 - 1);
    EXPECT_EQ(lines.size(), 5u) << read.output;

    // Without paths the entities section is empty, and empty to ezdxf.
    ASSERT_EQ(exporter.Export(folder.ChildC("e.dxf"), TestPaths().List(), 10, 10), 1);
    EXPECT_EQ(RunPeer("python3-ezdxf", {"/usr/bin/python3", "-c", kDxfReader, folder.Child("e.dxf")}).output,
              "LAYERS 0\n");
}

TEST_F(HolePeers, EzdxfReadsEveryOutlineOfARingAsAPolylineOfItsOwn)
{
    // A release 12 file holds outlines and no fills: the hole is an outline of its own.
    const ChildResult read = RunPeer("python3-ezdxf", {"/usr/bin/python3", "-c", kDxfReader, Export("h.dxf")});
    EXPECT_EQ(read.output.find("ERROR"), std::string::npos) << read.output;
    const std::vector<std::string> lines = SplitLines(read.output);
    const auto polylines = [&](const std::string& layer) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind("POLYLINE " + layer + " ", 0) == 0; });
    };
    EXPECT_EQ(polylines("C1"), 3) << "the torroid's two outlines and the square";
    EXPECT_EQ(polylines("C5"), 2) << "the frame's two outlines";
}

}  // namespace vector_peer_test
