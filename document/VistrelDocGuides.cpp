// CVistrelDoc: the canvas commands, the guidelines and their snapping, the
// grid and the blueprint's placement.

#include "document/VistrelDoc.h"

#include "document/CanvasDialogServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/DocumentViewServices.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/View.h"

#include <algorithm>
#include <climits>

namespace {

// A guide dragged off the canvas this far is removed instead of moved.
constexpr int kRemoveGuideBelow = -1999;
// A point within this distance of a guide finds it (exclusive).
constexpr int kFindDistance = 3;
// An edge within this distance of a guide snaps onto it (exclusive).
constexpr int kSnapDistance = 10;
// A smaller grid would be too dense to draw or to snap to.
constexpr int kMinGridDistance = 5;

// Positions are kept as DWORD, and the cast back to int restores guides left of or above the
// canvas: a stored 0xFFFFFFFB reads as -5. An index outside the list gives 0, which is also a
// valid position, so the result alone does not tell the two apart.
int GuideAt(const CDWordArray& guides, int index)
{
    return index >= 0 && index < guides.GetSize() ? static_cast<int>(guides.GetAt(index)) : 0;
}

// An index outside the list is ignored. A position of -1999 is still stored, while -2000 removes
// the guide; removal moves every later guide down one index, so an index held from before may then
// name a different guide.
void SetGuideAt(CDWordArray& guides, int index, int position)
{
    if (index < 0 || index >= guides.GetSize())
        return;
    if (position < kRemoveGuideBelow)
        guides.RemoveAt(index);
    else
        guides.SetAt(index, static_cast<DWORD>(position));
}

// Returns the first match in list order, not the nearest. With guides at 100 and 102, the value
// 102 gives index 0, because 97 < 102 < 103 already holds for the first. The result is -1 when
// nothing is close enough.
int FindGuide(const CDWordArray& guides, int value)
{
    for (INT_PTR i = 0; i < guides.GetSize(); ++i) {
        // Widened to 64 bits so that adding or subtracting the distance cannot overflow for a
        // guide near the ends of the int range.
        const long long g = static_cast<int>(guides.GetAt(i));
        if (g - kFindDistance < value && value < g + kFindDistance)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns the position that puts one edge of the item exactly on a guide, or p unchanged. The
// margin is an inset at both ends. With a guide at 100, margin 2 and size 50, p = 93 has its near
// edge at 95 and becomes 98; p = 45 has its far edge at 93 and becomes 52.
int SnapToGuides(const CDWordArray& guides, int p, int margin, int size)
{
    // In 64 bits: positions and sizes come from the user and from files.
    const long long nearEdge = static_cast<long long>(p) + margin;
    const long long farEdge = static_cast<long long>(p) - margin + size;
    // The first guide in list order that catches an edge wins, even if a later one is closer, and
    // for each guide the near edge is tried before the far one.
    for (INT_PTR i = 0; i < guides.GetSize(); ++i) {
        const long long g = static_cast<int>(guides.GetAt(i));
        if (g - kSnapDistance < nearEdge && nearEdge < g + kSnapDistance)
            return static_cast<int>(std::clamp(g - margin, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
        // A size of 0 means a single point, which has no far edge to test.
        if (size != 0 && g - kSnapDistance < farEdge && farEdge < g + kSnapDistance)
            return static_cast<int>(
                std::clamp(g - size + margin, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    }
    return p;
}

// As the C library reads a wide string as a number: leading blanks, a sign,
// digits until anything else; no digits give 0. Kept inside the int range.
int ReadNumber(const CString& text)
{
    int i = 0;
    const int length = text.GetLength();
    while (i < length && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                          text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // The cap at INT_MAX + 1 keeps a long run of digits from overflowing, yet still lets
    // -2147483648 be read exactly. The final clamp brings a positive 2147483648 down to
    // 2147483647.
    for (; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i] - u'0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

// The canvas views of the document follow a canvas that a dialog changed.
void RefitViews(CVistrelDoc& doc)
{
    // GetNextView advances pos itself, so the loop header has no step. Views that do not offer the
    // document view interface are passed over.
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        if (auto* view = dynamic_cast<IDocumentViewServices*>(doc.GetNextView(pos))) {
            view->UpdatePanes();
            view->RefitCanvas();
        }
    }
}

}  // namespace

namespace {

} // namespace

void CVistrelDoc::SetCanvasDefaults()
{
    const CProfile& profile = AfxGetAppProfile();
    FixedFrame.SetRectEmpty();
    FixedFrameOn = 0;
    StaticCanvasSize = 0;
    AnimationFrameFlag = 0;
    CanvasSize = CSize(static_cast<int>(profile.GetProfileInt(u"Settings", u"DefWidth", 600)),
                       static_cast<int>(profile.GetProfileInt(u"Settings", u"DefHeight", 400)));
    CanvasColor = profile.GetProfileInt(u"Settings", u"DefColor", 0xFFFFFF);
    ShowDynamicFrame = static_cast<int>(profile.GetProfileInt(u"Settings", u"ShowDynCanvas", 1));
    SaveTexturesInProject = static_cast<int>(profile.GetProfileInt(u"Settings", u"STexture", 0));
    // Cleared last, so that filling in the defaults does not count as an edit.
    SetModifiedFlag(FALSE);
}

int CVistrelDoc::GetVerticalGuide(int index) const { return GuideAt(VerticalGuides, index); }
int CVistrelDoc::GetHorizontalGuide(int index) const { return GuideAt(HorizontalGuides, index); }
void CVistrelDoc::SetVerticalGuide(int index, int position) { SetGuideAt(VerticalGuides, index, position); }
void CVistrelDoc::SetHorizontalGuide(int index, int position) { SetGuideAt(HorizontalGuides, index, position); }
int CVistrelDoc::FindVerticalGuide(int x) const { return FindGuide(VerticalGuides, x); }
int CVistrelDoc::FindHorizontalGuide(int y) const { return FindGuide(HorizontalGuides, y); }

int CVistrelDoc::SnapToVerticalGuides(int p, int margin, int size) const
{
    return SnapToGuides(VerticalGuides, p, margin, size);
}

int CVistrelDoc::SnapToHorizontalGuides(int p, int margin, int size) const
{
    return SnapToGuides(HorizontalGuides, p, margin, size);
}

// Writes one position per line, each ended by a line break, in the form GuidesFromText reads back:
// 10 and -5 become "10\r\n-5\r\n".
CString CVistrelDoc::GuidesToText(const CDWordArray& guides)
{
    CString text;
    for (INT_PTR i = 0; i < guides.GetSize(); ++i) {
        CString line;
        line.Format(u"%d\r\n", static_cast<int>(guides.GetAt(i)));
        text += line;
    }
    return text;
}

void CVistrelDoc::GuidesFromText(const CString& text, CDWordArray& guides)
{
    guides.RemoveAll();
    CString rest = text;
    // The added line break lets the loop pick up a last line that lacks its own. If the text
    // already ended with one, this only makes an empty line, which is skipped below.
    if (!rest.IsEmpty())
        rest += u"\r\n";
    for (int end = rest.Find(u"\r\n"); end >= 0; end = rest.Find(u"\r\n")) {
        const CString line = rest.Left(end);
        rest = rest.Mid(end + 2);
        // Only a completely empty line is skipped; a line without leading digits is read as 0 and
        // adds a guide there.
        if (!line.IsEmpty())
            guides.Add(static_cast<DWORD>(ReadNumber(line)));
    }
}

void CVistrelDoc::EditGuidelines()
{
    // The dialog works on copies, so cancelling leaves the guides, the grid and the lock as they
    // were.
    CString vertical = GuidesToText(VerticalGuides);
    CString horizontal = GuidesToText(HorizontalGuides);
    int distance = GridSize;
    int locked = LockGuidelines;
    if (!GetDocumentServices().canvasDialogs->EditGuidelines(vertical, horizontal, distance, locked)) return;
    LockGuidelines = locked;
    GuidesFromText(vertical, VerticalGuides);
    GuidesFromText(horizontal, HorizontalGuides);
    // The dialog refuses a finer grid; one that reaches here anyway keeps the old.
    if (distance >= kMinGridDistance) {
        GridSize = distance;
        AfxGetAppProfile().WriteProfileInt(u"Grid", u"Num", distance);
    }
    UpdateAllViews(nullptr);
}

void CVistrelDoc::ToggleLockGuidelines()
{
    LockGuidelines = !LockGuidelines;
    UpdateAllViews(nullptr);
}

int CVistrelDoc::ToggleSnapToGuidelines()
{
    SnapToGuidelines = !SnapToGuidelines;
    return SnapToGuidelines;
}

// The choice is also written to the profile, where SetCanvasDefaults reads it.
void CVistrelDoc::ToggleShowDynamicFrame()
{
    ShowDynamicFrame = !ShowDynamicFrame;
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"ShowDynCanvas", ShowDynamicFrame);
    UpdateAllViews(nullptr);
}

// Returns 1 only when a static size was set; both a cancel and a return to the dynamic canvas give
// 0.
int CVistrelDoc::SetStaticCanvasSize()
{
    CSize size = CanvasSize;
    const ICanvasDialogServices::StaticCanvasAnswer answer =
        GetDocumentServices().canvasDialogs->SetStaticCanvasSize(size);
    if (answer == ICanvasDialogServices::CANVAS_CANCEL) {
        UpdateAllViews(nullptr);
        return 0;
    }
    if (answer == ICanvasDialogServices::CANVAS_SET_STATIC && size.cx > 0 && size.cy > 0) {
        FixedFrameOn = 1;
        StaticCanvasSize = 1;
        AnimationFrameFlag = 0;
        FixedFrame = CRect(0, 0, size.cx, size.cy);
        CanvasSize = size;
        // Must follow the assignment of CanvasSize, since the views refit to the document's
        // canvas.
        RefitViews(*this);
        UpdateAllViews(nullptr);
        return 1;
    }
    // "Reset to Dynamic", or "Set Static" without a size.
    if (answer == ICanvasDialogServices::CANVAS_SET_STATIC) {
        // Collapses the frame to no area at its top left corner. A plain reset skips this and
        // keeps the old rectangle, only switched off.
        FixedFrame.right = FixedFrame.left;
        FixedFrame.bottom = FixedFrame.top;
    }
    FixedFrameOn = 0;
    StaticCanvasSize = 0;
    AnimationFrameFlag = 0;
    // Animation mode goes with a static canvas, so giving up the static size also ends the mode
    // and hides its pane.
    if (AnimationMode) {
        GetDocumentServices().shell->HideTimelinePane();
        AnimationMode = 0;
    }
    UpdateAllViews(nullptr);
    return 0;
}

int CVistrelDoc::ShowAnimationSizeDialog()
{
    // The dialog edits locals; the frame rate, MegaRender and the canvas change together or not at
    // all.
    int fps = Timeline.GetFPS();
    int megaRender = MegaRender;
    CSize size = CanvasSize;
    const bool accepted = GetDocumentServices().canvasDialogs->AnimationSize(megaRender, fps, size);
    // A frame without area cannot be a canvas: such an answer is a cancel.
    if (accepted && size.cx > 0 && size.cy > 0) {
        MegaRender = megaRender;
        Timeline.SetFPS(fps);
        FixedFrameOn = 1;
        StaticCanvasSize = 1;
        FixedFrame = CRect(0, 0, size.cx, size.cy);
        CanvasSize = size;
        AnimationMode = 1;
        RefitViews(*this);
    }
    UpdateAllViews(nullptr);
    return accepted && size.cx > 0 && size.cy > 0 ? 1 : 0;
}

void CVistrelDoc::LoadBlueprint()
{
    CDIBSection loaded;
    if (!GetDocumentServices().canvasDialogs->LoadImageFile(loaded) || loaded.IsEmpty()) return;
    // Swapping hands over the pixels without a copy, and the previous blueprint is released with
    // the local.
    Blueprint.Swap(loaded);
    // Overwrites whatever alpha the image file carried, so the blueprint is fully opaque.
    Blueprint.FillAlpha(255);
    BlueprintShown = 1;
    CenterBlueprint();
}

void CVistrelDoc::RemoveBlueprint()
{
    Blueprint.MakeEmpty();
    BlueprintShown = 0;
}

void CVistrelDoc::CenterBlueprint()
{
    if (Blueprint.IsEmpty())
        return;
    const CSize canvas = GetCanvasSize();
    // The offset is negative where the blueprint is larger than the canvas: 800 x 300 on a 600 x
    // 400 canvas gives (-100, 50).
    BlueprintOffset = CPoint((canvas.cx - Blueprint.GetWidth()) / 2, (canvas.cy - Blueprint.GetHeight()) / 2);
}
