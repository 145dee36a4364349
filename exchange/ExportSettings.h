#pragma once
// What the image export dialog's controls hold: the export routine reads
// these and nothing else of the dialog.

#include "platform/framework/Types.h"

enum ExportFormat { kExportJpeg = 0, kExportBmp = 1, kExportPng = 2, kExportPngTransparent = 3, kExportGif = 4 };
enum ExportColours { kColours24Bit = 0, kColours256 = 1, kColoursCount = 2 };
enum ExportResizeFilter { kResizeSmooth = 0, kResizeBilinear = 1, kResizeBicubic = 2, kResizeHamming = 3,
                          kResizeBlackman = 4 };

struct CExportSettings {
    int FormatIndex = kExportJpeg;          // "Type"
    int ColoursChoice = kColours24Bit;      // "Colors": "24 bit", "256 color", the number in the colours box
    int DitherChoice = 2;                   // "Dither": "None", "Error Diffusion", "Floyd-Steinberg"
    int OutputWidth = 0;                    // 0: the source size
    int OutputHeight = 0;
    int LockAspect = 1;
    int Progressive = 0;
    int Grayscale = 0;
    int NumberOfColours = 64;               // "NumCol"
    int ResizeFilter = kResizeSmooth;       // "ResType"
    int AlphaMaskOnly = 0;
    int NegativeMask = 0;
    int Subsampling = 1;                    // on: every JPEG component sampled 1 × 1
    int UseColourCorrection = 0;
    int SetDpi = 0;                         // "DPIYes"
    int DpiValue = 300;                     // "DPIVAL"
    int GifTransparent = 0;                 // "GIFTransp"
    int QualitySlider = 75;                 // 0..100
    int SharpenSlider = 0;                  // 0..100, 0 = no sharpening
    COLORREF BackgroundColour = 0xFFFFFF;
};
