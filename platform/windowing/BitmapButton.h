#pragma once
// COXBitmapButton: a push button that shows a bitmap resource instead of its
// text. One colour of the bitmap (magenta by default) is see-through, the
// window text becomes the button's tool tip, and a click reaches the parent
// as BN_CLICKED like any push button.
#include "platform/windowing/Button.h"

class COXBitmapButton : public CButton {
    DECLARE_DYNAMIC(COXBitmapButton)
public:
    COXBitmapButton() = default;
    ~COXBitmapButton() override;

    // Shows the bitmap; resize makes the button fit it. FALSE when there is no such bitmap.
    BOOL LoadBitmap(UINT bitmapId, BOOL resize = TRUE, COLORREF transparent = RGB(255, 0, 255));
    // Shows the window text as the tool tip (on) or none.
    void SetToolTip(BOOL on);
    CSize GetBitmapSize() const { return m_size; }
    UINT GetBitmapId() const { return m_bitmapId; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_tip = false;
    CSize m_size{0, 0};
    UINT m_bitmapId = 0;
};
