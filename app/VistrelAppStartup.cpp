// The start of the program: the command line, the single instance and its
// two forwarded commands, InitInstance's road to the main window, the exit,
// and what the user is told when a message handler fails.

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/StartupHooks.h"
#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "platform/desktop/FileTypes.h"
#include "platform/desktop/TrayIcon.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Log.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/Windowing.h"
#include "view/AEPlugin.h"
#include "view/AnimationClips.h"
#include "view/VistrelView.h"

#include <unistd.h>

#include <clocale>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

// The run-time library's string-to-integer: blanks, a sign, digits up to the
// first other character; no digits give 0. Out of range saturates.
int32_t DecimalValue(const CString& text)
{
    int i = 0;
    const int n = text.GetLength();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if ((value = value * 10 + (text[i] - u'0')) > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;
    value = negative ? -value : value;
    return value > INT_MAX ? INT_MAX : static_cast<int32_t>(value);
}

CString CurrentFolder()
{
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? CString::FromUtf8(buffer.data()) : CString();
}

// The arguments as one line, each kept as it came: a path with blanks stays
// one path (no quotes are added, as a file manager hands one path per argument).
CString ArgumentLine(const std::vector<CString>& arguments)
{
    CString line;
    for (size_t i = 0; i < arguments.size(); ++i) line += (i ? u" " : u"") + arguments[i];
    return line;
}

} // namespace

CommandLineParts SplitCommandLine(const CString& line)
{
    CommandLineParts parts;
    const int bar = line.Find(u'|');
    if (bar < 0) {
        parts.path = line;
        return parts;
    }
    parts.path = line.Left(bar);
    CString link = line.Mid(bar + 1);
    const int at = link.Find(u'@');
    if (at >= 0) {
        parts.packageId = DecimalValue(link.Mid(at + 1));
        link = link.Left(at);
    }
    parts.callerWnd = DecimalValue(link);
    return parts;
}

SecondStartRequest MakeSecondStartRequest(const CommandLineParts& parts, const CString& currentFolder)
{
    SecondStartRequest request;
    CString path;
    if (parts.path == u"NEW") {
        request.command = ID_SECOND_START_NEW;
    } else if (!parts.path.IsEmpty()) {
        request.command = ID_SECOND_START_OPEN;
        path = parts.path[0] == u'/' ? parts.path : VsJoinPath(currentFolder, parts.path);
        // A cut path could name another file: refuse it whole.
        if (path.GetLength() >= static_cast<int>(CSingleInstance::kPathUnits)) {
            request.ok = false;
            request.error = u"The path is too long to hand to the running Vistrel (at most 255 characters):\r\n" + path;
            return request;
        }
    }
    request.mailbox = CSingleInstance::MakeMailbox(parts.packageId, static_cast<uint32_t>(parts.callerWnd), path);
    return request;
}

int CVistrelApp::StartShowCommand(CProfile& profile, bool trayAvailable)
{
    const bool startTray = profile.GetProfileInt(u"Settings", u"StartTray", 0) != 0;
    const bool closeTray = profile.GetProfileInt(u"Settings", u"CloseTray", 1) != 0;
    // Hidden only where a tray icon can bring the window back.
    int show = startTray && closeTray && trayAvailable ? SW_HIDE : SW_RESTORE;
    if (profile.GetProfileInt(u"Settings", u"FirstTime", 1) != 0) {
        show = SW_RESTORE;
        profile.WriteProfileInt(u"Settings", u"FirstTime", 0);
    }
    return show;
}

BOOL CVistrelApp::HandOverToRunningInstance(const CommandLineParts& parts)
{
    const SecondStartRequest request = MakeSecondStartRequest(parts, CurrentFolder());
    if (!request.ok) {
        AfxMessageBox(request.error, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Without a running window to take it, the request goes nowhere, silently.
    m_singleInstance->Send(request.command, request.mailbox);
    return FALSE;
}

BOOL CVistrelApp::InitInstance()
{
    const CString line = ArgumentLine(m_arguments);
    const CommandLineParts parts = SplitCommandLine(line);
    m_nCallerWnd = parts.callerWnd;
    m_nPackageId = parts.packageId;

    m_singleInstance = std::make_unique<CSingleInstance>(m_strInstanceName);
    if (!m_singleInstance->Acquire()) return HandOverToRunningInstance(parts);
    InstallProgramServices();

    std::setlocale(LC_ALL, "");
    m_strShellPath = parts.path == u"NEW" ? CString() : parts.path;
    SetRegistryKey(u"Orvanta");
    m_pszProfileName = u"VstrelZEN5";

    ReadSettings();
    m_rcLastCapture.SetRectEmpty();
    try {
        LoadSaveCapturesList(TRUE);
    } catch (CException* e) {
        m_RecentCaptures.RemoveAll();
        e->ReportError();
        e->Delete();
    }
    CleanDropTemp();
    LoadStdProfileSettings(4);
    m_nTablet = 0;
    m_nStartShowCommand = StartShowCommand(GetProfile(), CTrayIcons::Available());

    RegisterCommandTable();
    RegisterAnimationClips();
    m_pExtras = std::make_unique<CAEPlugin>();
    AddDocTemplate(new CMultiDocTemplate(IDR_VISTRELTYPE, RUNTIME_CLASS(CVistrelDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CVistrelView)));
    CFileTypes::RegisterWhenMissing();

    // A frame whose window failed deletes itself as the window goes, so a
    // failed one is left alone: the process ends next.
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
    m_pMainWnd = frame;
    InstallStartupHooks();
    if (!m_singleInstance->Listen(frame->GetSafeHwnd()))
        VsConsoleMessage("Vistrel: later starts cannot reach this window (no private socket).");

    CCommandLineInfo newDocument;
    if (!ProcessShellCommand(newDocument)) return FALSE;
    // A plain path is what a file manager hands over: it opens after the
    // first new document. A linked path belongs to the program that asked
    // and is only kept.
    if (!m_strShellPath.IsEmpty() && line.Find(u'|') < 0) {
        const CString path = m_strShellPath[0] == u'/' ? m_strShellPath : VsJoinPath(CurrentFolder(), m_strShellPath);
        if (OpenDocumentFile(path)) ReportMissingTextures();
    }

    frame->ShowWindow(m_nStartShowCommand);
    frame->UpdateWindow();
    ReadPrintSettings();
    return TRUE;
}

int CVistrelApp::ExitInstance()
{
    // A second start ends before any setting was read: it writes nothing.
    if (m_singleInstance && !m_singleInstance->AlreadyRunning()) WriteSettings();
    return CWinApp::ExitInstance();
}

void CVistrelApp::TakeLinkFromRequest()
{
    const CSingleInstance::Mailbox& request = m_singleInstance->Received();
    m_nCallerWnd = CSingleInstance::CallerWindow(request);
    m_nPackageId = CSingleInstance::PackageId(request);
}

void CVistrelApp::OnNewFromShare()
{
    if (!m_singleInstance) return;
    TakeLinkFromRequest();
    OnFileNew();
}

void CVistrelApp::OnOpenFromShare()
{
    if (!m_singleInstance) return;
    TakeLinkFromRequest();
    const CString path = CSingleInstance::Path(m_singleInstance->Received());
    if (path.IsEmpty()) return;
    m_singleInstance->ClearReceivedPath();
    OpenDocumentFile(path);
    ReportMissingTextures();
}

LRESULT CVistrelApp::ProcessWndProcException(CException* e, const MSG* msg)
{
    if (msg->message == WM_CREATE || msg->message == WM_PAINT) return CWinApp::ProcessWndProcException(e, msg);
    const bool command = msg->message == WM_COMMAND && msg->lParam == 0;
    const UINT id = command ? AFX_IDP_COMMAND_FAILURE : AFX_IDP_INTERNAL_FAILURE;
    bool found = false;
    CString text = VsLoadString(id, &found);
    if (!found) text = command ? u"Command failed." : u"Internal application error.";
    // Any failure is reported, not only a lack of memory: a swallowed error
    // leaves the user believing the command worked.
    if (!dynamic_cast<CMemoryException*>(e)) text += u"\r\n\r\n" + e->GetErrorMessage();
    AfxMessageBox(text, MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return msg->message == WM_COMMAND ? 1 : 0;
}
