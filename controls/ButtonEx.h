#pragma once
// An owner-drawn push button that shows one of up to three bitmaps (normal,
// pressed, disabled), sizes itself to its bitmap and shows a tooltip. As a
// member of a toggle or radio group it shows itself pressed while the
// group's selection, which its owner sets, equals its own value, and a thin
// frame while the pointer is over it. A double click counts as two clicks.

#include "platform/windowing/Windowing.h"

class CButtonEx : public CButton {
    DECLARE_DYNAMIC(CButtonEx)
public:
    enum : UINT_PTR { kHoverTimer = 1 };

    CButtonEx() = default;
    ~CButtonEx() override;

    // Bitmap resources (the disabled one only when its id is not 0), each
    // first asked of the application's external-bitmap hook by its name.
    // The button then takes the normal bitmap's size.
    BOOL LoadBitmaps(UINT normal, UINT pressed, UINT disabled, LPCTSTR normalName = nullptr,
                     LPCTSTR pressedName = nullptr, LPCTSTR disabledName = nullptr);
    // The first call makes the tooltip; later ones change nothing.
    void SetTooltip(LPCTSTR text);
    void SetGroupValue(int value);
    void SetGroupSelection(int value);

    // What DrawItem shows now: 0 normal, 1 pressed, 2 disabled.
    int ShownBitmap() const;

    BYTE m_trackHover = 1;
    CToolTipCtrl* m_tooltip = nullptr;
    HBITMAP m_bitmaps[3] = {nullptr, nullptr, nullptr};
    // The same pictures at twice the size, where the artwork has them.
    HBITMAP m_sharp[3] = {nullptr, nullptr, nullptr};
    int m_width = 0;
    int m_height = 0;
    BOOL m_groupMode = FALSE;
    int m_groupValue = -1;
    int m_groupSelection = 0;
    BYTE m_hovering = 0;
    BYTE m_pressed = 0;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void SizeToBitmap();
    void TestHover(CPoint screenPoint);
};
