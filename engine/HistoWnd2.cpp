/*
 * Paints a three-channel histogram and lays range markers over it. SetSize must come first, as
 * Render does nothing without a valid bitmap. SetData smooths the counts, takes their maxima and
 * calls Render, which paints background and bars into m_work and ends in ApplyMarkers, which makes
 * m_picture from it. SetMarkers only stores its values; they show after the next ApplyMarkers or
 * Render. HueValue stands apart and uses none of this state.
 */
#include "engine/HistoWnd2.h"

#include <algorithm>
#include <cstring>

namespace torvane {

namespace {

constexpr int kBlue = 0, kGreen = 1, kRed = 2;

// Two neighbours averaged from the left, then the last entry and the last
// non-zero one once more, so a spike spreads to the right by a bin.
void Smooth(unsigned* h, int count)
{
    // The sum is taken in 64 bits, because two large 32-bit counts could overflow before the
    // halving.
    auto mean = [](unsigned a, unsigned b) { return static_cast<unsigned>((uint64_t(a) + b) >> 1); };
    int last = 0;
    for (int i = 0; i <= count - 2; ++i) {
        // h[i + 1] still holds its old value here, so each result mixes two original counts: 0, 8,
        // 0, 0 becomes 4, 4, 0, 0. The lines after the loop read h[count - 2] and h[1], so count
        // must be at least 2.
        h[i] = mean(h[i], h[i + 1]);
        if (h[i] > 0)
            last = i;
    }
    h[count - 1] = mean(h[count - 2], h[count - 1]);
    h[last] = last == 0 ? mean(h[1], h[0]) : mean(h[last - 1], h[last]);
}

int MaxOf(const unsigned* h, int count)
{
    if (!h || count < 1)
        return 0;
    const unsigned top = *std::max_element(h, h + count);
    return static_cast<int>(std::min<unsigned>(top, 0x7FFFFFFF));
}

// One channel of a pixel coloured strongly: the top row set, rows below mixed.
void Strong(BYTE* p, int channel, int y, int height, int top, bool wide)
{
    // A height of -1 stands for no bar: every row is then above it and stays untouched.
    if (y > height)
        return;
    if (y == height) {
        p[kBlue] = p[kGreen] = p[kRed] = 0;
        p[channel] = static_cast<BYTE>(top);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        const int v = p[c];
        // On a background grey of 105 the wide mix gives 163 in the bar's channel and 63 in the
        // other two; the narrow mix gives 210 and 30, a much stronger colour.
        if (c == channel)
            p[c] = static_cast<BYTE>(wide ? (v * 155 + 25500) >> 8 : (v * 75 + 45900) >> 8);
        else
            p[c] = static_cast<BYTE>(wide ? (v * 155) >> 8 : (v * 75) >> 8);
    }
}

void Faint(BYTE* p, int channel, int y, int height, int topK, int belowK)
{
    if (y > height)
        return;
    const int k = y == height ? topK : belowK;
    for (int c = 0; c < 3; ++c) {
        const int v = p[c];
        p[c] = static_cast<BYTE>(c == channel ? (v * (255 - k) + 255 * k) >> 8 : (v * (255 - k)) >> 8);
    }
}

} // namespace

void CHistoWnd2::SetSize(int width, int height)
{
    m_work.Create(width, height);
    m_picture.Create(width, height);
    for (CQuickBitmap* b : {&m_work, &m_picture})
        if (b->IsValid())
            std::memset(b->GetBits(), 0, static_cast<size_t>(b->GetWidth()) * b->GetHeight() * 4);
}

void CHistoWnd2::SetMarkers(int low, int high, int mid)
{
    m_low = low;
    m_high = high;
    m_mid = mid;
}

// The caller's arrays are smoothed in place and their pointers kept, so they must outlive later
// Render calls, and passing the same arrays again smooths them further.
void CHistoWnd2::SetData(unsigned* red, unsigned* green, unsigned* blue, unsigned* extra, int count)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    count = std::min(count, kEntries);
    if (count > 1 && red && green && blue) {
        for (unsigned* h : {red, green, blue}) {
            Smooth(h, count);
            Smooth(h, count);
        }
        m_maxRed = MaxOf(red, count);
        m_maxGreen = MaxOf(green, count);
        m_maxBlue = MaxOf(blue, count);
        MaxOf(extra, count);
        m_count = count;
    } else {
        m_maxRed = m_maxGreen = m_maxBlue = 0;
        m_count = 0;
    }
    Render();
}

void CHistoWnd2::Render()
{
    if (!m_work.IsValid())
        return;
    const int width = m_work.GetWidth();
    const int height = m_work.GetHeight();
    BYTE* bits = m_work.GetBits();
    // The added 1 keeps the divisor above zero for bitmaps narrower than 8 pixels; a width of 256
    // gives squares of 33.
    const int cell = width / 8 + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bits + (static_cast<size_t>(y) * width + x) * 4;
            const int grey = (((x / cell) + (y / cell)) & 1 ? 114 : 106) * 255 >> 8;
            p[0] = p[1] = p[2] = static_cast<BYTE>(grey);
            p[3] = 255;
        }
    if (m_count > 0) {
        // One scale serves all three channels, so their heights compare. With height 100 and a top
        // count of 200, a count of 50 reaches row 25, and 200 is held to row 99. The 1 in the list
        // prevents a division by zero.
        const double scale = static_cast<double>(height) / std::max({m_maxRed, m_maxGreen, m_maxBlue, 1});
        // An empty entry has no bar, not even its top row: all-zero
        // counts leave the plain background.
        auto barOf = [&](const unsigned* h, int e) {
            return h[e] ? std::clamp(static_cast<int>(h[e] * scale), 0, height - 1) : -1;
        };
        for (int x = 0; x < width; ++x) {
            // The last entry in use is the last one a column may read.
            const int e = std::clamp(static_cast<int>(255.0 / width * x), 0, m_count - 1);
            const int r = barOf(m_red, e), g = barOf(m_green, e), b = barOf(m_blue, e);
            // Empty channels count as 0 in the mean, so bars of 30, none and 9 give 13; -1 is kept
            // for a column where all three are empty.
            const int lum = r < 0 && g < 0 && b < 0 ? -1 : (std::max(r, 0) + std::max(g, 0) + std::max(b, 0)) / 3;
            for (int y = 0; y < height; ++y) {
                BYTE* p = bits + (static_cast<size_t>(y) * width + x) * 4;
                switch (m_mode) {
                case 1:
                    Strong(p, kRed, y, r, 128, false);
                    Faint(p, kGreen, y, g, 5, 10);
                    Faint(p, kBlue, y, b, 5, 10);
                    break;
                case 2:
                    Strong(p, kGreen, y, g, 64, false);
                    Faint(p, kBlue, y, b, 5, 10);
                    Faint(p, kRed, y, r, 5, 10);
                    break;
                case 3:
                    Strong(p, kBlue, y, b, 64, false);
                    Faint(p, kRed, y, r, 5, 10);
                    Faint(p, kGreen, y, g, 5, 10);
                    break;
                case 4:
                    Faint(p, kRed, y, r, 10, 20);
                    Faint(p, kGreen, y, g, 10, 20);
                    Faint(p, kBlue, y, b, 10, 20);
                    if (y == lum)
                        p[0] = p[1] = p[2] = 0;
                    else if (y < lum)
                        for (int c = 0; c < 3; ++c)
                            p[c] = static_cast<BYTE>((p[c] * 85 + 5440) >> 8);
                    break;
                default:
                    Strong(p, kRed, y, r, 64, true);
                    Strong(p, kGreen, y, g, 64, true);
                    Strong(p, kBlue, y, b, 64, true);
                    break;
                }
            }
        }
    }
    ApplyMarkers();
}

void CHistoWnd2::ApplyMarkers()
{
    // Starting again from the unmarked m_work keeps the dimming from building up when markers
    // move.
    m_picture.CopyFrom(m_work);
    if (!m_picture.IsValid() || (m_low == 0 && m_high == 255))
        return;
    const int width = m_picture.GetWidth();
    const int height = m_picture.GetHeight();
    const int l = static_cast<int>(m_low / 255.0 * width);
    const int h = static_cast<int>(m_high / 255.0 * width);
    // m_mid is a share of the marked range, not of the whole width: at width 256, markers 51 and
    // 204 give columns 51 and 204, and an m_mid of 128 lands on column 127.
    int mid = l < h ? l + static_cast<int>(m_mid / 255.0 * (h - l)) : 0;
    if (m_mid == 0)
        mid = 0;
    BYTE* bits = m_picture.GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bits + (static_cast<size_t>(y) * width + x) * 4;
            if (x < l || x > h)
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<BYTE>((p[c] * 165) >> 8);
            if (x == mid)
                p[kRed] = 255;
        }
}

float CHistoWnd2::HueValue(float low, float high, float hue)
{
    // Only one turn is corrected, so hue should lie between -360 and 720. The result rises up to
    // 60, stays at high until 180 and falls until 240; the added 30 is worth a half after the
    // division. For 0 to 255, hues 30 and 210 both give 128.
    if (hue < 0)
        hue += 360;
    if (hue > 360)
        hue -= 360;
    if (hue < 60)
        return low + ((high - low) * hue + 30) / 60;
    if (hue < 180)
        return high;
    if (hue < 240)
        return low + ((high - low) * (240 - hue) + 30) / 60;
    return low;
}

} // namespace torvane
