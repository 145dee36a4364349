#pragma once
// The histogram picture: three channel histograms as coloured bars over a
// checkered background, with optional black, white and mid markers. Used off
// screen only: a node's histogram preview fills one, lets it render, and
// copies the finished picture. It makes no window, so it may render on the
// graph's worker inside a node's Process.

#include "engine/imaging/QuickBitmap.h"

namespace torvane {

class CHistoWnd2 {
public:
    static constexpr int kEntries = 256;

    // Both pictures become width × height, cleared to 0.
    void SetSize(int width, int height);
    void SetMarkers(int low, int high, int mid);
    // Keeps the arrays (256 counts each, not owned), smooths red, green and
    // blue in place, takes the maxima and renders. count is limited to 256;
    // at 1 or less nothing is smoothed and the bars stay empty. extra only
    // contributes a maximum the picture does not use.
    void SetData(unsigned* red, unsigned* green, unsigned* blue, unsigned* extra, int count);
    // The hue-to-channel step of an HLS-to-RGB conversion.
    static float HueValue(float low, float high, float hue);

    unsigned* m_red = nullptr;
    unsigned* m_green = nullptr;
    unsigned* m_blue = nullptr;
    CQuickBitmap m_work;
    CQuickBitmap m_picture;
    int m_mode = 0;  // 0 all channels, 1 red, 2 green, 3 blue, 4 luminosity
    int m_low = 0;
    int m_high = 255;
    int m_mid = 0;
    int m_count = 0;
    int m_maxRed = 0, m_maxGreen = 0, m_maxBlue = 0;

private:
    void Render();
    void ApplyMarkers();
};

} // namespace torvane
