#pragma once
// The double-buffer device context of self-drawn controls: made at the start
// of a paint handler over the real target, drawn into with the target's own
// logical coordinates, and copied to the target in one block transfer when it
// goes out of scope. Over a printer context it draws straight through. The
// buffer has the target's pixels per unit, so drawing keeps the screen's
// device pixels.
//
// The engine library compiles this file with TORVANE_BUILD: its class lives
// in namespace torvane and can shrink or grow the picture on the way out
// (m_scale; the graph's workspace draws magnified and copies back smoothed).

#include "platform/gdi/Gdi.h"

#include <vector>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

// The memory of a buffer a window keeps between its paints: a window that
// repaints often at one size draws into memory already in place instead of
// fresh memory each time. Its content is left as the last paint drew it.
struct CMemDC2Buffer {
    CBitmap bitmap;
    std::vector<BYTE> pixels;
};

class CMemDC2 : public CDC {
public:
    // A buffer over the target's current clip box.
    explicit CMemDC2(CDC* target);
    // A buffer over rect, in the target's logical coordinates.
    CMemDC2(CDC* target, const CRect& rect);
    // A buffer over rect in the kept memory, made again when its size differs.
    CMemDC2(CDC* target, const CRect& rect, CMemDC2Buffer& kept);
    ~CMemDC2() override;
    CMemDC2(const CMemDC2&) = delete;
    CMemDC2& operator=(const CMemDC2&) = delete;

    // The rectangle of the target the buffer covers.
    const CRect& GetRect() const { return m_rect; }
    // FALSE over a printer context: drawing goes straight to the target.
    BOOL IsBuffered() const { return m_bMemDC; }

#ifdef TORVANE_BUILD
    // Factor of the destination rectangle when the buffer is copied; the
    // copy is a stretched one with smoothing unless it is exactly 1.
    double m_scale = 1.0;
#endif

private:
    void Begin(CDC* target, const CRect* rect);

    CMemDC2Buffer m_own;
    CMemDC2Buffer* m_buffer = &m_own;
    bool m_onPixels = false;
    CBitmap* m_oldBitmap = nullptr;
    // Over a back image of several pixels per unit (a device pixel ratio of
    // 2) the buffer's pixels (m_buffer->pixels) are as many: pixels the caller
    // draws, text and pictures made at device pixels keep their detail on the
    // way to the screen.
    CDC* m_pDC = nullptr;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
};

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
