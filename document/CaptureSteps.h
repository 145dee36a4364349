#pragma once
// The steps of the after-capture chain as functions over 24-bit pictures:
// bytes R, G, B, rows top-down without gaps (stride width x 3). Each step
// works in place or into a target the caller sized; the chain in
// VistrelDocPipeline.cpp decides which run. Steps that need working memory
// raise CMemoryException when it cannot be had.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

// The largest picture a step makes (bytes): beyond it the chain reports
// that memory ran out instead of asking the system for it.
constexpr unsigned long long kMaxCapturePictureBytes = 1ull << 30;

// The part inside the border of uniform colour; the whole picture when
// there is nothing to cut. A column or row that changes right after its
// first pixel keeps that whole edge.
CRect FindTightCrop(const BYTE* rgb, int width, int height);

// One resize preset of the Options pane.
struct CResizePreset {
    int type = 0;     // 0 percent, 1 width, 2 height, 3 width then height, 4 exact
    int percent = 100;
    int width = 0;
    int height = 0;
    int filter = 0;   // non-zero: box filter, else bilinear
};
// The size the preset gives a width x height picture; never below 1 x 1.
CSize ResizedSize(const CResizePreset& preset, int width, int height);
// Resamples into target (targetWidth x targetHeight, caller's memory),
// horizontally first.
void ResampleRGB(const BYTE* source, int width, int height, BYTE* target, int targetWidth, int targetHeight,
                 bool boxFilter);

// Laplacian sharpening by value / 200.
void SharpenRGB(BYTE* rgb, int width, int height, int value);
// Finest detail of an 8-level pyramid amplified by 1 + value / 80.
void EnhanceDetailRGB(BYTE* rgb, int width, int height, int value);

// The photo filters of the Options pane, in the order they run.
struct CPhotoFilters {
    int autoLevel = 0;
    int gamma = 0;
    double dGamma = 1.0;  // already within 0..10
    int levels = 0;
    int levels0 = 0;
    int levels255 = 255;
    int blackWhite = 0;
    int boost = 0;
    int iBoost = 0;
    int contrast = 0;
    int iContrast = 0;
    int bright = 0;
    int iBright = 0;
};
void ApplyPhotoFilters(BYTE* rgb, int width, int height, const CPhotoFilters& filters);

// Fades the picture to the colour outside its inscribed ellipse; a picture
// one pixel wide or high has no ellipse and stays as it is.
void FeatherRGB(BYTE* rgb, int width, int height, COLORREF canvas);
// Lights the picture as a raised button: its height map is flat with the
// soft rim a blur leaves along the edges.
void ButtonizeRGB(BYTE* rgb, int width, int height);
// The outermost ring of pixels becomes black.
void DrawBorderRGB(BYTE* rgb, int width, int height);
// Draws the picture at (7, 7) over a soft shadow on the colour into target,
// which holds (width + 20) x (height + 20) pixels.
void AddDropShadowRGB(const BYTE* rgb, int width, int height, COLORREF canvas, BYTE* target);
