// CVistrelView: the text commands (Edit Text, Reset Text Envelope, Import
// Font (Glyphs)), laying an object along another's outline in six modes or
// through the fit-to-path dialog, and colour swatches picked from the screen.

#include "view/VistrelView.h"

#include "controls/FontMap.h"
#include "controls/TextToPath.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WinApp.h"
#include "view/BandDC.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <memory>

namespace {

// The command id less this base is the mode FitToPath receives: 33037 gives 0 and 33040 gives 3.
constexpr UINT kFitStretchOutside = 33037;
constexpr double kRebuildSize = 10.0;
constexpr int kSwatchFontHeight = 20;
constexpr double kSwatchSize = 15.0;
constexpr const char16_t* kNoBitmapFit =
    u"A bitmap or package object cannot be fitted to a path.\nTry a text or a shape object instead.";

// The caller owns the copy, and it is not entered in the document. OnTextFollowPath converts and
// traces such copies instead of the selected objects themselves.
std::unique_ptr<CDrawObject> ScratchCopy(const CDrawObject& object)
{
    auto copy = std::make_unique<CDrawObject>();
    copy->CopyFrom(&object);
    return copy;
}

}  // namespace

// Changes only the view's text settings: the current object is not touched, and neither a repaint
// nor an undo step follows. 700 and 400 are the bold and normal weights of a LOGFONT.
void CVistrelView::TakeTextLook(double size, bool bold, bool italic)
{
    textSettings.size = size;
    textFont.lfWeight = bold ? 700 : 400;
    textFont.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
}

// RebuildTextPath decides the outcome. If it succeeds, the object stays current and its font, size
// and alignment become the view's text settings; if it fails, the object is deleted and nothing is
// current. Each branch saves its own undo step.
void CVistrelView::OnEditText()
{
    CDrawObject* object = currentObject;
    if (!object || object->Text.IsEmpty())
        return;
    // Taken before anything changes, because the rebuild can alter the object's extent and the
    // other branch deletes it, while the area it used to cover still has to be repainted.
    const CRect before = object->GetRedrawRect();
    CDrawObject* current = object;
    if (object->RebuildTextPath(1, kRebuildSize)) {
        textFont = object->Font;
        textSettings.value1 = object->TextBold;
        textSettings.value2 = object->TextItalic;
        textSettings.size = object->TextSize;
        textSettings.value3 = object->TextAlign;
        SaveUndo();
    } else {
        // The object goes, as one step that Undo takes back.
        DeleteObject(object);
        // Both pointers are cleared before the undo step and the pane update, so neither these nor
        // SetCurrentObject below is handed the deleted object.
        current = nullptr;
        currentObject = nullptr;
        SaveUndo();
        UpdatePanes();
    }
    if (!before.IsRectEmpty())
        InvalidateCanvasRect(before);
    SetCurrentObject(current);
}

void CVistrelView::OnFitToPathMode(UINT id)
{
    FitToPath(static_cast<int>(id - kFitStretchOutside));
}

// Lays the first selected object along the second; further ones are ignored. With a single object
// the dialog is skipped, but the undo step and the reselection still happen.
void CVistrelView::OnTextFollowPath()
{
    if (selectedObjects.empty())
        return;
    CWaitCursor wait;
    CDrawObject* first = selectedObjects[0];
    if (first->IsBitmap()) {
        AfxMessageBox(kNoBitmapFit);
        return;
    }
    if (selectedObjects.size() > 1) {
        auto source = ScratchCopy(*first);
        if (source->IsPolynomeText())
            source->TextToPolynome(1);
        source->BezierToPolynome(1);
        auto path = ScratchCopy(*selectedObjects[1]);
        // A bitmap serving as the path is rendered and then traced on the scratch copy, to get an
        // outline from it. Only the first object is refused for being a bitmap.
        if (path->IsBitmap()) {
            path->Render();
            path->TraceBitmap(0, COLORREF(-1));
        }
        // This empties the selection, so from here on the object is reached through first.
        // UpdateWindow paints the view at once, before the dialog opens.
        ClearSelectionNoRepaint();
        if (m_hWnd) {
            Invalidate(TRUE);
            UpdateWindow();
        }
        CTextToPath dialog(this);
        // The dialog gets plain pointers; source and path own the copies and outlive DoModal.
        dialog.m_pSource = source.get();
        dialog.m_pPath = path.get();
        dialog.m_pView = this;
        // Messages are still handled while the dialog is open, so first is looked up in the
        // document again before it is written to. On Cancel it stays as it was.
        if (dialog.DoModal() == IDOK && IsInDocument(first)) {
            first->CopyFrom(&dialog.m_objPreview);
            first->Render();
        }
    }
    SaveUndo();
    ClearSelectionNoRepaint();
    SelectIfInDocument(first);
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

// Draws straight onto the window and stores nothing, so the next repaint of that area wipes the
// outline.
void CVistrelView::ShowObjectOutline(CDrawObject* object)
{
    if (!m_hWnd || !object)
        return;
    Invalidate(TRUE);
    // Forces the pending paint now; left for later, it would cover the outline drawn below.
    UpdateWindow();
    BandDC band(*this, PS_SOLID);
    band.dc.SetROP2(R2_COPYPEN);
    CPen red;
    red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    band.dc.SelectObject(&red);
    object->DrawPolynomeOutlineRotated(&band.dc, 0, 0);
    // The start marker: the path's first node.
    if (object->Polynome.GetCount() > 0) {
        const CPoint at = object->GetNodePoint(0);
        // Rectangle leaves out the right and bottom edges, so -3 and +4 centre a 7 pixel square on
        // the node: at x 100 it covers 97 to 103.
        band.dc.Rectangle(at.x - 3, at.y - 3, at.x + 4, at.y + 4);
    }
}

void CVistrelView::OnResetTextEnvelope()
{
    if (!currentObject)
        return;
    currentObject->ResetTextEnvelope();
    SaveUndo();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnImportFont()
{
    CFileDialog dialog(TRUE, u"*.ttf", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, u"True Type Fonts (*.ttf)|*.ttf||",
                       this);
    dialog.m_ofn.lpstrTitle = u"Load TTF file";
    CWinApp* app = AfxGetApp();
    if (CRememberedFolder(app ? app->GetProfile() : AfxGetAppProfile(), u"Document", u"TTF").Ask(dialog) != IDOK)
        return;
    OpenCharacterMap(dialog.GetPathName());
}

void CVistrelView::OpenCharacterMap(const CString& fontPath)
{
    CFontMap map(this);
    map.OpenFontFile(fontPath);
    map.m_target = this;
    map.DoModal();
}

void CVistrelView::OnAddColorSwatch()
{
    CVistrelDoc* doc = GetDocument();
    IViewApplicationServices& app = *GetViewServices().application;
    if (!doc)
        return;
    if (currentObject)
        currentObject->FillColor = app.LastPickedColor();
    // Cancel keeps the last picked colour and point: the swatch comes all the same.
    app.PickScreenColor(app.LastPickedColor());
    const COLORREF colour = app.LastPickedColor();

    CDrawObject* swatch = doc->InsertNewObject();
    NONCLIENTMETRICS metrics{};
    // Must be set before the call, since Windows reads the size to tell which layout of the
    // structure it is filling.
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    swatch->Font = metrics.lfMenuFont;
    swatch->Font.lfHeight = kSwatchFontHeight;
    swatch->Font.lfWeight = FW_NORMAL;
    swatch->TextBold = 0;
    swatch->TextItalic = 0;
    swatch->TextSize = kSwatchSize;
    swatch->TextAlign = 0;
    swatch->FillColor = colour;

    CPoint point = app.LastPickedPoint();
    bool inView = false;
    if (m_hWnd) {
        // The picked point is in screen coordinates and may lie outside this view. Without a
        // window, or with a point outside the client area, inView stays false and the swatch goes
        // to the middle of the canvas.
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        inView = client.PtInRect(point) != FALSE;
    }
    point = inView ? ClientToCanvas(point) : CPoint(0, 0);
    CString text;
    // An orange of 255, 128, 0 gives the text "#SW#RGB( 255, 128, 0 )".
    text.Format(u"#SW#RGB( %d, %d, %d )", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    swatch->MakeText(point, text, 0);
    SaveUndo();

    // Measured after MakeText, as the size depends on the text. Half of it is taken off to centre
    // the swatch: 60 wide at x 200, it moves to 170.
    const CRect redraw = swatch->GetRedrawRect();
    if (inView) {
        swatch->MoveTo(point.x - redraw.Width() / 2, point.y - redraw.Height() / 2);
    } else {
        const CSize canvas = doc->GetCanvasSize();
        swatch->MoveTo(canvas.cx / 2 - redraw.Width() / 2, canvas.cy / 2 - redraw.Height() / 2);
    }
    SetCurrentObject(swatch);
    RefreshObject(swatch);
}
