#pragma once
// CExportDlg: writes the current drawing, or the output image of a capture,
// as a raster file (JPEG, BMP, PNG, PNG with transparency, GIF), and holds the
// format writers and the e-JPG reader that the document's commands use
// without showing anything. The export routine works from a plain settings
// record; the dialog's controls fill it.
//
// Buffers handed to the writers are top-down; RGB pixels are R, G, B bytes,
// palettes 256 entries of blue, green, red and an unread fourth byte.

#include "exchange/ExportSettings.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "raster/ISImageEx.h"
#include "raster/LUTfunc.h"

#include <vector>

class CVistrelDoc;

class CExportDlg {
public:
    CExportDlg();
    virtual ~CExportDlg() = default;
    CExportDlg(const CExportDlg&) = delete;
    CExportDlg& operator=(const CExportDlg&) = delete;

    // ---- the export routine (ExportDlgImage.cpp) ----
    // Measure mode (0) writes the chosen format to the size-preview file,
    // shows its size in InfoText and its decoded pixels in the preview;
    // export mode (1) asks for a file name and writes there.
    void ExportImage(int write);
    // Rebuilds the source buffers from the document.
    void PrepareSource();
    // Sharpens a top-down RGB buffer in place by the sharpen slider.
    void SharpenOutput(BYTE* rgb, int width, int height) const;
    // The size-preview file every measurement writes.
    static CString MeasureFilePath();

    // ---- writers (ExportDlgWriters.cpp): 1 on success, 0 on failure with LastWriteError set ----
    int SaveJPG(const CString& path, const BYTE* rgb, int width, int height, int quality, int grey, int progressive);
    int SaveBMP(const CString& path, const BYTE* pixels, int width, int height, int trueColour, int bits,
                int colours, const BYTE* palette);
    int SavePNG(const CString& path, const BYTE* rgb, int width, int height);
    int SavePNG8(const CString& path, const BYTE* indices, int width, int height, int colours, const BYTE* palette);
    int SavePNG32(const CString& path, const BYTE* rgba, int width, int height);
    int SaveGIF(const CString& path, const BYTE* indices, int width, int height, COLORREF background,
                int transparent, const BYTE* palette);
    static int FileExists(const CString& path);

    // ---- e-JPG reading (ExportDlgEJpg.cpp) ----
    // 1 when the file is an e-JPG whose project block was accepted (and its
    // project loaded into Document), else 0.
    int ReadEJpg(const CString& path);
    // Decodes a project block held in memory; 1 on acceptance.
    int CompressedBlock(const BYTE* block, size_t length);
    // Whether the open command tries a file as e-JPG first: names ending in
    // ".jpg" or "jpeg", in any case.
    static bool IsEJpgCandidate(const CString& path);

    // ---- state ----
    CExportSettings Settings;
    CString LastExportPath;
    double RedGamma = 1.0, GreenGamma = 1.0, BlueGamma = 1.0;
    CLUTfunc ColourTables;
    CVistrelDoc* Document = nullptr;
    int JpegQuality = 75;

    // The source: RGB top-down and an alpha plane (255 opaque), both SourceWidth × SourceHeight.
    VsPixelBuffer SourceRGB;
    VsPixelBuffer SourceMask;
    int SourceWidth = 0;
    int SourceHeight = 0;

    // What the dialog shows after a measurement: the file-size line and the
    // decoded result (32-bit R, G, B, A with its alpha for transparent PNG and GIF).
    CString InfoText;
    CISImageEx Preview;
    // The kit's (or the GIF writer's) error of the last writer that failed.
    UINT LastWriteError = 0;

private:
    struct Output;
    bool ChooseFile(const CString& filter, const CString& extension, const CString& title, CString& path);
    void Measure(const CString& path, int fileType, bool withQuality);
    void MeasureGif(const CString& path);
    bool WriteJpeg(Output& out, int write);
    bool WriteBmp(Output& out, int write);
    bool WritePng(Output& out, int write);
    bool WriteGifBranch(Output& out, int write);
    bool WriteTransparentPng(Output& out, int write);
    bool Quantize(Output& out, int colours, const CString& failureText);
    void ReportWriteFailure(int write, const CString& text);
    int FinishWrite(HISDEST dest);
    int WritePngFile(const CString& path, const BYTE* pixels, int width, int height, UINT bits, UINT colours,
                     const RGBQUAD* palette, UINT colourType);
    void LoadProject(const BYTE* bytes, size_t length);
};
