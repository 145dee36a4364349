/*
 * Draws a picture's colours as scope traces: chroma around a centre, luma by column, or the three
 * channels side by side. Each plot walks the source through one shared sampler, turns a pixel into
 * a position and brightens the display there, so often-hit places grow brighter up to 255. No plot
 * clears the display first; traces build on what it already holds. The tables spare the per-pixel
 * floating-point work and are only read while plotting.
 */
#include "engine/nodes/ScopePlots.h"

#include <algorithm>

namespace torvane {

namespace {

constexpr int kChromaRange = 510;

// Fixed point with 24 fractional bits: weights that total 1 reach at most 255 << 24, which still
// fits 32 bits.
uint32_t Weight(int i, double factor)
{
    return static_cast<uint32_t>(i * 16777216.0 * factor + 0.5);
}

// Calls sample(j, pixel, rowFromTop) for the sampled columns j of every row.
template <class Sample>
void ForEachSample(const CQuickBitmap& source, int width, int height, Sample sample)
{
    const int columns = static_cast<int>(width * 0.94);
    if (columns < 1)
        return;
    // Source step in 1/256 pixel. Width 640 gives 601 columns and step 272, so the last column
    // reads pixel 637.
    const int step = static_cast<int>(static_cast<float>(width) / static_cast<float>(columns) * 256.0f);
    const BYTE* bits = source.GetBits();
    for (int y = 0; y < height; ++y) {
        const BYTE* row = bits + static_cast<size_t>(y) * width * 4;
        int sx = 0;
        for (int j = 0; j < columns; ++j, sx += step)
            sample(j, row + std::min(sx / 256, width - 1) * 4);
    }
}

BYTE* PixelFromTop(CQuickBitmap& display, int x, int rowFromTop)
{
    const int width = display.GetWidth();
    // Rows are stored bottom first, so row 0 from the top is the last one in memory.
    const int memoryRow = display.GetHeight() - 1 - rowFromTop;
    return display.GetBits() + (static_cast<size_t>(memoryRow) * width + x) * 4;
}

void AddCapped(BYTE* pixel, int channels, int amount)
{
    for (int c = 0; c < channels; ++c)
        pixel[c] = static_cast<BYTE>(std::min(255, pixel[c] + amount));
}

// Rows from the top for a level 0..255 (255 at the top), studio scaled.
int StudioScale(int height)
{
    // Has 8 fractional bits, which callers shift away after multiplying. Height 101 gives 100, so
    // 255 levels down is 25500 >> 8 = row 99.
    return static_cast<int>(static_cast<float>(height - 1) * (1.0f / 255) * 256.0f);
}

bool Plottable(const CQuickBitmap& source, const CQuickBitmap& display)
{
    // The sampler strides through the source with the display's width, so the sizes must match;
    // the vectorscope also needs a right-hand neighbour for each point.
    return source.IsValid() && display.IsValid() && source.GetWidth() == display.GetWidth() &&
           source.GetHeight() == display.GetHeight() && display.GetWidth() >= 2;
}

} // namespace

ScopeTables::ScopeTables()
{
    for (int i = 0; i < 256; ++i) {
        lumaR[i] = Weight(i, 0.299);
        lumaG[i] = Weight(i, 0.587);
        lumaB[i] = Weight(i, 0.114);
        studioR[i] = Weight(i, 0.2567890625);
        studioG[i] = Weight(i, 0.50412890625);
        studioB[i] = Weight(i, 0.0979625);
    }
    // Differences run from -510 to 510 because the doubled vectorscope multiplies them by 2; the
    // offset makes the index start at 0.
    for (int k = -kChromaRange; k <= kChromaRange; ++k) {
        chromaU[k + kChromaRange] = static_cast<int>(k * 0.492 * 2);
        chromaV[k + kChromaRange] = static_cast<int>(k * 0.877 * 2);
    }
}

void PlotVectorscope(const ScopeTables& t, const CQuickBitmap& source, CQuickBitmap& display, bool doubled)
{
    if (!Plottable(source, display))
        return;
    const int w = display.GetWidth();
    const int h = display.GetHeight();
    const int m = doubled ? 2 : 1;
    const int radius = static_cast<int>(h * 0.91 * 0.5);
    ForEachSample(source, w, h, [&](int, const BYTE* p) {
        const int r = p[2], g = p[1], b = p[0];
        // Rounding can leave a grey's three weights one short of its level; the added 1 keeps it
        // exact, so greys plot at the centre.
        const int y = static_cast<int>(std::min<uint32_t>((t.lumaR[r] + t.lumaG[g] + t.lumaB[b] + 1) >> 24, 255));
        // At height 100 the radius is 45; undoubled pure blue has y = 29 and lands 39 pixels right
        // of the centre and 8 rows below it.
        const int x = std::clamp(w / 2 + t.chromaU[(b - y) * m + kChromaRange] * radius / 256, 0, w - 2);
        const int top = std::clamp(h - t.chromaV[(r - y) * m + kChromaRange] * radius / 256 - h / 2 - 1, 0, h - 2);
        BYTE* pixel = PixelFromTop(display, x, top);
        AddCapped(pixel, 3, 10);
        AddCapped(pixel + 4, 3, 5);
    });
}

void PlotWaveform(const ScopeTables& t, const CQuickBitmap& source, CQuickBitmap& display)
{
    if (!Plottable(source, display))
        return;
    const int w = display.GetWidth();
    const int h = display.GetHeight();
    const int s = StudioScale(h);
    ForEachSample(source, w, h, [&](int j, const BYTE* p) {
        const int y = static_cast<int>((t.studioR[p[2]] + t.studioG[p[1]] + t.studioB[p[0]] + 1) >> 24);
        // The studio sum runs from 0 to 219 without its offset; taking off 16 here puts black at
        // level 16 and white at 235.
        const int top = std::clamp(((255 - y - 16) * s) >> 8, 0, h - 1);
        BYTE* pixel = PixelFromTop(display, j, top);
        const BYTE v = static_cast<BYTE>(std::min(255, pixel[1] + 30));
        pixel[0] = pixel[1] = pixel[2] = v;
    });
}

void PlotRgbParade(const CQuickBitmap& source, CQuickBitmap& display)
{
    if (!Plottable(source, display))
        return;
    const int w = display.GetWidth();
    const int h = display.GetHeight();
    const int s = StudioScale(h);
    const int third = static_cast<int>(static_cast<float>(static_cast<int>(w * 0.94)) * (1.0f / 3));
    ForEachSample(source, w, h, [&](int j, const BYTE* p) {
        // 85/256 is just under a third: at width 640, j = 600 gives 199, inside a panel 200 wide.
        const int c = (j * 85) >> 8;
        // Red, green and blue panels side by side; each trace in its own byte.
        const int byteOf[3] = {2, 1, 0};
        for (int panel = 0; panel < 3; ++panel) {
            const int value = p[byteOf[panel]];
            const int top = std::clamp(((255 - value) * s) >> 8, 0, h - 1);
            BYTE& trace = PixelFromTop(display, std::min(panel * third + c, w - 1), top)[byteOf[panel]];
            trace = static_cast<BYTE>(std::min(255, trace + 20));
        }
    });
}

} // namespace torvane
