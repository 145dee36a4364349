#pragma once
// The canvas view on screen, driven by the mouse through the platform's
// input at canvas points.

#include "ViewFixture.h"

namespace viewtest {

class MouseFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The toolkit hands mouse input only to windows on screen.
        frame->ShowWindow(SW_SHOW);
        VsTestPumpMessages();
    }
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.SnapToGuidelines = 0;
    }
    CPoint Client(CPoint canvas) { return view->CanvasToDevicePoint(canvas); }
    // A mouse message at a client point, handled before it returns.
    void Send(UINT message, CPoint client, UINT keys = 0)
    {
        VsTestMouse(view->m_hWnd, message, client, keys);
        VsTestPumpMessages();
    }
    void Press(CPoint canvas, UINT keys = 0) { Send(WM_LBUTTONDOWN, Client(canvas), keys | MK_LBUTTON); }
    void Move(CPoint canvas, UINT keys = 0) { Send(WM_MOUSEMOVE, Client(canvas), keys | MK_LBUTTON); }
    void Release(CPoint canvas, UINT keys = 0) { Send(WM_LBUTTONUP, Client(canvas), keys); }
    void Drag(CPoint from, CPoint to, UINT keys = 0)
    {
        Press(from, keys);
        Move(to, keys);
        Release(to, keys);
    }
    // Lays out the handles of what is current as the user sees them.
    void Paint()
    {
        view->Invalidate(FALSE);
        view->UpdateWindow();
    }
    size_t Snapshots() const { return doc->UndoList.size(); }
};

}  // namespace viewtest
