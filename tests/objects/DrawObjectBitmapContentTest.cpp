/*
 * Checks how a drawing object takes in, reloads, rescales, traces and separates its bitmap. The
 * tests build their input in memory, as raw DIB bytes, small painted images or files in a scratch
 * folder, pass it to an object and then read back the stored pixels, the outer box and the type
 * flags. The loading methods return 1 when they take the input and 0 when they refuse it, and a
 * refusal has to leave the object as it was. The message box handler is set outside the objects,
 * so the tests that replace it put the previous one back.
 */
#include "objects/DrawObject.h"

#include "CanvasDC.h"
#include "DrawObjectFixtures.h"
#include "platform/GdiTestCanvas.h"
#include "common/ScratchFolder.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/SystemMetrics.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace draw_object_bitmap_content_test {

using Block = std::vector<BYTE>;

// Writes the value low byte first, as a DIB header stores it, whatever the byte order of the host.
// The block must already hold at + 4 bytes.
void Put32(Block& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = BYTE(v >> (8 * i));
}

// A packed DIB with a 40-byte header; pixels as stored, rows padded to 4 bytes.
Block Dib(int32_t width, int32_t height, int bits, uint32_t compression, const Block& pixels)
{
    // Fields not set below stay 0, among them the image size and the number of palette entries. A
    // negative height goes in as its two's complement and marks a top-down block.
    Block b(40, 0);
    Put32(b, 0, 40);
    Put32(b, 4, uint32_t(width));
    Put32(b, 8, uint32_t(height));
    b[12] = 1;
    b[14] = BYTE(bits);
    Put32(b, 16, compression);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// w x h pixels of 32 bits, each B, G, R and the alpha.
Block Pixels32(int w, int h, BYTE alpha)
{
    Block p;
    // The blue byte wraps after 255, which matters only for the screen-sized block, where just the
    // alpha is checked.
    for (int i = 0; i < w * h; ++i) p.insert(p.end(), {BYTE(i), 50, 100, alpha});
    return p;
}

int AlphaCount(CDIBSection& bitmap, BYTE alpha)
{
    int n = 0;
    // Four bytes per pixel leave no row padding, so one running index covers the bitmap, and the
    // row order does not affect a count.
    for (size_t i = 0; i < size_t(bitmap.GetWidth()) * bitmap.GetHeight(); ++i) n += bitmap.GetBits()[4 * i + 3] == alpha;
    return n;
}

TEST(DrawObjectBitmapContent, ClipboardAlphaRules)
{
    // Alpha that is 0 throughout counts as missing, so all 12 pixels turn opaque. One differing
    // value is enough for the alpha to be kept: with a single 128, 11 pixels of 255 remain.
    struct Case {
        const char* name;
        Block pixels;
        int opaque;
    } cases[] = {
        {"all alpha 0", Pixels32(4, 3, 0), 12},
        {"all alpha 255", Pixels32(4, 3, 255), 12},
        {"one alpha 128", [] {
             Block p = Pixels32(4, 3, 255);
             p[3] = 128;
             return p;
         }(), 11},
    };
    for (Case& c : cases) {
        const Block block = Dib(4, 3, 32, 0, c.pixels);
        CDrawObject o;
        ASSERT_EQ(o.SetFromClipboardDIB(block.data(), block.size(), 50, 60), 1) << c.name;
        EXPECT_TRUE(o.IsBitmap());
        EXPECT_EQ(AlphaCount(o.Bitmap, 255), c.opaque) << c.name;
        // The point given is the centre of the new box: 50 - 4 / 2 = 48 and, with whole-number
        // division, 60 - 3 / 2 = 59.
        EXPECT_EQ(o.GetOuterRect(), CRect(48, 59, 52, 62)) << c.name;
        EXPECT_EQ(o.BitmapWidth, 4);
    }

    // A screen shot is opaque whatever its alpha says.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    Block screen = Pixels32(sw, sh, 255);
    // The same single 128 that is kept in the small block above. Here the block has exactly the
    // screen's size, and that alone makes the pixel opaque.
    screen[3] = 128;
    const Block block = Dib(sw, sh, 32, 0, screen);
    CDrawObject shot;
    ASSERT_EQ(shot.SetFromClipboardDIB(block.data(), block.size(), 0, 0), 1);
    EXPECT_EQ(AlphaCount(shot.Bitmap, 255), sw * sh);
}

TEST(DrawObjectBitmapContent, ClipboardRowOrderAndDepths)
{
    // Two rows: the first stored row is red, the second blue.
    const Block rows = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    // The same bytes are read with both signs of the height. With 2 the blue second row ends up on
    // top, with -2 the red first row does.
    for (int32_t height : {2, -2}) {
        const Block block = Dib(2, height, 32, 0, rows);
        CDrawObject o;
        ASSERT_EQ(o.SetFromClipboardDIB(block.data(), block.size(), 0, 0), 1);
        const BYTE* top = TopDownPixel(o.Bitmap, 0, 0);
        // Bottom-up blocks store their bottom row first; top-down ones their top row.
        EXPECT_EQ(top[2], height < 0 ? 255 : 0) << height;
        EXPECT_EQ(top[0], height < 0 ? 0 : 255) << height;
    }
    // 24 bits, rows padded to four bytes, arrive opaque.
    const Block rgb = Dib(1, 1, 24, 0, {10, 20, 30, 0});
    CDrawObject o;
    ASSERT_EQ(o.SetFromClipboardDIB(rgb.data(), rgb.size(), 0, 0), 1);
    EXPECT_EQ(TopDownPixel(o.Bitmap, 0, 0)[2], 30);
    EXPECT_EQ(TopDownPixel(o.Bitmap, 0, 0)[3], 255);
}

// Each block breaks one size or format rule, and the loader has to notice before it changes the
// object.
TEST(DrawObjectBitmapContent, DamagedClipboardBlocksChangeNothing)
{
    Block truncated = Dib(4, 3, 32, 0, Pixels32(4, 3, 255));
    // The header and 4 x 3 x 4 bytes of pixels make 88 bytes; this block ends after 87.
    truncated.resize(truncated.size() - 1);
    Block hugeHeader = Dib(1, 1, 32, 0, Pixels32(1, 1, 255));
    // A header size this large wraps around if anything is added to it in 32 bits.
    Put32(hugeHeader, 0, 0xFFFFFFFFu);
    // The pixel bytes would come to almost 2 to the power of 64, more than a signed 64-bit number
    // holds.
    Block hugeSize = Dib(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, Pixels32(2, 2, 255));
    Block hugeTable = Dib(1, 1, 8, 0, {0, 0, 0, 0});
    // Offset 32 is the number of palette entries. At 4 bytes an entry, this count becomes 0 when
    // multiplied in 32 bits.
    Put32(hugeTable, 32, 0x80000000u);
    // Compression 1 is run-length coding for 8-bit pixels and does not go with 32 bits.
    Block rle32 = Dib(1, 1, 32, 1, Pixels32(1, 1, 255));
    // The negative of INT32_MIN does not fit in 32 bits, so the row count cannot be had by a plain
    // change of sign. The width is negative as well.
    Block minimum = Dib(-1, INT32_MIN, 32, 0, Pixels32(1, 1, 255));
    for (const Block* block : {&truncated, &hugeHeader, &hugeSize, &hugeTable, &rle32, &minimum}) {
        // A shape without a bitmap and with a known box, so that a type, bitmap or box changed
        // before the refusal would show.
        auto o = PlacedObject(OBJ_BEZIER, 5, 5, 30, 30, 2);
        EXPECT_EQ(o->SetFromClipboardDIB(block->data(), block->size(), 0, 0), 0);
        EXPECT_TRUE(o->IsBezier());
        EXPECT_FALSE(o->HasBitmap());
        EXPECT_EQ(o->GetOuterRect(), CRect(5, 5, 35, 35));
    }
    CDrawObject o;
    EXPECT_EQ(o.SetFromClipboardDIB(nullptr, 0, 0, 0), 0);
}

class DrawObjectReload : public ::testing::Test {
protected:
    // A 40 x 20 picture: the left half red, the right half green.
    CString WritePicture(const std::string& name)
    {
        std::vector<BYTE> rgb;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) rgb.insert(rgb.end(), {BYTE(x < 20 ? 255 : 0), BYTE(x < 20 ? 0 : 255), 0});
        CISImageEx image;
        image.FromRGBBuffer(rgb.data(), 40, 20);
        const CString path = CString::FromUtf8(folder.Child(name));
        // An EXPECT and not an ASSERT, because the fatal kind can only be used in functions that
        // return nothing.
        EXPECT_EQ(image.SaveFile(path, IS_TYPE_PNG), 0u);
        return path;
    }
    // Gives a fresh bitmap object a file and a crop, then reloads it. The crop is left, top, right
    // and bottom in ten-thousandths of the picture, and the list must not hold more than these
    // four values.
    std::unique_ptr<CDrawObject> Reloaded(const CString& path, std::initializer_list<int> crop, int expected = 1)
    {
        auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 10, 10, 0);
        o->OriginalFile = path;
        std::copy(crop.begin(), crop.end(), o->OriginalCrop);
        EXPECT_EQ(o->ReloadOriginalImage(0), expected);
        return o;
    }
    ScratchFolder folder;
};

TEST_F(DrawObjectReload, OriginalCropIsResetClampedOrCut)
{
    const CString png = WritePicture("p.png");
    // An empty crop, 2500 to 2500, is reset to the whole picture. A right edge of 12000 is clamped
    // to 10000. A valid crop is cut out and kept: (10000 - 5000) / 10000 x 40 leaves 20 columns.
    struct Case {
        std::initializer_list<int> crop;
        int width;
        int after[4];
    } cases[] = {
        {{2500, 0, 2500, 10000}, 40, {0, 0, 10000, 10000}},
        {{0, 0, 12000, 10000}, 40, {0, 0, 10000, 10000}},
        {{5000, 0, 10000, 10000}, 20, {5000, 0, 10000, 10000}},
    };
    for (const Case& c : cases) {
        auto o = Reloaded(png, c.crop);
        EXPECT_EQ(o->Bitmap.GetWidth(), c.width);
        EXPECT_EQ(o->BitmapWidth, c.width);
        EXPECT_EQ(o->BitmapHeight, 20);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(o->OriginalCrop[i], c.after[i]) << i;
    }
    // The width of 20 fits either half, so a pixel has to tell which one was kept.
    auto right = Reloaded(png, {5000, 0, 10000, 10000});
    EXPECT_EQ(TopDownPixel(right->Bitmap, 0, 0)[1], 255) << "the right, green half";

    // A ".REF" file is a PNG whatever its content's name says.
    std::filesystem::copy_file(png.ToUtf8(), folder.Child("r.REF"));
    EXPECT_EQ(Reloaded(CString::FromUtf8(folder.Child("r.REF")), {0, 0, 10000, 10000})->BitmapWidth, 40);
}

TEST_F(DrawObjectReload, MissingOrBrokenFilesKeepTheBitmap)
{
    std::vector<CString> boxes;
    // The handler captures nothing, so it reaches the list through a static pointer. The pointer
    // is valid only while this test runs.
    static std::vector<CString>* seen;
    seen = &boxes;
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        seen->push_back(text);
        return IDOK;
    });
    // A file that is absent fails without a message, unlike one that is there but cannot be read.
    Reloaded(CString::FromUtf8(folder.Child("absent.png")), {0, 0, 10000, 10000}, 0);
    EXPECT_TRUE(boxes.empty());
    const std::string broken = folder.Child("broken.png");
    { std::FILE* f = std::fopen(broken.c_str(), "wb"); std::fputs("not a picture", f); std::fclose(f); }
    auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 3, 3, 0);
    // A bitmap of known size, to show that the failed load does not replace it.
    FillImage(o->Bitmap, 3, 3, RGB(1, 2, 3), 255);
    o->OriginalFile = CString::FromUtf8(broken);
    EXPECT_EQ(o->ReloadOriginalImage(0), 0);
    EXPECT_EQ(o->Bitmap.GetWidth(), 3);
    const std::string gif = folder.Child("broken.gif");
    // The same unreadable bytes under another extension produce the GIF message, so the name
    // decides which error is reported.
    std::filesystem::copy_file(broken, gif);
    o->OriginalFile = CString::FromUtf8(gif);
    EXPECT_EQ(o->ReloadOriginalImage(0), 0);
    // Put back before the assertion below, which can leave the test early while the handler still
    // points at the local list.
    VsSetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], CString(u"Image Load Error"));
    EXPECT_EQ(boxes[1], CString(u"Error loading GIF"));
}

TEST(DrawObjectBitmapContent, RescaleOnlyShrinksUnlessExact)
{
    // The box is 20 x 20. A bitmap of 10 stays unless the exact flag is set, then it grows to 20;
    // one of 40 shrinks to 20 without the flag.
    struct Case {
        int bitmap;
        int exact;
        int expected;
    } cases[] = {{10, 0, 10}, {10, 1, 20}, {40, 0, 20}, {20, 1, 20}};
    for (const Case& c : cases) {
        auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 20, 20, 0);
        FillImage(o->Bitmap, c.bitmap, c.bitmap, RGB(9, 9, 9), 255);
        o->RescaleBitmap(c.exact);
        EXPECT_EQ(o->Bitmap.GetWidth(), c.expected) << c.bitmap << " exact " << c.exact;
        EXPECT_EQ(o->Bitmap.GetHeight(), c.expected);
    }
    auto package = PlacedObject(OBJ_BITMAPC, 0, 0, 20, 20, 0);
    // Without package data, this size and the exact flag would give 20.
    FillImage(package->Bitmap, 40, 40, RGB(9, 9, 9), 255);
    const BYTE bytes[4] = {1, 2, 3, 4};
    package->SetPackageData(bytes, 4);
    package->RescaleBitmap(1);
    EXPECT_EQ(package->Bitmap.GetWidth(), 40) << "packages keep their pixels";
}

TEST(DrawObjectBitmapContent, FitBoxKeepsTheAspect)
{
    // The longer side fills the limit of 50 and the other follows: 200 x 100 gives 50 x 100 / 200
    // = 25. With no bitmap size there is no ratio, and the height becomes 0.
    struct Case {
        int bw, bh, w, h;
    } cases[] = {{200, 100, 50, 25}, {100, 200, 25, 50}, {0, 0, 50, 0}};
    for (const Case& c : cases) {
        CDrawObject o;
        o.BitmapWidth = c.bw;
        o.BitmapHeight = c.bh;
        EXPECT_EQ(o.FitBoxToBitmap(POINT{7, 8}, 50, 50), 1);
        EXPECT_EQ(o.GetOuterRect(), CRect(7, 8, 7 + c.w, 8 + c.h)) << c.bw << " x " << c.bh;
        EXPECT_TRUE(o.IsBitmap());
    }
}

TEST(DrawObjectBitmapContent, TracingMakesANodePath)
{
    // Black square on white: traced by darkness into the square's outline.
    auto o = PlacedObject(OBJ_BITMAPC, 0, 0, 40, 40, 0);
    // At scale 1 a rendered pixel is one unit of the box, so the traced outline can be compared
    // with pixel positions.
    o->RenderScale = 1;
    // This name is replaced by that of the new type, whereas the name Logo further down is kept.
    o->ObjectName = u"Bitmap";
    FillImage(o->Bitmap, 40, 40, RGB(255, 255, 255), 255);
    FillImage(o->RenderedImage, 40, 40, RGB(255, 255, 255), 255);
    // The square is painted into the rendered image alone, so a trace of the stored bitmap would
    // not find it. Its alpha stays 255, which leaves darkness as the only difference.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) TopDownPixel(o->RenderedImage, x, y)[0] = TopDownPixel(o->RenderedImage, x, y)[1] =
            TopDownPixel(o->RenderedImage, x, y)[2] = 0;
    ASSERT_EQ(o->TraceRenderedShape(RGB(1, 2, 3), 1.0), 1);
    EXPECT_TRUE(o->IsPolynome());
    EXPECT_FALSE(o->HasBitmap());
    EXPECT_EQ(o->FillColor, RGB(1, 2, 3));
    EXPECT_EQ(o->ObjectName, CString(u"Polynome"));
    EXPECT_NEAR(o->Box.LeftD, 10, 1);
    EXPECT_NEAR(o->Box.WidthD, 20, 1);

    // A flat picture thresholds to all white: the trace is the whole box, and
    // a name of the user's stays.
    auto flat = PlacedObject(OBJ_BITMAPC, 0, 0, 30, 20, 0);
    flat->RenderScale = 1;
    flat->ObjectName = u"Logo";
    flat->FillColor = RGB(4, 5, 6);
    FillImage(flat->Bitmap, 30, 20, RGB(80, 80, 80), 200);
    FillImage(flat->RenderedImage, 30, 20, RGB(80, 80, 80), 200);
    // A colour of -1 means none was chosen, and the object keeps its own fill colour.
    ASSERT_EQ(flat->TraceBitmap(1, COLORREF(-1)), 1);
    EXPECT_EQ(flat->ObjectName, CString(u"Logo"));
    EXPECT_EQ(flat->FillColor, RGB(4, 5, 6));
    EXPECT_NEAR(flat->Box.WidthD, 30, 1);
    EXPECT_NEAR(flat->Box.HeightD, 20, 1);
}

TEST(DrawObjectBitmapContent, ColourSeparationNeedsTenPixels)
{
    // Ten matching pixels are enough for success and nine are not. The object turns into a bitmap
    // of the matching pixels in both cases; only the result differs.
    for (int matching : {9, 10}) {
        auto o = PlacedObject(OBJ_BEZIER, 0, 0, 4, 4, 0);
        FillImage(o->RenderedImage, 4, 4, RGB(0, 0, 255), 255);
        // Adding red to blue makes magenta. The pixels fill the rows from the top, so with ten the
        // last pixel, (3, 3), is still blue.
        for (int i = 0; i < matching; ++i) TopDownPixel(o->RenderedImage, i % 4, i / 4)[2] = 255;
        const COLORREF magenta = RGB(255, 0, 255);
        EXPECT_EQ(o->IsolateColorBitmap(magenta), matching >= 10 ? 1 : 0);
        EXPECT_TRUE(o->IsBitmap());
        EXPECT_EQ(AlphaCount(o->Bitmap, 255), matching);
        EXPECT_EQ(TopDownPixel(o->Bitmap, 3, 3)[0], 255) << "the rest white and clear";
    }
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 4, 4, 0);
    FillImage(o->RenderedImage, 4, 4, RGB(7, 7, 7), 255);
    // One byte per pixel marks what earlier colours have claimed. With one of 16 taken, 15 still
    // match, which is above the limit, and the pixels found now are marked in turn.
    std::vector<BYTE> used(16, 0);
    used[0] = 255;
    EXPECT_EQ(o->IsolateColorMaskStacked(RGB(7, 7, 7), used.data()), 1);
    EXPECT_EQ(used[5], 255);
}

TEST(DrawObjectBitmapContent, DeviceBitmapsAndEnvelopeEditing)
{
    GdiTestCanvas picture(6, 4, RGB(10, 20, 30));
    CDrawObject o;
    ASSERT_EQ(o.SetFromHBITMAP(picture.bitmap, 100, 100), 1);
    // Centred on the point again: 100 - 6 / 2 = 97 and 100 - 4 / 2 = 98.
    EXPECT_EQ(o.GetOuterRect(), CRect(97, 98, 103, 102));
    EXPECT_EQ(TopDownPixel(o.Bitmap, 5, 3)[2], 10);
    EXPECT_EQ(TopDownPixel(o.Bitmap, 5, 3)[3], 255);
    EXPECT_EQ(o.SetFromHBITMAP(nullptr, 0, 0), 0);

    // Static so that the handler can read it without a capture. It is read when the box appears,
    // so the test can change the answer between calls.
    static int answer;
    const VsMessageBoxHandler previous =
        VsSetMessageBoxHandler([](const CString&, const CString&, UINT) { return answer; });
    // Makes the box 16 wide against a bitmap of 6. Envelope mode needs the bitmap's size, so the
    // user is asked first, and a cancel keeps both the size and the mode.
    o.Box.Grow(10, 10);
    answer = IDCANCEL;
    o.EnableBitmapEnvelope();
    EXPECT_FALSE(o.IsEnvelopeMode());
    EXPECT_EQ(o.GetOuterWidth(), 16);
    answer = IDOK;
    o.EnableBitmapEnvelope();
    VsSetMessageBoxHandler(previous);
    EXPECT_TRUE(o.IsEnvelopeMode());
    EXPECT_EQ(o.GetOuterWidth(), 6) << "back at the bitmap's size";
    EXPECT_EQ(o.GetOuterHeight(), 4);
}

}  // namespace draw_object_bitmap_content_test
