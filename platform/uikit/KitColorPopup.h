#pragma once
// The kit's colour popup: a window of swatches over a screen rectangle. A
// chosen colour is sent to the owner as WM_KIT_COLORSELECTED (10028) with the
// colour in wParam; cancelling sends nothing. The popup destroys itself (and,
// made with autoDelete, deletes itself) either way. The colour picker button
// shows a colour and opens the popup; a choice notifies its parent.

#include "platform/windowing/Wnd.h"

#include <functional>

inline constexpr UINT WM_KIT_COLORSELECTED = 10028;
// Popup styles: a "Default" entry giving the default colour, a "More Colors..." entry.
inline constexpr DWORD KITCPS_DEFAULT = 0x0002;
inline constexpr DWORD KITCPS_MORECOLORS = 0x0004;
// WM_COMMAND code from the picker button to its parent when a colour was chosen.
inline constexpr UINT KITCPN_SELENDOK = 0x0501;

class CKitColorPopup : public CWnd {
public:
    explicit CKitColorPopup(BOOL autoDelete = TRUE, COLORREF unused = 0);
    ~CKitColorPopup() override;

    BOOL Create(const CRect& screenRect, CWnd* owner, DWORD style, COLORREF color, COLORREF defaultColor);
    COLORREF GetColor() const { return m_color; }
    // Where swatch n sits (client coordinates); the default and more entries.
    CRect SwatchRect(int index) const;
    CRect DefaultRect() const;
    CRect MoreRect() const;
    static int SwatchCount();
    static COLORREF SwatchColor(int index);
    // The popup on the screen now; null for none.
    static CKitColorPopup* GetOpenPopup();

    void PostNcDestroy() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Accept(COLORREF color);
    void Cancel();

    BOOL m_autoDelete;
    CWnd* m_owner = nullptr;
    DWORD m_style = 0;
    COLORREF m_color = 0;
    COLORREF m_default = 0;
    bool m_done = false;
    // The colour dialog of "More Colors..." is open: the pop-up losing the
    // keyboard to it is no cancel, and the pop-up must outlive the dialog.
    bool m_choosing = false;
};

// Tests answer the popup: the hook gets the starting colour and says whether
// a colour was chosen.
typedef std::function<bool(COLORREF initial, COLORREF& chosen)> VsKitColorPopupHook;
VsKitColorPopupHook VsSetKitColorPopupHook(VsKitColorPopupHook hook);

// The window class of the picker button, for dialog templates: a control of
// this class is a CKitColorPicker.
#define KIT_COLORPICKER_CLASS u"KitColorPicker"

class CKitColorPicker : public CWnd {
    DECLARE_DYNAMIC(CKitColorPicker)
public:
    CKitColorPicker();
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    COLORREF GetDefaultColor() const { return m_default; }
    void SetDefaultColor(COLORREF color) { m_default = color; }
    // Opens the popup under the button, as a click does.
    void ShowPopup();

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnColorSelected(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_color = 0;
    COLORREF m_default = 0;
};
