// CVistrelView: the mouse wheel (text size, open-path line width, the
// capture resize percentages) and the small commands that set the lens kind
// and the line width of open paths. The bitmap paint tools are PaintTool
// (view/tools/).

#include "view/VistrelView.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/windowing/Input.h"
#include "view/OptionsPaneServices.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

#include <algorithm>

namespace {

constexpr int kLeastLineWidth = 1;
constexpr int kMostLineWidth = 60;
constexpr double kLeastTextSize = 10.0;
constexpr double kMostTextSize = 100.0;
constexpr int kLeastPercent = 10;
constexpr int kMostPercent = 100;
constexpr int kPercentStep = 2;
constexpr int kPercentControlStep = 10;

// The lens-kind commands and the DropType each gives the current object.
struct LensKindRow {
    UINT command;
    int kind;
};
// The command ids are unique, so OnLensKindCommand can stop at the first match. A new lens command
// needs a row here, or it is reported as unhandled.
constexpr LensKindRow kLensKinds[] = {
    {33319, EFF_MAGNIF},     {33320, EFF_MAGNIFCON},   {33321, EFF_MAGNIFREV},     {33322, EFF_RIPPLE},
    {33323, EFF_MINIFYING},  {33324, EFF_SPECIALLENS}, {33325, EFF_BORDERLENS},    {33326, EFF_BORDERLENSREV},
    {33327, EFF_DEFOCUS},    {33328, EFF_LENSFLARE},   {33329, EFF_SPARKLE},
};

}  // namespace

// ---- line width ------------------------------------------------------------------------------

int CVistrelView::StepLineWidth(int step)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = currentObject;
    if (!doc || !doc->EditMode || !object || object->IsClosedShape())
        return 0;
    // The sum is clamped, so a step of 1 from 60 stays at 60 and a step of -1 from 1 stays at 1.
    const int width = std::clamp(object->GetOpenLineSize() + step, kLeastLineWidth, kMostLineWidth);
    object->SetOpenLineSize(width);
    InvalidateObject(object);
    // newShapeWidth follows the clamped width, so the two agree after a step.
    newShapeWidth = width;
    return width;
}

void CVistrelView::OnDecreaseLineWidth()
{
    StepLineWidth(-1);
}

void CVistrelView::OnIncreaseLineWidth()
{
    StepLineWidth(1);
}

// ---- lens kinds --------------------------------------------------------------------------------

BOOL CVistrelView::OnLensKindCommand(UINT id)
{
    for (const LensKindRow& row : kLensKinds)
        if (row.command == id) {
            // TRUE means the id was found in the table. It is returned even if SetLensKind has no
            // current object and changes nothing.
            SetLensKind(row.kind);
            return TRUE;
        }
    return FALSE;
}

// ---- the wheel ---------------------------------------------------------------------------------

double CVistrelView::SteppedTextSize(double size, int delta)
{
    if (delta > 0)
        return std::min(size + 1.0, kMostTextSize);
    if (delta < 0)
        return std::max(size - 1.0, kLeastTextSize);
    return size;
}

void CVistrelView::StepCapturePercentages(int delta, bool control)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || delta == 0)
        return;
    const int step = control ? kPercentControlStep : kPercentStep;
    // Each preset that is on and resizes by a percentage.
    struct Preset {
        int on;
        int type;
        int* percent;
    };
    const Preset presets[] = {
        {doc->CaptureResize, doc->ResizeType, &doc->ResizePercent},
        {doc->Resize2On, doc->Resize2Type, &doc->Resize2Percent},
        {doc->Resize3On, doc->Resize3Type, &doc->Resize3Percent},
    };
    for (const Preset& preset : presets) {
        // Type 0 is the resize by percentage; presets of other types keep their stored percentage.
        if (!preset.on || preset.type != 0)
            continue;
        // The old value tells whether the step had any effect. With Ctrl, 95 goes to 100 and not
        // 105; a second notch leaves 100, and the image is not processed again for nothing. When
        // several presets change, the image is processed after each of them.
        const int before = *preset.percent;
        *preset.percent = delta < 0 ? std::max(before - step, kLeastPercent) : std::min(before + step, kMostPercent);
        if (*preset.percent != before) {
            doc->ProcessCaptureImage(this);
            UpdateScrollSizes();
        }
    }
}

// In edit mode the wheel works on the current object, otherwise on the capture percentages. The
// base handler runs at the end in both cases, even when the Timeline pane used the notch.
BOOL CVistrelView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (doc && doc->EditMode) {
        CDrawObject* object = currentObject;
        if (GetDocumentServices().shell->TimelineTakesWheel(flags, delta, point)) {
            // The Timeline pane under the pointer used the notch.
        } else if (object && delta != 0) {
            if (object->HasText()) {
                // The old area is taken before the size changes. Joined with the new one, it also
                // clears the rim that shrinking text leaves behind.
                const CRect before = object->GetRedrawRect();
                object->TextSize = SteppedTextSize(object->TextSize, delta);
                object->RebuildTextPath(0, object->TextSize);
                InvalidateCanvasRect(before | object->GetRedrawRect());
            } else if (!object->IsClosedShape()) {
                StepLineWidth(delta > 0 ? 1 : -1);
            }
        }
    } else if (doc) {
        StepCapturePercentages(delta, (flags & MK_CONTROL) != 0);
        // The pane shows the stepped percentages: it writes all three back
        // when one of its own controls changes one.
        if (IOptionsPaneServices* options = GetViewServices().frame->GetOptionsPane()) options->SyncResizePercents();
    }
    return ZoomView::OnMouseWheel(flags, delta, point);
}

// Turns the current object into the given lens kind. Its bitmap is dropped and the drop settings
// go back to fixed starting values, so nothing set for the previous kind carries over.
void CVistrelView::SetLensKind(int kind)
{
    CDrawObject* object = currentObject;
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;
    object->DropType = kind;
    object->Bitmap.MakeEmpty();
    object->BitmapWidth = 0;
    object->BitmapHeight = 0;
    object->DropOffset = 9;
    object->DropWidthD = 2.0;
    object->DropIntensity = 255;
    object->DropAngle = 45;
    // Kinds without a name of their own below are called Lens.
    const char16_t* name = u"Lens";
    if (kind == EFF_LENSFLARE)
        name = u"Flare";
    else if (kind == EFF_SPARKLE)
        name = u"Rays";
    else if (kind == EFF_RIPPLE)
        name = u"Ripple";
    object->ObjectName = CString(name);
    // The snapshot is taken once kind, settings and name are in place, so it holds a complete
    // change.
    SaveUndo();
    object->Render();
    // Comes after Render so that what is redrawn here can use the object's new picture.
    RerenderPushBackIfLenses();
    if (m_hWnd)
        Invalidate(FALSE);
}
