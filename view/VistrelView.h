#pragma once
// CVistrelView: the canvas view of one document, on the zoomable scroll view.
// It paints the drawing double-buffered with the editing overlays (in capture
// mode the output image, the start page or the history of captures), keeps
// the current object and the selection (pointers into the document's list,
// never owned), the tool state of the mouse, the timers of the view window
// and the floating tools it owns.
//
// Sources by concern: VistrelView.cpp (state, construction, first update,
// timers, destruction), VistrelViewSelection.cpp (current object, selection,
// repaint areas, canvas-to-window conversions), VistrelViewScroll.cpp (scroll
// sizes, frame-size status), VistrelViewPaint.cpp (painting),
// VistrelViewCapturePage.cpp (output image, start page, history),
// VistrelViewPlacement.cpp (new objects and the document's capture link),
// VistrelViewCapture.cpp (capture dispatch and the capture commands),
// VistrelViewTimer.cpp (the view's timers and capture completion),
// VistrelViewHistory.cpp (reopening a capture, the recorder's hand-over).
// Classes of their own that the view owns or makes on the spot:
// CapturePageMouse, CaptureWithdrawal, CaptureHistoryGrid, ClipboardObjects,
// BitmapCommandFrame; the tools are in tools/.

#include "animation/TimelineViewServices.h"
#include "controls/RulerClient.h"
#include "controls/ToolWindowServices.h"
#include "document/DocumentViewServices.h"
#include "effects/EffectDialogServices.h"
#include "exchange/DragOutServices.h"
#include "library/LibraryViewServices.h"
#include "platform/desktop/DragDrop.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/windowing/MessageIds.h"
#include "view/CaptureViewServices.h"
#include "view/FinePrintSettings.h"
#include "view/OwnedWindow.h"
#include "view/StartPageLayout.h"
#include "view/ZoomView.h"
#include "view/tools/ToolDragState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <vector>

class CVistrelDoc;
class CDrawObject;
class CGroup;
class CDIBSection;
struct CHistoryThumb;
class CBitmap;
class CRulerBar;
// Windows of other concerns that the view owns once their code creates them.
class CXRAYLayers;
class CDEDropTarget;
class CColorWheelDlg;
class CLiquifyDlg;
class CStrokeList;
class CScreenRecorderDlg;
class CBubble;
class CKeyFR;
class CanvasTool;
struct ToolInput;
class CapturePageMouse;
class CaptureWithdrawal;
class CaptureHistoryGrid;
class ToolBox;

// The main window's partner, and what the floors below reach the canvas
// through, each by a link of its own: the Timeline pane, the effect dialogs,
// the tool windows and the Properties pane, the library panes, the drag-out
// tray and the document's commands.
class CVistrelView : public ZoomView,
                     public CRulerClient,
                     public ICaptureViewServices,
                     public ITimelineViewServices,
                     public IEffectDialogServices,
                     public IToolWindowServices,
                     public ILibraryViewServices,
                     public IDragOutServices,
                     public IDocumentViewServices {
    DECLARE_DYNCREATE(CVistrelView)
    // The tests' way to state the view is in without its public fields.
    friend class ViewTestAccess;
    // Pieces of the view's work in classes of their own that read its state.
    friend class CapturePageMouse;
    friend class ClipboardObjects;
    friend class BitmapCommandFrame;

public:
    static constexpr int kHandleCount = ToolDragState::kHandleCount;
    // Timers of the view window.
    enum Timer : UINT_PTR {
        TIMER_CAPTURE_REGION = 1,
        TIMER_CAPTURE_WINDOW = 2,
        TIMER_CAPTURE_LAST = 3,
        TIMER_CAPTURE_ZOOM = 4,
        TIMER_FIRST_REFRESH = 10,
        TIMER_PLAY_FRAME = 15,
        TIMER_PLAY_REWIND = 16,
        TIMER_GOTO_FRAME = 17,
        TIMER_ANIMATION_SIZE = 18,
    };
    // The zoom limits of the canvas.
    static constexpr float kMinZoom = 0.02f;
    static constexpr float kMaxZoom = 22.0f;

    CVistrelView();
    ~CVistrelView() override;
    CVistrelView(const CVistrelView&) = delete;
    CVistrelView& operator=(const CVistrelView&) = delete;

    CVistrelDoc* GetDocument() const;
    HWND GetViewHwnd() const override { return GetSafeHwnd(); }

    // ---- life cycle (VistrelView.cpp) ----
    void OnInitialUpdate() override;
    int IsEditMode() const;
    bool HasContent() const;
    CPoint GetBlueprintOffset() const;

    // ---- painting (VistrelViewPaint.cpp) ----
    void OnDraw(CDC* dc) override;
    // The marks of the current tool over the canvas; drawn by the editing overlays.
    void DrawToolOverlay(CDC* dc);
    // The objects composed at canvas resolution into memory over area (canvas
    // units), with the rule of the picture below the current object.
    void DrawObjects(CDC* memory, const CRect& area, BOOL full);
    void DrawCanvasOutline(CDC* dc);
    void DrawStaticCanvasFrame(CDC* dc);
    void DrawExportFrame(CDC* dc);
    void DrawMat(CDC* dc);
    void DrawGuidesAndGrid(CDC* dc);
    void DrawSafeArea(CDC* dc);
    void DrawTimecode(CDC* dc);
    // One page: the drawing (or the Fine Print render) placed by the print settings.
    void PrintDrawing(CDC* dc);
    // Device bitmaps for printing; false on failure.
    bool RenderToDeviceBitmap(CBitmap& bitmap);
    bool MakeDeviceBitmap(const BYTE* rgb, int width, int height, CBitmap& bitmap);
    // Fallbacks for printers that take no bitmap by block transfer.
    void PrintDrawingStretched(CDC* dc, const CRect& rect);
    void PrintBitsStretched(const BYTE* rgb, int width, int height, CDC* dc, const CRect& rect);
    // " hh:mm:ss;ff " of a frame at a rate.
    static CString TimecodeText(int frame, int rate);
    // What the rulers show (CRulerClient); the asking ruler gets the cursor marks.
    void GetRulerMarkers(CRect& canvas, CRect& marked, double& zoom, COLORREF& colour, CRulerBar* ruler,
                         int& kind) override;
    // The rulers' OK and X: finish or drop the package edit, then close.
    void OnRulerOk() override;
    void OnRulerCancel() override;

    // ---- capture mode (VistrelViewCapturePage.cpp) ----
    void DrawBitmapResource(CDC* dc, int x, int y, int id);
    void DrawHotKeyCaps(CDC* dc, int x, int y, const CString& hotKey);
    // 0 when the file fails to load (it leaves the recent captures), else 1.
    int DrawHistoryThumbnail(CDC* dc, const CString& path, const CRect& area);
    CHistoryThumb* FindHistoryThumb(const CString& path);
    void FreeHistoryThumbs();
    void RemoveSavedCapture(const CString& path);
    void RemoveRecentCapture(const CString& path);
    static int HistoryColumns(int clientWidth);
    static int HistoryRows(int captures, int columns);

    // ---- capture dispatch (VistrelViewCapture.cpp) ----
    // Hot-keys 1005 to 1009 of the main window.
    void OnCaptureHotKey(int hotKeyId) override;
    void ForwardRecorderCommand(int hotKeyId) override;
    // The status balloon was clicked: the captured text opens.
    void ShowCapturedText() override;
    // Takes the main window off the screen unless "Minimize Before Screen
    // Capture" is unticked, the pointer is on another monitor or the window
    // is not on the screen.
    void MinimizeForCapture();
    void OnCaptureRegion();
    void OnCaptureWindow();
    void OnCaptureFullScreen();
    void OnCaptureRepeatLast();
    void OnCaptureRegionZoom();
    void OnQuickCrop();
    void OnShowText();

    // ---- capture completion (VistrelViewTimer.cpp) ----
    // Timer 1 to 4: the document's capture of that kind, then the window
    // restored, the chain, the automatic save and the scroll sizes.
    void CompleteCapture(UINT_PTR timerId);

    // ---- history and recorder (VistrelViewHistory.cpp) ----
    void ToggleHistory();
    bool ShowsHistory() const;
    // A capture of the history is under the pointer.
    bool HistoryItemSelected() const;
    void OpenRecentCapture();
    void FinishRecording();

    // ---- current object and selection (VistrelViewSelection.cpp) ----
    void SetCurrentObject(CDrawObject* object);
    // After an export: no current object, then a repaint (the back buffer
    // built again when rebuild); nothing without a window.
    void ClearCurrentObjectAndRedraw(bool rebuild) override;
    void ClearSelection();
    // Empties the selection and the group without touching the repaint areas.
    void ClearSelectionNoRepaint();
    void SelectObjectById(int animationId);
    void SelectIfInDocument(CDrawObject* object);
    // Shift-click: adds the object to the selection or takes it out.
    void ToggleObjectSelected(CDrawObject* object);
    // The number of members added.
    int SelectGroupMembers(CGroup* group);
    void SelectObjects(const std::vector<CDrawObject*>& objects);
    // Command "Group": the selection becomes a group of the document, one undo step.
    void OnGroup();
    // The selection made a group without an undo step of its own, for
    // commands that group what they made and take their one step after.
    bool GroupSelection();
    void SelectInRect(CRect band);
    void ResizeSelection(CRect target);
    void RotateSelection(int angle, std::optional<double> centreX = std::nullopt,
                         std::optional<double> centreY = std::nullopt);
    void MoveSelectionBy(int dx, int dy);
    // 0, or the number of the handle (1 to 8, 11 to 17) under the client point.
    int HitTestHandles(CPoint point) const;
    void EndToolAction();
    void CancelTool();
    void SetSelectorMode(int page);
    void SetNodeType(int type);
    void AddPolylinePoint(CPoint point);
    void ShowSubpictureOfAll(int n);
    void ConfigureObjectSubpictures(CDrawObject* object, int state, int state1On, int state2On, int off);
    void DropBackBuffer();
    void RefreshObject(CDrawObject* object);
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // Clears the selection and the current object and lets the panes go; 1.
    int DetachFromPanes();

    int GetSelectedCount() const { return static_cast<int>(selectedObjects.size()); }
    bool HasSelection() const { return !selectedObjects.empty(); }
    CDrawObject* GetSelectedAt(int index) const;
    bool IsSelected(const CDrawObject* object) const;
    bool IsInDocument(const CDrawObject* object) const;
    // The union of the selected objects' redraw rectangles (or boxes, when
    // precise) grown by their effects; grown by 4 unless precise.
    CRect GetSelectionRect(bool precise) const;
    // The precise bounds of the selection pushed out by the effects' margins;
    // false, with all four 0.0, when nothing is selected.
    bool GetSelectionExtent(double& left, double& top, double& right, double& bottom) const;

    // ---- repaint and coordinates (VistrelViewSelection.cpp) ----
    void InvalidateObject(CDrawObject* object);
    void InvalidateCanvasRect(CRect rect);
    CPoint CanvasToDevicePoint(CPoint point);
    CRect CanvasToDeviceRect(CRect rect);
    void RefreshIfFast();

    // ---- panes and status (VistrelViewPanes.cpp; the rest filled by the panes' own code) ----
    void UpdatePanes();
    // The undo snapshot of an edit: drawing and timeline in animation mode, else the drawing.
    void SaveUndo();
    // The Push-Back objects are rendered again unless lenses are off.
    void RerenderPushBackIfLenses();
    // The document's other views take this view's current object and selection.
    void SyncOtherViews();
    void UpdateSelectionPanes();
    void ShowSelectionProperties();
    // ---- the Properties pane's edits (VistrelViewAppearance.cpp) ----
    // Writes the pane into the object: every row into the current object,
    // only the changed settings into others. requestedPage is the page the
    // pane asks for next (6, 3 or 0), group the pane's page; 1 when written.
    int ApplyAppearanceTo(CDrawObject* object, bool current, int& requestedPage, int& group);
    // The pane's change reaches the current object, or else the selection in
    // the document's order, as one undoable edit.
    void ApplyAppearanceToSelection(CDrawObject* object);
    // The Properties pane shows no object any more.
    void ForgetPropertiesPane();
    // The depth strip: made at the first update, shown beside a Push-Back
    // current object while the selector is idle, hidden otherwise.
    void CreateLayerStrip();
    void PlaceLayerStrip();
    // The strip's pick: the Push-Back object's depth, its look re-rendered.
    void SetPushBackDepth(int depth);
    // Status pane 0: what the current object is, or "Ready.".
    void ShowObjectStatus();
    // Status pane 1: "RGB (r,g,b)"; 0xFFFFFFFF leaves the pane as it is.
    void ShowColorStatus(COLORREF colour);
    // The floating colour wheel, made at its first show in the lower right corner.
    void ShowColorWheel(int show);
    // The wheel in the client's lower right corner.
    void PlaceColorWheel();
    // Each paint: the wheel shows over a drawing while it is wanted and no
    // drag hides it, and never over the capture page.
    void SyncColorWheel(bool overDrawing);
    void SetColorWheelColor(COLORREF colour);
    // A ruler's drag left it into the view: a new guideline at the view's top
    // (horizontal) or left (vertical) edge follows the mouse from here.
    void StartGuideDrag(int vertical) override;

    // ---- tool modes, subpictures and window messages (VistrelViewToolModes.cpp) ----
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPressEsc();
    afx_msg void OnCaptureChanged(CWnd* taker);
    afx_msg void OnColorWheelCommand();
    afx_msg void OnEditSubpicture(UINT id);
    afx_msg void OnShowHideSubpictures();
    afx_msg void OnSingleFrameButton();
    afx_msg void OnMultiFrameButton();

    // ---- new objects (VistrelViewPlacement.cpp) ----
    void InsertRectangle(CRect rect);
    void InsertRoundRect(CRect rect);
    void InsertStar(CRect rect);
    void InsertEllipse(CRect rect);
    // Keeps an object a tool made (undo, current, repaint).
    void CommitNewObject(CDrawObject* object);
    // An inner rectangle within 2 units of the outer one's width becomes
    // the outer one shrunk by 1.
    void InsertFrame(CRect outer, CRect inner);
    void InsertTorus(CRect outer, CRect inner);
    // Over the stroke points, smoothed into a node path by tool mode 41;
    // nothing for an empty stroke.
    void InsertFreePath(BOOL closed);
    // Over the stroke points; nothing with fewer than 4.
    void InsertPolyline(BOOL closed);
    // Over the three line points; an arrow within one pixel is not made.
    void InsertArrow();
    void InsertText(CPoint point);
    // An empty path asks for the file; centre places it in the middle of the window.
    void InsertImageFile(CPoint point, const CString& path, BOOL centre);
    void InsertAnimatedImageFile(const CString& path);
    // A capture taken in edit mode (R, G, B rows top-down), centred on the
    // canvas and put on the clipboard; false when no object was made.
    bool InsertCaptureObject(const BYTE* rgb, int width, int height);
    // Scroll sizes and zoom follow the document's size.
    void FollowDocumentSize();

    // ---- objects from files and other windows (VistrelViewImport.cpp) ----
    // The character map's glyph as a node path centred on the canvas; it
    // stays uncommitted while the map is open.
    void InsertGlyph(const LOGFONT& font, const CString& text);
    // A frame file filling the canvas; record opens its animation properties.
    void InsertFbfObject(const CString& path, int record);
    void AddFbfObjectToTimeline(CDrawObject* object, int flag);
    // The picture another program pasted, with its alpha, at the canvas origin.
    void InsertClipboardImageFile(const CString& path);
    // The mouse-cursor arrow of the library (with Ctrl its shadowed one) at the point.
    void InsertLibraryArrow(CPoint point);
    // Metafile as objects: mode 1 one package, 2 a group, 3 loose objects;
    // widths below 30 take the canvas width, a package size of 0 is 1000.
    void ImportMetafile(const CString& path, int mode, int width, int packageSize);
    void ImportSvgPaths(const CString& path);

    // ---- objects entering as a transfer record (VistrelViewTransfer.cpp) ----
    // "Duplicate": the current object or the selection, copied a quarter of its size down and right.
    void DuplicateSelection();
    // Dropped objects centred on a window point; the block stays the drag's.
    void DropObjects(HGLOBAL block, CPoint windowPoint);
    // An object file centred on a point (window pixels when said, else canvas units).
    void InsertObjectFile(const CString& path, CPoint point, BOOL windowPixels);
    // A library object file where it was stored; several objects become a group.
    void InsertLibraryObjectFile(const CString& path);
    // The current and the selected objects as "clipboard.png"; empty with neither.
    CString SelectionToPngFile();
    static BOOL FileExists(const CString& path);
    // What every reader does with what it read (reader: a TransferReader);
    // point is where drops and object files are centred, in canvas units.
    void FinishTransfer(const std::vector<CDrawObject*>& objects, int reader, CPoint point);
    // The selection read from an object file becomes a group.
    void GroupTransferred();

    // ---- path, combine and conversion commands (VistrelViewPathCommands.cpp) ----
    // The fill rule of a combined shape: 0 XOR, 1 union, 2 the original booleans.
    void SetCombineMode(int mode);
    // Splits the current object into its combined parts (byParts) or its
    // sub-paths; the numbers of parts that could not be kept stay counted.
    void SplitCurrentObject(BOOL byParts);
    void OnUncombine();
    void OnSeparatePolynome();
    void OnBreakApartCombined();
    void OnCreateSingleShape();
    void OnConvertTextToPolynome();
    void OnConvertToPolynomeTraced();
    void OnConvertToPolynome();
    void OnConvertToEnvelope();
    void OnVectorize();
    void OnConvertToBitmapAsk();
    void OnSnapshotFromObject();
    void OnBreakPath();
    void OnClosePath();
    void OnAddOutline();
    void OnIncreasePolyCount();
    void OnResetTransformation();
    // The fill-rule rows: id to the combine mode.
    afx_msg void OnFillRuleCommand(UINT id);
    // The canvas under the object (everything from the back up to it) baked
    // into its bitmap; false when nothing could be rendered.
    bool SnapshotUnderObject(CDrawObject* object);

    // ---- node, history, selection and document commands (VistrelViewCommands.cpp) ----
    // The shape tool holds a current object and a node under the pointer.
    bool HasHitNode() const;
    void OnBreakApartNode();
    void OnSharpNode();
    void OnSmoothNode();
    void OnDeleteNode();
    // Undo (or Redo): playback stops, the selection goes, the timeline
    // follows a restored timeline.
    void StepHistory(bool undo);
    void OnEditUndo();
    void OnEditRedo();
    void OnSelectAll();
    void OnSnapToGrid();
    void OnMinimizeBeforeCapture();
    void OnHideObjectsAbove();
    // The zoom box's text as a percentage: trailing blanks and "%" cut, 50..800.
    static int ZoomPercentFromText(const CString& text);
    void ApplyZoomText(const CString& text);
    afx_msg void OnZoomCombo(NMHDR* header, LRESULT* result);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnNewDocumentSnapshot();
    void OnDragDropTray();
    void OnCancelPackageEdit();
    void EnterEditMode();
    void OnImport();
    void OnImportSvgPaths();
    // "Loadwmf": a metafile or an SVG file read into the drawing.
    void OnLoadVector();

    // ---- printing (VistrelViewPrint.cpp) ----
    // Edit mode with the canvas fitted to the objects at 100 %.
    void PreparePrinting();
    void OnPrintCommand();
    void OnPrintPreviewCommand();
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;
    void OnEnhancedPrint();

    // ---- capture picture, animation mode, export frame, activation (VistrelViewModeCommands.cpp) ----
    void OnQuickNote();
    // Runs an Extras tool of the program's "Extras" folder on the raw capture.
    void RunExtrasTool(const CString& fileName);
    void OnExtrasPlimsor();
    void OnExtrasQadrel();
    void OnScreenRecorder();
    void OnToggleAnimationMode();
    void OnChangeFrameSize();
    void OnAutoCaptureKeyframes();
    void ToggleAnimationFrame();
    void OnExportCrop();
    void OnAnimationExportFrame();
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    // The view that became active last (null once it closed).
    static CVistrelView* GetActiveVistrelView();
    static void ForgetActiveView(CVistrelView* view);

    // ---- the drag-and-drop tray's file (VistrelViewDragOut.cpp) ----
    // The tray's file: 0 PNG, 1 SVG, 2 Illustrator (a capture is always a
    // PNG); empty when there is nothing to write or the write failed.
    CString MakeDragOutFile(int kind);
    // ---- copy and paste (VistrelViewClipboard.cpp) ----
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnCopyAsBitmap();
    afx_msg void OnCopySelectionAsDib();
    afx_msg void OnCopySelectionAsPng();
    afx_msg void OnCopySelectionAsFileHandle();
    afx_msg void OnCopySelectionAsVector();
    afx_msg void OnEditPaste();
    afx_msg void OnPasteAsBitmap();
    afx_msg void OnPasteAttributes();
    afx_msg void OnPasteInside();
    // The document's capture-mode paste of records: pasted, then the canvas trimmed to the drawing.
    void PasteAndTrimCanvas(HGLOBAL records);

    // ---- package, clone, library and print services (VistrelViewPackageServices.cpp) ----
    // A package or clone picture becomes a fifth-size tinted preview.
    void CompactPackage(CDrawObject* object);
    // A random clone number no object of the drawing carries, never 0.
    int NewCloneNumber();
    // Brings an open editor of the package object to the front; false without one.
    bool ActivatePackageEditor(CDrawObject* object);
    // "Update && Close": the drawing goes back into the parent's package object, then the editor closes.
    afx_msg void UpdatePackageInParent();
    // 50 x 50 24-bit BMP thumbnails of an object (on white, or with checkerboard
    // on grey checks) and of the selected objects on white.
    void SaveObjectThumbnail(CDrawObject* object, const CString& path, BOOL checkerboard);
    void SaveObjectsThumbnail(const std::vector<CDrawObject*>& objects, const CString& path);
    // The object's frame file copied into the per-user cache; the object then names it bare.
    void CopyFbfToCache(CDrawObject* object);
    // The drawing on white, and a 24-bit buffer, as a screen bitmap the wrapper takes.
    BOOL RenderDrawingToBitmap(CBitmap& bitmap);
    // ---- styles (VistrelViewStyle.cpp) ----
    // The styles pane's pick: a paint-style preset (tab 6) for the whole
    // drawing, or a ".sty" style's group of settings for the current object
    // or each selected object; with neither, the style becomes the default
    // for new objects (or, a text style, for new texts). index: the item's
    // position in the pane's list, counted from 0. A style file that does not
    // read whole changes nothing.
    void ApplyStyle(const CString& path, int tab, int index);
    // The style object of the tab made from the style source object, written
    // to path with its thumbnail; false (nothing written) without one or when
    // the file cannot be written.
    bool WriteStyleItem(const CString& path, int tab);
    // What a new style is taken from: the current object, else the first
    // selected object; null with neither.
    CDrawObject* StyleSourceObject() const;

    // ---- the object library (VistrelViewLibrary.cpp) ----
    // The current object, or else the selection in stacking order, written to
    // path as a library object file with its thumbnail; frame files the
    // objects play are copied into the cache first. False without objects or
    // when the file cannot be written.
    bool WriteLibraryItem(const CString& path);
    // Whether any object Add to Library would store plays a frame file.
    bool LibraryItemPlaysFrameFile() const;
    // The objects Add to Library stores: the current object, or else the
    // selection in stacking order.
    std::vector<CDrawObject*> LibraryItemObjects() const;
    // The library commands of the canvas and of the panes' menus.
    afx_msg void OnAddToLibrary();
    afx_msg void OnAddToStyles();
    afx_msg void OnReplaceLibraryObject();
    afx_msg void OnReplaceStyle();
    afx_msg void OnInsertAfterObjects();
    afx_msg void OnInsertAfterStyles();
    afx_msg void OnDeleteFromLibrary();
    afx_msg void OnDeleteStyle();
    afx_msg void OnReinstallFactoryObjects();
    afx_msg void OnReinstallFactoryStyles();
    afx_msg void OnRewriteObjects();
    BOOL RgbToBitmap(const BYTE* rgb, int width, int height, CBitmap& bitmap);

    // ---- appearance commands (VistrelViewAppearance.cpp) ----
    afx_msg void OnEdgeMode(UINT id);
    afx_msg void OnChangeColor();
    afx_msg void OnChangeOutline();
    afx_msg void OnResetTexture(UINT id);
    afx_msg void OnResetPerspective();
    afx_msg void OnResetCropSqueeze();
    afx_msg void OnRemoveBitmapLayer();
    afx_msg void OnRemovePaintLayer();
    afx_msg void OnResizeBitmapLayer();
    afx_msg void OnTransparencyFromIntensity();
    afx_msg void OnWhiteTransparency();
    afx_msg void OnTransparencyFromFace();
    afx_msg void OnPaintTool(UINT id);
    afx_msg void OnPaintNewBitmap();
    // Texture size, angle, perspective and offset back to their defaults.
    static void ResetTextureTransformations(CDrawObject& object);

    // ---- object dialogs, effects and pages (VistrelViewObjectDialogs.cpp) ----
    afx_msg void OnAdvancedProperties();
    afx_msg void OnRotateDialog();
    afx_msg void OnShiftColor();
    afx_msg void OnDrawSignature();
    afx_msg void OnShapeTorvane();
    afx_msg void OnFbfProperties();
    afx_msg void OnAttachOptionsPane();
    afx_msg void OnFadeInKeyframes();
    afx_msg void OnClearAnchor();
    afx_msg void OnStartNewPdf();
    afx_msg void OnAddPdfPage();
    afx_msg void OnManagePdfPages();
    afx_msg void OnSavePdf();
    // The writing keyframes on an object from the Timeline pane's frame:
    // shown at once, drawn over 15 frames.
    void AddWritingKeyframes(CDrawObject* object);
    // The signature's strokes as a node path, current; null without points.
    CDrawObject* InsertSignature(const CStrokeList& strokes);

    // ---- package and clone commands (VistrelViewPackages.cpp) ----
    afx_msg void OnCreatePackage();
    afx_msg void OnUnpackPackage();
    afx_msg void OnReloadPackage();
    afx_msg void OnEditInsidePackage();
    afx_msg void OnClonePackage();
    afx_msg void OnCompactPackages();
    // Reload with a choice of the reload dialog (0 keep the aspect, 1 the
    // package's aspect, 2 its original size) and its "Reset All".
    void ReloadPackage(CDrawObject* package, int choice, BOOL resetTextures);

    // ---- drops (DEDropTarget.cpp) ----
    // Files from the file manager, each placed by its extension or by the type probe.
    void OnDropFiles(HDROP drop);
    afx_msg LRESULT OnDropFilesMessage(WPARAM wParam, LPARAM lParam);
    // The view's drop target, made and registered once on its window.
    void RegisterDropTarget();

    // ---- scroll sizes and frame status (VistrelViewScroll.cpp) ----
    void UpdateScrollSizes();
    void ShowFrameSizeStatus();
    // The name of a video frame size, or "w x h".
    static CString FrameSizeText(CSize size);
    // Fits the canvas to the objects and follows the new size.
    void RefitCanvas();
    // The document's guideline settings.
    void EditGuidelines() override;

    // ---- command states (VistrelViewCommandStates.cpp; the rules in CommandStates.cpp) ----
    // Update queries of commands with a rule are answered by the rule, once
    // the command has a handler on the view's route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Whether the view or its document runs the command.
    bool HandlesCommand(UINT id);
    // The zoom as "%d%%" in every zoom combo of the main window's bars.
    void WriteZoomComboText();

    // ---- display modes, zoom and view commands (VistrelViewDisplay.cpp) ----
    // Full render, lenses off, wireframe: each drops the back buffer.
    void OnRenderQuality(UINT id);
    // TV safe area and the big timecode are written to the profile on each toggle.
    void OnTvSafeArea();
    bool ShowsSafeArea() const { return showSafeArea != 0; }
    bool ShowsSlices() const { return showSlices != 0; }
    bool MinimizesForCapture() const { return minimizeForCapture != 0; }
    bool BlueprintOnTop() const { return blueprintOnTop != 0; }
    bool DrawsWireframe() const { return renderMode != 0; }
    void OnToggleSlices();
    void ToggleTimecode();
    void OnShowTimeline();
    // The percent a zoom step lands on: the scale in tenths rounded half up,
    // moved by tenths, within 50 to 800.
    static int ZoomStepPercent(float scale, int tenths);
    void OnZoomStep(UINT id);
    void OnOriginalSize();
    void OnZoomTool();
    void OnPickTransparentColor();
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    // The frames of the current object's frame file as bitmap objects in its place.
    void OnExtractFrames();
    // The object library pane's folder browse; the texture animation of the current object.
    void OnBrowseForObjects();
    void OnAnimateTexture();

    // ---- the mouse (VistrelViewMouse.cpp; one row per tool mode in ToolModeTable.cpp) ----
    // A mouse message as the tools see it: flags, client point, canvas point.
    using MouseInput = ToolInput;
    // The tool of the current mode, which the mouse messages go to.
    CanvasTool& CurrentTool();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    CPoint ClientToCanvas(CPoint client);
    // The parts of the snapping rule a tool applies, in this order.
    enum SnapRule : int { SNAP_ORIGIN = 1, SNAP_FAR_EDGE = 2, SNAP_GRID = 4, SNAP_GUIDES = 8 };
    CPoint SnapPoint(CPoint point, int rules, int margin = 0, CSize size = CSize(0, 0)) const;
    // One grid coordinate: toward zero to the nearest multiple of the grid.
    static int SnapToGridValue(int v, int grid);
    // After an edit: the undo snapshot of the mode's kind, then the push-back objects.
    void SaveEditSnapshot();
    void BeginDrag();
    void EndDrag();
    void UpdateToolCursor();
    void ShowRectStatus(const CRect& rect);
    void ShowObjectBoxStatus();
    // Pane 1 shows the current object's colour, or is emptied.
    void ShowColorStatus();
    // Keyframes at the Timeline pane's frame of what an edit changed, in a
    // lane (0 motion, 1 size, ...), when the timeline captures them.
    void RecordKeyframes(int lane, int flag);
    // One keyframe of the object's look now (VistrelViewKeyframes.cpp).
    void StoreKeyframe(CDrawObject* object, int frame, int lane);
    // A keyframe of an object, which gets a track first when it has none
    // (then 2, else -1; -1 also while a package is being edited).
    int AddObjectKeyframe(CDrawObject* object, int frame, int lane);
    // The Timeline pane's "Add Keyframe" and "Split" for the selection or the current object.
    void AddSelectionToTimeline(int frame, int lane);
    // The Timeline pane's deletions; each refreshes the animated objects and takes a keyframe snapshot.
    void DeleteKeyframe(int trackId, int frame, int lane);
    void DeleteKeyframes(const CArray<CKeyFR*, CKeyFR*>& keyframes);
    void DeleteKeyframesInRange(int firstFrame, int lastFrame, int trackId, int paneFrame, int lane);
    // After objects were packed into one: tracks of objects that went are dropped.
    void PruneTracksAndRefresh();
    // "Animated Texture" for the current object, or the object of the track
    // when none is current (VistrelViewTexture.cpp): its Color keyframes
    // around the Timeline pane's frame take the dialog's engine and textures.
    void AnimateTexture(int trackId);

    // ---- frames and playback (VistrelViewPlayback.cpp; timers 15 to 18) ----
    // Shows the drawing at a frame; flag 1 (scrubbing) skips lens-flare re-renders.
    void GoToFrame(int frame, int flag);
    void RefreshAnimatedObjects();
    // Stops playback and shows the frame once the pane's requests pause (timer 17).
    void RequestGoToFrame(int frame, int flag);
    // Starts playback in animation mode, or stops it when it runs.
    void PlayPause(int startFrame, BOOL rewind);
    void StopPlayback();
    void PlaybackTick();
    void PlaybackRewind();
    // The Timeline pane's scene change (the document's current scene is set)
    // and its "Remove Animation Data".
    void SwitchScene();
    void RemoveObjectTrack(int trackId);
    // The animation-size dialog; the Timeline pane follows the animation mode.
    void ShowAnimationSettings();
    // The Timeline pane's display switches.
    int ShowsOnionSkin() const override { return onionSkin; }
    void ToggleOnionSkin() override { onionSkin = !onionSkin; }
    int PlaysRealTime() const override { return playRealTime; }
    void TogglePlayRealTime() override { playRealTime = !playRealTime; }
    int ShowsTimecode() const override { return showTimecode; }
    // The clock playback measures frames with, in milliseconds; tests stand their own.
    virtual std::int64_t NowMs() const;
    virtual void ArmViewTimer(UINT_PTR id, UINT milliseconds);
    virtual void DisarmViewTimer(UINT_PTR id);
    bool IsPaintSlow() const;

    // ---- keys (VistrelViewKeys.cpp) ----
    // Space plays or stops (Ctrl+Space from the Timeline pane's frame,
    // looping); never consumes the key.
    BOOL PreTranslateMessage(MSG* msg) override;
    // For the pre-translation of docked panes that are dialogs: TRUE when an
    // accelerator key was handed to the canvas view, result then being the
    // pane's answer; FALSE leaves the key to the pane.
    static BOOL PreTranslatePaneKey(BOOL& result, MSG* msg, CVistrelView* view);
    BOOL TranslatePaneKey(BOOL& result, MSG* msg) override { return PreTranslatePaneKey(result, msg, this); }
    // Keys a pane keeps for its own fields.
    static bool IsPaneOwnKey(UINT key);

    // ---- the fixed frame ----
    // Drops the fixed frame (in animation mode it becomes the canvas; VistrelViewModeCommands.cpp).
    void RemoveFixedFrame();

    // ---- editing overlays (VistrelViewOverlays.cpp): inverting, drawn twice to erase ----
    void DrawRubberRect(const CRect& rect);
    void DrawSelectionMoveBand(CPoint topLeft);
    void DrawGuideBand(int position, BOOL vertical);
    void DrawMoveOutline(CDrawObject* object, BOOL erase);
    // The object's outline turned by angle degrees about (cx, cy); centreMark rings its box centre.
    void DrawRotateBand(CDrawObject* object, int angle, double cx, double cy, BOOL centreMark);
    // Every selected object's outline turned about (cx, cy), the centre ringed once.
    void DrawSelectionRotateBand(int angle, double cx, double cy);
    void DrawDragPreviewOnClient(CDrawObject* object);
    // Repaints the current object's node marks after a path tool moved a node.
    void DrawNodeOverlay();
    // The eight standard handles of a canvas rectangle into handleRects 1 to 8.
    void LayoutStandardHandles(const CRect& rect, BOOL middle);
    void DrawSelectionFrame(CDC* dc, const CRect& rect, int number, BOOL handles, BOOL middle);
    void DrawSelectionHandles(CDC* dc);

    // ---- on-canvas editors (VistrelViewEditors.cpp; squeeze and crop in tools/RectHandleEditor.cpp); rectangles in canvas units ----
    // A dial's knob point for a value; angles in degrees, the maximum 0 taken as 1.
    CPoint DrawDial(CDC* dc, const CString& label, CPoint centre, int radius, double value, double maximum,
                    double start, double sweep, BOOL ticks);
    // A slider's knob point, drawn from origin - (x0, y0) to origin - (x0 + dx, y0 + dy).
    CPoint DrawSlider(CDC* dc, const CString& label, CPoint origin, double value, double maximum, int x0, int dx,
                      int y0, int dy);
    // A label on white; "%s %d" of text and number unless the number is negative.
    void DrawValueLabel(CDC* dc, const CString& text, CPoint point, int number);
    // An 11 x 11 knob whose handle (number 1 to 8 or 11 to 17) is the knob grown by 2.
    void DrawKnob(CDC* dc, CPoint point, COLORREF colour, int handle);
    void DrawRaysEditor(CDC* dc, CDrawObject* object);
    void DrawLensEditor(CDC* dc, CDrawObject* object);
    void DrawLightEditor(CDC* dc, CDrawObject* object);
    // Makes a light of the current object (or of the selection) the edited one.
    void SelectLight(int index);
    void DrawGradientHandles(CDC* dc, CDrawObject* object);
    void DrawPerspectiveEditor(CDC* dc, CDrawObject* object);

    // ---- creation tools (VistrelViewCreateTools.cpp) ----
    // Back to the object selector: capture released, mode and step 0, the
    // current object refreshed (or the view repainted for a selection).
    void ResetTool();
    // Square with the side of the larger signed difference from rect's first corner.
    static CRect ShiftSquare(const CRect& rect);
    // Inverting preview: an ellipse or rounded rectangle over rect.
    void DrawShapeBand(const CRect& rect, int mode);

    // ---- the selector's effect handles (VistrelViewEditTools.cpp) ----
    // The selector's drag of a lens dial or a flare handle; false when the
    // object has no such handles.
    bool EffectHandleMove(const MouseInput& in);
    // The two dial mappings of the effect handles.
    static double AngleToValue(CPoint c, CPoint p, double most, int offset, int range);
    static double DistanceToValue(CPoint c, CPoint p, double most, double xOffset, double xScale, double yOffset,
                                  double yScale);

    // ---- place inside (VistrelViewPlaceInside.cpp) ----
    afx_msg void OnPlaceInside();
    // The line from the start point to the pointer, its arrow at the pointer (inverting).
    void DrawReverseArrowBand(CPoint point);

    // ---- wheel and small commands (VistrelViewToolSettings.cpp) ----
    void OnDecreaseLineWidth();
    void OnIncreaseLineWidth();
    // One line-width step of the current open path; the new width, or 0 when nothing changed.
    int StepLineWidth(int step);
    BOOL OnLensKindCommand(UINT id);
    void SetLensKind(int kind);
    // One wheel notch over a text object: size within 10..100.
    static double SteppedTextSize(double size, int delta);
    // Capture mode: the on percentages of the three resize presets by 2 (Ctrl 10).
    void StepCapturePercentages(int delta, bool control);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    // ---- tool commands (ToolCommands.cpp) ----
    BOOL OnToolCommand(UINT id);
    // Makes the command the visible button of its fly-out group.
    void SetFlyoutButtonIcon(int group, UINT id);

    // ---- the mouse state shared with the tools ----
    ToolDragState& Drag() { return drag; }
    const ToolDragState& Drag() const { return drag; }
    int ToolMode() const { return drag.toolMode; }

    // ---- the view's state as other classes read it; the tools' few writes by name ----
    CDrawObject* CurrentObject() const { return currentObject; }
    // The current object alone: the selection, the panes and the repaint
    // areas stay as they are (a tool's press before its drag decides).
    void SetCurrentObjectOnly(CDrawObject* object) { currentObject = object; }
    const std::vector<CDrawObject*>& SelectedObjects() const { return selectedObjects; }
    CGroup* SelectedGroup() const { return selectedGroup; }
    void SetSelectedGroup(CGroup* group) { selectedGroup = group; }
    void SetCurrentLensKind(int kind) { currentLensKind = kind; }
    // The canvas area of the current object that the next repaint covers.
    const CRect& CurrentBounds() const { return currentBounds; }
    void SetCurrentBounds(const CRect& area) { currentBounds = area; }
    void AddToCurrentBounds(const CRect& area) { currentBounds |= area; }
    // The area a repaint still owes.
    const CRect& PendingRedraw() const { return pendingRedraw; }
    void ClearPendingRedraw() { pendingRedraw.SetRectEmpty(); }
    void RebuildBackBufferAtNextPaint() { rebuildBackBuffer = 1; }
    int LensesOff() const { return lensesOff; }
    int SnapsToGrid() const { return snapToGrid; }
    int MatesBorders() const { return mateBorders; }
    // The colour wheel is wanted, and a drag hides it while it lasts.
    int ColorWheelShown() const { return colorWheelShown; }
    void SetColorWheelShown(int shown) { colorWheelShown = shown; }
    void SetColorWheelSuppressed(int suppressed) { colorWheelSuppressed = suppressed; }
    // New texts take a picked text's size, weight and slant.
    void TakeTextLook(double size, bool bold, bool italic);
    // The windows the view owns; null while not made.
    CColorWheelDlg* ColorWheel() const { return colorWheel.get(); }
    CLiquifyDlg* LiquifyEditor() const { return liquifyDlg.get(); }
    CBubble* Bubble() const { return bubble.get(); }

    // ---- arrangement and delete commands (VistrelViewArrange.cpp) ----
    // Deletes an object of the drawing; it leaves the selection and stops being current.
    void DeleteObject(CDrawObject* object);
    void OnSendToBack();
    void OnBringToFront();
    void OnBringForward();
    void OnSendBackward();
    // 32832 to 32835: the selection lined up on one edge of the union of its boxes.
    void OnAlign(UINT id);
    void OnAlignCenter();
    void OnCenterOnPage();
    // 32818 to 32821 and 33112 to 33115; with Ctrl held the step is the grid size.
    void OnNudge(UINT id);
    void NudgeCommand(UINT id, bool control);
    void NudgeOrResize(int dx, int dy, BOOL resize);
    void FlipObject(CDrawObject* object, int vertical);
    void FlipSelection(int vertical);
    void OnFlipHorizontal();
    void OnFlipVertical();
    void OnNextObject();
    void OnPreviousObject();
    // Command "Ungroup": the selected group goes, one undo step.
    void OnUngroup();
    void OnShowAllObjects();
    void OnLockObject();
    void OnDelete();
    // Deletes the current object, else the selection, with one undo step;
    // false when nothing was deleted (nothing there, or the user kept an
    // animated object).
    bool DeleteCurrentOrSelection();
    void OnRotateLeft();
    void OnRotateRight();
    void RotateCurrentOrSelection(int angle);
    void OnSetAnchor();
    void OnMoveToAnchor();
    // The objects of a command that acts on the selection in drawing order,
    // or on the current object when nothing is selected.
    std::vector<CDrawObject*> SelectionInDrawingOrder() const;
    // Which of the two a command edits when there are both.
    enum class EditFirst { Current, Selection };
    // A command's edit of the current object or of every selected object in
    // drawing order (all of them at once by editAll when given); then the
    // current object is set again for its new bounds, the undo step is taken
    // when asked, the back buffer is dropped, which repaints the canvas, and
    // the panes follow. False when there was nothing to edit.
    bool EditCurrentOrSelection(EditFirst first, const std::function<void(CDrawObject&)>& edit,
                                const std::function<void(const std::vector<CDrawObject*>&)>& editAll = nullptr,
                                bool undoStep = true);

    // ---- outline commands and tracing round trips (VistrelViewOutline.cpp) ----
    // True for no object or one that is not a bitmap object.
    bool TraceBitmapObject(CDrawObject* object);
    void SimplifyObject(CDrawObject* object);
    void ShrinkObject(CDrawObject* object);
    void InflatePoly(CDrawObject* object);
    // Boolean code 0 to 5 over the selection, into its first object.
    void CombineSelection(int code);
    // Mode 0 to 5: the first selected object laid along the second's outline.
    void FitToPath(int mode);

    // ---- text, fit-to-path and swatch commands (VistrelViewText.cpp) ----
    void OnEditText();
    // 33037 to 33042: FitToPath in modes 0 to 5.
    void OnFitToPathMode(UINT id);
    void OnTextFollowPath();
    void OnResetTextEnvelope();
    void OnImportFont();
    void OnAddColorSwatch();
    // The character map on a font file, inserting into this view; modal.
    void OpenCharacterMap(const CString& fontPath);
    // Repaints now, then draws the object's outline and start marker over the canvas.
    void ShowObjectOutline(CDrawObject* object);
    void OnBooleanCommand(UINT id);
    void OnInflatePoly();
    void OnShrinkPoly();
    void OnSimplifyNoCombine();
    void OnCombineAndSimplify();
    void OnCutWithTopObject();
    void OnFromTopObject();
    // Into one bitmap object; see VistrelViewOutline.cpp.
    void MergeToBitmap(BOOL deleteSources, BOOL commit);
    void OnConvertToBitmap();
    void OnCreateFromObjects();

    // ---- bitmap adjustments (VistrelViewBitmapCommands.cpp) ----
    // Renders the current object again and makes it current: the canvas as a
    // dialog's preview.
    void RerenderCurrentObject();
    void OnAutoLevels(UINT id);
    void OnDesaturate();
    void OnInvertColors();
    void OnInvertAlpha();
    void OnSharpenStep(UINT id);
    void OnOilPainting();
    void OnPopArt();
    void OnTorvane();
    void OnReduceColors();
    void OnBrightnessContrast();
    void OnHueSaturation();
    void OnGaussianFilter(UINT id);
    void OnLevels();
    void OnTweak();
    void OnAdjustTransparency();
    void OnApplyBitmapChanges();
    void OnTraceBitmapChanges();
    void OnResetBitmapTransformation();
    void OnMakeCropPermanent();
    void OnUpdateFromOriginal();
    void OnRandomTexture();
    void OnMakeTexture();

    // ---- bitmap operations between objects (VistrelViewBitmapObjects.cpp) ----
    // The first two selected objects in drawing order; false (with the message)
    // when the bottom one is not a bitmap object.
    bool ChooseBottomAndTop(CDrawObject*& bottom, CDrawObject*& top, const char16_t* message);
    void OnCropBitmapToObject();
    void OnMaskFromObject(UINT id);
    void TransparencyFromObject(int inverted);
    void OnFromTopObjectInverted();
    void OnBitmapShadow();
    void OnTraceShape();
    void OnColorLayers(UINT id);
    // The colour trace (separation false) or separation of the current bitmap
    // object into a group of one-colour layers above it.
    void MakeColorLayers(bool separation);

    // ---- object edits (VistrelViewEdit.cpp) ----
    void ColorCorrectObject(CDrawObject* object);
    // The source (a bitmap's own pixels, anything else as it renders) or the
    // selection becomes the target's paint layer.
    void RenderObjectIntoBitmap(CDrawObject* source, CDrawObject* target);
    void RenderSelectionIntoObject(CDrawObject* target);
    // Tool mode 28 over a linear, radial or bilinear transparency gradient.
    void EditTransparencyGradient();
    // Closing the liquify editor: its warp dropped (Cancel), kept (Apply), or
    // dropped with the envelope it gave the object. Each renders the object,
    // shows the scroll bars, leaves the liquify tool and takes a snapshot.
    void CancelLiquify();
    void ApplyLiquify();
    void RemoveLiquifyEnvelope();
    void CloseLiquify(bool focusView);
    // Liquify (33142): opens the editor over the view for the current object,
    // or drops an open one's edit (VistrelViewLiquify.cpp).
    afx_msg void OnLiquify();
    // The Timeline pane's "Lock Object on Canvas" for a track.
    void ToggleTrackObjectLock(int trackId);
    void OnColorCorrection();

    // ---- subpictures (VistrelViewSubpictures.cpp) ----
    void SetSubpicture(int n);
    void OnSubpicture(UINT id);

    // ---- the canvas's right-button menus (VistrelViewContextMenu.cpp) ----
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    // The menu resource the context menu shows in the view's state.
    UINT ContextMenuId() const;

    // ---- colour wheel ----
    // The wheel's colour as the fill of the current object or, without one,
    // of every selected object; one undo step (VistrelViewEdit.cpp).
    void ApplyColorWheelColor();

    // ---- blueprint and canvas commands (VistrelViewBlueprint.cpp) ----
    // Stores the blueprint's offset in the document and repaints.
    void SetBlueprintOffset(CPoint offset);
    afx_msg void OnLoadBlueprintFromFile();
    afx_msg void OnLoadBlueprintFromObject();
    afx_msg void OnCenterBlueprint();
    afx_msg void OnPositionBlueprint();
    afx_msg void OnFitCanvasToBlueprint();
    afx_msg void OnConvertBlueprintToObject();
    afx_msg void OnRemoveBlueprint();
    afx_msg void OnToggleBlueprint();
    afx_msg void OnOverlayBlueprint();
    afx_msg void OnMateCanvasBorders();
    afx_msg void OnTrimCanvas();
    afx_msg void OnTrimCanvasPadded();
    afx_msg void OnCropCanvas();
    // Moves every object by -corner and makes the canvas the rectangle's size.
    void MoveCanvasTo(const CRect& area);
    // Trims the canvas to the objects grown by padding, or says why not.
    void TrimCanvasToObjects(int padding);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The first refresh after the view opens (timer 10, once): compacted
    // package objects and their linked clones are built again, the project
    // saved again when it can be, then the notes shown on load
    // (VistrelViewRebuild.cpp).
    virtual void OnFirstRefresh();

    afx_msg void OnTimer(UINT_PTR id);
    // Arms a one-shot capture timer with the document's delay; tests stand a
    // clock of their own in its place.
    virtual void StartCaptureTimer(UINT_PTR id);
    // Whether the pointer is on another monitor than the main window.
    virtual bool PointerOnOtherMonitor(CWnd* mainWindow);
    DECLARE_MESSAGE_MAP()

private:
    // What only the view's own member functions use.
    // ---- tool state ----
    ToolDragState drag;
    int cursorOverride = 0;
    // A run of keyboard nudges of the same objects is one undo step: the
    // snapshot the run took last and the objects it moved.
    const void* nudgeSnapshot = nullptr;
    std::vector<CDrawObject*> nudgeObjects;
    int paintTransparency = 0;
    int gradientHandlesShown = 0;
    int rightButtonUsed = 0;

    // ---- objects and selection ----
    CDrawObject* currentObject = nullptr;
    std::vector<CDrawObject*> selectedObjects;
    CGroup* selectedGroup = nullptr;
    int currentLensKind = 0;
    CRect currentBounds{0, 0, 0, 0};
    CRect pendingRedraw{0, 0, 0, 0};

    // ---- colour wheel ----
    OwnedWindow<CColorWheelDlg> colorWheel;
    int colorWheelShown = 0;
    int colorWheelSuppressed = 0;

    // ---- new texts ----
    LOGFONT textFont{};
    struct TextSettings {
        int value1 = 0;
        int value2 = 0;
        double size = 20.0;
        int value3 = 0;
    } textSettings;

    // ---- editors and notes ----
    OwnedWindow<CLiquifyDlg> liquifyDlg;
    OwnedWindow<CScreenRecorderDlg> screenRecorder;
    OwnedWindow<CBubble> bubble;

    // ---- painting ----
    // The objects the last edit-mode paint drew, in order.
    std::vector<CDrawObject*> drawnObjects;
    int rebuildBackBuffer = 0;
    double lastPaintMs = 200.0;
    BYTE lensesOff = 0;
    int snapToGrid = 0;
    int mateBorders = 0;
    OwnedWindow<CXRAYLayers> layerStrip;
    // At canvas resolution, one pixel per canvas unit, over the visible canvas
    // rectangle whose top-left is backBufferOrigin.
    std::unique_ptr<CBitmap> backBuffer;
    int backBufferSize[2] = {0, 0};
    CPoint backBufferOrigin{0, 0};
    COLORREF backBufferMargin = 0;  // the colour around the page it was made on
    CDrawObject* backBufferObject = nullptr;
    int showSlices = 0;
    int showSafeArea = 0;
    int showTimecode = 0;
    CPen guidePen;
    CPen activeGuidePen;
    CRulerBar* activeRuler = nullptr;
    BYTE blueprintOnTop = 0;
    int renderMode = 0;
    CRect hotKeyButtonRect{0, 0, 0, 0};
    CRect startupButtonRect{0, 0, 0, 0};
    CFont uiFont;
    // Where the start page's parts lay when it was last painted; the two
    // button rectangles above are its buttons.
    CStartPageLayout startPage;

    // ---- capture mode and the start page ----
    int minimizeForCapture = 1;

    // ---- animation playback ----
    int currentFrame = 0;
    int playing = 0;
    int playRealTime = 1;
    int onionSkin = 0;
    int playFrame = 0;
    int playLastFrame = 0;
    int goToFlag = 0;
    // When the deferred go-to shows its frame at the latest; -1 when no request waits.
    std::int64_t goToLatestMs = -1;
    // When the last deferred go-to began to show its frame; -1 before the first.
    std::int64_t goToShownMs = -1;
    // When it had shown that frame: a slow frame is no pause in the scrub.
    std::int64_t goToDoneMs = -1;
    std::int64_t playStartMs = 0;
    int playFirstFrame = 0;
    int playRewind = 0;

    // ---- new objects ----
    int roundRectRadius = 100;
    int starParam1 = 6;
    int starParam2 = 4;
    COLORREF newShapeColor = 0x0000FF;
    int newShapeWidth = 6;
    COLORREF newTextColor = 0;
    std::unique_ptr<CDrawObject> textStyleDefaults;
    // What a style picked with nothing selected set for new objects and new
    // texts (fill, colour settings, bevel); null until one did.
    std::unique_ptr<CDrawObject> objectStyleDefaults;

    // ---- transfer and printing ----
    OwnedWindow<CDEDropTarget> dropTarget;
    FinePrintSettings printSettings;
    int enhancedPrint = 0;

    // One tool per mode, made with the view; the mouse goes to the current one.
    std::unique_ptr<ToolBox> tools;
    // Outside edit mode the mouse goes here.
    std::unique_ptr<CapturePageMouse> capturePageMouse;
    // The windows off the screen for a capture and back.
    std::unique_ptr<CaptureWithdrawal> captureWithdrawal;
    std::unique_ptr<CaptureHistoryGrid> historyGrid;
    static constexpr UINT kCloseFromRulerMessage = WM_APP + 0x185;
    CRect ClientCanvasRect(CDC* dc) const;
    void DrawEditCanvas(CDC* dc);
    void DrawFramesAndOverlays(CDC* dc);
    void DrawCaptureMode(CDC* dc);
    void DrawStartPage(CDC* dc, const CRect& client);
    // The rulers measure a drawing: shown in edit mode, not over the start
    // page or a capture.
    void ShowRulersForMode();
    bool ObjectMeets(const CDrawObject& object, const CRect& area) const;
    void DrawOneObject(CDC* memory, CDrawObject* object, const CRect& area);
    // The bitmap a paint composes the drawing in, at least size large.
    CBitmap* ComposeBitmap(CSize size);
    void CloseFromRuler();

    void ReadSettings();
    // New objects: shape defaults, then kept (CommitNewObject) or dropped.
    void ApplyShapeDefaults(CDrawObject* object) const;
    void DiscardNewObject(CDrawObject* object);
    // The client area's centre in canvas units.
    CPoint ClientCentreOnCanvas();

    std::unique_ptr<CBitmap> composeBitmap;
    CSize composeSize{0, 0};
};

// Shades r through a one-pixel checker: grey (darker when dark), then tinted
// with the system highlight colour; the mat around the canvas uses it.
void DrawHatchedRect(CDC* dc, const CRect& r, BOOL dark);
