// The Timeline pane's commands: keyframes, easing, lanes, selections,
// object flags, playback, zoom, display and scenes, with the rules that
// enable and tick them on the tool bar and in the context menus.

#include "animation/PaneTimelie.h"

#include "animation/ArrangeAnimDlg.h"
#include "animation/ProfileGraphDlg.h"
#include "animation/TimelineGeometry.h"
#include "animation/AnimationDocument.h"
#include "platform/framework/Profile.h"

#include <algorithm>
#include <iterator>

namespace {

struct EasingCommand {
    UINT id;
    int easing;
};
const EasingCommand kEasings[] = {
    {33237, 0},  {33247, 1},  {33239, 2},  {33240, 3},  {33241, 4},  {33243, 5},  {33244, 6},
    {33245, 7},  {33249, 8},  {33250, 9},  {33251, 10}, {33253, 11}, {33254, 12}, {33255, 13},
    {33257, 14}, {33258, 15}, {33259, 16}, {33261, 17}, {33262, 18}, {33263, 19},
};

struct LaneCommand {
    UINT id;
    int lane;
    bool add;
    const char16_t* present;  // what an Add says when the lane is there already
};
const LaneCommand kLanes[] = {
    {33265, LANE_SIZE, true, u"Object already has Size Lane"},
    {33309, LANE_TRANSFORM, true, u"Object already has Transformation Lane"},
    {33285, LANE_COLOR, true, u"Object already has Color Lane"},
    {33286, LANE_OPACITY, true, u"Object already has Opacity Lane"},
    {33330, LANE_EFFECT, true, u"Object already has Effect Lane"},
    {33288, LANE_SIZE, false, nullptr},
    {33311, LANE_TRANSFORM, false, nullptr},
    {33289, LANE_COLOR, false, nullptr},
    {33290, LANE_OPACITY, false, nullptr},
    {33352, LANE_EFFECT, false, nullptr},
};

// Selection commands: object (-1 every track, 0 the current one) and lane (-1 every lane, 0 the current one).
struct SelectCommand {
    UINT id;
    bool everyTrack;
    bool everyLane;
};
const SelectCommand kSelections[] = {
    {33360, false, false},
    {33361, false, true},
    {33363, true, false},
    {33362, true, true},
};

// Every other command the pane answers.
const UINT kOtherCommands[] = {33231, 33233, 33234, 33235, 33268, 33272, 33273, 33274, 33279, 33280, 33283,
                               33293, 33294, 33301, 33303, 33305, 33306, 33307, 33314, 33315, 33334, 33336,
                               33337, 33354, 33355, 33358, 33359, 33365, 33366, 33368, 33369, 33373, 33374,
                               33376, 33385, 33391};

template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], UINT id)
{
    for (const Row& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

bool IsPaneCommand(UINT id)
{
    return FindRow(kEasings, id) || FindRow(kLanes, id) || FindRow(kSelections, id) ||
           std::find(std::begin(kOtherCommands), std::end(kOtherCommands), id) != std::end(kOtherCommands);
}

constexpr int kSnapshotTimeline = 1;

}  // namespace

BOOL CPaneTimelie::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IsPaneCommand(nID)) {
        if (nCode == CN_COMMAND) {
            if (!pHandlerInfo)
                RunCommand(nID);
            return TRUE;
        }
        if (nCode == CN_UPDATE_COMMAND_UI) {
            UpdateCommand(static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CPaneTimelie::SaveTimelineSnapshot()
{
    if (m_pDocument)
        m_pDocument->SaveAnimationUndoState(kSnapshotTimeline);
}

void CPaneTimelie::AfterCommand(BOOL snapshot, BOOL flash)
{
    m_wndTimeline.Invalidate(FALSE);
    if (snapshot)
        SaveTimelineSnapshot();
    if (flash)
        FlashMarkedKeyframes();
}

void CPaneTimelie::SetEasing(int easing)
{
    if (!IsAttached())
        return;
    if (m_wndTimeline.HasSelection())
        m_pTimeline->SetEasingOfList(easing, m_wndTimeline.GetSelection());
    else
        m_pTimeline->SetEasing(easing, m_wndTimeline.GetCurrentObjectId(), m_wndTimeline.GetCurrentFrame(),
                               m_wndTimeline.GetCurrentLane());
    SaveTimelineSnapshot();
    m_wndTimeline.Invalidate(FALSE);
}

void CPaneTimelie::AddKeyframe()
{
    if (!HasViewWindow())
        return;
    m_pView->AddSelectionToTimeline(m_wndTimeline.GetCurrentFrame(), m_wndTimeline.GetCurrentLane());
    m_wndTimeline.ClearSelection();
    AfterCommand(FALSE, TRUE);
}

void CPaneTimelie::AddLane(int lane)
{
    const LaneCommand* row = nullptr;
    for (const LaneCommand& r : kLanes) {
        if (r.lane == lane && r.add)
            row = &r;
    }
    if (!IsAttached() || !row)
        return;
    const int object = m_wndTimeline.GetCurrentObjectId();
    if (m_pTimeline->IsLaneEnabled(object, lane)) {
        m_wndTimeline.SetTitle(row->present);
        return;
    }
    auto enable = [&](int which) {
        if (m_pTimeline->EnableLane(object, which, TRUE) != 1)
            return false;
        m_wndTimeline.m_nCurLane = which;
        m_pView->RecordKeyframes(which, 1);
        return true;
    };
    // Transformation works on the size the Size lane gives it.
    if (lane == LANE_TRANSFORM && !m_pTimeline->IsLaneEnabled(object, LANE_SIZE) && enable(LANE_SIZE))
        m_wndTimeline.SetTitle(u"Transformation Lane and Size lane work together - Size lane was added");
    enable(lane);
    AfterCommand(TRUE, FALSE);
}

void CPaneTimelie::RunCommand(UINT id)
{
    CTimelineWnd& wnd = m_wndTimeline;
    const int object = wnd.GetCurrentObjectId();
    const int frame = wnd.GetCurrentFrame();
    const int lane = wnd.GetCurrentLane();
    if (const EasingCommand* row = FindRow(kEasings, id)) {
        SetEasing(row->easing);
        return;
    }
    // Commands that act on the pane or the timeline window alone.
    switch (id) {
    case 33273:
    case 33274:
        wnd.StepFrame(id == 33273 ? 1 : -1);
        return;
    case 33305:
    case 33306:
        wnd.m_dZoom = id == 33305 ? TimelineGeometry::ZoomIn(wnd.m_dZoom) : TimelineGeometry::ZoomOut(wnd.m_dZoom);
        wnd.ZoomKeepCursor();
        wnd.Invalidate(FALSE);
        UpdateToolBar();
        return;
    case 33307:
        wnd.m_nDisplayMode = wnd.m_nDisplayMode == 0 ? 1 : 0;
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"AniFrames", wnd.m_nDisplayMode);
        wnd.Invalidate(FALSE);
        UpdateToolBar();
        return;
    case 33315:
        m_bRedrawWhileMoving = !m_bRedrawWhileMoving;
        UpdateToolBar();
        return;
    case 33365:
        wnd.m_bAnchorStretch = !wnd.m_bAnchorStretch;
        wnd.Invalidate(FALSE);
        UpdateToolBar();
        return;
    case 33337:
        wnd.BeginRename(object);
        return;
    case 33354:
    case 33376:
        // Routed here and left without an effect.
        return;
    case 33235:
        if (!HasViewWindow())
            return;
        if (!wnd.HasSelection())
            m_pView->DeleteKeyframe(object, frame, lane);
        else
            DeleteSelection();
        m_pView->GoToFrame(wnd.GetCurrentFrame(), 0);
        return;
    case 33233:
        if (HasViewWindow())
            m_pView->PlayPause(0, FALSE);
        return;
    case 33234:
        if (HasViewWindow())
            m_pView->PlayPause(frame, TRUE);
        return;
    case 33355:
        if (m_pDocument && !m_pDocument->EditsInsideGroup()) {
            m_pDocument->StoreCurrentAnimationScene();
            if (HasViewWindow())
                m_pView->SetCurrentObject(nullptr);
            CArrangeAnimDlg dialog(this);
            dialog.m_document = m_pDocument;
            dialog.DoModal();
            if (HasViewWindow())
                m_pView->SwitchScene();
        }
        return;
    default:
        break;
    }
    if (!IsAttached())
        return;
    CAnimTimeline& timeline = *m_pTimeline;
    if (const LaneCommand* row = FindRow(kLanes, id)) {
        if (row->add) {
            AddLane(row->lane);
        } else {
            timeline.EnableLane(object, row->lane, FALSE);
            AfterCommand(TRUE, FALSE);
        }
        return;
    }
    if (const SelectCommand* row = FindRow(kSelections, id)) {
        timeline.SelectKeyframes(wnd.SelectionList(), row->everyTrack ? -1 : object, row->everyLane ? -1 : lane);
        wnd.Invalidate(FALSE);
        return;
    }
    ITimelineView& view = *m_pView;
    switch (id) {
    case 33231:
        AddKeyframe();
        break;
    case 33373:
        if (CKeyFR* source = timeline.FindKeyframe(frame, object, lane)) {
            m_clipboard.CopyFrom(*source, TRUE);
            source->marked = 1;
            m_nClipboardLane = lane;
            FlashMarkedKeyframes();
        }
        break;
    case 33374:
        if (m_nClipboardLane != -1 && timeline.PasteKeyframe(frame, object, m_clipboard, lane, TRUE)) {
            view.StopPlayback();
            view.GoToFrame(frame, 0);
            view.ShowColorWheel(1);
            FlashMarkedKeyframes();
        }
        break;
    case 33283:
        timeline.AddMirrorKeyframe(object, frame, lane);
        AfterCommand(TRUE, TRUE);
        break;
    case 33358:
        if (wnd.HasSelection())
            timeline.CopyToLanes(wnd.GetSelection(), frame);
        else
            timeline.CopyToLane(object, frame, lane);
        AfterCommand(FALSE, TRUE);
        break;
    case 33359:
        if (!timeline.RemoveDuplicates(object, lane))
            wnd.SetTitle(u"No Redundant Duplicates");
        wnd.Invalidate(FALSE);
        break;
    case 33369:
        view.AddSelectionToTimeline(frame, lane);
        timeline.SplitAt(object, frame, lane);
        AfterCommand(TRUE, TRUE);
        break;
    case 33279:
    case 33280:
        timeline.CopyFromLeftKeyframe(object, frame, id == 33280 ? 0 : 1);
        wnd.Invalidate(FALSE);
        view.StopPlayback();
        view.SelectObjectById(object);
        view.GoToFrame(frame, 0);
        break;
    case 33301:
        wnd.ShowTextureRange(LANE_COLOR, timeline.GetFirstAnimatedFrame(), frame);
        view.AnimateTexture(object);
        wnd.ClearTextureRange();
        wnd.ClearSelection();
        FlashMarkedKeyframes();
        wnd.Invalidate(FALSE);
        break;
    case 33272:
        view.RemoveObjectTrack(object);
        break;
    case 33314:
        if (CKeyFR* keyframe = timeline.FindKeyframeAtOrAfter(frame, object, lane)) {
            CProfileGraphDlg dialog(this);
            dialog.m_keyframe = keyframe;
            dialog.DoModal();
        }
        wnd.Invalidate(FALSE);
        break;
    case 33293:
        timeline.EnableLane(object, LANE_MOTION, !timeline.IsLaneEnabled(object, LANE_MOTION));
        AfterCommand(TRUE, FALSE);
        break;
    case 33294:
        timeline.EnableLane(object, LANE_MOTION, TRUE);
        AfterCommand(TRUE, FALSE);
        break;
    case 33334:
        view.ToggleTrackObjectLock(object);
        wnd.Invalidate(FALSE);
        break;
    case 33336:
        timeline.SetTimelineLocked(object, !timeline.IsTimelineLocked(object));
        wnd.Invalidate(FALSE);
        break;
    case 33366:
    case 33368: {
        const bool starts = id == 33366;
        const int value = !(starts ? timeline.GetStartsHidden(object) : timeline.GetEndsHidden(object));
        if (starts) {
            timeline.SetStartsHidden(object, value);
            timeline.defaultStartsHidden = value;
        } else {
            timeline.SetEndsHidden(object, value);
            timeline.defaultEndsHidden = value;
        }
        view.RefreshAnimatedObjects();
        view.GoToFrame(frame, 0);
        wnd.Invalidate(FALSE);
        break;
    }
    case 33391:
        view.ToggleOnionSkin();
        view.GoToFrame(frame, 0);
        break;
    case 33303:
        view.TogglePlayRealTime();
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"AniRealTime", view.PlaysRealTime());
        break;
    case 33268:
        timeline.autoCaptureKeyframes = !timeline.autoCaptureKeyframes;
        break;
    case 33385:
        view.ToggleTimecode();
        break;
    default:
        break;
    }
    UpdateToolBar();
}

void CPaneTimelie::UpdateCommand(CCmdUI* cmdUI)
{
    const UINT id = cmdUI->m_nID;
    const CTimelineWnd& wnd = m_wndTimeline;
    const int object = wnd.GetCurrentObjectId();
    const BOOL track = HasCurrentTrack();
    const BOOL attached = IsAttached();
    if (const LaneCommand* row = FindRow(kLanes, id)) {
        if (row->add)
            cmdUI->Enable(track && !m_pTimeline->IsLaneEnabled(object, row->lane));
        else
            cmdUI->Enable(TRUE);
        return;
    }
    switch (id) {
    case 33231:
        cmdUI->Enable(m_pDocument && m_pDocument->InAnimationMode() && !m_pDocument->EditsInsideGroup());
        return;
    case 33373:
        cmdUI->Enable(track && wnd.m_pUnderCursor != nullptr);
        return;
    case 33374:
        cmdUI->Enable(m_nClipboardLane != -1);
        return;
    case 33369:
    case 33337:
        cmdUI->Enable(track);
        return;
    case 33301:
        cmdUI->Enable(attached);
        return;
    case 33355:
        cmdUI->Enable(m_pDocument && !m_pDocument->EditsInsideGroup());
        return;
    case 33365:
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(wnd.m_bAnchorStretch ? 1 : 0);
        return;
    case 33293:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && !m_pTimeline->IsLaneEnabled(object, LANE_MOTION) ? 1 : 0);
        return;
    case 33334:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->IsLockedOnCanvas(object) ? 1 : 0);
        return;
    case 33336:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->IsTimelineLocked(object) ? 1 : 0);
        return;
    case 33366:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->GetStartsHidden(object) ? 1 : 0);
        return;
    case 33368:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->GetEndsHidden(object) ? 1 : 0);
        return;
    case 33391:
        cmdUI->Enable(track && m_pTimeline->GetEndsHidden(object));
        cmdUI->SetCheck(HasViewWindow() && m_pView->ShowsOnionSkin() ? 1 : 0);
        return;
    case 33303:
        cmdUI->Enable(attached);
        cmdUI->SetCheck(attached && m_pView->PlaysRealTime() ? 1 : 0);
        return;
    case 33315:
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(m_bRedrawWhileMoving ? 1 : 0);
        return;
    case 33268:
        // Ticked only: its enabled state is left as it is.
        cmdUI->SetCheck(m_pTimeline && m_pTimeline->autoCaptureKeyframes ? 1 : 0);
        return;
    case 33305:
        cmdUI->Enable(wnd.m_dZoom < TimelineGeometry::kMaxZoom);
        return;
    case 33306:
        cmdUI->Enable(wnd.m_dZoom > TimelineGeometry::kMinZoom);
        return;
    case 33307:
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(wnd.m_nDisplayMode == 0 ? 1 : 0);
        return;
    case 33385:
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(HasViewWindow() && m_pView->ShowsTimecode() ? 1 : 0);
        return;
    case 33376:
        cmdUI->Enable(track && m_pTimeline->IsTextureTrack(object));
        if (!track)
            cmdUI->SetCheck(0);
        return;
    default:
        cmdUI->Enable(TRUE);
        return;
    }
}
