// The Timeline pane's commands: keyframes, easing, lanes, selections,
// object flags, playback, zoom, display and scenes, with the rules that
// enable and tick them on the tool bar and in the context menus.

#include "animation/PaneTimelie.h"

#include "animation/AnimationDocumentServices.h"
#include "animation/ArrangeAnimDlg.h"
#include "animation/ProfileGraphDlg.h"
#include "animation/TimelineGeometry.h"
#include "controls/CommandIds.h"
#include "platform/framework/Profile.h"

#include <algorithm>
#include <iterator>

namespace {

// The commands and easing numbers are paired by hand, so neither needs to follow the other's
// order; the number, 0 to 19, goes to SetEasing as it stands.
struct EasingCommand {
    UINT id;
    int easing;
};
const EasingCommand kEasings[] = {
    {ID_EASE_LINEAR, 0},          {ID_JUMP_MOTION_BREAK, 1},      {ID_EASE_SMOOTH2_START, 2},
    {ID_EASE_SMOOTH2_END, 3},     {ID_EASE_SMOOTH2_BOTH, 4},      {ID_EASE_SMOOTH3_START, 5},
    {ID_EASE_SMOOTH3_END, 6},     {ID_EASE_SMOOTH3_BOTH, 7},      {ID_EASE_RUBBER_BAND_START, 8},
    {ID_EASE_RUBBER_BAND_END, 9}, {ID_EASE_RUBBER_BAND_BOTH, 10}, {ID_EASE_BOUNCE_START, 11},
    {ID_EASE_BOUNCE_END, 12},     {ID_EASE_BOUNCE_BOTH, 13},      {ID_EASE_OVERSHOOT_START, 14},
    {ID_EASE_OVERSHOOT_END, 15},  {ID_EASE_OVERSHOOT_BOTH, 16},   {ID_EASE_SMOOTH1_START, 17},
    {ID_EASE_SMOOTH1_END, 18},    {ID_EASE_SMOOTH1_BOTH, 19},
};

// A lane stands in two rows, one that adds and one that removes, so a search by lane must test add
// as well, as AddLane does.
struct LaneCommand {
    UINT id;
    int lane;
    bool add;
    const char16_t* present;  // what an Add says when the lane is there already
};
const LaneCommand kLanes[] = {
    {ID_ADD_SIZE_LANE, LANE_SIZE, true, u"Object already has Size Lane"},
    {ID_ADD_TRANSFORMATION_LANE, LANE_TRANSFORM, true, u"Object already has Transformation Lane"},
    {ID_ADD_COLOR_LANE, LANE_COLOR, true, u"Object already has Color Lane"},
    {ID_ADD_OPACITY_LANE, LANE_OPACITY, true, u"Object already has Opacity Lane"},
    {ID_ADD_EFFECT_LANE, LANE_EFFECT, true, u"Object already has Effect Lane"},
    {ID_REMOVE_SIZE_LANE, LANE_SIZE, false, nullptr},
    {ID_REMOVE_TRANSFORMATION_LANE, LANE_TRANSFORM, false, nullptr},
    {ID_REMOVE_COLOR_LANE, LANE_COLOR, false, nullptr},
    {ID_REMOVE_OPACITY_LANE, LANE_OPACITY, false, nullptr},
    {ID_REMOVE_EFFECT_LANE, LANE_EFFECT, false, nullptr},
};

// Selection commands: object (-1 every track, 0 the current one) and lane (-1 every lane, 0 the current one).
struct SelectCommand {
    UINT id;
    bool everyTrack;
    bool everyLane;
};
// The four rows are the four combinations of the flags. RunCommand turns a set flag into -1 and a
// clear one into the current object or lane: with object 12 and lane 3, similar lanes ask for (-1,
// 3) and the current object for (12, -1).
const SelectCommand kSelections[] = {
    {ID_SELECT_ALL_IN_CURRENT_LANE, false, false},
    {ID_SELECT_ALL_IN_CURRENT_OBJECT, false, true},
    {ID_SELECT_ALL_IN_SIMILAR_LANES, true, false},
    {ID_TIMELINE_SELECT_ALL, true, true},
};

// Every other command the pane answers.
const UINT kOtherCommands[] = {ID_ADD_KEYFRAME,
                               ID_PLAY,
                               ID_PLAY_LOOP,
                               ID_DELETE_KEYFRAMES,
                               ID_TIMELINE_AUTO_CAPTURE,
                               ID_REMOVE_ANIMATION_DATA,
                               ID_NUDGE_PLUS,
                               ID_NUDGE_MINUS,
                               ID_COPY_SIZE_FROM_LEFT_KEYFRAME,
                               ID_COPY_POSITION_FROM_LEFT_KEYFRAME,
                               ID_ADD_MIRROR_KEYFRAME,
                               ID_DISABLE_MOTION_LANE,
                               ID_ENABLE_MOTION_LANE,
                               ID_ANIMATED_TEXTURE,
                               ID_REALTIME_PLAYBACK,
                               ID_TIMECODE_ZOOM_IN,
                               ID_TIMECODE_ZOOM_OUT,
                               ID_SHOW_FRAME_NUMBERS,
                               ID_EASE_CUSTOM,
                               ID_REDRAW_WHEN_MOVING,
                               ID_LOCK_OBJECT_ON_CANVAS,
                               ID_LOCK_OBJECT_TIMELINE,
                               ID_RENAME_OBJECT,
                               ID_DELETE_SCENE,
                               ID_ARRANGE_SCENES,
                               ID_COPY_TO_ALL_IN_SAME_LANE,
                               ID_REMOVE_DUPLICATES_IN_LANE,
                               ID_ANCHOR_AND_STRETCH_SELECTION,
                               ID_HIDE_BEFORE_FIRST_KEYFRAME,
                               ID_HIDE_AFTER_LAST_KEYFRAME,
                               ID_SPLIT_MOTION,
                               ID_COPY_KEYFRAME,
                               ID_PASTE_KEYFRAME,
                               ID_CHANGE_TIMING,
                               ID_SHOW_TIMECODE,
                               ID_SHOW_ONION_SKIN};

// Works for a table whose rows have an id; the array's length is deduced. Returns the first match,
// or null, which the callers use as the test for the kind of command.
template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], UINT id)
{
    for (const Row& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// Decides what OnCmdMsg keeps for the pane. A new command must stand in one of the tables, or it
// goes on to CWnd and reaches neither RunCommand nor UpdateCommand.
bool IsPaneCommand(UINT id)
{
    return FindRow(kEasings, id) || FindRow(kLanes, id) || FindRow(kSelections, id) ||
           std::find(std::begin(kOtherCommands), std::end(kOtherCommands), id) != std::end(kOtherCommands);
}

constexpr int kSnapshotTimeline = 1;

}  // namespace

// Commands are routed through the tables and not the message map. Both codes answer TRUE for a
// pane command even if it then does nothing, which ends the routing; other codes and ids go to the
// base class.
BOOL CPaneTimelie::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (IsPaneCommand(nID)) {
        if (nCode == CN_COMMAND) {
            // With handler information asked for, the caller wants to know whether there is a
            // handler, not to run it.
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

// A selection takes the easing as a whole; otherwise it goes to the keyframe at the current
// object, frame and lane. The easing commands come here without any test of their own, hence the
// one below.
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

// Serves both the command and a double click in the timeline. The selection is dropped before the
// new keyframes flash. No snapshot is asked for here, unlike in ID_SPLIT_MOTION, which uses the
// same call of the view.
void CPaneTimelie::AddKeyframe()
{
    if (!HasViewWindow())
        return;
    m_pView->AddSelectionToTimeline(m_wndTimeline.GetCurrentFrame(), m_wndTimeline.GetCurrentLane());
    m_wndTimeline.ClearSelection();
    AfterCommand(FALSE, TRUE);
}

// Finds the Add row for its message; a lane without one is refused. If the lane is there already,
// the title says so and neither the lanes nor the undo states change.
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
    // Enabling must answer 1 before the lane becomes current and its keyframes are recorded, so a
    // refusal leaves both alone.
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
    // Runs after Size, so that Transformation ends as the current lane; with neither present both
    // are enabled and recorded, and the one snapshot below covers them.
    enable(lane);
    AfterCommand(TRUE, FALSE);
}

// Runs in stages of growing needs: easing, then commands for the pane or window, some of which
// test for a view or document themselves, and after the IsAttached test those that work on the
// timeline and view. A new case must stand behind that test if it uses either reference.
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
    case ID_NUDGE_PLUS:
    case ID_NUDGE_MINUS: wnd.StepFrame(id == ID_NUDGE_PLUS ? 1 : -1); return;
    case ID_TIMECODE_ZOOM_IN:
    case ID_TIMECODE_ZOOM_OUT:
        // The zoom is changed before ZoomKeepCursor, so that it can work from the new value. The
        // tool bar follows because its zoom buttons turn off at the limits.
        wnd.m_dZoom =
            id == ID_TIMECODE_ZOOM_IN ? TimelineGeometry::ZoomIn(wnd.m_dZoom) : TimelineGeometry::ZoomOut(wnd.m_dZoom);
        wnd.ZoomKeepCursor();
        wnd.Invalidate(FALSE);
        UpdateToolBar();
        return;
    case ID_SHOW_FRAME_NUMBERS:
        // Swaps 0 and 1, and brings any other stored value back to 0. The profile entry is what
        // OnCreate reads next time.
        wnd.m_nDisplayMode = wnd.m_nDisplayMode == 0 ? 1 : 0;
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"AniFrames", wnd.m_nDisplayMode);
        wnd.Invalidate(FALSE);
        UpdateToolBar();
        return;
    case ID_REDRAW_WHEN_MOVING:
        m_bRedrawWhileMoving = !m_bRedrawWhileMoving;
        UpdateToolBar();
        return;
    case ID_ANCHOR_AND_STRETCH_SELECTION:
        wnd.m_bAnchorStretch = !wnd.m_bAnchorStretch;
        wnd.Invalidate(FALSE);
        UpdateToolBar();
        return;
    case ID_RENAME_OBJECT: wnd.BeginRename(object); return;
    case ID_DELETE_SCENE:
    case ID_CHANGE_TIMING:
        // Routed here and left without an effect.
        return;
    case ID_DELETE_KEYFRAMES:
        if (!HasViewWindow())
            return;
        // Unlike DeleteAtCursor, this does not look at the last mouse mode: without a selection it
        // is the keyframe at the cursor that goes.
        if (!wnd.HasSelection())
            m_pView->DeleteKeyframe(object, frame, lane);
        else
            DeleteSelection();
        m_pView->GoToFrame(wnd.GetCurrentFrame(), 0);
        return;
    case ID_PLAY:
        if (HasViewWindow())
            m_pView->PlayPause(0, FALSE);
        return;
    case ID_PLAY_LOOP:
        if (HasViewWindow())
            m_pView->PlayPause(frame, TRUE);
        return;
    case ID_ARRANGE_SCENES:
        if (m_pDocument && !m_pDocument->EditsInsideGroup()) {
            // Stored before the dialog gets the document, so that the current scene is up to date
            // there, and the view lets go of its object before scenes can change under it.
            m_pDocument->StoreCurrentAnimationScene();
            if (HasViewWindow())
                m_pView->SetCurrentObject(nullptr);
            CArrangeAnimDlg dialog(this);
            dialog.m_document = m_pDocument;
            dialog.DoModal();
            // Tested again, because messages are handled while the dialog is open and the view's
            // window may have gone.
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
    ITimelineViewServices& view = *m_pView;
    switch (id) {
    case ID_ADD_KEYFRAME: AddKeyframe(); break;
    case ID_COPY_KEYFRAME:
        // The copy is made before the source is marked, so the mark set here to make the source
        // flash does not reach the clipboard. No keyframe at the cursor leaves the old clipboard
        // as it was.
        if (CKeyFR* source = timeline.FindKeyframe(frame, object, lane)) {
            m_clipboard.CopyFrom(*source, TRUE);
            source->marked = 1;
            m_nClipboardLane = lane;
            FlashMarkedKeyframes();
        }
        break;
    case ID_PASTE_KEYFRAME:
        // The lane copied from serves as the sign that the clipboard is filled; the paste goes to
        // the current lane. SetDocument leaves the clipboard alone, so a keyframe can be pasted
        // after another document is attached. The canvas moves only after a paste that succeeded.
        if (m_nClipboardLane != -1 && timeline.PasteKeyframe(frame, object, m_clipboard, lane, TRUE)) {
            view.StopPlayback();
            view.GoToFrame(frame, 0);
            view.ShowColorWheel(1);
            FlashMarkedKeyframes();
        }
        break;
    case ID_ADD_MIRROR_KEYFRAME:
        timeline.AddMirrorKeyframe(object, frame, lane);
        AfterCommand(TRUE, TRUE);
        break;
    case ID_COPY_TO_ALL_IN_SAME_LANE:
        if (wnd.HasSelection())
            timeline.CopyToLanes(wnd.GetSelection(), frame);
        else
            timeline.CopyToLane(object, frame, lane);
        AfterCommand(FALSE, TRUE);
        break;
    case ID_REMOVE_DUPLICATES_IN_LANE:
        if (!timeline.RemoveDuplicates(object, lane))
            wnd.SetTitle(u"No Redundant Duplicates");
        wnd.Invalidate(FALSE);
        break;
    case ID_SPLIT_MOTION:
        // The view records at this frame first and the split then runs on the same frame and lane,
        // so the two must stay in this order.
        view.AddSelectionToTimeline(frame, lane);
        timeline.SplitAt(object, frame, lane);
        AfterCommand(TRUE, TRUE);
        break;
    case ID_COPY_SIZE_FROM_LEFT_KEYFRAME:
    case ID_COPY_POSITION_FROM_LEFT_KEYFRAME:
        timeline.CopyFromLeftKeyframe(object, frame, id == ID_COPY_POSITION_FROM_LEFT_KEYFRAME ? 0 : 1);
        wnd.Invalidate(FALSE);
        view.StopPlayback();
        view.SelectObjectById(object);
        view.GoToFrame(frame, 0);
        break;
    case ID_ANIMATED_TEXTURE:
        // The range from the first animated frame to the current one is shown while the view works
        // and taken away afterwards, so the two calls must stay around AnimateTexture.
        wnd.ShowTextureRange(LANE_COLOR, timeline.GetFirstAnimatedFrame(), frame);
        view.AnimateTexture(object);
        wnd.ClearTextureRange();
        wnd.ClearSelection();
        FlashMarkedKeyframes();
        wnd.Invalidate(FALSE);
        break;
    case ID_REMOVE_ANIMATION_DATA: view.RemoveObjectTrack(object); break;
    case ID_EASE_CUSTOM:
        // Between two keyframes the next one is edited: with keyframes at 10 and 20 and the cursor
        // at 15, that is the one at 20. The dialog gets the keyframe itself, not a copy, so it
        // must stay in the timeline until DoModal returns.
        if (CKeyFR* keyframe = timeline.FindKeyframeAtOrAfter(frame, object, lane)) {
            CProfileGraphDlg dialog(this);
            dialog.m_keyframe = keyframe;
            dialog.DoModal();
        }
        wnd.Invalidate(FALSE);
        break;
    case ID_DISABLE_MOTION_LANE:
        // In spite of its name this switches the lane both ways; UpdateCommand ticks it while the
        // lane is off. ID_ENABLE_MOTION_LANE below just switches on.
        timeline.EnableLane(object, LANE_MOTION, !timeline.IsLaneEnabled(object, LANE_MOTION));
        AfterCommand(TRUE, FALSE);
        break;
    case ID_ENABLE_MOTION_LANE:
        timeline.EnableLane(object, LANE_MOTION, TRUE);
        AfterCommand(TRUE, FALSE);
        break;
    case ID_LOCK_OBJECT_ON_CANVAS:
        view.ToggleTrackObjectLock(object);
        wnd.Invalidate(FALSE);
        break;
    case ID_LOCK_OBJECT_TIMELINE:
        timeline.SetTimelineLocked(object, !timeline.IsTimelineLocked(object));
        wnd.Invalidate(FALSE);
        break;
    case ID_HIDE_BEFORE_FIRST_KEYFRAME:
    case ID_HIDE_AFTER_LAST_KEYFRAME: {
        const bool starts = id == ID_HIDE_BEFORE_FIRST_KEYFRAME;
        // The new state, 0 or 1: a track that has 0 gets !0 = 1. It goes to the track and also
        // into the timeline's default, so the last choice made for one object sets both.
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
    case ID_SHOW_ONION_SKIN:
        view.ToggleOnionSkin();
        view.GoToFrame(frame, 0);
        break;
    case ID_REALTIME_PLAYBACK:
        // Toggled first and read back afterwards, so the profile keeps the view's new state.
        view.TogglePlayRealTime();
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"AniRealTime", view.PlaysRealTime());
        break;
    case ID_TIMELINE_AUTO_CAPTURE: timeline.autoCaptureKeyframes = !timeline.autoCaptureKeyframes; break;
    case ID_SHOW_TIMECODE: view.ToggleTimecode(); break;
    default:
        break;
    }
    UpdateToolBar();
}

// Serves the tool bar and the context menus alike. A current track implies a timeline and being
// attached implies a view, which is why the cases below test track or attached before they follow
// m_pTimeline or m_pView.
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
    case ID_ADD_KEYFRAME:
        cmdUI->Enable(m_pDocument && m_pDocument->InAnimationMode() && !m_pDocument->EditsInsideGroup());
        return;
    case ID_COPY_KEYFRAME: cmdUI->Enable(track && wnd.m_pUnderCursor != nullptr); return;
    // Tells whether something was copied, not whether it fits the current lane.
    case ID_PASTE_KEYFRAME: cmdUI->Enable(m_nClipboardLane != -1); return;
    case ID_SPLIT_MOTION:
    case ID_RENAME_OBJECT: cmdUI->Enable(track); return;
    case ID_ANIMATED_TEXTURE: cmdUI->Enable(attached); return;
    case ID_ARRANGE_SCENES: cmdUI->Enable(m_pDocument && !m_pDocument->EditsInsideGroup()); return;
    case ID_ANCHOR_AND_STRETCH_SELECTION:
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(wnd.m_bAnchorStretch ? 1 : 0);
        return;
    case ID_DISABLE_MOTION_LANE:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && !m_pTimeline->IsLaneEnabled(object, LANE_MOTION) ? 1 : 0);
        return;
    case ID_LOCK_OBJECT_ON_CANVAS:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->IsLockedOnCanvas(object) ? 1 : 0);
        return;
    case ID_LOCK_OBJECT_TIMELINE:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->IsTimelineLocked(object) ? 1 : 0);
        return;
    case ID_HIDE_BEFORE_FIRST_KEYFRAME:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->GetStartsHidden(object) ? 1 : 0);
        return;
    case ID_HIDE_AFTER_LAST_KEYFRAME:
        cmdUI->Enable(track);
        cmdUI->SetCheck(track && m_pTimeline->GetEndsHidden(object) ? 1 : 0);
        return;
    case ID_SHOW_ONION_SKIN:
        // Needs an object that hides after its last keyframe, while the tick shows the view's
        // setting whatever the object.
        cmdUI->Enable(track && m_pTimeline->GetEndsHidden(object));
        cmdUI->SetCheck(HasViewWindow() && m_pView->ShowsOnionSkin() ? 1 : 0);
        return;
    case ID_REALTIME_PLAYBACK:
        cmdUI->Enable(attached);
        cmdUI->SetCheck(attached && m_pView->PlaysRealTime() ? 1 : 0);
        return;
    case ID_REDRAW_WHEN_MOVING:
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(m_bRedrawWhileMoving ? 1 : 0);
        return;
    case ID_TIMELINE_AUTO_CAPTURE:
        // Ticked only: its enabled state is left as it is.
        cmdUI->SetCheck(m_pTimeline && m_pTimeline->autoCaptureKeyframes ? 1 : 0);
        return;
    case ID_TIMECODE_ZOOM_IN: cmdUI->Enable(wnd.m_dZoom < TimelineGeometry::kMaxZoom); return;
    case ID_TIMECODE_ZOOM_OUT: cmdUI->Enable(wnd.m_dZoom > TimelineGeometry::kMinZoom); return;
    case ID_SHOW_FRAME_NUMBERS:
        cmdUI->Enable(TRUE);
        // Mode 0 is the ticked one, so a click that goes from 0 to 1 clears the tick.
        cmdUI->SetCheck(wnd.m_nDisplayMode == 0 ? 1 : 0);
        return;
    case ID_SHOW_TIMECODE:
        cmdUI->Enable(TRUE);
        cmdUI->SetCheck(HasViewWindow() && m_pView->ShowsTimecode() ? 1 : 0);
        return;
    case ID_CHANGE_TIMING:
        cmdUI->Enable(track && m_pTimeline->IsTextureTrack(object));
        if (!track)
            cmdUI->SetCheck(0);
        return;
    default:
        // Easings, selections and the remaining commands stay enabled without a document;
        // RunCommand tests for what they need and returns if it is missing.
        cmdUI->Enable(TRUE);
        return;
    }
}
