#pragma once
// The Tweak filters: a fixed table of 27 named colour and art filters with up
// to eight integer parameters each, and the engine that runs the current
// filter's kernel over a target picture. The engine keeps a private copy of
// the target taken by SetImage; every Apply restores the target from that copy
// first, so trying new parameters never piles one result onto another.
//
// Kernels read only the copy and write only the current pixel of the target,
// through the pixel services below.

#include "platform/framework/Object.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/String.h"

#include <algorithm>

class CFilterFactory : public CObject {
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kParamCount = 8;
    // Filters in use are 0 .. kFilterCount - 1; the slot after them is the
    // empty name that ends the list.
    static constexpr int kFilterCount = 27;
    static constexpr int kScratchColumns = 255;

    // Channels as the bytes of a pixel lie in memory.
    enum Channel { kBlue = 0, kGreen = 1, kRed = 2 };

    struct ParamEntry {
        CString label;
        int defaultValue = 0;
        COLORREF color = 0;
    };
    struct FilterSlot {
        int index = 0;
        CString name;
        int count = 0;
        ParamEntry params[kParamCount];
    };

    CFilterFactory();
    ~CFilterFactory() override;
    CFilterFactory(const CFilterFactory&) = delete;
    CFilterFactory& operator=(const CFilterFactory&) = delete;

    // Index 0 and above fills that slot and raises the highest index added;
    // a negative index fills the slot after the highest index without raising
    // it. Indices past the table are ignored.
    void AddFilter(int index, const CString& name, int count, const ParamEntry (&params)[kParamCount]);
    int GetHighestIndex() const { return m_highest; }

    // Makes the slot current and resets the parameters to its defaults.
    void SelectFilter(int index);
    int GetFilterIndex() const { return m_current; }
    void SetParam(int i, int value);
    int GetParam(int i) const;
    int GetParamCount() const { return m_currentCount; }
    CString GetParamLabel(int i) const;
    COLORREF GetParamColor(int i) const;
    // Empty past the filters in use.
    CString GetFilterName(int index) const;

    // Takes pixels (width × height × 4 bytes, not owned) as the target and
    // copies them as the backup. When the copy cannot be had the user is told
    // "Out of memory.", the wait cursor the caller started is ended, the
    // engine keeps no backup and the answer is 0.
    int SetImage(BYTE* pixels, int width, int height);
    // Restores the target from the backup and runs the current kernel over
    // every pixel, rows from 0, columns from 0. Without a target or a backup
    // it changes nothing and answers 0.
    int Apply();

    // Pixel services for the kernels, on the current pixel unless told.
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The current pixel's channel of the backup (the current pixel always lies inside).
    int Src(int c) const { return m_src[c]; }
    // (76 R + 150 G + 29 B) / 256 of the backup pixel; 0 outside the image.
    int GetGrey(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
        return GreyOf(m_backup.Data() + (size_t(y) * m_width + x) * 4);
    }
    int Grey() const { return GreyOf(m_src); }
    // Channel c of the backup; 0 outside the image.
    int GetChannel(int x, int y, int c) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
        return m_backup.Data()[(size_t(y) * m_width + x) * 4 + c];
    }
    // Channel c of the backup at (x, y) moved into the image.
    int GetClampedChannel(int x, int y, int c) const
    {
        x = std::max(std::min(x, m_width - 1), 0);
        y = std::max(std::min(y, m_height - 1), 0);
        return m_backup.Data()[(size_t(y) * m_width + x) * 4 + c];
    }
    // Weights in row order: k[0..2] on row y - 1, k[3..5] on row y, k[6..8]
    // on row y + 1; neighbours clamped into the image; a divisor of 0 counts
    // as 1; the quotient is not clamped.
    int Convolve3x3(int c, const int (&k)[9], int divisor) const;
    // Writes channel c of the current target pixel, clamped to 0..255.
    void PutChannel(int c, int value)
    {
        if (m_x < m_width && m_y < m_height) m_dst[c] = BYTE(std::clamp(value, 0, 255));
    }

    // State of the aged-photo filter, kept between applications.
    int m_scratch[kScratchColumns] = {};
    int m_dust = 0;

    // The row loop sets the current pixel.
    void SetCurrent(int x, int y, const BYTE* src, BYTE* dst)
    {
        m_x = x;
        m_y = y;
        m_src = src;
        m_dst = dst;
    }
    const BYTE* Backup() const { return m_backup.Data(); }
    BYTE* Target() const { return m_target; }

private:
    static int GreyOf(const BYTE* p) { return std::min((76 * p[2] + 150 * p[1] + 29 * p[0]) / 256, 255); }

    FilterSlot m_slots[kSlotCount];
    int m_highest = 0;

    int m_current = 0;
    int m_currentCount = 0;
    CString m_labels[kParamCount];
    int m_values[kParamCount] = {};
    COLORREF m_colors[kParamCount];

    BYTE* m_target = nullptr;
    int m_width = 0;
    int m_height = 0;
    VsPixelBuffer m_backup;

    int m_x = 0;
    int m_y = 0;
    const BYTE* m_src = nullptr;
    BYTE* m_dst = nullptr;
};
