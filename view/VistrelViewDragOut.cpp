// CVistrelView: pictures dragged out of the view as files. A press on the
// output image arms the drag; when the pointer then leaves the window the
// document saves the output into the per-user "droptemp" folder and the file
// is offered to other programs as a list of file URIs. A drag that nobody
// takes deletes its file again. The drag-and-drop tray asks the view for the
// file of the drawing, the selection or the capture in its chosen format.

#include "view/VistrelView.h"

#include "animation/UserDiffData.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "exchange/DDSinkDlg.h"
#include "exchange/ExportDlg.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/framework/File.h"
#include "platform/framework/GlobalMemory.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/WindowApi.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kLargestDropNumber = 100000;
// The Settings menu's "Hot-Keys..." and "Start Up Settings...": the start page's two buttons.
constexpr UINT kHotKeysCommand = 33126;
constexpr UINT kStartUpSettingsCommand = 33313;

const char16_t* DragExtension(int dragType)
{
    switch (dragType) {
    case 1:
        return u".bmp";
    case 2:
        return u".png";
    case 3:
        return u".gif";
    default:
        return u".jpg";
    }
}

long long FileBytes(const CString& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(path.ToUtf8()), error);
    return error ? 0 : static_cast<long long>(size);
}

}  // namespace

CString CVistrelView::NextDragOutPath(int& number)
{
    CVistrelDoc* doc = GetDocument();
    CUserDiffData store(u"Vistrel5", u"droptemp");
    const CString folder = store.CreateUserFolder();
    if (folder.IsEmpty() || !doc)
        return CString();
    const CString extension = DragExtension(doc->DragType);
    for (number = 0; number < kLargestDropNumber; ++number) {
        CString name;
        name.Format(u"ddimage%d%s", number, static_cast<const char16_t*>(extension));
        const CString path = VsJoinPath(folder, name);
        if (!FileExists(path))
            return path;
    }
    return CString();
}

void CVistrelView::DragOutOutputImage(UINT flags, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->HasOutputImage())
        return;
    int number = 0;
    const CString path = NextDragOutPath(number);
    if (path.IsEmpty())
        return;
    doc->SaveImageAs(path, FALSE);
    if (!FileExists(path))
        return;
    CString status;
    CString numberText;
    numberText.Format(u"%d", number);
    status.Format(u"(ddimage%s%s) Size: %.4lG kB", static_cast<const char16_t*>(numberText),
                  DragExtension(doc->DragType), double(FileBytes(path)) / 1024.0);
    GetDocumentServices().shell->SetStatusPaneText(0, status);
    dragOutFile = path;

    HGLOBAL block = CreateDropFilesHandle(path);
    if (!block)
        return;
    fileDragSource.Empty();
    fileDragSource.CacheGlobalData(CF_HDROP, block);
    const DROPEFFECT effect = fileDragSource.DoDragDrop(DROPEFFECT_COPY);
    fileDragSource.Empty();
    if (effect != DROPEFFECT_NONE) {
        ++dragOutCount;
        doc->AddRecentCapture(path);
    } else {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(path.ToUtf8()), error);
    }
    if (m_hWnd)
        PostMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
}

void CVistrelView::CaptureModePress(UINT, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || showHistory)
        return;
    if (AfxGetAppProfile().GetProfileInt(u"Settings", u"Drag", 1) && doc->HasOutputImage()) {
        if (m_hWnd)
            SetCapture();
        dragOutArmed = 1;
        return;
    }
    // The start page's buttons run the Settings menu's commands, once the press is over.
    // Their rectangles are where the page drew them, in canvas units.
    const CPoint onPage = ClientToCanvas(point);
    UINT command = 0;
    if (hotKeyButtonRect.PtInRect(onPage))
        command = kHotKeysCommand;
    else if (startupButtonRect.PtInRect(onPage))
        command = kStartUpSettingsCommand;
    CWnd* main = AfxGetMainWnd();
    if (command && main)
        main->PostMessage(WM_COMMAND, command);
}

void CVistrelView::CaptureModeMove(UINT flags, CPoint point)
{
    cursorOverride = 0;
    if (!dragOutArmed)
        return;
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    if (client.PtInRect(point)) {
        cursorOverride = 1;
        UpdateToolCursor();
        return;
    }
    // Once per armed press: the posted release ends it.
    dragOutArmed = 0;
    DragOutOutputImage(flags, point);
    dragOutArmed = 0;
}

void CVistrelView::CaptureModeRelease(UINT, CPoint)
{
    if (m_hWnd && GetCapture() == this)
        ReleaseCapture();
    dragOutArmed = 0;
}

CString CVistrelView::MakeDragOutFile(int kind)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc) return CString();
    if (!doc->EditMode) {
        if (!doc->HasOutputImage()) return CString();
        CUserDiffData folder(u"Vistrel5", u"Clipboard");
        folder.CreateUserFolder();
        const CString path = folder.GetUserFilePath(u"clipboard.png");
        const int w = doc->GetOutputWidth(), h = doc->GetOutputHeight();
        CExportDlg writer;
        if (path.IsEmpty() || w < 1 || h < 1 || doc->OutputImage.size() < size_t(w) * size_t(h) * 3 ||
            !writer.SavePNG(path, doc->OutputImage.data(), w, h)) {
            // No path: a stale file from an earlier drag must not go out.
            AfxMessageBox(u"Error");
            return CString();
        }
        return path;
    }
    std::vector<CDrawObject*> objects;
    if (!currentObject && selectedObjects.empty()) {
        if (doc->Objects.empty()) return CString();
        if (kind == 0) return doc->CopyAllAsPngFile();
        for (const auto& object : doc->Objects) objects.push_back(object.get());
    } else {
        if (kind == 0 || (currentObject && currentObject->IsBitmap())) return SelectionToPngFile();
        if (currentObject) objects.push_back(currentObject);
        for (CDrawObject* object : SelectionInDrawingOrder())
            if (object != currentObject) objects.push_back(object);
    }
    if (kind == 1) return doc->WriteSelectionAsSvgFile(objects);
    if (kind == 2) return doc->WriteSelectionAsAiFile(objects);
    return CString();
}
