// CVistrelView: how the drawing is shown — render quality, overlays, the
// Timeline pane, the zoom steps — and the small object commands beside them
// (the colour-transparency tool, frames of a frame file as bitmap objects).

#include "view/VistrelView.h"

#include "animation/FBFCache.h"
#include "controls/CommandIds.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/MessageBox.h"
#include "platform/windowing/WinApp.h"
#include "view/ToolCommands.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewCommandServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Render quality: what each command sets; -1 keeps the setting.
struct RenderQuality {
    UINT id;
    // Only this field honours -1. Choosing lenses off and then wireframe leaves lensesOff at 1
    // with renderMode 1; full render afterwards sets both back to 0.
    int lensesOff;
    int wireframe;
};

constexpr RenderQuality kRenderQualities[] = {
    {ID_FULL_RENDER, 0, 0},
    {ID_LENSES_OFF, 1, 0},
    {ID_WIREFRAME, -1, 1},
};

// Zoom steps: tenths of the scale, one up or down, within 50 % to 800 %.
struct ZoomStep {
    UINT id;
    // Signed number of steps; one step is ten percentage points of zoom.
    int tenths;
};

constexpr ZoomStep kZoomSteps[] = {
    {ID_ZOOM_IN, 1},
    {ID_ZOOM_OUT, -1},
};

constexpr int kMinStepPercent = 50;
constexpr int kMaxStepPercent = 800;
constexpr int kStatusPane = 0;

void WriteSetting(const char16_t* key, int value)
{
    AfxGetAppProfile().WriteProfileInt(u"Settings", key, value);
}

}  // namespace

// Applies the row for the command and then repaints; an id without a row changes neither setting
// but still causes the repaint.
void CVistrelView::OnRenderQuality(UINT id)
{
    for (const RenderQuality& quality : kRenderQualities) {
        if (quality.id != id)
            continue;
        if (quality.lensesOff >= 0)
            lensesOff = static_cast<BYTE>(quality.lensesOff);
        renderMode = quality.wireframe;
    }
    // The back buffer is dropped before the repaint is requested. The overlay toggles below only
    // invalidate, since they leave the render settings alone.
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnTvSafeArea()
{
    showSafeArea = !showSafeArea;
    WriteSetting(u"SafeArea", showSafeArea);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Unlike the safe area and the timecode, this switch is not written to the profile.
void CVistrelView::OnToggleSlices()
{
    showSlices = !showSlices;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::ToggleTimecode()
{
    showTimecode = !showTimecode;
    WriteSetting(u"AniShowTIme", showTimecode);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Works in edit mode only. A document already in animation mode gets the Timeline pane; any other
// gets the animation settings first.
void CVistrelView::OnShowTimeline()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->EditMode)
        return;
    if (doc->AnimationMode)
        GetDocumentServices().shell->ShowTimelinePane();
    else
        ShowAnimationSettings();
}

// Returns the percentage one step away from the scale. A scale of 1.26 is 12.6 tenths and snaps to
// 13, so a step up gives 140 and a step down 120. The limits apply last: 0.5 stepped down computes
// 40 and returns 50, and 8.0 stepped up computes 810 and returns 800.
int CVistrelView::ZoomStepPercent(float scale, int tenths)
{
    // The scale in tenths, half up: a scale between steps snaps to the nearest
    // first. In double, so a single-precision 1.05 (just below) gives 10.
    const int p = static_cast<int>(std::floor(static_cast<double>(scale) * 10.0 + 0.5));
    return std::clamp((p + tenths) * 10, kMinStepPercent, kMaxStepPercent);
}

void CVistrelView::OnZoomStep(UINT id)
{
    if (liquifyDlg)
        return;
    for (const ZoomStep& step : kZoomSteps) {
        if (step.id != id)
            continue;
        // The target is worked out from the current scale before anything is changed, and the
        // combo text is written last, once the new zoom is set.
        const int percent = ZoomStepPercent(GetZoomScale(), step.tenths);
        DropBackBuffer();
        SetZoomPercent(percent);
        WriteZoomComboText();
    }
}

void CVistrelView::OnOriginalSize()
{
    // The liquify editor's own actual-size command takes it while it is open.
    if (liquifyDlg) {
        GetViewServices().liquifyEditor->ActualSize(*this);
        return;
    }
    DropBackBuffer();
    SetZoomPercent(100);
    WriteZoomComboText();
}

void CVistrelView::OnZoomTool()
{
    // The liquify editor's zoom tool takes it while it is open.
    if (liquifyDlg) {
        GetViewServices().liquifyEditor->ZoomInTool(*this);
        return;
    }
    // Mode 1 is also in the context menu's list of right-button tools, so no canvas menu opens
    // while this tool is active.
    drag.toolMode = 1;
    drag.selectorPage = 0;
    UpdateToolCursor();
}

void CVistrelView::OnPickTransparentColor()
{
    if (currentObject) {
        // The command is a toggle: chosen again while mode 21 is active, it cancels the tool.
        if (drag.toolMode == 21) {
            CancelTool();
        } else {
            drag.toolMode = 21;
            drag.selectorPage = 0;
            UpdateToolCursor();
        }
    }
    GetDocumentServices().shell->SetStatusPaneText(
        kStatusPane, u"Click on image to add transparency (CTRL - transparent color on whole image).");
}

void CVistrelView::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    // SB_ENDSCROLL comes once, when the scroll action ends, so the rebuild is asked for then and
    // not at each step of a drag. The base class gets every code, this one included.
    if (code == SB_ENDSCROLL) {
        rebuildBackBuffer = 1;
        if (m_hWnd)
            Invalidate(TRUE);
    }
    ZoomView::OnVScroll(code, position, bar);
}

// Turns each readable frame of the current object's frame file into a bitmap object of its own,
// after the user has confirmed the count.
void CVistrelView::OnExtractFrames()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !currentObject || currentObject->FBFID == 0)
        return;
    // The rectangle and, further down, the id are copied before the loop, so inserting objects
    // does not depend on currentObject staying the same.
    const CRect outer = currentObject->GetOuterRect();
    CFBFCache& cache = GetViewServices().application->FrameCache();
    int width = 0, height = 0, count = 0, rate = 0;
    cache.GetInfo(currentObject->FBFID, width, height, count, rate);
    CString question;
    question.Format(u"There are %d frames in the FBF file. Do you want to extract them as separate bitmaps?", count);
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    const int id = currentObject->FBFID;
    for (int frame = 0; frame < count; ++frame) {
        int frameWidth = 0, frameHeight = 0, bytesPerPixel = 0;
        const BYTE* pixels = cache.GetFrame(id, frame, frameWidth, frameHeight, bytesPerPixel, false, false);
        // A frame without pixels is skipped, so fewer objects than the announced count may result.
        if (!pixels)
            continue;
        CDrawObject* object = doc->InsertNewObject();
        if (!object) {
            if (m_hWnd)
                Invalidate(TRUE);
            return;
        }
        if (bytesPerPixel == 3)
            object->Bitmap.CreateFromRGB24(pixels, frameWidth, frameHeight);
        else if (bytesPerPixel == 4)
            object->Bitmap.CreateFromRGBA(pixels, frameWidth, frameHeight);
        // The size is read back from the bitmap just made, not taken from the frame's reported
        // size, so the two fields agree with the pixels held.
        object->BitmapWidth = object->Bitmap.GetWidth();
        object->BitmapHeight = object->Bitmap.GetHeight();
        // Each frame is fitted with the source object's corner and size, so the new objects are
        // laid over the same place.
        object->FitBoxToBitmap(outer.TopLeft(), outer.Width(), outer.Height());
        object->Render();
    }
    // Saved once, after the loop, so the whole set of frames is one undo step and not one per
    // frame.
    SaveUndo();
    SetCurrentObject(nullptr);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnBrowseForObjects()
{
    if (CWnd* main = AfxGetMainWnd()) GetViewServices().commands->BrowseObjectLibrary(*main);
}

void CVistrelView::OnAnimateTexture()
{
    if (currentObject) GetViewServices().commands->EditTextureAnimation(*this, 0);
}
