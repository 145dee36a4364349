#pragma once
// CDEDropTarget: the canvas view's drop target. Objects dragged inside the
// program arrive as the object transfer record ("KORVELLINE") and land
// centred on the drop point; a plain text is taken as the path of an object
// file. Files from the file manager come to the view as WM_DROPFILES instead
// (CVistrelView::OnDropFiles).

#include "platform/desktop/DragDrop.h"

class CVistrelView;

class CDEDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;

    int accepted = 0;
    CVistrelView* ownerView = nullptr;
};
