#pragma once
// The wrapper of a pane's content: the hosted window class takes the kit's
// regular font (the system's default GUI font when the kit has none) as it is
// created, and a one-pixel frame around its client area (the window's border
// style: the toolkit draws it and keeps the client area inside).

#include "platform/gdi/Gdi.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Windowing.h"

template <class THosted>
class CDockPaneWnd : public THosted {
public:
    using THosted::THosted;

    // The style a pane's content window is created with.
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = THosted::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE && result != -1) {
            HFONT font = CKitPaintManager::GetRegularFont();
            if (!font)
                font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
            THosted::SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        return result;
    }
};
