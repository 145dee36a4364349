#pragma once
// Colours a self-drawn window designs for a light face, shown on the face it
// really has. On a light face every colour is itself, so the designed look
// stays exact. On a dark face (ink lighter than the face) a colour's
// lightness is turned over, white becoming the face's lightness and black the
// ink's, with its hue and saturation kept: light surfaces turn dark, dark ink
// turns light, and what stood out against what still does.

#include "platform/windowing/WindowTypes.h"

class CDesktopShade {
public:
    // The desktop's palette now: lists (COLOR_WINDOW) under their text.
    CDesktopShade();
    CDesktopShade(COLORREF face, COLORREF ink);

    BOOL IsDark() const { return m_dark; }
    COLORREF operator()(COLORREF designed) const;

private:
    bool m_dark = false;
    double m_faceLightness = 1.0;
    double m_inkLightness = 0.0;
};
