/*
 * Supplies the small application that the frame tests run: a document, a view, a child frame, a
 * main frame and an application object, with the resources they load. Their command ranges overlap
 * along the route view, document, child frame, main frame, application. Each handler leaves the
 * name of its level, commands in a global string and update requests in the item's text, so a test
 * can tell who answered. Start registers the resources before it creates the template and the main
 * window, and the destructor removes the window, the documents, the profile file and any leftover
 * quit message.
 */
#include "FrameFixture.h"

#include "common/ScratchFolder.h"
#include "platform/framework/Exceptions.h"

#include <cstdio>
#include <unistd.h>

// The level that handled the last command. Nothing here clears it, so a test that expects no
// handler has to reset it first.
std::string g_commandHandler;
bool CFixtureDoc::failWrites = false;

namespace frame_fixture {

void Record(const char* level, UINT)
{
    g_commandHandler = level;
}

void RecordUpdate(const char* level, CCmdUI* cmdUI)
{
    // The item's text carries the result, so an update can be checked on the menu or toolbar item
    // itself.
    cmdUI->SetText(CString(level).GetString());
}

}  // namespace frame_fixture

// Commands 100..105 and update requests 200..205: each level takes a range
// that overlaps the next one's, so the first in the route must win.
IMPLEMENT_DYNCREATE(CFixtureDoc, CDocument)
BEGIN_MESSAGE_MAP(CFixtureDoc, CDocument)
    ON_COMMAND_RANGE(101, 102, &CFixtureDoc::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(201, 202, &CFixtureDoc::OnUpdateRange)
END_MESSAGE_MAP()

void CFixtureDoc::OnCommandRange(UINT nID)
{
    frame_fixture::Record("doc", nID);
}

void CFixtureDoc::OnUpdateRange(CCmdUI* cmdUI)
{
    frame_fixture::RecordUpdate("doc", cmdUI);
}

void CFixtureDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Writes something before throwing, so that a failed save has already produced part of its
        // output.
        if (failWrites) {
            ar << CString(u"partial");
            AfxThrowFileException(CFileException::diskFull);
        }
        // The text is UTF-8 in memory and passes through the archive as a CString; loading
        // converts it back.
        ar << CString::FromUtf8(text);
    } else {
        CString value;
        ar >> value;
        text = value.ToUtf8();
    }
}

IMPLEMENT_DYNCREATE(CFixtureView, CView)
BEGIN_MESSAGE_MAP(CFixtureView, CView)
    ON_COMMAND_RANGE(100, 101, &CFixtureView::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(200, 201, &CFixtureView::OnUpdateRange)
    ON_COMMAND(107, &CFixtureView::OnDisabledCommand)
    ON_UPDATE_COMMAND_UI(107, &CFixtureView::OnUpdateDisabledCommand)
END_MESSAGE_MAP()

void CFixtureView::OnCommandRange(UINT nID)
{
    // 101 is also in the document's range, so "view" for 101 shows that the view comes first.
    frame_fixture::Record("view", nID);
}

void CFixtureView::OnUpdateRange(CCmdUI* cmdUI)
{
    // 201 is in the document's range too. After ContinueRouting the document sets the text, so the
    // item ends up with the view's check and the text "doc".
    if (cmdUI->m_nID == 201) {
        // Sets a check and lets the document decide the rest.
        cmdUI->SetCheck(1);
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->Enable(FALSE);
    frame_fixture::RecordUpdate("view", cmdUI);
}

void CFixtureView::OnDisabledCommand()
{
    // The update handler for 107 disables the command, so this text appears only if it was run all
    // the same.
    frame_fixture::Record("disabled command ran", 107);
}

void CFixtureView::OnUpdateDisabledCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(FALSE);
}

void CFixtureView::OnUpdate(CView*, LPARAM hint, CObject*)
{
    // Lets a test see both that an update arrived and which hint came with it.
    ++updates;
    lastHint = hint;
}

IMPLEMENT_DYNCREATE(CFixtureChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CFixtureChild, CMDIChildWnd)
    ON_COMMAND_RANGE(102, 103, &CFixtureChild::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(202, 203, &CFixtureChild::OnUpdateRange)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CFixtureChild::OnCommandRange(UINT nID)
{
    frame_fixture::Record("child", nID);
}

void CFixtureChild::OnUpdateRange(CCmdUI* cmdUI)
{
    frame_fixture::RecordUpdate("child", cmdUI);
}

void CFixtureChild::OnSize(UINT type, int cx, int cy)
{
    // The base class handles the size first; the type is noted afterwards.
    CMDIChildWnd::OnSize(type, cx, cy);
    sizeTypes.push_back(type);
}

IMPLEMENT_DYNCREATE(CFixtureMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CFixtureMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(103, 104, &CFixtureMainFrame::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(203, 204, &CFixtureMainFrame::OnUpdateRange)
END_MESSAGE_MAP()

int CFixtureMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from OnCreate makes the creation of the window fail, and LoadFrame with it.
    if (CMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) ||
        !toolBar.LoadToolBar(kFrameResource))
        return -1;
    // Lays the frame out again now that the toolbar exists and takes up space at the top.
    RecalcLayout();
    return 0;
}

void CFixtureMainFrame::OnCommandRange(UINT nID)
{
    frame_fixture::Record("main", nID);
}

void CFixtureMainFrame::OnUpdateRange(CCmdUI* cmdUI)
{
    frame_fixture::RecordUpdate("main", cmdUI);
}

BEGIN_MESSAGE_MAP(CFixtureApp, CWinApp)
    ON_COMMAND_RANGE(104, 105, &CFixtureApp::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(204, 205, &CFixtureApp::OnUpdateRange)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

namespace frame_fixture {

std::string NewProfilePath()
{
    char pattern[] = "/tmp/vistrel-frame-profile-XXXXXX";
    // mkstemp replaces the X characters in pattern and creates the file. Only the name is needed,
    // so the descriptor is closed, and the application's destructor deletes the file.
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    return pattern;
}

void RegisterFixtureResources()
{
    VsRegisterString(kFrameResource, u"Fixture App\n\nSketch\nSketch Files (*.skt)\n.skt\nFixture.Sketch\nFixture Sketch");
    VsRegisterString(100, u"Run the view's command\nView command");
    VsRegisterString(106, u"Nobody's command");
    // The two nested popups differ in one entry. The view disables 200 and nobody handles 106, so
    // the first has nothing usable, while the second also has 100, which the view handles.
    VsRegisterMenu({kFrameResource,
                    {VsPopupMenu(u"&File", {VsMenuItem(u"&New", ID_FILE_NEW), VsMenuItem(u"&Save", ID_FILE_SAVE),
                                            VsMenuSeparator(), VsMenuItem(u"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                                            VsMenuSeparator(), VsMenuItem(u"E&xit", ID_APP_EXIT)}),
                     VsPopupMenu(u"&Edit", {VsMenuItem(u"Disabled by the view", 200), VsMenuItem(u"View", 100),
                                            VsMenuItem(u"Nobody", 106),
                                            VsMenuItem(u"Checked by the view", 201),
                                            VsPopupMenu(u"Nothing to do", {VsMenuItem(u"Disabled", 200),
                                                                           VsMenuItem(u"Nobody", 106)}),
                                            VsPopupMenu(u"Second entry works", {VsMenuItem(u"Disabled", 200),
                                                                                VsMenuItem(u"View", 100)})})}});
    VsRegisterAccelerators(kFrameResource, {{FVIRTKEY | FCONTROL, 'Q', 100}, {FVIRTKEY, VK_F6, 104}});
    VsToolBarResource toolBar;
    // 0 is a separator and has no picture. The other four ids match the strip, which is 4 pictures
    // of 16 pixels, 64 in all.
    toolBar.items = {100, 0, 106, 200, 105};
    VsRegisterToolBar(kFrameResource, toolBar);
    VsBitmapResource strip;
    strip.width = 16 * 4;
    strip.height = 15;
    strip.pixels.assign(static_cast<size_t>(strip.width) * strip.height, 0x00FF00FF);
    for (int x = 0; x < strip.width; ++x)
        strip.pixels[7 * static_cast<size_t>(strip.width) + x] = 0x00000080;  // a dark line across each picture
    VsRegisterBitmap(kFrameResource, strip);
}

}  // namespace frame_fixture

CFixtureApp::CFixtureApp() : CWinApp(u"Fixture App"), profile(CString::FromUtf8(frame_fixture::NewProfilePath()))
{
    // Kept apart from the profile so that the destructor can delete the file by name.
    m_profilePath = profile.GetPath().ToUtf8();
    SetProfile(&profile);
}

CFixtureApp::~CFixtureApp()
{
    // Let go of the main window first: destroying it as the main window would ask the loop to quit.
    CWnd* main = m_pMainWnd;
    m_pMainWnd = nullptr;
    // main is null when Start failed or the test has already closed the window.
    if (main && main->m_hWnd)
        main->DestroyWindow();
    CloseAllDocuments(TRUE);
    std::remove(m_profilePath.c_str());
    // A test that closed the main window left a request to end the loop; the next test must not see it.
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

bool CFixtureApp::Start()
{
    frame_fixture::RegisterFixtureResources();
    // The application takes over the template, so it is not deleted here.
    AddDocTemplate(new CMultiDocTemplate(kFrameResource, RUNTIME_CLASS(CFixtureDoc), RUNTIME_CLASS(CFixtureChild),
                                         RUNTIME_CLASS(CFixtureView)));
    auto* main = new CFixtureMainFrame;
    if (!main->LoadFrame(kFrameResource)) {
        // Deleted here only if no window was created; otherwise the object is left to its window.
        if (!main->m_hWnd)
            delete main;
        return false;
    }
    m_pMainWnd = main;
    main->MoveWindow(0, 0, 800, 600);
    main->ShowWindow(SW_SHOW);
    return true;
}

void CFixtureApp::OnCommandRange(UINT nID)
{
    frame_fixture::Record("app", nID);
}

void CFixtureApp::OnUpdateRange(CCmdUI* cmdUI)
{
    frame_fixture::RecordUpdate("app", cmdUI);
}
