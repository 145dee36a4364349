#pragma once
// The paper media of painterly rendering, one pixel at a time: the paper's
// value for the pixel (its own colour, or a tone level picked by the pixel's
// brightness from up to three papers) and the seventeen media formulas that
// combine it with the pixel (DrawObjectPaperMode).
//
// A pixel is B, G, R (then alpha, left alone); a paper texel is R, G, B.

#include "platform/framework/Types.h"

struct CPaperMix {
    int mode = 0;         // NPRPaperMode
    int tonal = 0;        // NPRMultistage: the papers' channels are tone levels
    int offset = 0;       // NPRMultiStageCoef: brightness added in both modes
    double strength = 1;  // NPRFillStrength for the fill, 1.0 for the shadow
};

// Mixes the pixel with paper 1 and, in tonal mode, papers 2 and 3 (null when
// absent; paper 3 counts only together with paper 2). An unknown mode leaves
// the pixel as it is.
void MixPaperPixel(BYTE* pixel, const BYTE* paper1, const BYTE* paper2, const BYTE* paper3, const CPaperMix& mix);

// The luminance of JFIF put under the pixel's own chroma: B, G, R, clamped.
void LumaWithChroma(int luma, const BYTE* pixel, int bgr[3]);
