// CVistrelView: the drag-and-drop tray asks the view for the file of the
// drawing, the selection or the capture in its chosen format (the output
// image dragged out of the window is CapturePageMouse.cpp's).

#include "view/VistrelView.h"

#include "animation/UserDiffData.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "exchange/ExportDlg.h"
#include "platform/framework/MessageBox.h"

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
