#pragma once
// CView: a child window of a frame that shows a document. OnDraw paints it
// (after OnPrepareDC), OnUpdate follows the document's changes, commands go
// to the view first and then to its document. CScrollView scrolls a page of
// fixed size with the window's scroll bars.

#include "platform/framework/Rect.h"
#include "platform/windowing/Wnd.h"

class CDocument;
class CFrameWnd;
struct CCreateContext;
struct CPrintInfo;
class CPreviewView;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return CWnd::GetParentFrame(); }

    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                void* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void OnDraw(CDC* dc);
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // The first update after the frame is made: OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The document changed; the base repaints the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);

    // Printing (the loop lives with the desktop's print service): the view
    // prepares the run (the base asks DoPreparePrinting), begins, prints each
    // page (the base draws it with OnDraw) and ends.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    // After the preview closes; point and view are unused here (0, null).
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view);
    // The print dialog (none for a direct print) and the printer context;
    // FALSE when the user cancelled or no printer context could be made.
    BOOL DoPreparePrinting(CPrintInfo* info);

    // ID_FILE_PRINT and ID_FILE_PRINT_DIRECT (by the command's id), and the
    // preview; derived views map them to their commands.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    // The print run of one command: what OnFilePrint does for direct or not.
    void RunPrint(bool direct);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;

private:
    friend class CDocument;
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();

    static const SIZE sizeDefault;
    // The page of sizeTotal in the mapping mode's units; page and line steps
    // of sizeDefault are a tenth of the total and a tenth of the page.
    void SetScrollSizes(int mapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    // The scroll position in logical units (device units for the text mapping).
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    void ScrollToPosition(POINT logical);
    // Scrolls so that the device point of the whole page is in the middle of the window.
    void CenterOnPoint(CPoint center);
    void GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const;

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    // The scroll bars after a change of sizes or window size: shown where the page is larger than the window.
    void UpdateBars();
    virtual BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL doScroll = TRUE);

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    // A page smaller than the window is shown in its middle.
    BOOL m_bCenter = FALSE;
    BOOL m_bInsideUpdate = FALSE;

private:
    CPoint m_scrollPos;
    void ScrollToDevicePosition(CPoint device);
};
