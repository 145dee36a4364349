// The double-buffer device context over a memory target standing in for a
// window's paint context (and, with its printing flag, for a printer's).
#include "raster/MemDC2.h"

#include "common/MemoryDcTarget.h"

#include <gtest/gtest.h>

#include <memory>

namespace mem_dc2_test {

constexpr COLORREF kBackground = RGB(10, 20, 30);
constexpr COLORREF kInk = RGB(200, 100, 50);


// Every pixel of the target is ink inside inked and background outside.
void ExpectInkedExactly(CDC& dc, const CRect& inked)
{
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            const COLORREF expected = inked.PtInRect(CPoint(x, y)) ? kInk : kBackground;
            ASSERT_EQ(dc.GetPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(MemDC2, ABufferOffTheOriginLinesUpWithTheTargetAndCopiesOnlyItsRectangleOnce)
{
    struct Row {
        CRect buffer;
        CRect drawn;  // in the target's coordinates, what the caller paints
    };
    for (const Row& row : {Row{CRect(10, 20, 110, 70), CRect(10, 20, 110, 70)},
                           Row{CRect(10, 20, 110, 70), CRect(0, 0, 200, 120)},  // clipped to the buffer
                           Row{CRect(0, 0, 200, 120), CRect(37, 5, 38, 6)},     // one pixel
                           Row{CRect(150, 100, 200, 120), CRect(150, 100, 151, 101)}}) {
        MemoryDcTarget target(kBackground);
        {
            CMemDC2 buffer(&target.dc, row.buffer);
            EXPECT_TRUE(buffer.IsBuffered());
            EXPECT_EQ(buffer.GetRect(), row.buffer);
            buffer.FillSolidRect(row.buffer, kBackground);
            buffer.FillSolidRect(row.drawn, kInk);
            // Nothing reaches the target before the buffer ends.
            ExpectInkedExactly(target.dc, CRect());
        }
        CRect inked;
        inked.IntersectRect(row.buffer, row.drawn);
        ExpectInkedExactly(target.dc, inked);
    }
}

TEST(MemDC2, TheOneArgumentFormCoversTheTargetsClipBox)
{
    MemoryDcTarget target(kBackground);
    target.dc.IntersectClipRect(30, 40, 90, 60);
    {
        CMemDC2 buffer(&target.dc);
        EXPECT_EQ(buffer.GetRect(), CRect(30, 40, 90, 60));
        buffer.FillSolidRect(0, 0, 200, 120, kInk);
    }
    target.dc.SelectClipRgn(nullptr);
    ExpectInkedExactly(target.dc, CRect(30, 40, 90, 60));
}

TEST(MemDC2, AnEmptyRectangleDrawsNothingAndCopiesNothing)
{
    for (const CRect& empty : {CRect(50, 50, 50, 80), CRect(50, 50, 80, 50), CRect(60, 60, 40, 40)}) {
        MemoryDcTarget target(kBackground);
        {
            CMemDC2 buffer(&target.dc, empty);
            buffer.FillSolidRect(0, 0, 200, 120, kInk);
        }
        ExpectInkedExactly(target.dc, CRect());
    }
}

TEST(MemDC2, OverAPrinterContextItDrawsStraightThroughAndLeavesTheHandlesAlone)
{
    MemoryDcTarget target(kBackground);
    target.dc.m_bPrinting = TRUE;
    const HDC handle = target.dc.m_hDC;
    {
        CMemDC2 buffer(&target.dc, CRect(10, 20, 110, 70));
        EXPECT_FALSE(buffer.IsBuffered());
        EXPECT_EQ(buffer.m_hDC, handle);
        EXPECT_TRUE(buffer.IsPrinting());
        // No bitmap of its own, no window origin moved: drawing lands at once, where asked.
        buffer.FillSolidRect(0, 0, 5, 5, kInk);
        EXPECT_EQ(target.dc.GetPixel(2, 2), kInk);
    }
    // The target's handle outlives the pass-through instance and still draws.
    EXPECT_EQ(target.dc.m_hDC, handle);
    target.dc.FillSolidRect(5, 0, 5, 5, kInk);
    target.dc.m_bPrinting = FALSE;
    ExpectInkedExactly(target.dc, CRect(0, 0, 10, 5));
}

}  // namespace mem_dc2_test
