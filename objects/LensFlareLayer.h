#pragma once
// The lens-flare renderer as drawing objects call it: one request, one
// answer, drawn by the bitmap effects' flare renderer.

#include "platform/framework/Types.h"

#include <functional>

struct CLensFlareRequest {
    BYTE* pixels = nullptr;  // 32-bit target, bottom row first
    int width = 0;
    int height = 0;
    float intensity = 1.0f;
    int lighten = 1;    // 1 lightens the colour channels, alpha untouched
    int rayCount = 8;
    int rayWidth = 10;  // percent: the smaller, the narrower the rays
    int rayAngle = 30;  // degrees
    int centerX = 0;
    int centerY = 0;    // counted from the bottom row
    int radius = 0;
    // A sparkle (glow, rays and core in colour, into colour and alpha) in
    // place of the full flare.
    int sparkle = 0;
    COLORREF color = 0xFFFFFF;
};

// 1 when the flare was drawn into the request's pixels, else 0.
int RenderLensFlareLayer(const CLensFlareRequest& request);

// Test hook: replaces the renderer; an empty function restores the built-in one.
using LensFlareRenderer = std::function<int(const CLensFlareRequest&)>;
void SetLensFlareRenderer(LensFlareRenderer renderer);
