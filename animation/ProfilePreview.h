#pragma once
// The custom motion editor's preview: a square that runs along the curve,
// changes colour or grows, on a tinted checkerboard. The pass and its fade
// are a small state machine advanced once a tick; the pixels are drawn into a
// 32-bit B, G, R, A buffer whose first row is the bottom one.

#include "platform/framework/Types.h"

enum ProfilePreviewMode { kPreviewMotion = 0, kPreviewColor = 1, kPreviewSize = 2 };

struct ProfilePreviewState {
    int loopLength = 30;  // frames of one pass at 30 frames per second
    int frame = 0;        // i: the frame of the pass
    int fade = 0;         // 0 running; 10 → 1 fading out, −10 → −1 fading in
    int mode = kPreviewMotion;
    int squareSize = 30;  // S, pixels
};

// Checkerboard of greys 50 and 64 in squares of width / 40, darkened to 60 %
// and tinted blue; the start band (1.5 S wide, left) bluer, the end band redder.
void DrawProfilePreviewBackground(BYTE* bits, int width, int height, int squareSize);

// Steps the fade counter and gives the fade weight g of this tick.
double AdvanceProfileFade(ProfilePreviewState& state);

// The square for curve value v with fade weight g over the background already in bits.
void DrawProfilePreviewSquare(BYTE* bits, int width, int height, const ProfilePreviewState& state, double v, double g);

// Ends the tick: the frame moves on while running; past the loop length the fade-out starts.
void AdvanceProfileFrame(ProfilePreviewState& state);
