#pragma once
// What a node keeps of the last view context: the full size, the part of the
// image the run shows and the run's scale against the full size. Nodes whose
// parameters are lengths in pixels multiply them by the scale in every run,
// so a preview shows what the full image will get.

#include <algorithm>

namespace torvane {

// A scaled length as whole pixels: at least 1, and within what an int holds.
inline int AtLeastOne(double v)
{
    return v >= 1 ? static_cast<int>(std::min(v, 1e9)) : 1;
}

struct NodeViewContext {
    double scale = 1.0;
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 1.0;
    int fullWidth = 0;
    int fullHeight = 0;

    // The shared form of SetViewContext: kept only when the full size and the
    // image size are all non-zero; 1 when kept, else 0 and nothing changes.
    int Store(int fullW, int fullH, int imageW, int imageH, double l, double t, double r, double b, double s)
    {
        if (fullW == 0 || fullH == 0 || imageW == 0 || imageH == 0)
            return 0;
        fullWidth = fullW;
        fullHeight = fullH;
        left = l;
        top = t;
        right = r;
        bottom = b;
        scale = s;
        return 1;
    }

    double Scaled(double pixels) const { return pixels * scale; }
    // Until a view context arrives, the full size is the first input's.
    void TakeSizeWhileUnknown(int width, int height)
    {
        if (fullWidth == 0)
            fullWidth = width;
        if (fullHeight == 0)
            fullHeight = height;
    }
    // A final run shows the whole image at its own size.
    bool IsFinal() const { return left == 0 && top == 0 && right == 1 && bottom == 1 && scale == 1.0; }
};

} // namespace torvane
