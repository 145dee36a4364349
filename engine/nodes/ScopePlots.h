#pragma once
// The Scope Monitor's three plots, drawn as integer traces into a display
// picture from a source picture of the same size: the vectorscope (chroma
// of full-range luma), the studio-range luma waveform and the RGB parade.
// Luma and chroma come from integer look-up tables built once.

#include "engine/imaging/QuickBitmap.h"

#include <cstdint>

namespace torvane {

class ScopeTables {
public:
    ScopeTables();

    // Full-range luma weights, scaled by 2^24.
    uint32_t lumaR[256], lumaG[256], lumaB[256];
    // Studio-range luma weights, scaled by 2^24; black sits at 16.
    uint32_t studioR[256], studioG[256], studioB[256];
    // Chroma factors of colour differences -510 .. 510 (index + 510): the
    // doubled differences of the 2x setting have factors of their own, on
    // the same line as the single ones.
    int chromaU[1021], chromaV[1021];
};

// Each plot samples trunc(W × 0.94) columns of every row of source and adds
// its trace to display (W × H, the same size, rows bottom first).
void PlotVectorscope(const ScopeTables& tables, const CQuickBitmap& source, CQuickBitmap& display, bool doubled);
void PlotWaveform(const ScopeTables& tables, const CQuickBitmap& source, CQuickBitmap& display);
void PlotRgbParade(const CQuickBitmap& source, CQuickBitmap& display);

} // namespace torvane
