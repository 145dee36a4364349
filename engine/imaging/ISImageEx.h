#pragma once
// The engine's image object over the imaging kit: a picture of 1, 8, 24 or 32
// bits (48 only from LoadPNG16) with its palette, its resolution and the
// attributes of the file it came from; loading, saving and an archive record.
//
// Pixels follow the kit: rows top-down and packed, 24 bits R, G, B, 32 bits
// R, G, B, A, 48 bits three 16-bit values; 1 and 8 bits index the palette
// (RGBQUAD entries). A picture read by the kit stays in the kit's global
// memory block; one made here lives in the pixel allocator.
//
// Operations answer a result code: 0 success, 1 out of memory, 2 empty path
// or crop size, 5 no pixels, a bad argument or an undeterminable type, any
// other value the kit's last error.
//
// The program has an image object of the same name; the engine's lives in its
// own namespace so that a process holding both builds keeps them apart.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/imaging/KitTypes.h"

class CArchive;
class CDC;

namespace torvane {

class CISImageEx {
public:
    // The engine's own file-type numbers.
    enum FileType {
        typeJpeg = 0,
        typeJpegGrey = 1,
        typeBmp = 2,
        typeBmp8 = 3,
        typePcx = 4,
        typePcx8 = 5,
        typePng = 6,
        typePng8 = 7,
        typeTiff = 8,
        typeTiff8 = 9,
        typeTga = 10,
        typeTga8 = 11,
        typeWmf = 12,
        typeEmf = 13,
        typePsd = 14,
        typePsd8 = 15,
        typeWbmp = 16,
        typeTiff1 = 17,
        typePng1 = 18,
        typeBmp1 = 19,
        typePhotoCd = 20,
        typeGif = 21,
        // Detect on loading, choose by the extension on saving.
        typeUnknown = 22,
    };

    enum Result { resultOk = 0, resultNoMemory = 1, resultEmpty = 2, resultBadArgument = 5 };

    CISImageEx();
    virtual ~CISImageEx();
    CISImageEx(const CISImageEx&) = delete;
    CISImageEx& operator=(const CISImageEx&) = delete;

    // ---- storage (ISImageEx.cpp) ---------------------------------------------
    // Frees the pixels; width, height, bits and palette entries become 0.
    virtual void FreeImage();
    // Uninitialised pixels from the allocator; palette entries 2^bits up to 8 bits.
    int Create(int width, int height, int bits);
    int CreateFromSize(CSize size, int bits) { return Create(size.cx, size.cy, bits); }
    // Pixels, palette and the file attributes; not the write options or the option flags.
    int CopyFrom(const CISImageEx& source);
    void CopyPaletteAndInfoFrom(const CISImageEx& source);
    // File resolution and unit, source path, TIFF page and file type.
    void CopyInfoFrom(const CISImageEx& source);
    // Moves source's pixel block here; source keeps no pixels.
    int TakeOver(CISImageEx& source);

    bool HasPixels() const { return GetPixels() != nullptr; }
    BYTE* GetPixels() const;
    // Bytes of one row at the image's depth; 0 for an unknown depth.
    int GetRowBytes() const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBits() const { return m_bits; }
    // 256 entries of blue, green, red, reserved.
    void SetGreyPalette();

    int FromHBITMAP(HBITMAP bitmap);
    int Draw(CDC* dc, CPoint point, HPALETTE palette);
    int FillSolid(COLORREF colour);

    // ---- depth conversions (ISImageExConvert.cpp) ----------------------------
    // ConvertTo… fill target and leave this image as it is; To… convert in place.
    int ConvertTo24Bit(CISImageEx& target) const;
    int ConvertTo32Bit(CISImageEx& target) const;
    // With a palette of count entries (below 3 taken as 2) the colours are
    // dithered to it; without one they are quantised to 256 colours.
    int ConvertTo8Bit(CISImageEx& target, const RGBQUAD* palette = nullptr, int count = 0) const;
    int ConvertToGrey8(CISImageEx& target) const;
    // 8 bits, entry 0 black and 1 white: 1 where the colour lies within
    // tolerance of white (squared distance tolerance² × 3).
    int ConvertToTwoColour(CISImageEx& target, int tolerance) const;
    // Palette black, white. Method 100 compares palette colours with white
    // within threshold; other methods are the kit's grey-to-1-bit methods.
    int ConvertTo1Bit(CISImageEx& target, int threshold, int method) const;
    int To24Bit();
    int To32Bit();
    int To8Bit(const RGBQUAD* palette = nullptr, int count = 0);
    int To1Bit(int threshold, int method);

    // ---- geometry (ISImageExGeometry.cpp) ------------------------------------
    // Mode numbers are the kit's resize modes; 20 is the two-pass bilinear
    // resampler (24 and 32 bits). toGrey makes a 1-bit source an 8-bit grey result.
    int Resize(CSize size, int mode, BOOL toGrey);
    int ResizeInto(const CISImageEx& source, int width, int height, int mode, BOOL toGrey);
    // Keeps the part between the fractions of width and height (24 and 32 bits).
    int CropFractions(double left, double top, double right, double bottom);
    // Keeps the first width columns and height rows, or with centreRows the
    // middle rows (24 bits).
    int CropTopLeft(int width, int height, BOOL centreRows);
    // 0 nothing, 1 mirror left to right, 2 mirror top to bottom.
    int Flip(int mode);
    // Clockwise by 0, 90, 180 or 270 degrees.
    int Rotate(int angle);
    int RotateInto(const CISImageEx& source, int angle);

    // ---- files (ISImageExLoad.cpp, ISImageExSave.cpp) ------------------------
    static int FileTypeFromExtension(const CString& path);
    // The type of an open source by its content, refined by its header; the
    // extension of path where the content says nothing.
    static int DetectFileType(HISSRC source, const CString& path);
    // Any type (typeUnknown detects); the result is 24-bit, or 32-bit with m_readWithAlpha.
    int LoadFile(const CString& path, int type = typeUnknown, int page = 0);
    // Writes at the depth the type needs (typeUnknown: by the extension). A
    // failed or refused write leaves an existing file as it was.
    int SaveFile(const CString& path, int type = typeUnknown);
    // A PNG of 16 bits a channel as 48 bits; 5 for anything else.
    int LoadPNG16(const CString& path);
    // 32-bit images with alpha; 1 when written, else 0.
    int SavePNG32(const CString& path) const;
    int SaveTIFF32(const CString& path) const;
    // A bottom-up BGRA buffer as a top-down RGBA PNG; 1 when written, else 0.
    static int SaveBGRAAsPNG(const CString& path, const BYTE* buffer, int width, int height);
    // The image record of effect-graph files (ISImageExArchive.cpp).
    void SerializeAsJpeg(CArchive& ar);

    // ---- names the node code uses ---------------------------------------------
    // Every byte 0 for colour 0 (transparent black at 32 bits), else FillSolid.
    int Fill(COLORREF colour);
    int ConvertTo32() { return To32Bit(); }
    int LoadPNG48(const CString& path) { return LoadPNG16(path); }
    static int SaveBGRAAsPng(const CString& path, const BYTE* buffer, int width, int height)
    {
        return SaveBGRAAsPNG(path, buffer, width, height);
    }

    // ---- fields -----------------------------------------------------------------
    // When set, that file is deleted with the object.
    CString m_tempFilePath;
    CString m_tempName;
    // When both are at least 1, JPEGs decode at a reduced scale.
    int m_decodeWidth = 0;
    int m_decodeHeight = 0;
    // Size of the last JPEG read before any reduction.
    int m_jpegFullWidth = 0;
    int m_jpegFullHeight = 0;
    int m_reservedOption = 1;
    BYTE m_readWithAlpha = 0;
    // Turns JPEGs upright by their EXIF orientation when loading.
    int m_turnUpright = 0;
    // Resolution read from the file; unit 1 none, 2 per inch, 3 per centimetre.
    double m_fileResX = 0;
    double m_fileResY = 0;
    int m_fileResUnit = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bits = 0;
    int m_paletteEntries = 0;
    RGBQUAD m_palette[256] = {};
    int m_fileType = typeUnknown;
    CString m_sourcePath;
    int m_tiffPage = 0;
    // 1: the pixels are a kit block (GlobalFree); 0: from the pixel allocator.
    BYTE m_pixelsInGlobal = 1;
    BYTE* m_heapPixels = nullptr;
    HGLOBAL m_globalPixels = nullptr;
    // Write options.
    int m_twoColourTolerance = 128;
    BYTE m_progressiveJpeg = 0;
    int m_tiffCompression = 1;
    BYTE m_rleBmp = 0;
    int m_jpegQuality = 92;
    double m_writeResX = 300.0;
    double m_writeResY = 300.0;
    int m_writeResUnit = 1;

private:
    // Create, with zeroed pixels when asked: a large picture's pages then cost nothing until written.
    int Allocate(int width, int height, int bits, bool zeroed);
    // Adopts a kit reader's block; false, the block freed, when its size
    // does not hold the rows it claims.
    bool AdoptGlobal(HGLOBAL block, UINT width, UINT height, int bits);
    // A copy of the part of width × height pixels at (x, y); byte depths only.
    int CopyPieceFrom(const CISImageEx& source, int x, int y, int width, int height);
    // The in-place form of a conversion: a temporary, then TakeOver.
    template <class Convert>
    int ConvertInPlace(int bits, Convert convert);

    int ReadFromSource(HISSRC source, int type, int page);
    void ReadResolution(HISSRC source, int type);
    void SetJpegDecodeScale(HISSRC source);
    KitResolution GetWriteResolution(int type) const;
    int WriteByType(HISDEST dest, int type) const;
    // The image at the depth the type needs: this one, or a converted copy in scratch.
    int PrepareForWriting(int type, CISImageEx& scratch, const CISImageEx*& ready) const;
};

} // namespace torvane
