#pragma once
// The look of the UI kit: interface themes 0-3 map onto widget styles (the
// classic one, Fusion, and the desktop's own for "Native") and pane themes
// 0-5 onto how the pane captions mark the active pane; every colour comes
// from the desktop's palette (dark ones too) and the one font is the
// desktop's application font. Also the kit's indexed colours and the scaling
// of sizes given at 96 dots per inch to the screen's resolution.

#include "platform/gdi/GdiTypes.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

// Interface themes.
inline constexpr int kitThemeOffice2000 = 0;
inline constexpr int kitThemeOfficeXP = 1;
inline constexpr int kitThemeOffice2003 = 2;
inline constexpr int kitThemeNativeWinXP = 3;
// Pane themes.
inline constexpr int kitPaneThemeDefault = 0;
inline constexpr int kitPaneThemeVisualStudio2003 = 1;
inline constexpr int kitPaneThemeOffice2003 = 2;
inline constexpr int kitPaneThemeNativeWinXP = 3;
inline constexpr int kitPaneThemeVisualStudio6 = 4;
inline constexpr int kitPaneThemeVisio = 5;

// The kit's colour index of the one-pixel frame around a pane's content.
inline constexpr int KITCOLOR_PANE_FRAME = 52;

struct KitPalette {
    COLORREF face;          // bar background
    COLORREF border;        // bar and control borders
    COLORREF hotFill;       // control under the pointer
    COLORREF pressedFill;   // pressed or checked control
    COLORREF text;
    COLORREF disabledText;
    COLORREF disabledFill;  // disabled edit fields and combos
    COLORREF disabledBorder;
    COLORREF captionFill;   // pane caption, active
    COLORREF captionText;
    COLORREF inactiveCaptionFill;
    COLORREF inactiveCaptionText;
    COLORREF paneFrame;     // KITCOLOR_PANE_FRAME
    COLORREF base;          // lists and value fields
    COLORREF baseText;
    COLORREF highlight;     // the selected row of a list
    COLORREF highlightText;
    COLORREF gridLine;      // lines between the rows and columns of a grid
    COLORREF link;
    COLORREF linkVisited;
};

class CKitPaintManager {
public:
    // A theme outside 0..3 counts as kitThemeOffice2003.
    static void SetInterfaceTheme(int theme);
    static int GetInterfaceTheme();
    // A pane theme outside 0..5 counts as kitPaneThemeOffice2003.
    static void SetPaneTheme(int theme);
    static int GetPaneTheme();

    // The palette of the present themes (bars from the interface theme,
    // captions and the pane frame from the pane theme), made again whenever
    // the desktop's palette changes.
    static const KitPalette& Palette();
    // An indexed colour of the kit: KITCOLOR_PANE_FRAME from the pane theme,
    // the system's colour for the indices it knows.
    static COLORREF GetKitColor(int index);
    static COLORREF GetDisabledFillColor() { return Palette().disabledFill; }
    static COLORREF GetDisabledBorderColor() { return Palette().disabledBorder; }
    // The desktop palette's colour of push buttons.
    static COLORREF GetButtonFaceColor();
    // The regular font of bars and panes (the desktop's application font);
    // null when none could be made (the caller then takes the system's
    // default GUI font).
    static HFONT GetRegularFont();
};

// pixels at 96 dots per inch, scaled to the screen's resolution.
int KitScaleFromDpi(int pixels);

class CString;
// The size of text in the kit's regular font.
SIZE KitTextExtent(const CString& text);
// A caption as shown: without the '&' that marks its access key and without
// the key text after a tab.
CString KitPlainCaption(const CString& text);
// The kit's regular font, or the system's default GUI font without one.
HFONT KitFont();

class CDC;
// The pictures of a bitmap resource, width x height each from the left, as
// B, G, R, A pixels; the transparent colour gets alpha 0. At most count, fewer
// when the bitmap ends; none when it does not exist or is too low.
std::vector<std::vector<BYTE>> KitSliceIcons(UINT bitmapId, int count, int width, int height, COLORREF transparent);
// The small downward arrow of drop-downs, centred at (x, y).
void KitDrawDropArrow(CDC& dc, int x, int y, COLORREF color);

// Painting of the kit's windows: answers WM_PAINT with the client area
// filled (the theme's bar face unless told otherwise), the kit's font
// selected and text drawn transparently; the font is put back at the end.
#include "platform/windowing/PaintDC.h"

class CKitPaintDC : public CPaintDC {
public:
    explicit CKitPaintDC(CWnd* wnd);
    CKitPaintDC(CWnd* wnd, COLORREF background);
    ~CKitPaintDC() override;
    CRect m_client;
    const KitPalette& m_palette;

private:
    HGDIOBJ m_oldFont = nullptr;
};

class CControlBar;
// Makes bar's window: a child of parent with the window-style part of style
// and the id, its commands going to parent; the bar keeps its CBRS_ bits
// with the alignment given. className names the window class (the kit's
// widget classes); null for a plain window.
BOOL KitCreateBarWindow(CControlBar& bar, CWnd* parent, DWORD style, DWORD align, UINT nID, LPCTSTR title = nullptr,
                        LPCTSTR className = nullptr);
