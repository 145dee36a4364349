/*
 * Combines source and destination pixels into result colours by a numbered mode. The layers nest
 * at compile time: a function on one channel, or on a whole pixel where the channels depend on
 * each other, becomes a row loop, and kModes holds those loops. A call therefore makes one
 * indirect jump for its whole run of pixels. Byte 3 of a result pixel is left untouched, and
 * nothing is kept between calls.
 */
#include "raster/BlendModes.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kPixelBytes = 4;

int Limit(int value)
{
    return std::clamp(value, 0, 255);
}

// Modes that combine each colour channel on its own. Every division by 255
// truncates a non-negative value.
int Normal(int s, int)
{
    return s;
}
int Multiply(int s, int d)
{
    return s * d / 255;
}
int Difference(int s, int d)
{
    return std::abs(s - d);
}
int Screen(int s, int d)
{
    return 255 - (255 - s) * (255 - d) / 255;
}
int Overlay(int s, int d)
{
    // A mean of screen and multiply weighted by d: s = 100, d = 200 gives (222 * 200 + 78 * 55) /
    // 255 = 190.
    return (Screen(s, d) * d + Multiply(s, d) * (255 - d)) / 255;
}
int Darken(int s, int d)
{
    return std::min(s, d);
}
int Lighten(int s, int d)
{
    return std::max(s, d);
}
int HardLight(int s, int d)
{
    return Limit(s < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255);
}
// Mirrors hard light around 128, with the branch point one step higher.
int SoftLight(int s, int d)
{
    // The limit matters here: s = d = 0 gives 255 - 510 = -255, held at 0.
    return Limit(s <= 128 ? 255 - 2 * (255 - s) * (255 - d) / 255 : 2 * s * d / 255);
}
int Negative(int, int d)
{
    return 255 - d;
}
int Tint(int s, int d)
{
    return ((255 - d) * s + d * d) / 255;
}

template <int (*Channel)(int, int)>
void PerChannel(const BYTE* s, const BYTE* d, BYTE* r)
{
    for (int c = 0; c < 3; ++c) r[c] = static_cast<BYTE>(Channel(s[c], d[c]));
}

int ColourSum(const BYTE* p)
{
    return p[0] + p[1] + p[2];
}

void CopyColour(const BYTE* from, BYTE* to)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// Ties go to the source in both directions.
void IfLighter(const BYTE* s, const BYTE* d, BYTE* r)
{
    CopyColour(ColourSum(s) >= ColourSum(d) ? s : d, r);
}
void IfDarker(const BYTE* s, const BYTE* d, BYTE* r)
{
    CopyColour(ColourSum(s) <= ColourSum(d) ? s : d, r);
}

// The destination's luma with the source's chroma (YCbCr weights); the
// chroma is kept in single precision.
void Colorize(const BYTE* s, const BYTE* d, BYTE* r)
{
    const int y = static_cast<int>(0.587 * d[1] + 0.299 * d[2] + 0.114 * d[0]);
    const float cb = static_cast<float>(0.5 * s[0] - (0.33126 * s[1] + 0.16874 * s[2]));
    const float cr = static_cast<float>(0.5 * s[2] - 0.41869 * s[1] - 0.08131 * s[0]);
    // Strong chroma leaves the byte range: pure red over black gives y = 0, red 178 and green -76,
    // which is held at 0.
    r[2] = static_cast<BYTE>(Limit(y - static_cast<int>(-1.402 * cr)));
    r[1] = static_cast<BYTE>(Limit(y - static_cast<int>(0.34414 * cb + 0.71414 * cr)));
    r[0] = static_cast<BYTE>(Limit(y - static_cast<int>(-1.772 * cb)));
}

using PixelMode = void (*)(const BYTE*, const BYTE*, BYTE*);

// Every mode reads a byte before overwriting it, so result may be the same buffer as source or
// destination.
template <PixelMode Mode>
void ModeRow(const BYTE* source, const BYTE* destination, BYTE* result, int count)
{
    for (int i = 0; i < count; ++i) {
        const int at = i * kPixelBytes;
        Mode(source + at, destination + at, result + at);
    }
}

using RowMode = void (*)(const BYTE*, const BYTE*, BYTE*, int);

// Indexed by the mode number.
const RowMode kModes[] = {
    ModeRow<PerChannel<Normal>>,     ModeRow<PerChannel<Multiply>>,  ModeRow<PerChannel<Difference>>,
    ModeRow<PerChannel<Screen>>,     ModeRow<PerChannel<Overlay>>,   ModeRow<PerChannel<Darken>>,
    ModeRow<PerChannel<Lighten>>,    ModeRow<PerChannel<HardLight>>, ModeRow<PerChannel<SoftLight>>,
    ModeRow<IfLighter>,              ModeRow<IfDarker>,              ModeRow<PerChannel<Negative>>,
    ModeRow<PerChannel<Tint>>,       ModeRow<Colorize>,
};
// This catches a missing entry but not two in the wrong order; the table must follow BlendMode.
static_assert(sizeof kModes / sizeof kModes[0] == MODE_COLORIZE + 1, "one entry per mode");

} // namespace

void BlendModeColours(int mode, const BYTE* source, const BYTE* destination, BYTE* result, int count)
{
    if (mode < MODE_NORMAL || mode > MODE_COLORIZE) mode = MODE_NORMAL;
    kModes[mode](source, destination, result, count);
}
