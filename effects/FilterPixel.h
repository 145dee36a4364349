#pragma once
// What a Tweak kernel sees while it computes one pixel: the backup it reads,
// the target pixel it writes, the current parameter values and the pixel
// services. The row loop keeps one on its stack, so nothing it holds can be
// changed by the bytes the kernel writes and it stays in registers.

#include "platform/framework/Types.h"

#include <algorithm>
#include <iterator>

class CFilterPixel {
public:
    // Channels as the bytes of a pixel lie in memory.
    enum Channel { kBlue = 0, kGreen = 1, kRed = 2 };
    static constexpr int kParamCount = 8;
    static constexpr int kScratchColumns = 255;

    CFilterPixel(const BYTE* backup, int width, int height, const int (&params)[kParamCount], int* scratch, int* dust)
        : m_backup(backup), m_width(width), m_height(height), m_scratch(scratch), m_dust(dust)
    {
        std::copy(std::begin(params), std::end(params), m_params);
    }

    void SetCurrent(int x, int y, const BYTE* src, BYTE* dst)
    {
        m_x = x;
        m_y = y;
        m_src = src;
        m_dst = dst;
    }

    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int GetParam(int i) const { return m_params[i]; }
    // The current pixel's channel of the backup (the current pixel always lies inside).
    int Src(int c) const { return m_src[c]; }
    // (76 R + 150 G + 29 B) / 256 of the backup pixel; 0 outside the image.
    int GetGrey(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
        return GreyOf(m_backup + (size_t(y) * m_width + x) * 4);
    }
    int Grey() const { return GreyOf(m_src); }
    // Channel c of the backup; 0 outside the image.
    int GetChannel(int x, int y, int c) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
        return m_backup[(size_t(y) * m_width + x) * 4 + c];
    }
    // Channel c of the backup at (x, y) moved into the image.
    int GetClampedChannel(int x, int y, int c) const
    {
        x = std::max(std::min(x, m_width - 1), 0);
        y = std::max(std::min(y, m_height - 1), 0);
        return m_backup[(size_t(y) * m_width + x) * 4 + c];
    }
    // Weights in row order: k[0..2] on row y - 1, k[3..5] on row y, k[6..8]
    // on row y + 1; neighbours clamped into the image; a divisor of 0 counts
    // as 1; the quotient is not clamped.
    int Convolve3x3(int c, const int (&k)[9], int divisor) const
    {
        int sum = 0;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) sum += k[j * 3 + i] * GetClampedChannel(m_x + i - 1, m_y + j - 1, c);
        return sum / (divisor ? divisor : 1);
    }
    // Writes channel c of the current target pixel, clamped to 0..255.
    void PutChannel(int c, int value)
    {
        if (m_x < m_width && m_y < m_height) m_dst[c] = BYTE(std::clamp(value, 0, 255));
    }

    // The aged-photo filter's scratch offsets (one per column modulo 255)
    // and dust value, kept by the engine between applications.
    int& Scratch(int column) { return m_scratch[column]; }
    int& Dust() { return *m_dust; }

private:
    static int GreyOf(const BYTE* p) { return std::min((76 * p[2] + 150 * p[1] + 29 * p[0]) / 256, 255); }

    const BYTE* m_backup;
    int m_width;
    int m_height;
    int m_params[kParamCount];
    int* m_scratch;
    int* m_dust;
    int m_x = 0;
    int m_y = 0;
    const BYTE* m_src = nullptr;
    BYTE* m_dst = nullptr;
};
