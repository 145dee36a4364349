/*
 * Does the arithmetic and wording behind knobs, sliders and grouped controls in free functions
 * that keep no state. Pointer positions become fractions from 0 to 1, and the value-text functions
 * spread such a fraction over min..max before formatting it. Group numbers select tags and colours
 * from fixed tables, and two helpers compute a COLORREF.
 */
#include "engine/nodes/ControlMaths.h"

#include "engine/HistoWnd2.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

constexpr struct {
    const char16_t* letter;
    COLORREF colour;
} kGroupLinks[] = {{u"A", 0x813E2E}, {u"B", 0x7B2E81}, {u"C", 0x3D6774}, {u"D", 0x355B29}};

constexpr struct {
    const char16_t* tag;
    COLORREF colour;
} kBypassGroups[] = {{u"B1", 0x8B7238}, {u"B2", 0x5B3B86}, {u"B3", 0x4D7E6C}, {u"B4", 0x636437}};

// The lookups index their four-entry tables with group - 1, so this test must come first; other
// groups get an empty string or the caller's colour.
bool InGroupRange(int group)
{
    return group >= 1 && group <= 4;
}

CString Formatted(const char16_t* format, double v)
{
    CString text;
    text.Format(format, v);
    return text;
}

CString Whole(float e)
{
    CString text;
    text.Format(u"%d", static_cast<int>(e));
    return text;
}

const char16_t kOnOffMark[] = u"(On/Off)";
constexpr int kOnOffMarkLength = 8;

} // namespace

double DialFromPointer(int x, int y, int left, int top, int width)
{
    const double half = width / 2;
    // The angle runs clockwise from the bottom, with 180 at the top. The 20 degrees on either side
    // of the bottom are cut off, so straight up gives 160 / 320 = 0.5 and straight right 250 / 320
    // = 0.78.
    double c = std::atan2(x - left - half, top + half - y) * 180.0 / kPi + 180.0;
    c = std::min(std::max(c, 20.0), 340.0);
    return (c - 20.0) / 320.0;
}

double RefuseGapJump(double last, double next)
{
    // A pointer crossing the gap at the bottom would flip the dial from one end to the other, such
    // as 0.9 to 0.1; the old value is kept.
    if ((last > 0.8 && next < 0.2) || (last < 0.2 && next > 0.8))
        return last;
    return next;
}

double WheelStep(int delta)
{
    return delta < 0 ? 0.05 : delta > 0 ? -0.05 : 0.0;
}

// The travel is inset by 4 pixels at each end: with left 0 and width 108, x = 54 gives 50 / 100 =
// 0.5. Widths up to 8 leave no travel to divide by.
double SliderFraction(int x, int left, int width)
{
    if (width <= 8)
        return 0;
    const double f = static_cast<double>(x - left - 4) / (width - 8);
    return std::min(std::max(f, 0.0), 1.0);
}

CString KnobValueText(double min, double max, bool integerStep, double v)
{
    const float e = static_cast<float>(min + (max - min) * v);
    // Whole cuts the fraction off, so 66.6 shows as 66.
    return max >= 100 || integerStep ? Whole(e) : Formatted(u"%.2f", e);
}

CString LogKnobValueText(double min, double max, double v)
{
    const float e = static_cast<float>(min + (max - min) * v);
    // Decimals shrink as the value grows: 1.234 shows as 1.23, 12.34 as 12.3 and 123.4 as 123.
    return Formatted(e >= 100 ? u"%.0f" : e >= 10 ? u"%.1f" : u"%.2f", e);
}

CString SliderValueText(double min, double max, bool integerStep, double v)
{
    const float e = static_cast<float>(min + (max - min) * v);
    if (max >= 100 || integerStep)
        return Whole(e);
    return Formatted(max - min > 1 ? u"%.2f" : u"%.3f", e);
}

CString BoundParamTag(const CString& item, double controlValue)
{
    if (item.Find(kOnOffMark) < 0)
        return item;
    // Mid cuts the first eight characters wherever the mark was found, so the mark has to lead the
    // text. Only a value of exactly 1 reads as on.
    return item.Mid(kOnOffMarkLength) + (controlValue == 1 ? u" (On)" : u" (Off)");
}

CString SwitchCaption(const CString& item)
{
    if (item.Find(kOnOffMark) < 0)
        return item;
    CString caption = item.Mid(kOnOffMarkLength);
    // Blanks go first, or a colon followed by a blank would stay.
    caption.TrimRight(u' ');
    caption.TrimRight(u':');
    return caption;
}

CString GroupLinkLetter(int group)
{
    return InGroupRange(group) ? CString(kGroupLinks[group - 1].letter) : CString();
}

COLORREF GroupLinkColour(int group, COLORREF noGroup)
{
    return InGroupRange(group) ? kGroupLinks[group - 1].colour : noGroup;
}

CString BypassGroupTag(int group)
{
    return InGroupRange(group) ? CString(kBypassGroups[group - 1].tag) : CString();
}

COLORREF BypassGroupColour(int group, COLORREF noGroup)
{
    return InGroupRange(group) ? kBypassGroups[group - 1].colour : noGroup;
}

COLORREF AddToChannels(COLORREF colour, int amount)
{
    auto up = [amount](int c) { return std::min(255, c + amount); };
    return RGB(up(GetRValue(colour)), up(GetGValue(colour)), up(GetBValue(colour)));
}

COLORREF HlsColour(float hue, float lightness, float saturation)
{
    auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f)); };
    if (saturation == 0) {
        // Lightness runs to 360, so 180 gives 127.5, cut to grey 127.
        const int grey = channel(lightness * 255 / 360);
        return RGB(grey, grey, grey);
    }
    const float m2 = lightness <= 180 ? (lightness * (360 + saturation) + 180) / 360
                                      : lightness + saturation - (lightness * saturation + 180) / 360;
    const float m1 = 2 * lightness - m2;
    // Adding 180 before dividing by 360 adds one half, so the truncation in channel rounds to
    // nearest.
    auto at = [&](float h) { return channel((CHistoWnd2::HueValue(m1, m2, h) * 255 + 180) / 360); };
    return RGB(at(hue + 120), at(hue), at(hue - 120));
}

} // namespace torvane
