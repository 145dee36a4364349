#pragma once
// What the view's tests set at once that a person reaches only by a longer
// way (a tool mode without its command, a current object beside a
// selection), so that a case shows one fault. The view names this class
// its friend: the tests need no public field to do it.

#include "view/CaptureHistoryGrid.h"
#include "view/CapturePageMouse.h"
#include "view/VistrelView.h"
#include "view/tools/GuideTool.h"
#include "view/tools/ToolBox.h"

#include <vector>

class ViewTestAccess {
public:
    explicit ViewTestAccess(CVistrelView& view) : view(view) {}
    // The tool mode alone, without what choosing its command does.
    void SetToolMode(int mode) { view.drag.toolMode = mode; }
    // The current object alone: the selection, the panes and the repaint
    // areas stay as they are.
    void SetCurrentObjectOnly(CDrawObject* object) { view.currentObject = object; }
    // The selection alone, in the order given, the current object kept.
    void SetSelectionOnly(const std::vector<CDrawObject*>& objects) { view.selectedObjects = objects; }
    void SetToolStep(int step) { view.drag.toolStep = step; }
    void SetSelectorPage(int page) { view.drag.selectorPage = page; }
    // A drag in progress and its band, as a tool leaves them mid-drag.
    void SetDragging(int dragging) { view.drag.dragging = dragging; }
    void SetRubberRect(const CRect& rect) { view.drag.rubberRect = rect; }
    // A handle rectangle as a paint would have laid it out.
    void SetHandleRect(int entry, const CRect& rect) { view.drag.handleRects[entry] = rect; }
    void SetHitNode(int node) { view.drag.hitNode = node; }
    void SetLightIndex(int index) { view.drag.lightIndex = index; }
    void SetGradientHandlesShown(int shown) { view.gradientHandlesShown = shown; }
    void SetLinePoint(int index, CPoint point) { view.drag.linePoints[index] = point; }
    void SetRightButtonUsed(int used) { view.rightButtonUsed = used; }
    void SetSnapToGrid(int snap) { view.snapToGrid = snap; }
    // The back buffer as due (1) or up to date (0) without painting.
    void SetRebuildBackBuffer(int rebuild) { view.rebuildBackBuffer = rebuild; }
    // How long the last paint took, which decides live or outline drags.
    void SetLastPaintMs(double ms) { view.lastPaintMs = ms; }
    void SetCurrentFrame(int frame) { view.currentFrame = frame; }
    void SetPlaying(int playing) { view.playing = playing; }
    void SetPlayRealTime(int realTime) { view.playRealTime = realTime; }
    void SetMinimizeForCapture(int minimize) { view.minimizeForCapture = minimize; }
    // The history of captures shown, its file and the pointer over it.
    void SetShowHistory(int shown) { view.historyGrid->shown = shown; }
    void SetHistoryPath(const CString& path) { view.historyGrid->hoveredPath = path; }
    void SetHistoryMousePoint(CPoint point) { view.historyGrid->mousePoint = point; }
    void SetEnhancedPrint(int enhanced) { view.enhancedPrint = enhanced; }
    void SetPrintPlacement(int position, int dpi)
    {
        view.printSettings.position = position;
        view.printSettings.dpi = dpi;
    }

    // The owned windows' slots, for a stand-in window or an early close.
    OwnedWindow<CColorWheelDlg>& ColorWheelSlot() { return view.colorWheel; }
    OwnedWindow<CLiquifyDlg>& LiquifyEditorSlot() { return view.liquifyDlg; }
    OwnedWindow<CScreenRecorderDlg>& ScreenRecorderSlot() { return view.screenRecorder; }

    // What the view keeps to itself, read back by the tests.
    const std::vector<CDrawObject*>& DrawnObjects() const { return view.drawnObjects; }
    int BackBufferDue() const { return view.rebuildBackBuffer; }
    double LastPaintMs() const { return view.lastPaintMs; }
    int CurrentFrame() const { return view.currentFrame; }
    int IsPlaying() const { return view.playing; }
    const LOGFONT& TextFont() const { return view.textFont; }
    const auto& NewTextSettings() const { return view.textSettings; }
    CScreenRecorderDlg* ScreenRecorder() const { return view.screenRecorder.get(); }
    CXRAYLayers* LayerStrip() const { return view.layerStrip.get(); }
    int BlueprintOnTop() const { return view.blueprintOnTop; }
    int RenderMode() const { return view.renderMode; }
    int GradientHandlesShown() const { return view.gradientHandlesShown; }
    int NewShapeWidth() const { return view.newShapeWidth; }
    COLORREF NewShapeColor() const { return view.newShapeColor; }
    COLORREF NewTextColor() const { return view.newTextColor; }
    const CDrawObject* ObjectStyleDefaults() const { return view.objectStyleDefaults.get(); }
    const CDrawObject* TextStyleDefaults() const { return view.textStyleDefaults.get(); }
    int EnhancedPrint() const { return view.enhancedPrint; }
    int PlayFirstFrame() const { return view.playFirstFrame; }
    int PlayRewind() const { return view.playRewind; }
    int DragOutCount() const { return view.capturePageMouse->DragOutCount(); }
    BYTE DragOutArmed() const { return view.capturePageMouse->Armed(); }

    int RightButtonUsed() const { return view.rightButtonUsed; }
    // The history of captures and the start page as the last paint left them.
    int ShowHistory() const { return view.historyGrid->shown; }
    const std::vector<CHistoryThumb>& HistoryThumbs() const { return view.historyGrid->thumbs; }
    const CString& HistoryPath() const { return view.historyGrid->hoveredPath; }
    const CRect& HotKeyButtonRect() const { return view.hotKeyButtonRect; }
    const CRect& StartupButtonRect() const { return view.startupButtonRect; }
    const CStartPageLayout& StartPage() const { return view.startPage; }
    // The start page laid out afresh at the next paint.
    void ForgetStartPage() { view.startPage = CStartPageLayout(); }
    CFont* UiFont() { return &view.uiFont; }

    // The view's own switches, for a table of toggle commands.
    static int CVistrelView::*SafeAreaSwitch() { return &CVistrelView::showSafeArea; }
    static int CVistrelView::*TimecodeSwitch() { return &CVistrelView::showTimecode; }
    static int CVistrelView::*SnapToGridSwitch() { return &CVistrelView::snapToGrid; }
    static int CVistrelView::*MinimizeForCaptureSwitch() { return &CVistrelView::minimizeForCapture; }
    // The start page's two buttons, for a table of them.
    static CRect CVistrelView::*HotKeyButtonField() { return &CVistrelView::hotKeyButtonRect; }
    static CRect CVistrelView::*StartupButtonField() { return &CVistrelView::startupButtonRect; }

    // The guideline the guideline tool of a mode (25 or 26) dragged last,
    // and where it lay when the drag began.
    int GuideIndex(int mode) const { return Guides(mode).Index(); }
    int GuideStartPosition(int mode) const { return Guides(mode).StartPosition(); }

private:
    const GuideTool& Guides(int mode) const { return dynamic_cast<const GuideTool&>(view.tools->ForMode(mode)); }
    CVistrelView& view;
};
