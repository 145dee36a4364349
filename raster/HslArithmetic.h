#pragma once
// The arithmetic of the hue, saturation and lightness pass on the 0..255
// scale (hue 255 units around the circle), in two forms: the double
// precision rules that define its bytes, and exact integer forms of the
// same rules that vector code can compute eight pixels at a time.
//
// Each rule truncates a ratio of whole numbers computed in doubles. Where
// the ratio is not a whole number it lies at least one divisor's worth from
// the next one, far beyond the doubles' rounding, so truncating the exact
// ratio gives the same byte. Where it is a whole number the doubles may land
// just below it; the few such cases are found once, by the rules themselves,
// and kept in HslExceptions.

#include "platform/framework/Types.h"

#include <cstdint>
#include <vector>

namespace vshsl {

// One colour channel of an HSL colour on the 0..255 scale (42.5 a sextant).
inline BYTE HslChannel(double hue, double m1, double m2)
{
    if (hue < 0)
        hue += 255;
    else if (hue > 255)
        hue -= 255;
    double value = m1;
    if (hue < 42.5)
        value = m1 + (m2 - m1) * hue / 42.5;
    else if (hue < 127.5)
        value = m2;
    else if (hue < 170)
        value = m1 + (m2 - m1) * (170 - hue) / 42.5;
    const double scaled = value * 255;
    return static_cast<BYTE>(scaled < 0 ? 0 : scaled >= 255 ? 255 : static_cast<int>(scaled));
}

// The two HSL levels of a lightness and saturation on the 0..255 scale.
inline void HslLevels(int light, int sat, double& m1, double& m2)
{
    const double l = light, s = sat;
    m2 = l < 128 ? (s + 255) * l / 65025 : (s + l - s * l / 255) / 255;
    m1 = l / 127.5 - m2;
}

// Saturation of a colour from the sum and difference of its largest and
// smallest byte: (mn + mx) * 0.5 < 128 exactly when the sum is below 256.
inline int SaturationOf(int sum, int delta)
{
    const double d = delta;
    return static_cast<int>(sum < 256 ? d * 255 / sum : d * 255 / (511 - sum));
}

// Hue index 0..254 of a colour whose largest byte is channel `sextant`
// (0 red, 1 green, 2 blue), from the difference of the other two taken in
// the order of the circle and the spread of the colour.
inline int HueIndexOf(int sextant, int difference, int delta)
{
    double h = static_cast<double>(difference) / delta + 2 * sextant;
    h *= 42.5;
    if (h < 0)
        h += 255;
    return static_cast<int>(h);
}

// Channel entries: 0..42 the rising edge at that hue (0 the lower level),
// 43 the upper level. A channel on the falling edge at 170 - t reads entry t.
constexpr int kEdgeSteps = 43;

// The entry of a hue argument 0..255 (after HslChannel's wrap).
inline int EntryOfHue(int hue)
{
    if (hue < 43)
        return hue;  // hue < 42.5
    if (hue < 128)
        return kEdgeSteps;  // hue < 127.5
    if (hue < 170)
        return 170 - hue;  // falling edge
    return 0;  // m1
}

// The wrap HslChannel applies to a hue argument.
inline int WrapHue(int hue)
{
    return hue < 0 ? hue + 255 : hue > 255 ? hue - 255 : hue;
}

// Exact forms -------------------------------------------------------------------------------------

// The divisor of every channel ratio: 42.5 × 255 × 2.
constexpr int kChannelDivisor = 21675;

// Channel entry e of lightness l and saturation s is the whole part of
// (85 a + 2 b u) / kChannelDivisor, u = 2e on the edge and 85 for the upper
// level; the numerator stays below 2^23.
struct ChannelTerms {
    int a, b;
};

inline ChannelTerms ChannelTermsOf(int light, int sat)
{
    if (light < 128)
        return {light * (255 - sat), sat * light};
    return {255 * (light - sat) + sat * light, sat * (255 - light)};
}

inline int EdgeUnits(int entry)
{
    return entry == kEdgeSteps ? 85 : 2 * entry;
}

inline int ChannelNumerator(int light, int sat, int entry)
{
    const ChannelTerms t = ChannelTermsOf(light, sat);
    return 85 * t.a + 2 * t.b * EdgeUnits(entry);
}

// x / 255 for 0 <= x <= 130050 by a multiply: the multiplier overshoots, so
// past 66051 the product may be one too many.
inline int Divide255(int x)
{
    const uint32_t q = (static_cast<uint32_t>(x) * 32897u) >> 23;
    return static_cast<int>(q) - (static_cast<int>(q) * 255 > x ? 1 : 0);
}

// The upper level (entry 43) is (a + 2 b) / 255, at most 65025 / 255; no
// double lands below a whole upper level.
inline int UpperLevel(int light, int sat)
{
    const ChannelTerms t = ChannelTermsOf(light, sat);
    return static_cast<int>((static_cast<uint32_t>(t.a + 2 * t.b) * 32897u) >> 23);
}

// The new lightness of a colour whose largest and smallest bytes sum to
// `sum`, for a lightness factor k (-255..255): half the sum moved towards
// black or white by k / 255 of the way, as the lightness table gives it.
inline int NewLightness(int sum, int k)
{
    const int half = sum >> 1;
    return k < 0 ? Divide255(half * (k + 255)) : half + Divide255((255 - half) * k);
}

// The hue index is the whole part of HueNumerator / (2 × delta).
inline int HueNumerator(int sextant, int difference, int delta)
{
    const int n = 85 * (difference + 2 * sextant * delta);
    return n < 0 ? n + 510 * delta : n;
}

// Where HslIndexTables and HslExceptions keep a hue: sextant, spread and
// difference (the difference lies within plus or minus the spread).
inline int HueSlot(int sextant, int difference, int delta)
{
    return sextant * 65536 + delta * delta + delta + difference;
}


// The whole-number ratios where the doubles land one below: bit e of
// channel[light * 256 + sat] for channel entry e, bit slot % 32 of
// hue[slot / 32] for a hue slot. With them, per pair p = light * 256 + sat,
// lower[p]: the lower level (entry 0) in byte 0, and in byte 1 a 1 when the
// pair has exceptions at all, so that vector code passes over the rest
// without a branch (one spare entry after it).
struct HslExceptions {
    std::vector<uint64_t> channel = std::vector<uint64_t>(256 * 256, 0);
    std::vector<uint16_t> lower = std::vector<uint16_t>(256 * 256 + 1, 0);
    std::vector<uint32_t> hue = std::vector<uint32_t>(3 * 65536 / 32, 0);
    HslExceptions()
    {
        for (int light = 0; light < 256; ++light)
            for (int sat = 1; sat < 256; ++sat) {
                double m1, m2;
                HslLevels(light, sat, m1, m2);
                const int pair = light * 256 + sat;
                for (int entry = 0; entry <= kEdgeSteps; ++entry) {
                    const int n = ChannelNumerator(light, sat, entry);
                    if (n % kChannelDivisor == 0 && HslChannel(entry, m1, m2) != n / kChannelDivisor)
                        channel[pair] |= uint64_t(1) << entry;
                }
                lower[pair] = static_cast<uint16_t>(HslChannel(0, m1, m2) | (channel[pair] != 0) << 8);
            }
        for (int sextant = 0; sextant < 3; ++sextant)
            for (int delta = 1; delta < 256; ++delta)
                for (int difference = -delta; difference <= delta; ++difference) {
                    const int n = HueNumerator(sextant, difference, delta);
                    if (n % (2 * delta) == 0 && HueIndexOf(sextant, difference, delta) != n / (2 * delta)) {
                        const int slot = HueSlot(sextant, difference, delta);
                        hue[slot / 32] |= uint32_t(1) << (slot % 32);
                    }
                }
    }
    static const HslExceptions& Get()
    {
        static const HslExceptions exceptions;
        return exceptions;
    }
    int ChannelBelow(int light, int sat, int entry) const
    {
        return static_cast<int>((channel[light * 256 + sat] >> entry) & 1);
    }
    int HueBelow(int slot) const { return static_cast<int>((hue[slot / 32] >> (slot % 32)) & 1); }
};

// Channel entry e of lightness l and saturation s (s >= 1), exactly as
// HslChannel gives it.
inline int ExactChannel(int light, int sat, int entry, const HslExceptions& exceptions)
{
    const int n = ChannelNumerator(light, sat, entry);
    const int q = n / kChannelDivisor;
    return q - (q * kChannelDivisor == n ? exceptions.ChannelBelow(light, sat, entry) : 0);
}

// The hue index exactly as HueIndexOf gives it (delta >= 1).
inline int ExactHueIndex(int sextant, int difference, int delta, const HslExceptions& exceptions)
{
    const int n = HueNumerator(sextant, difference, delta);
    const int q = n / (2 * delta);
    return q - (q * 2 * delta == n ? exceptions.HueBelow(HueSlot(sextant, difference, delta)) : 0);
}

} // namespace vshsl
