#pragma once
// Operations of the imaging kit that paint: coloured noise, the transparent
// rectangle fill, the anti-aliased ellipse and smooth text. Layouts as in
// KitOperations.h (rows given by a stride, bytes 0, 1, 2 of a pixel taking a
// COLORREF's red, green and blue). Each records its result for
// `_is6_GetLastError`; a null buffer, a zero size or a short stride answers
// IS_ERR_BADPARAM.

#include "platform/framework/Types.h"
#include "platform/gdi/GdiTypes.h"

// Noise kinds of _is6_AddColoredNoise.
enum {
    IS6_NOISE_PERLIN = 0,
    IS6_NOISE_GAUSSIAN = 2,
    IS6_NOISE_NEGATIVE_EXPONENTIAL = 3,
    IS6_NOISE_RAYLEIGH = 4,
    IS6_NOISE_UNIFORM = 5,
};

// Fills 24-bit R, G, B rows with noise tinted by `colour`: an 8-bit value per
// pixel (128 plus random noise of variance strength x 100, or Perlin noise
// whose step per pixel is 1 - strength / 100 x 0.99), then each value v
// becomes the colour's hue and saturation at HSV value v. Strength is capped
// at 100. The random kinds draw from the calling thread's VsRand() row by row,
// so they run on that thread alone; Perlin draws only its tables.
BOOL _is6_AddColoredNoise(BYTE* rgb, UINT width, UINT height, UINT rowBytes, COLORREF colour, UINT strength,
                          UINT type);

// Mixes the colour into every pixel of the rectangle (left and top inclusive,
// right and bottom exclusive, clipped): each colour byte becomes
// (int)(colour x opacity + pixel x (1 - opacity)); with 4 bytes a pixel the
// fourth becomes (int)(alpha x opacity + pixel alpha x (1 - opacity)).
// Opacity is limited to 0..1.
BOOL _is6_FillTransparentRect(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                              const RECT* rect, COLORREF colour, double opacity, BYTE alpha);

// A filled ellipse about (cx, cy) with radii rx and ry, anti-aliased by
// coverage on a grid four times finer each way: k is the area average of a
// fine mask holding (int)(opacity x 255) inside the ellipse, and each colour
// byte becomes (pixel x (255 - k) + colour x k) / 255. A fourth byte is left alone.
BOOL _is6_DrawAntiAliasedEllipse(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, int cx,
                                 int cy, int rx, int ry, COLORREF colour, double opacity);

// Smooth text: the weight of the text colour over what lies beneath, 0..1
// (1 opaque), one setting for the whole kit.
void is6_SetTextTransparency(double weight);

// Size of one line of text in the font (DrawText's single-line measure in a
// 100000 x 100000 rectangle); 0 x 0 for an empty text or without fonts.
BOOL is6_GetTextLineSize(const LOGFONT* font, LPCTSTR text, int length, SIZE* size);

// Draws text into 24-bit R, G, B rows with DrawText's layout in `rect` and
// `format`. With smoothing s of 2 or more the text is rendered two-coloured
// with a font s times higher into a buffer s times larger, reduced by area
// averaging to a coverage c per pixel; each byte then moves towards the
// colour by c / 255 x the text transparency. flags is reserved (0).
BOOL is6_DrawSmoothTextOnRGB2(BYTE* rgb, UINT width, UINT height, UINT rowBytes, const LOGFONT* font, LPCTSTR text,
                              int length, const RECT* rect, UINT format, UINT smoothing, UINT flags,
                              COLORREF colour);
