#pragma once
// The looks of the lens and environment effects, made from the canvas under
// an object: magnifiers, the minifier, the special and border lenses, the
// ripple, the defocus and the haze. Each is a pixel pass over the object's
// image (its own look in, the effect out) that reads the canvas; all images
// are 32-bit B, G, R, A with the bottom row first, and coordinates count
// rows from the bottom, on the object and on the canvas alike.

#include "platform/framework/Types.h"

// The canvas the effect sees through the object.
struct CLensCanvas {
    const BYTE* pixels = nullptr;  // null or an empty size: every sample is outside
    int width = 0;
    int height = 0;
    // Object pixel (x, y) lies over canvas pixel (x + offsetX, y + offsetY).
    int offsetX = 0;
    int offsetY = 0;
    COLORREF fill = 0;  // the colour of samples outside the canvas
    // Multiply the output alpha by the canvas alpha sampled under it (and
    // premultiply the defocus samples against white).
    bool useAlpha = false;
    // When bounded, magnifier and ripple samples whose place in the area
    // (positionX + x, positionY + (object height − y)) lies outside it take
    // the fill colour.
    bool bounded = false;
    int positionX = 0;
    int positionY = 0;
    int boundsWidth = 0;
    int boundsHeight = 0;
};

// The object's own look (its rendered image), the image that receives the
// effect (may be the same memory) and the plane (width × height, top row
// first) that receives the output alpha.
struct CLensTarget {
    const BYTE* own = nullptr;
    BYTE* image = nullptr;
    int width = 0;
    int height = 0;
    BYTE* alphaPlane = nullptr;
};

// The object's settings that shape an effect.
struct CLensSettings {
    int kind = 0;          // DropType
    int offset = 0;        // DropOffset: strength
    double width = 0;      // DropWidthD: shape or radius
    int angle = 0;         // DropAngle: direction of the defocus colour split
    int intensity = 0;     // DropIntensity: share of the canvas against the object's colour
    int renderScale = 1;
};

// EFF_MAGNIF, EFF_MAGNIFCON, EFF_MAGNIFREV, EFF_MINIFYING, EFF_SPECIALLENS,
// EFF_BORDERLENS and EFF_BORDERLENSREV.
void CompositeLens(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings);
void CompositeRipple(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings);
void CompositeDefocus(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings);
void CompositeHaze(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings);
