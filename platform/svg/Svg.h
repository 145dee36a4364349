#pragma once
// SVG drawings read into cubic Bézier paths: the image size and its shapes in
// document order, each with its fill paint, opacity and outlines. Read: svg
// (width, height, viewBox, preserveAspectRatio, nested), g, a, switch, path,
// rect, circle, ellipse, line, polyline, polygon; transform lists; fill,
// fill-opacity, stroke, stroke-opacity, opacity, color, font-size, display, the
// style attribute; linear and radial gradients. Not read: text, use and symbol
// instances, style sheets, clip paths, masks, patterns, markers, filters.
//
// Damage of any kind (malformed XML, a root that is not svg, non-finite or
// overflowing numbers, nesting, counts or input beyond the limits below) gives
// no image. A drawing without a usable size comes back with width and height 0.

#include "platform/framework/String.h"

#include <cstdint>
#include <memory>
#include <vector>

enum SvgPaintType {
    SVG_PAINT_NONE = 0,
    SVG_PAINT_COLOR = 1,
    SVG_PAINT_LINEAR_GRADIENT = 2,
    SVG_PAINT_RADIAL_GRADIENT = 3,
};

struct SvgGradientStop {
    uint32_t color;   // red in the low byte, alpha in the top byte
    float offset;     // 0..1, never below the previous stop's
};

// xform maps gradient space to the image's user space, in the order of an SVG
// matrix(a b c d e f): x' = a·u + c·v + e, y' = b·u + d·v + f.
// Linear: v runs from 0 at the start point to 1 at the end point, so
// (xform[2], xform[3]) is the gradient's direction and atan2(xform[3], xform[2])
// its angle (0 left to right, 90° top to bottom, y pointing down).
// Radial: the unit circle of gradient space is the gradient's circle; fx, fy
// is the focal point in gradient space.
struct SvgGradient {
    float xform[6];
    float fx = 0, fy = 0;
    std::vector<SvgGradientStop> stops;
};

struct SvgPaint {
    SvgPaintType type = SVG_PAINT_NONE;
    uint32_t color = 0;                    // for SVG_PAINT_COLOR; alpha from fill-opacity
    std::unique_ptr<SvgGradient> gradient; // for the gradient types; stop alphas include fill-opacity
};

struct SvgPoint {
    float x, y;
};

// points[0] is the start; then each cubic segment adds two control points and its end.
struct SvgPath {
    std::vector<SvgPoint> points;
    bool closed = false;
};

struct SvgShape {
    SvgPaint fill;
    SvgPaint stroke;
    float opacity = 1;  // the element's opacity times its groups' opacities
    std::vector<SvgPath> paths;
};

struct SvgImage {
    float width = 0, height = 0;
    std::vector<SvgShape> shapes;
};

// Limits of what a drawing may hold; beyond them it is refused.
inline constexpr uint64_t kSvgMaxInputBytes = uint64_t(64) << 20;
inline constexpr uint64_t kSvgMaxPoints = uint64_t(1) << 22;
inline constexpr int kSvgMaxDepth = 256;

// Parses a zero-terminated buffer. units: "px", "pt", "pc", "mm", "cm" or "in"
// (what the coordinates come back in); dpi: pixels per inch for the physical
// units, in the document and in the result. Null on damage.
SvgImage* SvgParse(const char* input, const char* units, float dpi);
SvgImage* SvgParseFile(const CString& path, const char* units, float dpi);
void SvgDelete(SvgImage* image);
