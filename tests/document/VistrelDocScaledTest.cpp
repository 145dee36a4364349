// High-resolution renders to image files: the scale, the files and their
// resolution, the per-object choices by name, the preview, the canvas size
// on every path; and the layered variant.

#include "DrawingFixture.h"
#include "TempFolder.h"

#include "exchange/PsdLayer.h"
#include "objects/RenderPass.h"
#include "raster/ISImageEx.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace vistrel_doc_scaled_test {

using namespace drawingtest;

// Renders a small drawing at a higher scale and reads back what comes out: PNG and JPEG files, a
// preview bitmap, an image in memory and a layered file. The tests add shapes through the drawing
// fixture, call one of the document's render methods and check the files, the returned sizes and
// the messages. Two of them look at single objects through the render observer, which sees
// ordinary renders too, so they pick out the scaled pass by a RenderScale of 2. Rendering must
// leave the document's own canvas size as it was, and several tests end with that check.
class ScaledTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        folder = MakeTempFolder();
        // The sizes expected below are multiples of this: scale argument 0 doubles it to 1200 by
        // 800, and 1 triples it to 1800 by 1200.
        doc->CanvasSize = CSize(600, 400);
        doc->CanvasColor = RGB(255, 255, 255);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DrawingTest::TearDown();
    }

    // Removed with all its contents after each test, so no test finds files left by another.
    std::filesystem::path folder;
};

TEST_F(ScaledTest, TwiceTheCanvasGoesToAPngAndAJpegOf144Dpi)
{
    Add(Shape(0, 0, 60, 40, RGB(255, 0, 0)), u"top-left");
    Add(Shape(540, 360, 60, 40, RGB(0, 0, 255)), u"bottom-right");
    const auto png = folder / "big.png", jpeg = folder / "big.jpg";
    int width = 0, height = 0;
    EXPECT_EQ(doc->RenderToImageFile(Path(png), Path(jpeg), 0, 0, 0, CString(), CString(), FALSE, nullptr, &width,
                                     &height),
              1);
    EXPECT_EQ(width, 1200);
    EXPECT_EQ(height, 800);
    // The enlarged size is only for the time of the render; left behind, it would resize the
    // user's drawing.
    EXPECT_EQ(doc->CanvasSize, CSize(600, 400));
    EXPECT_EQ(doc->CanvasOverride, 0);

    CISImageEx jpegImage;
    ASSERT_EQ(jpegImage.LoadFile(Path(jpeg)), 0u);
    EXPECT_EQ(jpegImage.GetSize(), CSize(1200, 800));
    // 144 is twice 72, so the doubled pixels cover the same printed area as 600 by 400 at 72 dpi.
    EXPECT_DOUBLE_EQ(jpegImage.fileXResolution, 144.0);
    EXPECT_DOUBLE_EQ(jpegImage.fileYResolution, 144.0);

    // Rows go out top first with red and blue in place, across every band of rows.
    CISImageEx pngImage;
    // Set before loading, because the four-byte pixel offsets below hold only for a 32-bit image.
    pngImage.keepAlpha = true;
    ASSERT_EQ(pngImage.LoadFile(Path(png)), 0u);
    ASSERT_EQ(pngImage.bitCount, 32u);
    ASSERT_EQ(pngImage.GetSize(), CSize(1200, 800));
    // Image pixel (20, 20) is canvas point (10, 10), inside the red shape. Loaded bytes run red,
    // green, blue, alpha.
    const BYTE* topLeft = pngImage.GetBits() + (size_t(20) * 1200 + 20) * 4;
    EXPECT_EQ((std::array<int, 4>{topLeft[0], topLeft[1], topLeft[2], topLeft[3]}),
              (std::array<int, 4>{255, 0, 0, 255}));
    // Pixel (1190, 790) is canvas point (595, 395), inside the blue shape that starts at (540,
    // 360). A flipped or cut image would fail here.
    const BYTE* bottomRight = pngImage.GetBits() + (size_t(790) * 1200 + 1190) * 4;
    EXPECT_EQ((std::array<int, 4>{bottomRight[0], bottomRight[1], bottomRight[2], bottomRight[3]}),
              (std::array<int, 4>{0, 0, 255, 255}));
    const BYTE* middle = pngImage.GetBits() + (size_t(400) * 1200 + 600) * 4;
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[2], 255);
}

TEST_F(ScaledTest, ChoicesFollowTheNamesInTheList)
{
    Add(Shape(10, 10, 20, 20, RGB(255, 0, 0)), u"a")->ObjectName = u"Logo";
    Add(Shape(50, 10, 20, 20, RGB(255, 0, 0)), u"b")->ObjectName = u"Title";
    Add(Shape(90, 10, 20, 20, RGB(255, 0, 0)), u"c")->ObjectName = u"Other";
    std::map<CString, std::array<int, 4>> seen;
    // Renders at other scales are skipped, so the map holds the flags of the scaled pass, keyed by
    // object name.
    CDrawObject::SetRenderObserver([&seen](const CDrawObject& o, int) {
        if (o.RenderScale == 2)
            seen[o.ObjectName] = {o.RenderFlags[RENDER_FLAG_TEXTURE_SCALE], o.RenderFlags[RENDER_FLAG_SKIN],
                                  o.RenderFlags[RENDER_FLAG_BUMP], o.RenderFlags[RENDER_FLAG_TRANSPARENCY]};
    });
    EXPECT_EQ(doc->RenderToImageFile(CString(), CString(), 0, 2, 2, u"Logo\r\n\r\nTitle -s\r\n", u"Other\r\n", FALSE,
                                     nullptr, nullptr, nullptr),
              1);
    // The blank line between the two names makes no entry, and the entry for Title keeps its
    // suffix.
    ASSERT_EQ(doc->RenderList1.GetSize(), 2);
    EXPECT_EQ(doc->RenderList1[1], CString(u"Title -s"));
    EXPECT_EQ(doc->RenderValue2, 2);
    // Being in the first list sets the first three flags, and the suffix -s on Title takes away
    // only the skin flag. Other is in the second list alone and gets just transparency.
    EXPECT_EQ(seen[u"Logo"], (std::array<int, 4>{1, 1, 1, 0}));
    EXPECT_EQ(seen[u"Title"], (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_EQ(seen[u"Other"], (std::array<int, 4>{0, 0, 0, 1}));
}

TEST_F(ScaledTest, WithoutPathsNothingIsWrittenAndThePreviewIsAThird)
{
    Add(Shape(10, 10, 20, 20, RGB(255, 0, 0)), u"a");
    doc->CanvasSize = CSize(100, 50);
    CDIBSection preview;
    int width = 0, height = 0;
    // With both paths empty the call still renders: 100 by 50 is tripled to 300 by 150, and the
    // preview is brought back to 100 by 50.
    EXPECT_EQ(doc->RenderToImageFile(CString(), CString(), 1, 0, 0, CString(), CString(), TRUE, &preview, &width,
                                     &height),
              1);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 150);
    EXPECT_EQ(preview.GetWidth(), 100);
    EXPECT_EQ(preview.GetHeight(), 50);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ScaledTest, AFailedSaveAnswers0AndRestoresTheCanvas)
{
    Add(Shape(10, 10, 20, 20, RGB(255, 0, 0)), u"a");
    // The parent folder does not exist, so the file cannot be opened for writing.
    const auto missing = folder / "no such folder" / "out.png";
    EXPECT_EQ(doc->RenderToImageFile(Path(missing), CString(), 0, 0, 0, CString(), CString(), FALSE, nullptr,
                                     nullptr, nullptr),
              0);
    EXPECT_TRUE(Messages().empty());  // a PNG that cannot be written fails silently
    const auto missingJpeg = folder / "no such folder" / "out.jpg";
    EXPECT_EQ(doc->RenderToImageFile(CString(), Path(missingJpeg), 0, 0, 0, CString(), CString(), FALSE, nullptr,
                                     nullptr, nullptr),
              0);
    // Still one message after both calls, so it came from the JPEG.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(doc->CanvasSize, CSize(600, 400));
    EXPECT_EQ(doc->CanvasOverride, 0);
}

TEST_F(ScaledTest, APushBackObjectShowsTheScaledObjectsBelowIt)
{
    // All three shapes cover the same spot, so the colour in the middle tells which one the top
    // object shows.
    Add(Shape(100, 100, 40, 40, RGB(255, 0, 0)), u"red");
    Add(Shape(100, 100, 40, 40, RGB(0, 255, 0)), u"green");
    CDrawObject* pushBack = Add(Shape(100, 100, 40, 40, RGB(0, 0, 0)), u"pb");
    pushBack->DropType = EFF_XRAY;
    pushBack->DropOffset = 1;
    int layerWidth = 0;
    COLORREF layerMiddle = 0;
    CDrawObject::SetRenderObserver([&](const CDrawObject& o, int) {
        if (o.DropType != EFF_XRAY || o.RenderScale != 2) return;
        layerWidth = o.Bitmap.GetWidth();
        // Steps to the middle row, then to its middle pixel, at four bytes a pixel. This bitmap
        // keeps blue first, so p[2] is the red value.
        const BYTE* p = o.Bitmap.GetBits() + (size_t(o.Bitmap.GetHeight() / 2) * layerWidth + layerWidth / 2) * 4;
        layerMiddle = RGB(p[2], p[1], p[0]);
    });
    CDIBSection image;
    // RenderScaled takes the canvas as already enlarged: with scale 2 the image is 1200 wide, not
    // 2400. The scale goes to the objects.
    doc->CanvasSize = CSize(1200, 800);
    EXPECT_EQ(doc->RenderScaled(image, 2, nullptr, FALSE), 1);
    EXPECT_EQ(layerWidth, pushBack->GetOuterWidth() * 2);
    // Green, directly below, is pushed back under red.
    EXPECT_EQ(layerMiddle, RGB(255, 0, 0));
    EXPECT_EQ(image.GetWidth(), 1200);
}

TEST_F(ScaledTest, LayersCarryShadowsAndNamesAndAFileThatCannotBeMadeIsReported)
{
    CDrawObject* o = Add(Shape(10, 10, 20, 20, RGB(255, 0, 0)), u"a");
    o->ObjectName = u"Box";
    o->DropType = EFF_SUNSHADOW;
    o->DropOffset = 4;
    o->DropAngle = 0;
    // The shadow image and the scale are set by hand, since AddObjectLayers is called here without
    // a render before it.
    o->DropImage.Create(30, 30);
    o->DropImageMargin = 3;
    o->RenderScale = 2;
    std::vector<PsdLayer> layers;
    doc->AddObjectLayers(layers, o, 0, 0);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, CString(u"Shadow Box"));
    // The margin of 3 around the shadow image is taken off and the object's position of 10 added:
    // 15 across and 12 down.
    EXPECT_EQ(layers[0].left, 8 - 3 + 10);
    EXPECT_EQ(layers[0].top, 5 - 3 + 10);
    EXPECT_EQ(layers[1].name, CString(u"Box"));
    EXPECT_EQ(layers[1].left, 10);

    const auto psd = folder / "no such folder" / "layers.psd";
    doc->RenderToLayeredPsd(Path(psd), 0, 0, 0, CString(), CString());
    // Unlike the PNG above, a layered file that cannot be created gives a message.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString(u"Can't create the file"));
    EXPECT_FALSE(std::filesystem::exists(psd));
    EXPECT_EQ(doc->CanvasSize, CSize(600, 400));
}

TEST_F(ScaledTest, TheLayeredFileHoldsTheScaledFlatImageAndOneLayerPerObject)
{
    Add(Shape(10, 10, 20, 20, RGB(255, 0, 0)), u"a")->ObjectName = u"One";
    Add(Shape(40, 10, 20, 20, RGB(255, 0, 0)), u"b")->ObjectName = u"Two";
    const auto psd = folder / "layers.psd";
    doc->RenderToLayeredPsd(Path(psd), 1, 0, 0, CString(), CString());
    EXPECT_TRUE(Messages().empty());
    std::ifstream in(psd, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The offsets read below end at 304, so this keeps them inside the string.
    ASSERT_GT(bytes.size(), 400u);
    // Numbers in this format are stored high byte first. The cast to uint8_t stops a byte above
    // 127 from being extended as a negative char.
    const auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(u32(14), 1200u);  // height
    EXPECT_EQ(u32(18), 1800u);  // width
    EXPECT_EQ(uint8_t(bytes[42]) << 8 | uint8_t(bytes[43]), 2);  // layer count
    // Each 150-byte record holds its name after the blending ranges.
    EXPECT_EQ(bytes.substr(44 + 107, 3), "One");
    // The second record starts 150 bytes after the first, at 194, so its name is read from 301.
    EXPECT_EQ(bytes.substr(44 + 150 + 107, 3), "Two");
}

}  // namespace vistrel_doc_scaled_test
