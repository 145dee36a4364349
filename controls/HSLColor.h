#pragma once
// One colour held both as red, green and blue bytes and as hue (degrees
// 0..360), saturation and lightness (0..1), converted lazily between the two
// in single precision. A pure red has hue 360, not 0.

#include "platform/framework/Types.h"

class CHSLColor {
public:
    explicit CHSLColor(COLORREF color = 0);

    COLORREF GetRGB();
    float GetHue();
    float GetSaturation();
    float GetLightness();
    void SetHue(float degrees);
    void SetSaturation(float saturation);
    void SetLightness(float lightness);

private:
    void ToHSL();
    void ToRGB();

    BYTE m_red = 0;
    BYTE m_green = 0;
    BYTE m_blue = 0;
    BYTE m_unused = 0;
    float m_hue = 0.0f;
    float m_saturation = 0.0f;
    float m_lightness = 0.0f;
    BYTE m_rgbValid = 1;
    BYTE m_hslValid = 0;
};
