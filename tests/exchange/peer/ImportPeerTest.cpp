// Other programs read the same files we import: libwmf's wmf2svg converts
// each metafile fixture to SVG, whose shapes (read with our SVG reader) lie
// where our objects lie; librsvg draws each SVG fixture, and our imported
// objects rendered on white cover the same pixels away from the edges.

#include "../ImportFixtures.h"
#include "PeerPictures.h"
#include "PeerTools.h"

#include "exchange/SvgShapeImport.h"
#include "platform/svg/Svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace import_peer_test {

using namespace importtest;

// Edges are kept as doubles because the peer's SVG coordinates need not be whole numbers.
struct Box {
    double left, top, right, bottom;
    double Width() const { return right - left; }
};

// Needs at least one box: at() throws on an empty vector, which fails the test where a plain index
// would be undefined.
Box Union(const std::vector<Box>& boxes)
{
    Box all = boxes.at(0);
    for (const Box& b : boxes) {
        all.left = std::min(all.left, b.left), all.top = std::min(all.top, b.top);
        all.right = std::max(all.right, b.right), all.bottom = std::max(all.bottom, b.bottom);
    }
    return all;
}

// The geometry of every shape libwmf wrote, from our SVG reader.
std::vector<Box> PeerBoxes(const std::string& svgPath)
{
    std::vector<Box> boxes;
    // The pointer frees the image through SvgDelete on each way out. A file that does not parse
    // gives no boxes, which the caller sees as a different count.
    std::unique_ptr<SvgImage, void (*)(SvgImage*)> image(SvgParseFile(CString::FromUtf8(svgPath), "px", 96),
                                                         SvgDelete);
    if (!image) return boxes;
    for (const SvgShape& shape : image->shapes) {
        // Starts inside out, so that the first point replaces all four edges. The box spans the
        // stored points; no curve is evaluated.
        Box b{1e9, 1e9, -1e9, -1e9};
        for (const SvgPath& path : shape.paths)
            for (const SvgPoint& p : path.points)
                b = {std::min<double>(b.left, p.x), std::min<double>(b.top, p.y), std::max<double>(b.right, p.x),
                     std::max<double>(b.bottom, p.y)};
        boxes.push_back(b);
    }
    return boxes;
}

// Our objects' shape boxes: rectangles and ellipses are grown by 2 on every side.
std::vector<Box> OurBoxes(const ImportDocument& doc)
{
    std::vector<Box> boxes;
    for (const auto& o : doc.Objects) {
        const CRect r = o->GetBoxRect();
        // The 2 are taken off again so that the box is that of the drawn shape. Polygons and lines
        // are not enlarged and stay as they are.
        const double grown = o->ObjectName == CString(u"Rectangle") || o->ObjectName == CString(u"Circle") ? 2 : 0;
        boxes.push_back({r.left + grown, r.top + grown, r.right - grown, r.bottom - grown});
    }
    return boxes;
}

class ImportPeers : public ImportTest {
protected:
    // Every shape of wmf2svg's picture, scaled to our drawing's width, lies
    // within a pixel of the object we made for it. wmf2svg keeps a
    // polypolygon as one shape where we make one object a polygon: the last
    // `lastMerged` objects count as one.
    void ExpectSameBoxes(WmfFixture& wmf, int width, size_t lastMerged = 1)
    {
        CVectorImport importer;
        ASSERT_EQ(importer.ImportWmf(CString::FromUtf8(wmf.Path()), &doc, width, nullptr), 1);
        const std::string svg = folder.Child("peer.svg");
        ASSERT_TRUE(RunPeer("libwmf-bin", {"/usr/bin/wmf2svg", "-o", svg, wmf.Path()}).exitCode == 0);
        const std::vector<Box> theirs = PeerBoxes(svg);
        std::vector<Box> ours = OurBoxes(doc);
        // Only with enough objects may the iterator step back by lastMerged; a shorter list is
        // left alone and fails at the count below.
        if (lastMerged > 1 && ours.size() >= lastMerged) {
            // The union has to be taken before the resize, which drops the boxes it is made from.
            const Box merged = Union(std::vector<Box>(ours.end() - lastMerged, ours.end()));
            ours.resize(ours.size() - lastMerged);
            ours.push_back(merged);
        }
        ASSERT_EQ(theirs.size(), ours.size());
        const Box theirAll = Union(theirs), ourAll = Union(ours);
        // One ratio, taken from the widths, serves both axes, so a drawing that we stretched in
        // height would not match. The drawing must have some width, or there is nothing to divide
        // by.
        const double ratio = ourAll.Width() / theirAll.Width();
        for (size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(i);
            // Moves the peer's left edge onto ours and scales. If theirs spans 20 to 220 and ours
            // 0 to 400, the ratio is 2 and their 70 becomes 100. The check is thus about size and
            // place within the drawing, not about where the whole drawing starts.
            const auto x = [&](double v) { return (v - theirAll.left) * ratio + ourAll.left; };
            const auto y = [&](double v) { return (v - theirAll.top) * ratio + ourAll.top; };
            EXPECT_NEAR(x(theirs[i].left), ours[i].left, 1.0);
            EXPECT_NEAR(x(theirs[i].right), ours[i].right, 1.0);
            EXPECT_NEAR(y(theirs[i].top), ours[i].top, 1.0);
            EXPECT_NEAR(y(theirs[i].bottom), ours[i].bottom, 1.0);
        }
    }

    ScratchFolder folder;
};

TEST_F(ImportPeers, Wmf2svgPlacesTheSampleLikeUs)
{
    WmfFixture wmf;
    DrawSample(wmf);
    ExpectSameBoxes(wmf, 400);
}

TEST_F(ImportPeers, Wmf2svgPlacesAScaledAndMovedDrawingLikeUs)
{
    WmfFixture wmf;
    // The origin is taken off before scaling: x = 150 becomes (150 - 100) × 0.4 = 20 at a width of
    // 400.
    wmf.Origin(100, 50).Extent(1000, 1000);
    wmf.Select(wmf.Brush(0, Colour(40, 90, 200)));
    wmf.Rectangle(150, 100, 600, 400).Ellipse(500, 300, 950, 700);
    wmf.Polygon({P16(120, 700), P16(400, 980), P16(200, 1000), P16(110, 900)});
    // Two triangles in one record: the first array holds the point counts, the second the six
    // points in a row. Both temporaries live until the end of the statement, so their pointers
    // hold during the call.
    wmf.Add(U_WMRPOLYPOLYGON_set(2, std::vector<uint16_t>{3, 3}.data(),
                                 std::vector<U_POINT16>{P16(700, 60), P16(900, 80), P16(800, 250), P16(650, 800),
                                                        P16(1000, 820), P16(820, 1040)}
                                     .data()));
    // The two triangles become our last two objects and the peer's single last shape, so the
    // polypolygon has to be drawn last.
    ExpectSameBoxes(wmf, 400, 2);
}

TEST_F(ImportPeers, Wmf2svgMirrorsLikeUs)
{
    WmfFixture wmf;
    // The y axis points up, so the points below have negative y and must come out below the top
    // edge in both pictures.
    wmf.Extent(1000, -1000);
    wmf.Polygon({P16(100, -100), P16(600, -150), P16(300, -800)});
    wmf.Polyline({P16(500, -500), P16(900, -900), P16(950, -200)});
    ExpectSameBoxes(wmf, 400);
}

// librsvg's picture and ours of the same filled SVG drawing.
class SvgRenderPeers : public ImportTest {
protected:
    // Writes the drawing to a file, has librsvg and our import each render it at the same size,
    // and compares the two where anti-aliased edges cannot interfere.
    void ExpectSamePixels(const std::string& name, const std::string& body, int width, int height)
    {
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                                "\" height=\"" + std::to_string(height) + "\">" + body + "</svg>";
        folder.WriteFile(name + ".svg", svg);
        const std::string png = folder.Child(name + ".png");
        ASSERT_TRUE(RenderWithRsvg(folder.Child(name + ".svg"), png));
        const RgbPicture theirs = ReadPng(png);
        ASSERT_EQ(theirs.width, width);

        CSvgShapeImport importer;
        // The importer puts its objects into this document, so it must be set before the import.
        importer.m_document = &doc;
        importer.Import(folder.ChildC(name + ".svg"));
        // Without objects our picture would be plain white and the comparison would say nothing
        // about the import.
        ASSERT_FALSE(importer.m_made.empty());
        // The canvas gets the size of the SVG, so that one SVG unit is one pixel in both pictures.
        doc.CanvasSize = CSize(width, height);
        doc.CanvasColor = 0xFFFFFF;
        CDIBSection target;
        doc.RenderToBitmap(target, FALSE, 0xFFFFFF);
        ASSERT_EQ(target.GetWidth(), width);
        ASSERT_EQ(target.GetHeight(), height);
        RgbPicture ours{width, height, std::vector<uint32_t>(size_t(width) * height)};
        for (int y = 0; y < height; ++y) {
            // The bitmap stores its bottom row first, with blue, green, red and a fourth byte per
            // pixel. Row 0 of a picture 160 high is therefore row 159 in memory.
            const BYTE* row = target.GetBits() + size_t(height - 1 - y) * width * 4;
            for (int x = 0; x < width; ++x)
                ours.pixels[size_t(y) * width + x] =
                    uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x];
        }
        // Pixels whose 5 × 5 neighbourhood is one colour in librsvg's picture.
        int compared = 0, same = 0;
        // Staying two pixels away from the border keeps the neighbourhood inside the picture.
        for (int y = 2; y < height - 2; ++y)
            for (int x = 2; x < width - 2; ++x) {
                const uint32_t colour = theirs.At(x, y);
                bool uniform = true;
                // Both loops stop at the first differing pixel.
                for (int v = -2; v <= 2 && uniform; ++v)
                    for (int u = -2; u <= 2 && uniform; ++u) uniform = theirs.At(x + u, y + v) == colour;
                if (!uniform) continue;
                ++compared;
                // Allows a difference of 2, so that rounding in the two renderers does not count.
                same += Near(ours.At(x, y), colour, 2);
            }
        // More than half of the pixels must have been compared, 16000 of the 32000 in a picture of
        // 200 × 160. This also rules out a division by zero below.
        ASSERT_GT(compared, width * height / 2);
        // One pixel in a hundred may differ, so out of 20000 compared pixels up to 200.
        EXPECT_GE(double(same) / compared, 0.99) << same << " of " << compared;
    }

    ScratchFolder folder;
};

// The four shapes do not touch each other, so a difference points to a single shape: rectangle,
// circle, cubic path or polygon.
TEST_F(SvgRenderPeers, RsvgDrawsFilledShapesLikeOurObjects)
{
    ExpectSamePixels("shapes",
                     "<rect x=\"10\" y=\"12\" width=\"70\" height=\"50\" fill=\"#d02020\"/>"
                     "<circle cx=\"140\" cy=\"50\" r=\"35\" fill=\"#2040c0\"/>"
                     "<path d=\"M20 140 C 40 80, 90 80, 110 140 Z\" fill=\"#20a040\"/>"
                     "<polygon points=\"130,100 190,110 160,150\" fill=\"#e0a000\"/>",
                     200, 160);
}

// The group places its square at 10 to 100 across and 5 to 95 down, and the ellipse and the path
// lie partly over it, so a wrong drawing order shows. In the path, "t" takes its control point by
// reflection: (160, 10) mirrored at (160, 50) gives (160, 90).
TEST_F(SvgRenderPeers, RsvgDrawsOverlapsAndTransformsLikeOurObjects)
{
    ExpectSamePixels("overlap",
                     "<g transform=\"translate(10 5) scale(1.5)\"><rect width=\"60\" height=\"60\" fill=\"navy\"/></g>"
                     "<ellipse cx=\"90\" cy=\"70\" rx=\"60\" ry=\"40\" fill=\"#ff8000\"/>"
                     "<path d=\"M120 10 q 40 0 40 40 t 10 60 h -30 z\" fill=\"rgb(20,160,120)\"/>",
                     180, 130);
}

}  // namespace import_peer_test
