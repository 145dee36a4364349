#pragma once
// Four 256-entry lookup tables filled from tone settings (brightness and
// contrast, gamma, levels, automatic levels) and applied to packed pixel
// buffers, with the colour operations of the same tool set (hue, saturation
// and lightness, saturation boost, grey, invert, histograms).
//
// RGB24 buffers hold bytes R, G, B per pixel, BGRA buffers B, G, R, A; rows
// packed. Which table serves which byte depends on the applier:
//   ApplyToRGB24, ApplyToBGRA        every colour byte through table 0
//   ApplyChannelsToRGB24 (R, G, B)   tables 0, 1, 2
//   ApplyChannelsToBGRA  (B, G, R)   tables 2, 1, 0
//   AutoLevels           (B, G, R)   tables 0, 1, 2
// so for the channel appliers table 0 is red. Alpha bytes are never changed.
// Every applier and one-step operation ignores a null buffer or an empty size.
//
// The engine library compiles this file with TORVANE_BUILD: its class lives
// in namespace torvane and keeps only what its "Levels" and "Hue/Saturation"
// nodes use: per-channel levels curves (which leave a table alone for the
// neutral settings), the channel applier, and the hue and saturation
// operation over any pixel step and byte order with an optional mask.

#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

#ifdef TORVANE_BUILD
namespace torvane {
#endif

class CLUTfunc : public CObject {
public:
    // Every table starts as the identity.
    CLUTfunc();

    // Builders; entries end up in 0..255.
    void SetIdentity();
#ifdef TORVANE_BUILD
    // The red, green or blue table as a levels curve; the neutral settings
    // (0, 255, 0, 255, 1) leave the table as it is.
    void SetLevelsRed(int inLow, int inHigh, int outLow, int outHigh, double gamma);
    void SetLevelsGreen(int inLow, int inHigh, int outLow, int outHigh, double gamma);
    void SetLevelsBlue(int inLow, int inHigh, int outLow, int outHigh, double gamma);

    void ApplyChannelsToBGRA(BYTE* pixels, int width, int height) const;

    // Hue in degrees, lightness and saturation in percent, on pixels step
    // (3 or more) bytes apart: blue in byte 0 with bgrOrder, else red. With a
    // mask (4 bytes a pixel, the weight in byte 3) and bgrOrder the result is
    // blended with the old pixel by the weight.
    static void ApplyHueSaturation(BYTE* pixels, const BYTE* mask, int width, int height, int step, int hue,
                                   int lightness, int saturation, BOOL colorize, BOOL bgrOrder);
    // The same on BGRA pixels without a mask, read from source (its own
    // buffer of the same size) and written to pixels: every byte of pixels is
    // written, so they need hold nothing first. Nothing for a null source.
    static void ApplyHueSaturationFrom(const BYTE* source, BYTE* pixels, int width, int height, int hue,
                                       int lightness, int saturation, BOOL colorize);
    const int* GetTable(int table) const { return table >= 0 && table < kTableCount ? m_tables[table] : nullptr; }
#else
    void SetBrightnessContrast(int brightness, int contrast);
    void SetGamma(double gamma0, double gamma1, double gamma2);
    void SetLevels(int inLow, int inHigh, int outLow, int outHigh, double gamma);
    void SetLevelsTable1(int inLow, int inHigh, int outLow, int outHigh, double gamma);
    void SetLevelsTable2(int inLow, int inHigh, int outLow, int outHigh, double gamma);

    void ApplyToRGB24(BYTE* pixels, int width, int height) const;
    void ApplyToBGRA(BYTE* pixels, int width, int height) const;
    void ApplyChannelsToRGB24(BYTE* pixels, int width, int height) const;
    void ApplyChannelsToBGRA(BYTE* pixels, int width, int height) const;

    // Pixel counts per value: table 0 of byte 0, 1 of byte 1, 2 of byte 2,
    // table 3 of the largest of the three. Nothing for a null buffer.
    void HistogramRGB24(const BYTE* pixels, int width, int height);
    void HistogramBGRA(const BYTE* pixels, int width, int height);
    // The largest entry of table 0..3; 0 for another index.
    int GetTableMax(int table) const;
    const int* GetTable(int table) const { return table >= 0 && table < kTableCount ? m_tables[table] : nullptr; }

    // Stretches each colour channel between its histogram bounds; a gamma
    // other than 0 adds a colour boost.
    void AutoLevels(BYTE* pixels, int width, int height, double gamma);
    // Stretches all channels alike between the bounds of the brightest one.
    void AutoLevelsRGB24(BYTE* pixels, int width, int height, double gamma);
    void AdjustSaturationRGB24(BYTE* pixels, int width, int height, int amount) const;
    void GreyRGB24(BYTE* pixels, int width, int height) const;
    void GreyBGRA(BYTE* pixels, int width, int height) const;
    void InvertBGRA(BYTE* pixels, int width, int height) const;
    // hue -180..180 degrees, lightness and saturation -100..100 percent.
    void ApplyHueSaturation(BYTE* pixels, int width, int height, int hue, int lightness, int saturation,
                            BOOL colorize) const;
#endif

private:
    static constexpr int kTableCount = 4;
    static constexpr int kEntries = 256;

    void FillLevels(int table, int inLow, int inHigh, int outLow, int outHigh, double gamma);
#ifdef TORVANE_BUILD
    void SetLevelsChannel(int table, int inLow, int inHigh, int outLow, int outHigh, double gamma);
#else
    void Histogram(const BYTE* pixels, int width, int height, int pixelBytes);
#endif

    int m_tables[kTableCount][kEntries];
};

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
