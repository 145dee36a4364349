#pragma once
// The mask editor a host opens over its workspace for a Mask node: a child
// window holding the mask view. The left button paints the node's brush into
// the mask where it drags, the right button clears the mask the same way, and
// each finished stroke goes back to the node's mask and its callback.

#include "engine/imaging/MaskView.h"

#include <functional>

namespace torvane {

class CGeneralBrush;
class CQuickBitmap8;

class CMaskEditor : public CWnd {
public:
    // A child of parent over rect showing background with the mask (null
    // or empty: an unpainted mask of the background's size) as a tint.
    // The mask and brush stay the caller's; edited runs after each stroke.
    BOOL Open(CWnd* parent, const RECT& rect, const CQuickBitmap* background, CQuickBitmap8* mask,
              const CGeneralBrush* brush, std::function<void()> edited);
    // A new picture under the mask (the mask stays when the size does).
    void SetImage(const CQuickBitmap* image);

    // Strokes, in the view's client coordinates.
    void BeginStroke(CPoint point, bool clear);
    void ContinueStroke(CPoint point);
    void EndStroke();

    CMaskView m_view;
    int m_strokes = 0;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Lays the brush at a view point into the source's alpha.
    void Dab(CPoint point);

    CQuickBitmap8* m_mask = nullptr;
    const CGeneralBrush* m_brush = nullptr;
    std::function<void()> m_edited;
    bool m_stroking = false;
    bool m_clearing = false;
};

} // namespace torvane
