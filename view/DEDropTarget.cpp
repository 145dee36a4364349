// Drops on the canvas view: the drop target for objects and object-file
// paths dragged inside the program, and the files the file manager drops.

#include "view/DEDropTarget.h"

#include "document/DocumentClipboardServices.h"
#include "document/VistrelDoc.h"
#include "library/DroppedPath.h"
#include "platform/desktop/Clipboard.h"
#include "platform/windowing/MessageIds.h"
#include "raster/ISImageEx.h"
#include "view/VistrelView.h"

#include <cstring>

namespace {

// Control held means copy, otherwise move. The key state comes with each call, so pressing or
// releasing the key during the drag changes the answer.
DROPEFFECT CopyOrMove(DWORD keyState) { return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }

}  // namespace

// Looks only at which formats are offered, so any text is accepted here, and whether it yields a
// path is settled in OnDrop. The object record is tested before text, as in OnDrop. The accepted
// flag spares OnDragOver from testing the formats again.
DROPEFFECT CDEDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point)
{
    (void)point;
    const UINT objects = ObjectClipboardFormat();
    if (data && objects && data->IsDataAvailable(objects)) {
        accepted = 1;
        if (wnd)
            wnd->SetFocus();
        return DROPEFFECT_COPY;
    }
    if (data && (data->IsDataAvailable(CF_UNICODETEXT) || data->IsDataAvailable(CF_TEXT))) {
        accepted = 1;
        if (wnd)
            wnd->SetFocus();
        return CopyOrMove(keyState);
    }
    return DROPEFFECT_NONE;
}

DROPEFFECT CDEDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point)
{
    (void)wnd, (void)data, (void)point;
    return accepted ? CopyOrMove(keyState) : DROPEFFECT_NONE;
}

void CDEDropTarget::OnDragLeave(CWnd* wnd)
{
    (void)wnd;
    accepted = 0;
}

DROPEFFECT CDEDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point)
{
    return COleDropTarget::OnDragScroll(wnd, keyState, point);
}

BOOL CDEDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    (void)wnd, (void)effect;
    if (!accepted || !data || !ownerView)
        return FALSE;
    const UINT objects = ObjectClipboardFormat();
    if (objects && data->IsDataAvailable(objects)) {
        HGLOBAL block = data->GetGlobalData(objects);
        // An object record that cannot be fetched refuses the drop; text offered beside it is not
        // tried instead.
        if (!block)
            return FALSE;
        ownerView->DropObjects(block, point);
        return TRUE;
    }
    const CString path = DroppedPath(data);
    if (path.IsEmpty())
        return FALSE;
    // Only the bounded reader of object files reads what the text names.
    ownerView->InsertObjectFile(path, point, TRUE);
    return TRUE;
}

// ---- the view's side ----------------------------------------------------------------

void CVistrelView::RegisterDropTarget()
{
    // Registration needs a window handle, and a second call with a target in place does nothing.
    if (!m_hWnd || dropTarget)
        return;
    auto* target = new CDEDropTarget;
    // Set before Register, since OnDrop refuses every drop without an owner.
    target->ownerView = this;
    // On failure dropTarget stays empty, so a later call can try again.
    if (!target->Register(this)) {
        delete target;
        return;
    }
    dropTarget.Adopt(target, {nullptr, [](CDEDropTarget* t) { t->Revoke(); }, [](CDEDropTarget* t) { delete t; }});
}

LRESULT CVistrelView::OnDropFilesMessage(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    OnDropFiles(reinterpret_cast<HDROP>(wParam));
    return 0;
}

// Sends each file by its extension to one of three inserters and skips what is no known image.
// Every path that received a handle must end in DragFinish, which frees it.
void CVistrelView::OnDropFiles(HDROP drop)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !drop) {
        if (drop)
            DragFinish(drop);
        return;
    }
    doc->SetModifiedFlag(TRUE);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        TCHAR buffer[kMaxDroppedPathUnits + 1] = {};
        if (!DragQueryFile(drop, i, buffer, kMaxDroppedPathUnits + 1))
            continue;
        const CString path(buffer);
        // Four characters including the dot: "a.JPG" gives ".jpg", but "a.jpeg" gives "jpeg",
        // matches no entry and is left to GuessImageFileType.
        CString extension = path.GetLength() >= 4 ? path.Right(4) : path;
        extension.MakeLower();
        static const char16_t* const kImages[] = {u".jpg", u".png", u".bmp", u".tif", u".tga", u".pcx", u".psd"};
        bool image = false;
        for (const char16_t* known : kImages)
            image = image || extension == known;
        if (extension == u".fbf") {
            InsertFbfObject(path, 1);
            continue;
        }
        if (extension == u".gif") {
            InsertAnimatedImageFile(path);
            continue;
        }
        if (!image && CISImageEx::GuessImageFileType(path) == IS_TYPE_UNKNOWN)
            continue;
        // Tested for each file, because a toggle without the test would switch the mode back at
        // the second image.
        if (!doc->EditMode)
            doc->ToggleEditMode();
        InsertImageFile(CPoint(0, 0), path, FALSE);
    }
    DragFinish(drop);
}
