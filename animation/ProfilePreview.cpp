/*
 * Draws the preview's background and its square straight into a pixel buffer and steps the loop
 * that animates them. A tick calls AdvanceProfileFade, then DrawProfilePreviewSquare with the
 * weight it returned, then AdvanceProfileFrame; the last does nothing while a fade runs, so the
 * frame stands still until the fade-in is over.
 */
#include "animation/ProfilePreview.h"

#include <algorithm>

namespace {

// The clamp comes before the cast, since converting a double outside the byte's range is
// undefined; fractions are cut off, so 81.2 becomes 81.
BYTE ClampByte(double value) { return static_cast<BYTE>(std::clamp(value, 0.0, 255.0)); }

// Rows count from the top here; the buffer's first row is the bottom one.
BYTE* PixelAt(BYTE* bits, int width, int height, int x, int yFromTop)
{
    return bits + (static_cast<size_t>(height - 1 - yFromTop) * width + x) * 4;
}

struct Colour {
    double b, g, r;
};

// Only the loops are clipped to the buffer; the border test uses the unclipped edges, so a square
// partly outside shows no false border where it is cut. At weight 0 and border factor 1 the
// background stays unchanged.
void BlendRect(BYTE* bits, int width, int height, int left, int top, int edgeX, int edgeY, Colour c, double weight,
               double borderFactor)
{
    const int right = std::min(left + edgeX, width);
    const int bottom = std::min(top + edgeY, height);
    for (int y = std::max(top, 0); y < bottom; ++y) {
        for (int x = std::max(left, 0); x < right; ++x) {
            BYTE* p = PixelAt(bits, width, height, x, y);
            const bool border = x == left || y == top || x == left + edgeX - 1 || y == top + edgeY - 1;
            const double f = border ? borderFactor : 1.0;
            p[0] = ClampByte((p[0] + (c.b - p[0]) * weight) * f);
            p[1] = ClampByte((p[1] + (c.g - p[1]) * weight) * f);
            p[2] = ClampByte((p[2] + (c.r - p[2]) * weight) * f);
        }
    }
}

void ProgressRow(BYTE* bits, int width, int height, int row, int start, int length, Colour c)
{
    if (row >= height)
        return;
    for (int x = std::max(start, 0); x < std::min(start + length, width); ++x) {
        BYTE* p = PixelAt(bits, width, height, x, row);
        p[0] = ClampByte(c.b), p[1] = ClampByte(c.g), p[2] = ClampByte(c.r);
    }
}

}  // namespace

void DrawProfilePreviewBackground(BYTE* bits, int width, int height, int squareSize)
{
    if (!bits || width <= 0 || height <= 0)
        return;
    const int cell = std::max(1, width / 40);
    const double band = 1.5 * squareSize;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double grey = ((x / cell + y / cell) % 2) ? 64 : 50;
            BYTE* p = PixelAt(bits, width, height, x, y);
            double b = grey * 0.6 + 51.2, g = grey * 0.6, r = grey * 0.6;
            if (x < band)
                b += 80;
            if (x >= width - band)
                r += 80;
            p[0] = ClampByte(b), p[1] = ClampByte(g), p[2] = ClampByte(r), p[3] = 255;
        }
    }
}

// Gives 1 while running. Counting from 10 to 2 gives 1.0 down to 0.2; the tick at 1 resets the
// frame and goes straight on to -10, which gives 0. The fade-in then climbs from 0.1 to 0.8 and
// ends on 1.
double AdvanceProfileFade(ProfilePreviewState& s)
{
    double g = 1.0;
    if (s.fade > 0) {
        const int old = s.fade--;
        g = old / 10.0;
        if (old == 1) {
            g = 1.0;
            s.frame = 0;
            s.fade = -10;
        }
    }
    // The fade-in starts in the very tick the fade-out ends.
    if (s.fade < 0) {
        const int old = s.fade++;
        g = 1.0 + old / 10.0;
        if (old == -1) {
            g = 1.0;
            s.frame = 0;
        }
    }
    return g;
}

void DrawProfilePreviewSquare(BYTE* bits, int width, int height, const ProfilePreviewState& s, double v, double g)
{
    if (!bits || width <= 0 || height <= 0)
        return;
    const int S = s.squareSize;
    const double h = g >= 0.5 ? 2 * (g - 0.5) : 0.0;
    const Colour orange{255, 127, 0};
    if (s.mode == kPreviewMotion) {
        // With width 250 and S 30 the left edge runs from 30 at v = 0 to 190 at v = 1, leaving 30
        // pixels free on either side.
        const int left = static_cast<int>((width - 3 * S) * v + 0.5) + S;
        BlendRect(bits, width, height, left, (height - S) / 2, S, S, orange, 0.7 * g, 1 - g);
        return;
    }
    const int length = s.loopLength > 0 ? static_cast<int>(static_cast<double>(width - 2 * S) * s.frame / s.loopLength) : 0;
    if (s.mode == kPreviewColor) {
        const double c = std::clamp(v, 0.0, 1.0);
        BlendRect(bits, width, height, (width - 2 * S) / 2, (height - 2 * S) / 2, 2 * S, 2 * S,
                  Colour{255 * (1 - c), 0, 255 * c}, h, 1 - h);
        ProgressRow(bits, width, height, 3, S, length, Colour{200, 128, 128});
        ProgressRow(bits, width, height, 4, S, length, Colour{200, 128, 128});
    } else {
        // The edge grows from a tenth of the height to eight tenths: at height 100, from 10 to 80
        // pixels.
        const int edge = static_cast<int>(0.7 * height * v + 0.1 * height);
        BlendRect(bits, width, height, (width - edge) / 2, (height - edge) / 2, edge, edge, orange, 0.7 * h, 1 - h);
        ProgressRow(bits, width, height, 3, S, length, Colour{0, 45, 207});
        ProgressRow(bits, width, height, 4, S, length, Colour{234, 33, 135});
    }
}

void AdvanceProfileFrame(ProfilePreviewState& s)
{
    if (s.fade != 0)
        return;
    if (++s.frame > s.loopLength) {
        s.frame = s.loopLength;
        s.fade = 10;
    }
}
