/*
 * Converts a colour between bytes and hue, saturation and lightness on demand, with one validity
 * flag for each form. Getters convert first if their form is stale; setters bring the second form
 * up to date, change one component and mark the bytes stale. At least one form is thus valid at
 * any time.
 */
#include "controls/HSLColor.h"

#include "platform/gdi/GdiTypes.h"

#include <algorithm>

namespace {

// Gives one channel from the lowest level m1, the highest m2 and a hue shifted for that channel.
// With m1 0, m2 1 and h 30 the rising edge gives 0.5, stored as 127 because the cast truncates.
// The wrap adds or takes one turn, enough for hues of 0 to 360 shifted by 120.
BYTE Channel(float m1, float m2, float h)
{
    if (h > 360.0f) h -= 360.0f;
    if (h < 0.0f) h += 360.0f;
    float v = m1;
    if (h < 60.0f)
        v = m1 + (m2 - m1) * h / 60.0f;
    else if (h < 180.0f)
        v = m2;
    else if (h < 240.0f)
        v = m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    // Out-of-range components stay inside the byte.
    const float byte = std::max(0.0f, std::min(255.0f, 255.0f * v));
    return static_cast<BYTE>(byte);
}

} // namespace

CHSLColor::CHSLColor(COLORREF color)
    : m_red(GetRValue(color)), m_green(GetGValue(color)), m_blue(GetBValue(color))
{
}

void CHSLColor::ToHSL()
{
    if (m_hslValid) return;
    const int R = m_red, G = m_green, B = m_blue;
    const int mx = std::max(R, std::max(G, B));
    const int mn = std::min(R, std::min(G, B));
    m_lightness = static_cast<float>(mx + mn) / 510.0f;
    if (mx == mn) {
        m_hue = 0.0f;
        m_saturation = 0.0f;
    } else {
        const float d = static_cast<float>(mx - mn);
        // Neither divisor can be zero, as mx is greater than mn here.
        m_saturation = m_lightness <= 0.5f ? d / static_cast<float>(mx + mn) : d / static_cast<float>(510 - mx - mn);
        const float r = static_cast<float>(mx - R) / d;
        const float g = static_cast<float>(mx - G) / d;
        const float b = static_cast<float>(mx - B) / d;
        // On a tie the later test wins: yellow gets 420 from red, then 60 from green.
        if (R == mx) m_hue = (6.0f + b - g) * 60.0f;
        if (G == mx) m_hue = (2.0f + r - b) * 60.0f;
        if (B == mx) m_hue = (4.0f + g - r) * 60.0f;
        if (m_hue > 360.0f) m_hue -= 360.0f;
    }
    m_hslValid = 1;
}

void CHSLColor::ToRGB()
{
    if (m_rgbValid) return;
    if (m_saturation == 0.0f) {
        const BYTE grey = static_cast<BYTE>(std::max(0.0f, std::min(255.0f, m_lightness * 255.0f)));
        m_red = m_green = m_blue = grey;
    } else {
        const float l = m_lightness;
        const float s = m_saturation;
        const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
        const float m1 = 2.0f * l - m2;
        m_red = Channel(m1, m2, m_hue + 120.0f);
        m_green = Channel(m1, m2, m_hue);
        m_blue = Channel(m1, m2, m_hue - 120.0f);
    }
    m_rgbValid = 1;
}

COLORREF CHSLColor::GetRGB()
{
    ToRGB();
    return RGB(m_red, m_green, m_blue);
}

float CHSLColor::GetHue()
{
    ToHSL();
    return m_hue;
}

float CHSLColor::GetSaturation()
{
    ToHSL();
    return m_saturation;
}

float CHSLColor::GetLightness()
{
    ToHSL();
    return m_lightness;
}

void CHSLColor::SetHue(float degrees)
{
    // Loads the other two components before the bytes go stale; ToRGB needs all three.
    ToHSL();
    m_hue = degrees > 360.0f ? 360.0f : degrees;
    m_rgbValid = 0;
}

void CHSLColor::SetSaturation(float saturation)
{
    ToHSL();
    m_saturation = saturation;
    m_rgbValid = 0;
}

void CHSLColor::SetLightness(float lightness)
{
    ToHSL();
    m_lightness = lightness;
    m_rgbValid = 0;
}
