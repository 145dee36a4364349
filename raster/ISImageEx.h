#pragma once
// CISImageEx: the program's general raster image and its only road to picture
// files. Pixels are one block, top row first, rows packed without padding:
// 1 bit (eight pixels a byte, first pixel in the most significant bit), 8 bits
// (palette indices), 24 bits (R, G, B) or 32 bits (R, G, B, A). Operations
// answer the imaging kit's result codes (0 success, 1 out of memory, 2 empty
// path, 5 bad parameter or empty image, 28 wrong bit depth, or the kit's own).
//
// The block comes from one of two allocators: global memory when a kit reader
// handed it over, the pixel allocator when the object made it itself;
// `pixelsInGlobalMemory` tells which, and the block always goes back to the
// allocator that made it.

#include "platform/framework/Archive.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/gdi/Gdi.h"
#include "platform/imaging/DataBounds.h"
#include "platform/imaging/ImagingKit.h"

// File-type codes: the kit's numbering, with the depth variants read and written.
enum ISImageFileType : int {
    IS_TYPE_JPEG = 0,
    IS_TYPE_JPEG_GREY = 1,
    IS_TYPE_BMP = 2,
    IS_TYPE_BMP_8 = 3,
    IS_TYPE_PCX = 4,
    IS_TYPE_PCX_8 = 5,
    IS_TYPE_PNG = 6,
    IS_TYPE_PNG_RGBA = 7,
    IS_TYPE_PNG_8 = 9,
    IS_TYPE_TIFF = 10,
    IS_TYPE_TIFF_8 = 11,
    IS_TYPE_TIFF_32 = 13,
    IS_TYPE_TGA = 14,
    IS_TYPE_TGA_8 = 15,
    IS_TYPE_TGA_32 = 16,
    IS_TYPE_WMF = 17,
    IS_TYPE_EMF = 18,
    IS_TYPE_PSD = 19,
    IS_TYPE_PSD_8 = 20,
    IS_TYPE_WBMP = 21,
    IS_TYPE_TIFF_1 = 22,
    IS_TYPE_PNG_1 = 23,
    IS_TYPE_BMP_1 = 24,
    IS_TYPE_PCD = 25,
    IS_TYPE_GIF = 26,
    IS_TYPE_UNKNOWN = 27, // detect on load, choose by extension on save
};

// Resolution unit codes of `fileResolutionUnit` and `dpiUnit`.
enum ISResolutionUnit : int { IS_UNIT_NONE = 1, IS_UNIT_INCH = 2, IS_UNIT_CM = 3 };

class CISImageEx {
public:
    CISImageEx();
    virtual ~CISImageEx();
    CISImageEx(const CISImageEx&) = delete;
    CISImageEx& operator=(const CISImageEx&) = delete;

    // Releases the pixels; width, height, bit count and palette count become
    // 0. Every other field keeps its value.
    virtual void FreeImage();

    // ---- basics ----
    // Contents undefined. 1 when the block cannot be had; 5 for a side of 0
    // or a bit count other than 1, 8, 24, 32.
    UINT Create(UINT w, UINT h, UINT bits);
    UINT CreateFromSize(CSize size, UINT bits);
    UINT CreateRGB(CSize size);
    UINT CopyFrom(const CISImageEx& other);
    void CopyAttributesFrom(const CISImageEx& other);
    // Moves the other's block here (the other is left empty).
    UINT TakePixelsFrom(CISImageEx& other);

    BYTE* GetBits() const { return pixels; }
    BYTE* GetRGBABits() const { return bitCount == 32 ? pixels : nullptr; }
    BYTE* GetRGBBits() const { return bitCount != 32 && !hasAlpha ? pixels : nullptr; }
    bool HasAlpha() const;
    bool IsEmpty() const { return pixels == nullptr; }
    CSize GetSize() const { return CSize(int(width), int(height)); }

    static UINT RowBytes(UINT w, UINT bits);
    UINT RowBytes() const { return RowBytes(width, bitCount); }
    size_t ByteCount() const { return size_t(RowBytes()) * height; }

    void SetPreviewSize(int w, int h);
    void SetDPI(int dpi);
    UINT AddPaletteColour(BYTE red, BYTE green, BYTE blue);
    void SetGreyPalette();

    // ---- files ----
    UINT LoadFile(const CString& path, int type = IS_TYPE_UNKNOWN, int page = 0);
    UINT SaveFile(const CString& path, int type = IS_TYPE_UNKNOWN);
    // Writes 32-bit B, G, R, A pixels held elsewhere (bottom row first) as a
    // file of the type, with this image's file settings (JPEG quality, chroma
    // and progressive mode, resolution). JPEG and PNG (with alpha when
    // keepAlpha is set) convert the rows band by band as the writer takes
    // them; other types go through a 24-bit copy.
    UINT SaveBGRA(const CString& path, int type, const BYTE* bgra, UINT w, UINT h) const;
    // 27 when the file cannot be opened or nothing matches.
    static int GuessImageFileType(const CString& path);
    static int FileTypeFromExtension(const CString& path);

    // ---- archive forms: each stores or loads one record by the archive's direction ----
    void SerializeAsJpeg(CArchive& ar);
    void SerializeAsGreyJpeg(CArchive& ar);
    void SerializeAsPng(CArchive& ar);

    static CString GetErrorText(UINT code);

    // ---- depth conversions: the in-place forms change the image only on success ----
    UINT ConvertTo24();
    UINT To24(CISImageEx& dest) const;
    UINT ConvertTo32();
    UINT To32(CISImageEx& dest) const;
    UINT ConvertTo8(const RGBQUAD* pal, UINT count);
    UINT To8(CISImageEx& dest, const RGBQUAD* pal, UINT count) const;
    UINT ConvertTo1Bit(UINT threshold, UINT method);
    UINT To1Bit(CISImageEx& dest, UINT threshold, UINT method) const;
    UINT ConvertToGrey();
    UINT ToGrey(CISImageEx& dest) const;
    UINT ToBinaryMask(CISImageEx& dest, UINT tolerance) const;
    UINT SplitRGBA(CISImageEx& rgbDest, CISImageEx& alphaDest) const;

    // ---- resizing and cropping ----
    UINT Resize(CSize size, int mode, bool greyFromMono);
    UINT ResizeFrom(const CISImageEx& source, UINT w, UINT h, int mode, bool greyFromMono);
    UINT Crop(UINT w, UINT h);
    UINT CropCentred(UINT w, UINT h, bool centreVertically);

    // ---- rotation of a raw pixel buffer (3 or 4 bytes a pixel; angle in radians) ----
    // A zero-initialised global memory block with the turned pixels, or null;
    // the new size goes to outWidth/outHeight.
    static HGLOBAL Rotate(const BYTE* pixels, UINT w, UINT h, UINT bytesPerPixel, UINT extra1, UINT extra2,
                          double angle, COLORREF background, UINT& outWidth, UINT& outHeight, int fast);

    // ---- drawing and device bitmaps ----
    UINT Draw(CDC* dc, CPoint position, UINT lastArgument = 0) const;
    // Kept though nothing calls it: draws only a 24-bit image and refuses other depths, where Draw takes any.
    UINT DrawRGB(CDC* dc, CPoint position, UINT lastArgument = 0) const;
    UINT DrawClipped(CDC* dc, int x, int y, int maxWidth, int maxHeight, UINT lastArgument = 0) const;
    static UINT DrawRGBClipped(HDC dc, const BYTE* rgb, UINT w, UINT h, int x, int y, int maxWidth, int maxHeight,
                               UINT lastArgument);
    UINT ToHBITMAP(CBitmap& bitmap, UINT conversionArgument, COLORREF background) const;
    UINT FromHBITMAP(HBITMAP bitmap);

    // ---- buffers ----
    UINT FromRGBBuffer(const BYTE* rgb, UINT w, UINT h);
    UINT FromBGRA(const BYTE* bgra, UINT w, UINT h);

    // ---- pixel work ----
    UINT Fill(COLORREF colour);
    UINT AlphaBlend(const CISImageEx& source, CPoint position, UINT mode, double opacity);
    UINT Overlay(const CISImageEx& source, int x, int y, double opacity);
    UINT PasteTile(const CISImageEx& source, int index);
    // 1 when both are 24- or 32-bit images of one size whose colours differ in at most maxDifferent pixels.
    UINT IsSimilar(const CISImageEx& other, UINT maxDifferent) const;
    UINT SetChannel(const CISImageEx& source, int channel);
    UINT Blur(int percent);
    UINT Sharpen(int percent);
    UINT UnsharpMask(UINT threshold, double radius, double amount);

    // ---- fields ----
    bool hasAlpha = false;
    int fullChroma = 1;
    int previewWidth = 0;
    int previewHeight = 0;
    UINT loadedWidth = 0;
    UINT loadedHeight = 0;
    bool keepAlpha = false;
    int jpegQuality = 92;
    bool progressive = false;
    // Saved as a work file of the program's own, made again whenever it is
    // missing: saving does not wait for the disk to hold it.
    bool workFile = false;
    double fileXResolution = 0;
    double fileYResolution = 0;
    int fileResolutionUnit = IS_UNIT_NONE;
    UINT width = 0;
    UINT height = 0;
    UINT bitCount = 0;
    UINT paletteCount = 0;
    RGBQUAD palette[256] = {};
    int fileType = IS_TYPE_UNKNOWN;
    CString filePath;
    int pageIndex = 0;
    bool pixelsInGlobalMemory = true;
    int monoTolerance = 128;
    double dpiX = 300.0;
    double dpiY = 300.0;
    int dpiUnit = IS_UNIT_NONE;
    int tiffCompression = 1;
    bool bmpFlag8 = false;

private:
    void CopyFileResolutionFrom(const CISImageEx& other);
    // Takes over a block the kit handed out (global memory).
    void AdoptKitBlock(HGLOBAL block, UINT w, UINT h, UINT bits);
    // Zeroed pixels; a large picture's pages cost nothing until written.
    UINT CreateZeroed(UINT w, UINT h, UINT bits);
    UINT Allocate(UINT w, UINT h, UINT bits, bool zeroed);

    UINT ReadFromSource(HISSRC source, int type, int page);
    UINT JpegScaleDenominator(UINT fullWidth, UINT fullHeight) const;
    void ReadFileResolution(HISSRC source, int type);
    void CorrectTiffAspect();
    UINT NormaliseLoadedDepth();
    UINT WriteToDest(HISDEST dest, int type) const;

    typedef HGLOBAL (*StreamDecoder)(HISSRC source, UINT bits, UINT* w, UINT* h);
    void LoadStream(CArchive& ar, UINT minBytesPerPixel, UINT maxBytesPerPixel, StreamDecoder decode,
                    kit::Expansion most);

    // The grey palette of grey JPEG pictures: all four bytes of entry i are i.
    void SetFullGreyPalette();
    // The grey table of 1- and 8-bit pixels through the palette.
    void GreyOfPalette(BYTE grey[256]) const;
    // 1-bit rows unpacked to one byte (0 or 1) a pixel into `dest`'s 8-bit block.
    void UnpackOneBitInto(CISImageEx& dest) const;

    BYTE* pixels = nullptr;
    HGLOBAL globalBlock = nullptr;
};
