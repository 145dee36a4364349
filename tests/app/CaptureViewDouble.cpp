/*
 * Logs what the main frame hands its view, and opens documents that carry either the logging view
 * or a plain one. Hot-keys, capture commands and recorder keys append to one static list, so their
 * order survives across views and a test needs no view pointer. The statics outlive the views,
 * which is why a test calls Reset before it starts. The application's constructor picks the view
 * class, and OnCmdMsg opens a document of that template on File New.
 */
#include "CaptureViewDouble.h"

// At file scope, as the runtime class macros need: the name is the file's own.
class CPlainDocumentDouble : public CDocument {
    DECLARE_DYNCREATE(CPlainDocumentDouble)
};
IMPLEMENT_DYNCREATE(CPlainDocumentDouble, CDocument)

IMPLEMENT_DYNCREATE(CCaptureViewDouble, CView)

BEGIN_MESSAGE_MAP(CCaptureViewDouble, CView)
    ON_COMMAND_EX(ID_CAPTURE_REGION, &CCaptureViewDouble::OnCaptureCommand)
    ON_COMMAND_EX(ID_CAPTURE_REGION_ZOOM, &CCaptureViewDouble::OnCaptureCommand)
    ON_COMMAND_EX(ID_CAPTURE_WINDOW, &CCaptureViewDouble::OnCaptureCommand)
    ON_COMMAND_EX(ID_CAPTURE_FULL_SCREEN, &CCaptureViewDouble::OnCaptureCommand)
    ON_COMMAND_EX(ID_CAPTURE_REPEAT_LAST, &CCaptureViewDouble::OnCaptureCommand)
END_MESSAGE_MAP()
IMPLEMENT_DYNCREATE(CPlainViewDouble, CView)

std::vector<int> CCaptureViewDouble::keys;
int CCaptureViewDouble::capturedTextShown = 0;
CCaptureViewDouble::Clock::time_point CCaptureViewDouble::made;
CCaptureViewDouble::Clock::time_point CCaptureViewDouble::captured;

CCaptureViewDouble::CCaptureViewDouble()
{
    made = Clock::now();
}

void CCaptureViewDouble::OnCaptureHotKey(int id)
{
    captured = Clock::now();
    keys.push_back(id);
}

BOOL CCaptureViewDouble::OnCaptureCommand(UINT id)
{
    captured = Clock::now();
    keys.push_back(int(id));
    return TRUE;
}

void CCaptureViewDouble::ForwardRecorderCommand(int id)
{
    keys.push_back(-id);
}

void CCaptureViewDouble::ShowCapturedText()
{
    ++capturedTextShown;
}

// The two time points keep their old values, so read them only after a new view or capture has set
// them.
void CCaptureViewDouble::Reset()
{
    keys.clear();
    capturedTextShown = 0;
}

DocumentFrameTestApp::DocumentFrameTestApp(bool captureViews)
{
    AddDocTemplate(new CMultiDocTemplate(IDR_VISTRELTYPE, RUNTIME_CLASS(CPlainDocumentDouble), RUNTIME_CLASS(CMDIChildWnd),
                                         captureViews ? RUNTIME_CLASS(CCaptureViewDouble)
                                                      : RUNTIME_CLASS(CPlainViewDouble)));
}

DocumentFrameTestApp::~DocumentFrameTestApp()
{
    // The frame goes first, as the base does, then the documents it showed.
    CWnd* main = m_pMainWnd;
    // Cleared before the window goes, so the base destructor, which runs next, finds null and does
    // not destroy it a second time.
    m_pMainWnd = nullptr;
    if (main && main->m_hWnd)
        main->DestroyWindow();
    CloseAllDocuments(TRUE);
}

BOOL DocumentFrameTestApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info)
{
    // The program's application runs File New itself; the base test application has no handler for it.
    if (nID == ID_FILE_NEW && nCode == CN_COMMAND) {
        // A non-null info just asks whether a handler exists; it gets TRUE and no document is
        // made.
        if (!info)
            OnFileNew();
        return TRUE;
    }
    return MainFrameTestApp::OnCmdMsg(nID, nCode, pExtra, info);
}
