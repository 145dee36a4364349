#pragma once
// The multi-point gradient of a drawing object: colour stops placed anywhere
// on the object's fill image, spread over the image by inverse-distance
// weighting, optionally softened by a blur, and blended over the fill with a
// strength. Stops come only from records and from copies of another
// gradient; a gradient without stops leaves every image untouched.
//
// A copyable value: the drawing object holds one by value, and copying it
// (CopyFrom or assignment) copies the stops, the falloff mode and the strength.

#include "platform/framework/Types.h"

#include <vector>

class CArchive;

// One colour stop.
struct CMultiGradientItem {
    double x = 0;  // fraction of the image width, 0 = left edge; not clamped
    double y = 0;  // fraction of the image height, 0 = top edge; not clamped
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;

    bool operator==(const CMultiGradientItem& other) const
    {
        return x == other.x && y == other.y && red == other.red && green == other.green && blue == other.blue;
    }
};

class CMultiGradient {
public:
    // Bytes a stop takes in the record: two doubles and three colour bytes.
    static constexpr int kStopRecordBytes = 19;

    // How fast a stop's influence falls with its distance d.
    enum FalloffMode {
        FALLOFF_FAST_INVERSE = 0,  // 1/d through the one-step fast reciprocal square root
        FALLOFF_INVERSE_SQUARE = 1,
        FALLOFF_INVERSE_4 = 2,
        FALLOFF_INVERSE_6 = 3,
        FALLOFF_INVERSE_18 = 4,
        FALLOFF_BLURRED = 5,  // 1/d², then a Stack Blur over the whole image
    };

    void RemoveAll() { stops.clear(); }
    void CopyFrom(const CMultiGradient& other) { *this = other; }
    // False when other is absent or any field or stop differs (doubles exactly).
    bool IsEqual(const CMultiGradient* other) const;

    // The colour (0x00BBGGRR) at pixel column px, row py from the top of a
    // width × height image; fallback when there are no stops.
    COLORREF GetColorAt(int px, int py, int width, int height, COLORREF fallback) const;

    // Blends the gradient over 32-bit pixels (B, G, R, A; bottom row first),
    // alpha untouched. Nothing without stops.
    void Apply(BYTE* pixels, int width, int height) const;

    // int32 stop count, the stops, int32 falloff mode, double strength,
    // int32 end marker -1. A count the remaining bytes cannot hold raises
    // the archive exception before anything is allocated.
    void Serialize(CArchive& ar);

    int falloffMode = FALLOFF_INVERSE_SQUARE;
    double strength = 1.0;  // 0 keeps the image, 1 replaces its colours
    std::vector<CMultiGradientItem> stops;
};
