#pragma once
// Parameter values as node algorithms read them. Effect-graph records bring
// values back exactly as stored, so a damaged file's NaN or huge value would
// reach a process unchecked; these readers hold it in the range the node was
// built for (a NaN reads as the low end).

#include "engine/GraphNode.h"

#include <algorithm>

namespace torvane {

// The value within [lo, hi]; NaN gives lo.
inline double ParamWithin(const CGraphNode& node, int index, double lo, double hi)
{
    const double v = node.GetParamValue(index);
    return v >= lo ? std::min(v, hi) : lo;
}

// The second value of a two-value entry (an XY pad's Y), kept in [lo, hi] alike.
inline double ExtraWithin(const CGraphNode& node, int index, double lo, double hi)
{
    const double v = node.GetParamExtra(index);
    return v >= lo ? std::min(v, hi) : lo;
}

// A selector or a whole number, truncated toward zero.
inline int ItemWithin(const CGraphNode& node, int index, int lo, int hi)
{
    return static_cast<int>(ParamWithin(node, index, lo, hi));
}

// A selector's item within 0..last.
inline int ParamItem(const CGraphNode& node, int index, int last)
{
    return ItemWithin(node, index, 0, last);
}

// A list selector as a whole index, truncated; -1 for NaN and for values no
// int holds, so that they land outside every list like any index past its items.
inline int ListIndex(const CGraphNode& node, int index)
{
    const double v = node.GetParamValue(index);
    return v > -2147483648.0 && v < 2147483648.0 ? static_cast<int>(v) : -1;
}

// An on/off parameter: on at 1 (values past 1 count as 1, NaN as 0).
inline bool ParamOn(const CGraphNode& node, int index)
{
    return ParamWithin(node, index, 0, 1) == 1;
}

// A length in whole pixels: 0 below 1, at most a million.
inline int WholePixels(double v)
{
    return v >= 1 ? static_cast<int>(v < 1e6 ? v : 1e6) : 0;
}

// A COLORREF held in a double.
inline COLORREF ColourParam(const CGraphNode& node, int index)
{
    return static_cast<COLORREF>(ParamWithin(node, index, 0, 16777215));
}

// Bytes of a COLORREF (0x00BBGGRR).
inline BYTE RedOf(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
inline BYTE GreenOf(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
inline BYTE BlueOf(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A COLORREF's channels in the order of a node's pixels: blue, green, red.
struct PixelColour {
    double c[3];
    explicit PixelColour(COLORREF colour)
        : c{static_cast<double>(BlueOf(colour)), static_cast<double>(GreenOf(colour)),
            static_cast<double>(RedOf(colour))}
    {
    }
};

// A COLORREF laid on a node's B, G, R, A pixels by the kit, which puts a
// colour's red in byte 0: red and blue exchanged.
inline COLORREF ForBgraPixels(COLORREF c)
{
    return static_cast<COLORREF>(BlueOf(c) | (GreenOf(c) << 8) | (RedOf(c) << 16));
}

// A double limited to 0..255 and truncated toward zero (NaN gives 0).
inline BYTE ByteOf(double v)
{
    return static_cast<BYTE>(v > 0 ? (v < 255 ? static_cast<int>(v) : 255) : 0);
}

} // namespace torvane
