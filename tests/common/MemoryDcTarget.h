#pragma once
// A 200 x 120 memory device context filled with one colour: the target a
// paint handler's double buffer copies into, in tests of both builds of it.

#include "platform/gdi/Gdi.h"

struct MemoryDcTarget {
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;
    explicit MemoryDcTarget(COLORREF background)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, background);
    }
    ~MemoryDcTarget() { dc.SelectObject(old); }
    MemoryDcTarget(const MemoryDcTarget&) = delete;
    MemoryDcTarget& operator=(const MemoryDcTarget&) = delete;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};
