#pragma once
// What the two library panes share: the canvas view's commands they post
// and offer, their context menus and the window places they keep.

#include "platform/desktop/DragDrop.h"
#include "platform/windowing/Windowing.h"

inline constexpr UINT kAddToStylesCommand = 32853;
inline constexpr UINT kAddToLibraryCommand = 32867;
// Context menus: the styles pane's and the object library pane's.
inline constexpr UINT kStyleMenuId = 105;
inline constexpr UINT kObjectMenuId = 106;
// A context menu asked for from the keyboard opens this far inside the pane.
inline constexpr int kKeyboardMenuOffset = 5;

// The first sub-menu of the menu resource, tracked with the right button at
// the screen point ((-1, -1): the pane's client corner + 5), owned by the
// main window so its commands reach the canvas view through the routing.
void ShowLibraryMenu(CWnd& pane, UINT menuId, CPoint point);
// The pane's restored window rectangle as "Top" and "Left" (and, with size,
// "Width" and "Height") of the section.
void WindowPlacementToProfile(CWnd& pane, LPCTSTR section, bool withSize);

// What both panes' drop targets do on entering and leaving: canvas objects
// ("KORVELLINE") are taken with the copy effect, a plain text with the move
// effect, and the pane takes the keyboard focus for either.
class CLibraryDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;

    static bool OffersObjects(COleDataObject* data);
    static bool OffersText(COleDataObject* data);

    int accepting = 0;
};
