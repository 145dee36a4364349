// CVistrelView: the commands that open a dialog on the current object or the
// selection and apply what it gives back (advanced properties, rotation by a
// typed angle, colour shift, the hand-drawn signature, the effect graph in
// shape mode, frame-file playback, the Options pane's colour controls), the
// writing keyframes, the anchor reset, and the PDF page list.

#include "view/VistrelView.h"

#include "animation/FBFCache.h"
#include "animation/FBFDlg.h"
#include "controls/RotateDlg.h"
#include "controls/ShiftColor.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "objects/AdvancedProperties.h"
#include "objects/SignatureDlg.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/WaitCursor.h"
#include "view/OptionsPaneServices.h"
#include "view/PdfPagesServices.h"
#include "view/ShapeTorvaneServices.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kWritingFrames = 15;
constexpr int kEveryLane = 100;
constexpr int kRevealLane = 4;
constexpr int kRevealEnd = 1000;
constexpr int kSignatureWidth = 400;
constexpr double kTorvaneMargin = 0.3;

}  // namespace

void CVistrelView::OnAdvancedProperties()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    CAdvancedProperties dialog(this);
    dialog.SetObject(object);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.ApplyTo(object);
    object->Render();
    SaveUndo();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnRotateDialog()
{
    CDrawObject* object = currentObject;
    if (!object && selectedObjects.empty())
        return;
    CProfile& profile = AfxGetAppProfile();
    CRotateDlg dialog(this);
    dialog.m_nAngle = static_cast<int>(profile.GetProfileInt(u"Settings", u"Angle", 0));
    dialog.m_bEnableBitmapLayer = object && !object->IsBitmap() && !object->Bitmap.IsEmpty();
    if (dialog.DoModal() != IDOK)
        return;
    const int angle = dialog.m_nAngle % 360;
    profile.WriteProfileInt(u"Settings", u"Angle", angle);
    CVistrelDoc* doc = GetDocument();
    if (object) {
        currentBounds |= object->GetRedrawRect();
        object->Rotate(angle);
        currentBounds |= object->GetRedrawRect();
        SaveUndo();
        RerenderPushBackIfLenses();
        InvalidateCanvasRect(currentBounds);
        currentBounds = object->GetRedrawRect();
        return;
    }
    CRect before = GetSelectionRect(false);
    RotateSelection(angle);
    const CRect after = GetSelectionRect(false);
    currentBounds |= before;
    currentBounds |= after;
    if (doc)
        doc->RefreshGroups();
    SaveUndo();
    RerenderPushBackIfLenses();
    InvalidateCanvasRect(currentBounds);
    currentBounds = after;
}

void CVistrelView::OnShiftColor()
{
    if (selectedObjects.empty()) {
        if (m_hWnd)
            Invalidate(FALSE);
        return;
    }
    CShiftColor dialog(this);
    dialog.m_crFrom = dialog.m_crTo = 0;
    if (dialog.DoModal() != IDOK) {
        if (m_hWnd)
            Invalidate(FALSE);
        return;
    }
    if (dialog.m_crFrom == dialog.m_crTo)
        return;
    for (CDrawObject* object : selectedObjects) {
        object->FillColor = CShiftColor::Shifted(object->FillColor, dialog.m_crFrom, dialog.m_crTo);
        object->Render();
    }
    SaveUndo();
    if (m_hWnd)
        Invalidate(FALSE);
}

CDrawObject* CVistrelView::InsertSignature(const CStrokeList& strokes)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || strokes.GetCount() == 0)
        return nullptr;
    CDrawObject* object = doc->AddNewObject();
    object->Box.SetRect(CRect(0, 0, 10, 10), 0);
    object->OpenLineSize = newShapeWidth;
    object->FillColor = newShapeColor;
    object->Type = OBJ_POLYNOME;
    object->SubType = 0;
    object->Polynome.RemoveAll();
    object->Polynome.SetOpen();
    for (int i = 0; i < strokes.GetCount(); ++i) {
        double x = 0, y = 0;
        const int kind = strokes.GetPoint(i, x, y);
        object->Polynome.AddNode(x * 1000, y * 1000, BYTE(kind));
    }
    double left = 0, top = 0, width = kSignatureWidth, height = std::trunc(kSignatureWidth * strokes.Aspect);
    object->Polynome.GetTightBounds(left, top, width, height);
    const CRect bounds(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                       static_cast<int>(top + height));
    object->Box.SetRect(bounds, object->GetOutlineMargin());
    object->ObjectName = u"Signature";
    object->SetSize(object->GetOuterWidth(), object->GetOuterHeight());
    SetCurrentObject(object);
    return object;
}

void CVistrelView::OnDrawSignature()
{
    CSignatureDlg dialog(this);
    if (dialog.DoModal() != IDOK || dialog.Canvas.Strokes.GetCount() == 0)
        return;
    CDrawObject* object = InsertSignature(dialog.Canvas.Strokes);
    if (!object)
        return;
    if (dialog.AddAnimation)
        AddWritingKeyframes(object);
    SaveUndo();
    RefreshObject(object);
}

void CVistrelView::AddWritingKeyframes(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !object)
        return;
    const int f = GetDocumentServices().shell->GetTimelineFrame();
    AddObjectKeyframe(object, f + kWritingFrames, kEveryLane);
    const int id = object->TimelineTrackId;
    CAnimTimeline& timeline = doc->Timeline;
    timeline.SetStartsHidden(id, 0);
    if (timeline.EnableLane(id, kRevealLane, TRUE)) {
        CKeyFR key;
        key.transparency = object->TransparencyValue;
        key.globalOpacity = object->GlobalOpacity;
        for (const auto& [frame, reveal] : {std::pair{f, 0}, std::pair{f + kWritingFrames, kRevealEnd}}) {
            key.reveal = reveal;
            timeline.AddKeyframe(frame, id, object->ObjectName, key, kRevealLane, object->Type);
        }
    }
    GoToFrame(f + kWritingFrames, 0);
    GetDocumentServices().shell->SetTimelineTarget(doc, object, f + kWritingFrames);
}

void CVistrelView::OnFadeInKeyframes()
{
    if (currentObject)
        AddWritingKeyframes(currentObject);
}

void CVistrelView::OnShapeTorvane()
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = currentObject;
    IShapeTorvaneServices* runner = GetViewServices().shapeTorvane;
    if (!doc || !object)
        return;
    object->SaveReshapeOrigin();
    const int boxWidth = object->Box.Width;
    const CString name = object->ObjectName;
    CDrawObject look;
    look.CopyAttributesFrom(object, 0);
    if (object->IsBitmap())
        object->RescaleBitmap(0);
    CDrawObject scratch;
    CRect area;
    doc->RenderObjectsToDib(area, scratch.Bitmap, {object}, static_cast<int>(boxWidth * kTorvaneMargin), -1, FALSE,
                            FALSE);
    if (scratch.Bitmap.IsEmpty()) return;
    scratch.BitmapWidth = scratch.Bitmap.GetWidth();
    scratch.BitmapHeight = scratch.Bitmap.GetHeight();
    scratch.ConvertToBitmapObject(area.TopLeft());
    scratch.ObjectName = u"Bitmap";
    CDIBSection output;
    if (runner->Run(u"TorvaneShape", scratch.Bitmap, output, this) != IDOK || output.IsEmpty())
        return;
    // The output replaces the scratch's picture at the scratch's place, then
    // is traced from the rendering, which must show the output, not the
    // picture rendered before the dialog.
    scratch.Bitmap.Swap(output);
    scratch.BitmapWidth = scratch.Bitmap.GetWidth();
    scratch.BitmapHeight = scratch.Bitmap.GetHeight();
    scratch.Render();
    if (!scratch.TraceBitmap(1, COLORREF(-1)))
        return;
    scratch.CopyAttributesFrom(&look, 0);
    // The effect's picture is a mask, shown by the new outline: kept as the
    // object's bitmap it would be laid over the fill as a grey picture. The
    // object keeps the bitmap layer it had (none, where the command is
    // offered).
    CDIBSection layer;
    layer.CopyFrom(&object->Bitmap);
    const CSize layerSize(object->BitmapWidth, object->BitmapHeight);
    // The copy keeps the object's id, and with it its place in groups.
    object->CopyFrom(&scratch);
    object->ObjectName = name;
    object->Bitmap.Swap(layer);
    object->BitmapWidth = layerSize.cx;
    object->BitmapHeight = layerSize.cy;
    object->Render();
    object->FollowAnchorAfterReshape();
    SetCurrentObject(object);
    SaveUndo();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnFbfProperties()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    CFBFCache& cache = GetViewServices().application->FrameCache();
    CFBFDlg dialog(this);
    dialog.m_internalId = object->FBFID;
    int width = 0, height = 0, frames = 0, rate = 0;
    if (cache.GetInfo(object->FBFID, width, height, frames, rate)) {
        dialog.m_frames = frames;
        dialog.m_originalFps = rate;
    }
    dialog.m_path = object->sTextureName;
    dialog.m_loop = object->FBFLoop;
    dialog.m_reverse = object->FBFReverse;
    dialog.m_displayMode = object->FBF_stretchy;
    dialog.m_speed = static_cast<float>(object->FBFSpeed);
    dialog.m_blending = object->FBFPremultiplied ? 0 : 1;
    cache.CloseFile(object->FBFID);
    if (dialog.DoModal() == IDOK) {
        if (dialog.m_copyRequested &&
            AfxMessageBox(u"Copy the file to a cache in Documents?", MB_YESNO) == IDYES) {
            object->sTextureName = dialog.m_path;
            CopyFbfToCache(object);
            dialog.m_path = object->sTextureName;
        }
        object->FBFID = cache.AddFile(dialog.m_path);
        if (object->FBFID == 0) {
            // The file is refused: the object shows white and keeps the path as missing.
            object->FillColor = 0xFFFFFF;
            object->MissingFile = 1;
            object->MissingFilePath = dialog.m_path;
            object->sTextureName.Empty();
        } else {
            object->sTextureName = dialog.m_path;
        }
        object->FBFLoop = dialog.m_loop;
        object->FBFReverse = dialog.m_reverse;
        object->FBF_stretchy = dialog.m_displayMode;
        object->FBFSpeed = dialog.m_speed;
        object->FBFPremultiplied = dialog.m_blending ? 0 : 1;
        object->Render();
        GoToFrame(currentFrame, 0);
        GetDocumentServices().shell->SetTimelineTarget(GetDocument(), object, currentFrame);
    } else {
        object->FBFID = cache.AddFile(object->sTextureName);
    }
    if (m_hWnd)
        Invalidate(FALSE);
    UpdatePanes();
}

void CVistrelView::OnAttachOptionsPane()
{
    if (!currentObject)
        return;
    if (IOptionsPaneServices* options = GetViewServices().frame->GetOptionsPane()) {
        options->SetDocument(this, GetDocument());
        options->SetCurrentObject(currentObject);
    }
}

void CVistrelView::OnClearAnchor()
{
    EditCurrentOrSelection(EditFirst::Selection, [](CDrawObject& object) { object.AnchorX = object.AnchorY = -1; });
}

void CVistrelView::OnStartNewPdf()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->StartNewPdf();
}

void CVistrelView::OnAddPdfPage()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->AddPdfPage();
}

void CVistrelView::OnManagePdfPages()
{
    CVistrelDoc* doc = GetDocument();
    if (doc) GetViewServices().pdfPages->Run(*doc, this);
}

void CVistrelView::OnSavePdf()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->SavePdfDocument();
}
