// The mouse over the capture page (CapturePageMouse.h).

#include "view/CapturePageMouse.h"

#include "animation/UserDiffData.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "exchange/DDSinkDlg.h"
#include "platform/desktop/Clipboard.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "view/VistrelView.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kLargestDropNumber = 100000;
// The Settings menu's "Hot-Keys..." and "Start Up Settings...": the start page's two buttons.
constexpr UINT kHotKeysCommand = 33126;
constexpr UINT kStartUpSettingsCommand = 33313;

// Every drag type other than 1, 2 and 3 is saved as JPEG.
const char16_t* DragExtension(int dragType)
{
    switch (dragType) {
    case 1: return u".bmp";
    case 2: return u".png";
    case 3: return u".gif";
    default: return u".jpg";
    }
}

long long FileBytes(const CString& path)
{
    // The overload with an error code does not throw; a file that cannot be measured counts as 0
    // bytes.
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(path.ToUtf8()), error);
    return error ? 0 : static_cast<long long>(size);
}

}  // namespace

CString CapturePageMouse::NextDragOutPath(int& number)
{
    CVistrelDoc* doc = view.GetDocument();
    CUserDiffData store(u"Vistrel5", u"droptemp");
    const CString folder = store.CreateUserFolder();
    if (folder.IsEmpty() || !doc) return CString();
    const CString extension = DragExtension(doc->DragType);
    // The caller's number serves as the counter, so on success it holds the number used in the
    // name. When all 100000 names are taken, the empty path tells the caller to give up.
    for (number = 0; number < kLargestDropNumber; ++number) {
        CString name;
        name.Format(u"ddimage%d%s", number, static_cast<const char16_t*>(extension));
        const CString path = VsJoinPath(folder, name);
        // The extension is part of the test: with ddimage0.png and ddimage1.png present a PNG gets
        // number 2, whatever JPEG files lie beside them.
        if (!CVistrelView::FileExists(path)) return path;
    }
    return CString();
}

void CapturePageMouse::DragOutOutputImage(UINT flags, CPoint point)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc || !doc->HasOutputImage()) return;
    int number = 0;
    const CString path = NextDragOutPath(number);
    if (path.IsEmpty()) return;
    doc->SaveImageAs(path, FALSE);
    // The name was free a moment ago, so the file's existence now shows that the save wrote
    // something.
    if (!CVistrelView::FileExists(path)) return;
    CString status;
    CString numberText;
    numberText.Format(u"%d", number);
    // Four significant digits: 1536 bytes show as 1.5 kB, 123456 bytes as 120.6 kB.
    status.Format(u"(ddimage%s%s) Size: %.4lG kB", static_cast<const char16_t*>(numberText),
                  DragExtension(doc->DragType), double(FileBytes(path)) / 1024.0);
    GetDocumentServices().shell->SetStatusPaneText(0, status);
    dragOutFile = path;

    HGLOBAL block = CreateDropFilesHandle(path);
    if (!block) return;
    // The data source is a member used for every drag, so it is emptied before and after each one
    // to offer this file alone.
    fileDragSource.Empty();
    fileDragSource.CacheGlobalData(CF_HDROP, block);
    // Returns only when the drag is over. DROPEFFECT_NONE means that no target took the file, and
    // it is then deleted.
    const DROPEFFECT effect = fileDragSource.DoDragDrop(DROPEFFECT_COPY);
    fileDragSource.Empty();
    if (effect != DROPEFFECT_NONE) {
        ++dragOutCount;
        doc->AddRecentCapture(path);
    } else {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(path.ToUtf8()), error);
    }
    // The drag's own loop takes the button release, so the view is sent one of its own. Being
    // posted, it is handled after this method has returned, and through Release it ends the mouse
    // capture.
    if (view.m_hWnd) view.PostMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
}

void CapturePageMouse::Press(UINT, CPoint point)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc || view.ShowsHistory()) return;
    // With dragging switched off in the settings, or without an output image, the press goes on to
    // the button test below.
    if (AfxGetAppProfile().GetProfileInt(u"Settings", u"Drag", 1) && doc->HasOutputImage()) {
        // The capture keeps mouse moves coming once the pointer is outside the window; without it
        // Move could not notice the pointer leaving.
        if (view.m_hWnd) view.SetCapture();
        armed = true;
        return;
    }
    // The start page's buttons run the Settings menu's commands, once the press is over.
    // Their rectangles are where the page drew them, in canvas units.
    const CPoint onPage = view.ClientToCanvas(point);
    UINT command = 0;
    if (view.hotKeyButtonRect.PtInRect(onPage))
        command = kHotKeysCommand;
    else if (view.startupButtonRect.PtInRect(onPage))
        command = kStartUpSettingsCommand;
    CWnd* main = AfxGetMainWnd();
    if (command && main) main->PostMessage(WM_COMMAND, command);
}

void CapturePageMouse::Move(UINT flags, CPoint point)
{
    // Cleared on every move and set again only while a drag is armed and the pointer is inside the
    // window.
    handCursor = false;
    if (!armed) return;
    CRect client(0, 0, 0, 0);
    if (view.m_hWnd) view.GetClientRect(&client);
    if (client.PtInRect(point)) {
        handCursor = true;
        view.UpdateToolCursor();
        return;
    }
    // Once per armed press: the posted release ends it.
    armed = false;
    DragOutOutputImage(flags, point);
    armed = false;
}

void CapturePageMouse::Release(UINT, CPoint)
{
    // Only a capture held by this view is released; another window's stays in place.
    if (view.m_hWnd && CWnd::GetCapture() == &view) ReleaseCapture();
    armed = false;
}
