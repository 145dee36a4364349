#pragma once
// CTextureFactory: fourteen numbered procedural colour patterns shaped by
// eight 0-255 parameters that callers keep packed in three integers. Only the
// blue, green and red bytes of the target are written; alpha stays.
//
// Every number is reproduced exactly as stored projects and animations expect
// it, so the arithmetic keeps its mixture of integer, double and (for the
// spectral pattern) single-precision steps. The spiral patterns carry two
// values from one pixel to the next: the pixel order is part of the picture.

#include "platform/framework/Object.h"

#include <cstdint>

class CTextureFactory : public CObject {
public:
    CTextureFactory();
    ~CTextureFactory() override = default;

    // 32-bit pixels B, G, R, A, stride width × 4; not owned.
    void SetTarget(BYTE* pixels, int width, int height);
    // 0-13; a negative number is stored as 0, a number above 13 draws pattern 0.
    void SetPattern(int pattern);
    // P1-P3 from bits 0-23 of first, P4-P6 of second, P7-P8 from bits 0-15 of third.
    void SetParams(int first, int second, int third);
    // Draws the pattern row by row in memory order; nothing without a target.
    void Generate();

    int Pattern() const { return m_pattern; }
    int Param(int index) const { return m_params[index]; }

    // The names the pattern list shows, in list order, with their numbers.
    struct PatternName {
        const char* name;
        int pattern;
    };
    static const PatternName kPatternNames[14];

private:
    struct Pixel;
    void SpiralMirror(const Pixel& p, int c[3]);
    void RainbowCone(const Pixel& p, int c[3]) const;
    void RainbowBeams(const Pixel& p, int c[3]) const;
    void MagicCells(const Pixel& p, int c[3]) const;
    void PsychoLolly(const Pixel& p, int c[3]) const;
    void SpectralPolarization(const Pixel& p, int c[3]) const;
    void CrazyStrings(const Pixel& p, int c[3]) const;

    int32_t m_state[256]{};
    BYTE* m_target = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_pattern = 0;
    int m_params[8]{};
    uint32_t m_colours[5]{0x404040, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    int m_x = 0;
    int m_y = 0;
};
