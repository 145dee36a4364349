#pragma once
// The a-trous wavelet denoise on 8-bit pixels: five levels of the hat
// transform on the square root of each of the first three bytes of every pixel,
// each level's detail soft-thresholded by threshold times the level's noise
// factor. Pixels are step bytes apart, rows back to back.
//
// Answers 1 when done; 0 (pixels untouched) when the threshold is not above 0,
// the size is empty or the working planes (4 x (3n + w + h) bytes) cannot be had.

#include "platform/framework/Types.h"

int WaveletDenoise(BYTE* pixels, int width, int height, double threshold, int step);
