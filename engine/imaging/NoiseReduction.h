#pragma once
// Noise reduction kernels on the engine's 32-bit pixel buffers (bytes B, G,
// R, A, rows packed). Each works on bytes 0 to 2, one channel at a time, and
// never touches byte 3. They run in row bands on the shared worker pool;
// the long ones poll `stop` once per band and return false when it was set,
// leaving the pixels partly done.

#include "platform/framework/Types.h"

#include <atomic>

namespace torvane {

// One pass of pairwise nudging: for each neighbour pair across the pixel
// (vertical, horizontal, then both diagonals, as far as the image reaches)
// the value steps one towards each neighbour above it, then one away from
// each neighbour below it. source and target must not overlap.
void SaltAndPepper(const BYTE* source, BYTE* target, int width, int height);

// Speckle removal by hull steps: in four directions the value is raised
// where it lies in a one-pixel dip and lowered where it stands on a
// one-pixel peak. The outside of the image counts as 0.
void DespeckleHull(BYTE* pixels, int width, int height);

// Wavelet shrinkage over five levels of the hat transform: the detail of
// each level shrinks towards 0 by `threshold` times the noise estimated in
// its brightness band, keeping `keep` of what lies within it.
bool WaveletDenoise(BYTE* pixels, int width, int height, float threshold, float keep,
                    const std::atomic<bool>* stop = nullptr);

// Mean shift smoothing in YIQ: every pixel's state (position and colour)
// moves to the mean of the samples within a disc of trunc(radius) pixels
// around it whose squared colour distance is at most colourRadius, until it
// settles or for at most 100 steps; the pixel takes the state's colour.
// source and target must not overlap.
bool MeanShift(const BYTE* source, BYTE* target, int width, int height, double radius, float colourRadius,
               const std::atomic<bool>* stop = nullptr);

} // namespace torvane
