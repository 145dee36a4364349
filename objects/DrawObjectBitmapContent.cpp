// How a picture gets into an object: pasted as a clipboard DIB, from a device
// bitmap, from pixels, from another object, or reloaded from the file it came
// from; and how an object becomes a bitmap object placed at a point.

#include "objects/DrawObject.h"

#include "platform/desktop/ClipboardFormats.h"
#include "platform/framework/GlobalMemory.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/GifCodec.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// The least SetFromClipboardDIB accepts; its own header reads end at byte 19, well inside this.
constexpr size_t kInfoHeaderBytes = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// OriginalCrop counts in ten-thousandths of the source picture.
constexpr int kCropFull = 10000;

// Puts the value together lowest byte first, so p needs no alignment and the machine's byte order
// plays no part: 03 00 00 00 gives 3.
uint32_t Read32(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A 32-bit clipboard picture keeps its alpha only when it is not a screen
// shot and has some partial alpha; writers leave the byte at 0 or 255 when
// they mean none.
bool KeepsClipboardAlpha(const vsclip::Pixels& pixels)
{
    const bool partial = std::any_of(pixels.words.begin(), pixels.words.end(), [](uint32_t word) {
        const uint32_t alpha = word >> 24;
        return alpha >= 1 && alpha <= 254;
    });
    return partial &&
           !(pixels.width == GetSystemMetrics(SM_CXSCREEN) && pixels.height == GetSystemMetrics(SM_CYSCREEN));
}

// Words 0xAARRGGBB top row first into the store (B, G, R, A, bottom row first).
void StorePixels(CDIBSection& bitmap, const vsclip::Pixels& pixels, bool keepAlpha)
{
    bitmap.Create(pixels.width, pixels.height);
    const size_t width = size_t(pixels.width);
    for (int y = 0; y < pixels.height; ++y) {
        const uint32_t* from = pixels.words.data() + size_t(y) * width;
        // The rows turn over here: of three rows, source row 0 goes to stored row 2.
        BYTE* to = bitmap.GetBits() + size_t(pixels.height - 1 - y) * width * 4;
        for (size_t x = 0; x < width; ++x, to += 4) {
            // Without kept alpha each pixel is made fully opaque, whatever its top byte held.
            const uint32_t word = keepAlpha ? from[x] : (from[x] | 0xFF000000u);
            to[0] = BYTE(word);
            to[1] = BYTE(word >> 8);
            to[2] = BYTE(word >> 16);
            to[3] = BYTE(word >> 24);
        }
    }
}

// The picture of an image object into the store; false when it holds no rows.
bool StoreImage(CDIBSection& bitmap, CISImageEx& image)
{
    // Both conversions answer 0 on success. A picture with alpha goes through 32 bits and keeps
    // it, any other through 24 bits. The store is written only after the conversion and the pixel
    // pointer have been checked, so a false return leaves it as it was.
    const CSize size = image.GetSize();
    if (image.HasAlpha()) {
        if (image.ConvertTo32() != 0 || !image.GetRGBABits()) return false;
        bitmap.CreateFromRGBA(image.GetRGBABits(), size.cx, size.cy);
        return true;
    }
    if (image.ConvertTo24() != 0 || !image.GetBits()) return false;
    bitmap.CreateFromRGB24(image.GetBits(), size.cx, size.cy);
    return true;
}

// The decoder hands over a global block that this function must free. It stays locked while the
// store is built from it, then is unlocked and released. When no block comes back, the store has
// not been touched.
bool LoadGif(CDIBSection& bitmap, const CString& path)
{
    GifDecodeState state;
    int width = 0, height = 0;
    HGLOBAL block = ReadGif(&state, path.ToUtf8().c_str(), &width, &height, nullptr);
    if (!block) return false;
    bitmap.CreateFromRGB24(static_cast<const BYTE*>(GlobalLock(block)), width, height);
    GlobalUnlock(block);
    GlobalFree(block);
    return true;
}
} // namespace

// Turns the object into an unrotated rectangle without envelope or bevel. It sets geometry only:
// the callers here fill Bitmap, BitmapWidth and BitmapHeight first. The box is set before the
// outer size is read for SetSize, so that order has to stay.
void CDrawObject::PlaceNewBitmap(int x, int y, int w, int h)
{
    Type = OBJ_BITMAPC;
    Bezier.MakeRectangle();
    Bezier.Closed = 1;
    Polynome.envelopeOn = 0;
    Box.Set(x, y, w, h, GetOutlineMargin());
    BevelType = 0;
    BitmapAngle = 0;
    SetSize(GetOuterWidth(), GetOuterHeight());
}

// Returns 0 before anything in the object changes when the block is refused. Otherwise the picture
// replaces the old one and the object is centred on (cx, cy).
int CDrawObject::SetFromClipboardDIB(const BYTE* dib, size_t size, int cx, int cy)
{
    if (!dib || size < kInfoHeaderBytes) return 0;
    const int bits = dib[14] | dib[15] << 8;
    const uint32_t compression = Read32(dib + 16);
    // Only the 32-bit case is narrowed here; other depths go straight to the reader.
    if (bits == 32 && compression != kBiRgb && compression != kBiBitfields) return 0;
    // The reader checks the header, the colour table and the rows against
    // the block and honours a top-down height.
    vsclip::Pixels pixels;
    if (!vsclip::ReadDib(dib, size, &pixels)) return 0;
    // Depths below 32 bits are stored opaque without looking at their alpha.
    StorePixels(Bitmap, pixels, bits == 32 && KeepsClipboardAlpha(pixels));
    BitmapWidth = pixels.width;
    BitmapHeight = pixels.height;
    // Halves are whole numbers: a picture 101 wide centred on 200 starts at 150.
    PlaceNewBitmap(cx - pixels.width / 2, cy - pixels.height / 2, pixels.width, pixels.height);
    return 1;
}

// Goes through a 24-bit picture, so no alpha is carried over from the device bitmap. A failed
// conversion returns 0 with the object unchanged; success centres it on (cx, cy).
int CDrawObject::SetFromHBITMAP(HBITMAP bitmap, int cx, int cy)
{
    CISImageEx image;
    // The conversion answers TRUE when it filled the pixels.
    if (!bitmap || image.FromHBITMAP(bitmap) != TRUE || image.IsEmpty() || !image.GetBits()) return 0;
    const CSize size = image.GetSize();
    Bitmap.CreateFromRGB24(image.GetBits(), size.cx, size.cy);
    BitmapWidth = size.cx;
    BitmapHeight = size.cy;
    PlaceNewBitmap(cx - size.cx / 2, cy - size.cy / 2, size.cx, size.cy);
    return 1;
}

// Unusable input empties the picture and zeroes its size, yet leaves type and box alone. Good
// input places the object at the origin. Neither path calls Render.
int CDrawObject::SetFromRGBPixels(const BYTE* rgb, int width, int height)
{
    if (!rgb || width < 1 || height < 1) {
        Bitmap.MakeEmpty();
        BitmapWidth = 0;
        BitmapHeight = 0;
        return 0;
    }
    Bitmap.CreateFromRGB24(rgb, width, height);
    BitmapWidth = width;
    BitmapHeight = height;
    PlaceNewBitmap(0, 0, width, height);
    return 1;
}

// Changes the picture but not the object's type, box or angle. The render flag counts only for
// good input: clearing the picture renders regardless.
int CDrawObject::SetBitmap(const BYTE* bgra, int width, int height, int render)
{
    if (!bgra || width < 1 || height < 1) {
        Bitmap.MakeEmpty();
        BitmapWidth = 0;
        BitmapHeight = 0;
        Render();
        return 0;
    }
    BitmapWidth = width;
    BitmapHeight = height;
    Bitmap.CreateFromBGRA(bgra, width, height);
    if (render) Render();
    return 1;
}

void CDrawObject::SetBitmapFromObject(const CDrawObject* other)
{
    // A missing, identical or empty source leaves the current picture in place and skips the
    // render.
    if (!other || other == this || other->Bitmap.IsEmpty()) return;
    Bitmap.Assign(other->Bitmap);
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
    Render();
}

void CDrawObject::SetPaintLayerFrom(const CDrawObject* other)
{
    if (!other || other == this || other->Bitmap.IsEmpty()) return;
    Bitmap.Assign(other->Bitmap);
    // An object that is already a bitmap keeps its flag as it is; any other kind has the paint
    // layer switched on.
    if (!IsBitmap()) PaintLayerOn = 1;
    PaintLayerSharpen = other->PaintLayerSharpen;
    PaintLayerDetail = other->PaintLayerDetail;
    BitmapWidth = other->BitmapWidth;
    BitmapHeight = other->BitmapHeight;
    Render();
}

// Takes the placement, rotation and texture settings along with the pixels, but not the sharpening
// values that SetPaintLayerFrom copies. It does not call Render.
void CDrawObject::CopyBitmapFillFrom(const CDrawObject* other)
{
    if (!other || other == this || other->Bitmap.IsEmpty()) return;
    BitmapHeightScale = other->BitmapHeightScale;
    BitmapWidthScale = other->BitmapWidthScale;
    BitmapOffsetX = other->BitmapOffsetX;
    BitmapOffsetY = other->BitmapOffsetY;
    BitmapRotX = other->BitmapRotX;
    BitmapRotY = other->BitmapRotY;
    BitmapRotZ = other->BitmapRotZ;
    BitmapDepth = other->BitmapDepth;
    BitmapShared = other->BitmapShared;
    RotationAngle = other->RotationAngle;
    TextureShiftX = other->TextureShiftX;
    TextureShiftY = other->TextureShiftY;
    TextureMapInt3 = other->TextureMapInt3;
    TextureMapInt4 = other->TextureMapInt4;
    Bitmap.Assign(other->Bitmap);
}

namespace {
// A bitmap object whose box (outer and inner alike) is (p, w x h).
void PlaceAsBitmap(CDrawObject& o, POINT p, int w, int h)
{
    o.Type = OBJ_BITMAPC;
    o.Polynome.ResetEnvelope();
    o.Bezier.MakeRectangle();
    o.Box.Set(p.x, p.y, w, h, o.GetOutlineMargin());
    o.BevelType = 0;
    o.BitmapAngle = 0;
    o.SetSize(o.GetOuterWidth(), o.GetOuterHeight());
}
} // namespace

// Uses the stored picture size for the box, one unit per pixel, with p as its position. The pixels
// are not touched.
int CDrawObject::ConvertToBitmapObject(POINT p)
{
    PlaceAsBitmap(*this, p, BitmapWidth, BitmapHeight);
    return 1;
}

// Fits the width first and falls back to the height when the result is too tall. A 400 x 300
// picture in 200 x 100 first gives 200 x 150, then 133 x 100. Small pictures are enlarged too: 100
// x 50 in 200 x 200 becomes 200 x 100.
int CDrawObject::FitBoxToBitmap(POINT p, int maxWidth, int maxHeight)
{
    // Keeps the divisions below from dividing by zero.
    if (BitmapWidth == 0) BitmapWidth = 1;
    const double aspect = double(BitmapHeight) / BitmapWidth;
    int w = maxWidth;
    int h = int(std::trunc(double(maxWidth) * BitmapHeight / BitmapWidth));
    if (h > maxHeight) {
        h = maxHeight;
        w = int(std::trunc(maxHeight / aspect));
    }
    PlaceAsBitmap(*this, p, w, h);
    return 1;
}

// Returns 0 with the current picture still in place when the object is no bitmap, has no file
// name, or the file is absent or cannot be loaded. On success the stored crop is applied again,
// while the object's box and type stay as they are.
int CDrawObject::ReloadOriginalImage(int render)
{
    if (!IsBitmap() || OriginalFile.IsEmpty()) return 0;
    CWaitCursor wait;
    const CString path = VsLocalPathFromStored(OriginalFile, CString());
    if (!VsFileExists(path)) return 0;
    // The last four characters include the dot; upper case lets .gif and .GIF match alike.
    CString extension = OriginalFile.Right(4);
    extension.MakeUpper();
    // Loading goes into a separate store, swapped in only after success, so a failed load cannot
    // cost the object its picture.
    CDIBSection loaded;
    if (extension != _T(".GIF")) {
        CISImageEx image;
        // LoadFile answers 0 on success. A .REF file is read as PNG; for the rest the type is left
        // open.
        if (image.LoadFile(path, extension == _T(".REF") ? IS_TYPE_PNG : IS_TYPE_UNKNOWN) != 0) {
            AfxMessageBox(_T("Image Load Error"));
            return 0;
        }
        if (!StoreImage(loaded, image)) return 0;
    } else if (!LoadGif(loaded, path)) {
        AfxMessageBox(_T("Error loading GIF"));
        return 0;
    }
    Bitmap.Swap(loaded);
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();

    int* crop = OriginalCrop;  // left, top, right, bottom
    for (int i = 0; i < 4; ++i) crop[i] = std::min(crop[i], kCropFull);
    // A crop without width or height, such as four zeros, stands for the whole picture. The test
    // follows the limiting above, so 10000 and 12000 count as equal too.
    if (crop[0] == crop[2] || crop[1] == crop[3]) {
        crop[0] = crop[1] = 0;
        crop[2] = crop[3] = kCropFull;
    }
    if (!Bitmap.IsEmpty() && (crop[2] - crop[0] != kCropFull || crop[3] - crop[1] != kCropFull)) {
        // The products are formed in 64 bits, since 10000 times a side of 300000 already exceeds a
        // 32-bit int. A left edge of 2500 on a width of 801 gives column 200, the fraction
        // dropped.
        const int64_t w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
        CRect part(int(crop[0] * w / kCropFull), int(crop[1] * h / kCropFull), int(crop[2] * w / kCropFull),
                   int(crop[3] * h / kCropFull));
        CDIBSection cut;
        cut.CopyRectFrom(&Bitmap, &part);
        // If the cut yields nothing, the whole loaded picture stays.
        if (!cut.IsEmpty()) {
            Bitmap.Swap(cut);
            BitmapWidth = Bitmap.GetWidth();
            BitmapHeight = Bitmap.GetHeight();
        }
    }
    if (render) Render();
    return 1;
}
