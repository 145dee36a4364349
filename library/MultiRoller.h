#pragma once
// A roller: a small self-drawn child window that sets an integer by dragging
// a horizontal wheel seen from the front, whose ridges turn under the
// pointer (in the default interface theme the desktop style's slider stands
// for the wheel). The label and the value stand above the wheel. Every change is
// posted to the parent as WM_HSCROLL: code 5 while the wheel moves, 8 when
// the button is released, the value in the high word and the roller's
// window in lParam.

#include "platform/windowing/Windowing.h"

class CMultiRoller : public CWnd {
    DECLARE_DYNCREATE(CMultiRoller)
public:
    static constexpr int kSlots = 10;
    static constexpr UINT kChildId = 123456;

    struct Item {
        CString label;
        int value = 50;
        int minimum = 0;
        int maximum = 100;
        CRect wheel;   // where the wheel was drawn last; empty before the first paint
        CPoint press;  // where this slot's last drag started
        CPoint current;
    };

    CMultiRoller();

    BOOL Create(const RECT& rect, CWnd* parent);
    // The value is kept as given; only a drag limits it to the range. A slot
    // outside 0..9 is ignored.
    void SetItem(int index, const CString& label, int value, int minimum, int maximum);
    // 0 for a slot outside 0..9.
    int GetValue(int index) const;
    // WM_HSCROLL to the parent with the active slot's value (0 with none).
    void NotifyParent(int code);

    const Item& GetItem(int index) const { return m_items[index]; }
    int GetActiveSlot() const { return m_active; }
    // Where the value marker of a wheel lies: its left pixel column.
    static int MarkerX(const CRect& wheel, int value, int minimum, int maximum);
    // The value a drag from pressX to x gives, before the range limits it.
    static int DragValue(const CRect& wheel, int startValue, int minimum, int maximum, int pressX, int x);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void DrawWheel(CDC& dc, const CRect& rect, const Item& item) const;
    void DrawFlatWheel(CDC& dc, const CRect& rect, const Item& item) const;

    Item m_items[kSlots];
    int m_count = 1;
    int m_active = -1;
    bool m_dragging = false;
    int m_startValue = -1;
};
