#pragma once
// The Tweak filters: a fixed table of 27 named colour and art filters with up
// to eight integer parameters each, and the engine that runs the current
// filter's kernel over a target picture. The engine keeps a private copy of
// the target taken by SetImage; every Apply restores the target from that copy
// first, so trying new parameters never piles one result onto another.
//
// Kernels read only the copy and write only the current pixel of the target,
// through the pixel services of CFilterPixel.

#include "effects/FilterPixel.h"
#include "platform/framework/Object.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/String.h"

class CFilterFactory : public CObject {
public:
    static constexpr int kSlotCount = 32;
    static constexpr int kParamCount = CFilterPixel::kParamCount;
    // Filters in use are 0 .. kFilterCount - 1; the slot after them is the
    // empty name that ends the list.
    static constexpr int kFilterCount = 27;
    static constexpr int kScratchColumns = CFilterPixel::kScratchColumns;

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

    // What the kernels' row loop reads.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const BYTE* Backup() const { return m_backup.Data(); }
    BYTE* Target() const { return m_target; }

    // State of the aged-photo filter, kept between applications.
    int m_scratch[kScratchColumns] = {};
    int m_dust = 0;

private:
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
};
