#pragma once
// CVistrelDoc: the document of one open window and the single owner of what
// it shows and saves. In capture mode it keeps the raw screen capture and the
// output image made from it; in edit mode a drawing of CDrawObject objects in
// z-order (the first object is drawn first, at the back) with groups,
// canvas, guidelines, blueprint, notes, the animation timeline and scenes.
//
// Sources by concern: VistrelDoc.cpp (life cycle, queries, upkeep, drawing
// order), VistrelDocSettings.cpp (the profile values the constructor reads),
// VistrelDocFile.cpp (the project file ".pnv"), VistrelDocPreview.cpp (the
// 120 x 120 preview), VistrelDocUndo.cpp (undo and redo snapshots),
// VistrelDocScenes.cpp (scenes), VistrelDocObjects.cpp (the object list),
// VistrelDocIds.cpp (ids, group bounds, clones, the object below),
// VistrelDocRender.cpp and VistrelDocPushBack.cpp (rendering into bitmaps),
// VistrelDocScaled.cpp (high-resolution renders), VistrelDocOutput.cpp (the
// output image and image files), VistrelDocPackage.cpp (package objects),
// VistrelDocClipboard.cpp (pictures and files on the clipboard),
// VistrelDocCanvas.cpp (the canvas fitted to the objects),
// VistrelDocGuides.cpp (canvas commands, guidelines, grid, blueprint),
// VistrelDocCapture.cpp (capture entry points, the edit-mode switch),
// VistrelDocCommands.cpp (the message map, settings dialogs, cursor options),
// VistrelDocPipeline.cpp and VistrelDocQuickNote.cpp (the after-capture chain),
// VistrelDocLinks.cpp (the drawing as the importers, the exports and the
// animation meet it).

#include "animation/AnimTimeline.h"
#include "animation/AnimationDocumentServices.h"
#include "animation/SceneList.h"
#include "effects/DefaultPaintStyle.h"
#include "exchange/ExchangeDocumentServices.h"
#include "objects/DrawObject.h"
#include "objects/Group.h"
#include "platform/framework/Collections.h"
#include "platform/framework/File.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/windowing/Document.h"
#include "raster/DIBSection.h"

#include <memory>
#include <vector>

class CArchive;
class CCmdUI;
class CDC;
class CISImageEx;
class CProgressCtrl;
class CProjectLoadScope;
struct PsdLayer;
class CVectorOutput;
struct CPushBackRecord;
class CView;
class CWnd;

class CVistrelDoc : public CDocument, public IExchangeDocumentServices, public IAnimationDocumentServices {
    DECLARE_DYNCREATE(CVistrelDoc)
public:
    static constexpr int kPreviewSide = 120;
    static constexpr int kPreviewBytes = kPreviewSide * kPreviewSide * 3;  // 43200
    // Undo snapshot kinds: the drawing, keyframes only, drawing and timeline.
    enum UndoKind { UNDO_DRAWING = 0, UNDO_KEYFRAMES = 1, UNDO_DRAWING_AND_TIMELINE = 2 };

    CVistrelDoc();
    ~CVistrelDoc() override;
    CVistrelDoc(const CVistrelDoc&) = delete;
    CVistrelDoc& operator=(const CVistrelDoc&) = delete;

    // ---- the project file (VistrelDocFile.cpp) ----
    void Serialize(CArchive& ar) override;
    // The painterly default-style block alone; scene records carry it too.
    void SerializeDefaultStyle(CArchive& ar);
    // Fills kPreviewBytes bytes: the drawing in 120 x 120, R, G, B, rows from the top.
    void MakePreview(BYTE* buffer);
    // Save and Save As: images inside are written compressed; the file is
    // written beside the target and put in its place only when complete.
    BOOL SaveProjectFile(LPCTSTR path);
    // A refused project was already explained to the user: no second message.
    void ReportSaveLoadException(LPCTSTR path, CException* e, BOOL saving, UINT defaultPrompt) override;

    // ---- opening, saving and closing (VistrelDocOpenSave.cpp) ----
    // The largest canvas side a file can bring; a side below 1 becomes 400.
    static constexpr int kMaxCanvasSide = 4000;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // By extension: ".jpg"/"jpeg" (e-JPG, else a plain picture), ".bmp" and
    // ".png" as one bitmap object, ".wmf" imported, anything else a project.
    BOOL OnOpenDocument(LPCTSTR path) override;
    BOOL OnSaveDocument(LPCTSTR path) override;
    void OnCloseDocument() override;
    BOOL CanCloseFrame(CFrameWnd* frame) override;
    // An empty drawing closes without a question.
    BOOL SaveModified() override;
    BOOL DoSave(LPCTSTR path, BOOL replace = TRUE) override;
    BOOL DoFileSave() override;
    BOOL OpenImageAsObject(const CString& path);
    BOOL OpenWmf(const CString& path);
    // Saves a writable ".pnv" project in place; nothing otherwise.
    void SaveInPlace();
    // Deletes the bank's textures that no object of any open document uses.
    void PruneUnusedTextures();
    void BringCanvasIntoRange();
    // Opens the production notes when the project asks for it (VistrelDocNotes.cpp).
    void ShowNotesIfRequested();
    // The temporary project a caller program hands over for PackageId.
    CString CallerTempProject() const;

    // ---- queries (VistrelDoc.cpp) ----
    CSize GetCanvasSize() const;
    COLORREF GetCanvasColor() const { return CanvasColor; }
    bool HasBlueprint() const { return !Blueprint.IsEmpty(); }
    bool HasOutputImage() const { return !OutputImage.empty(); }
    int GetOutputWidth() const { return OutputWidth; }
    int GetOutputHeight() const { return OutputHeight; }
    // Exact, case-sensitive match of the object id; nullptr when none.
    CDrawObject* FindObject(const CString& id) const;
    bool HasPackageObjects() const;
    int GetTextureCount() const;
    // Hides every object in front of the given one, shows it and those behind.
    void MarkObjectsAbove(const CDrawObject* object);
    int IndexOf(const CDrawObject* object) const;

    // ---- upkeep (VistrelDoc.cpp) ----
    void RefreshGroups();
    void PruneAnimationTracks();
    void ClearTrackId(int trackId);
    void ClearDrawing();
    void DeleteAllObjects();
    void DeleteAllGroups();
    void DeleteUndoSnapshots();

    // ---- drawing order (VistrelDoc.cpp) ----
    void SendObjectToBack(CDrawObject* object);
    void BringObjectToFront(CDrawObject* object);
    void SendObjectsToBack(const std::vector<CDrawObject*>& objects);
    void BringObjectsToFront(const std::vector<CDrawObject*>& objects);

    // ---- undo and redo (VistrelDocUndo.cpp) ----
    // Takes a snapshot of the given kind after a change (-1 takes nothing);
    // kinds 0 to 2 mark the document modified.
    virtual void SaveUndoState(int kind);
    void WriteSnapshot(CMemFile& file, int kind);
    // Answers the kind restored; a damaged snapshot raises the archive
    // exception and leaves the drawing as it was.
    int RestoreSnapshot(CMemFile& file);
    void PushUndoSnapshot(std::unique_ptr<CMemFile> snapshot);
    // The kind restored, or -1 when there is nothing to step to.
    int Undo();
    int Redo();
    bool CanUndo() const { return UndoList.size() > 1; }
    bool CanRedo() const { return !RedoList.empty(); }
    void ClearUndo() { UndoList.clear(); }
    void ClearRedo() { RedoList.clear(); }
    // Object count, id text and record of each object, -1. Reading keeps the
    // rendered images of objects that did not change and renders the others.
    void SerializeDrawingSnapshot(CArchive& ar);

    // ---- scenes (VistrelDocScenes.cpp) ----
    // Timeline, objects, groups and the default style of one scene. A damaged
    // state raises the archive exception and leaves the document as it was.
    void SerializeSceneState(CArchive& ar);
    void SwitchToScene(int n);
    void StoreScene(int n);
    void StoreCurrentScene() { StoreScene(Scenes.currentScene); }
    // 1 when the user agreed and the scene was deleted.
    int DeleteSceneAsk(int n);
    int ReverseSceneKeyframes(int n);

    // ---- the object list (VistrelDocObjects.cpp) ----
    CDrawObject* AddNewObject();
    // Placed below a Lens Flare object that is the top-most object.
    virtual CDrawObject* InsertNewObject();
    void ApplyObjectDefaults(CDrawObject* object) const;
    // Deletes the object; the area it covered, or an empty rectangle when it
    // is not in the drawing.
    CRect RemoveObject(CDrawObject* object);
    // The top-most selectable object under the point; byRectangle picks any
    // object whose rectangle holds it, showHint explains that on a miss.
    CDrawObject* HitTestObjects(CPoint point, BOOL byRectangle, BOOL showHint);
    CGroup* HitTestGroup(CPoint point) const;
    CDrawObject* FindObjectByCloneNumber(int number) const;
    bool CloneNumberExists(int number) const;
    bool CloneOfNumberExists(int number) const;
    void UnlinkClones(int number);
    void BringForward(CDrawObject* object);
    void SendBackward(CDrawObject* object);
    void BringSelectionForward(const std::vector<CDrawObject*>& objects);
    void MoveObjectBehind(CDrawObject* object, CDrawObject* target);
    void MoveObjectInFront(CDrawObject* object, CDrawObject* target);
    CDrawObject* GetNextObject(CDrawObject* object) const;
    int CountPathPoints() const;
    void ShowAllObjects();
    // Sharpens by the amount, or blurs by its negation when it is 0 or less.
    void SharpenObjectBitmap(CDrawObject* object, int amount);
    CGroup* GroupSelection(const std::vector<CDrawObject*>& objects);
    void Ungroup(CGroup* group);
    void PruneGroups();

    // ---- ids, group bounds, clones (VistrelDocIds.cpp) ----
    void MakeObjectIdsUnique();
    void RebuildGroups();
    // Gives the source's bitmap to its clones; answers the area they cover
    // (also through result).
    CRect UpdateClones(CRect& result, CDrawObject* source);
    CRect UpdateAllClones(CRect& result);
    void StoreAllSubpictures();
    void UpdateOtherViews(CView* sender, CDrawObject* object, const std::vector<CDrawObject*>& objects);
    CDrawObject* GetObjectBelow(CDrawObject* object) const;

    // ---- rendering the drawing into bitmaps (VistrelDocRender.cpp) ----
    // The whole drawing (or the fixed frame) into target, 32-bit, on the
    // background colour; a stop object ends the walk before it (or after it
    // with inclusive), or with fromObject starts it there.
    void RenderToBitmap(CDIBSection& target, BOOL transparent, COLORREF background, CDrawObject* stop = nullptr,
                        BOOL noObjects = FALSE, BOOL inclusive = FALSE, BOOL fromObject = FALSE);
    // The listed objects only, cropped to their union (grown by grow) or
    // canvas-sized; a negative background means CanvasColor. Answers the area
    // covered (also through result); an empty union draws nothing.
    CRect RenderObjectsToDib(CRect& result, CDIBSection& target, const std::vector<CDrawObject*>& objects, int grow,
                             int background, BOOL canvasSized, BOOL opaque);
    // One object into an image covering the canvas area from (x0, y0),
    // counted from the canvas's bottom-left.
    void RenderObjectInto(CDIBSection& target, CDrawObject* object, int x0, int y0, int areaWidth, int areaHeight,
                          BOOL dropEffect);
    // The view's form: unscaled drop, lenses keep their own alpha, integer blends.
    void CompositeObject(CDIBSection& target, CDrawObject* object, int offsetX, int offsetY, int canvasWidth,
                         int canvasHeight, int heightOverride);
    // Canvas-sized, on white: the shapes without textures and effects.
    void RenderPlainImage(CDIBSection& target);
    // Builds a Push-Back object's layer from the objects below it (the list,
    // or the drawing), then re-renders it.
    void RenderPushBackObject(CDrawObject* object, const std::vector<CDrawObject*>* objects = nullptr);
    virtual void RerenderPushBackObjects();
    void RerenderPushBackObjectsIn(const std::vector<CDrawObject*>& objects);
    // The rectangle widened by the lens objects that overlap it, from start on, then by 5.
    CRect GetRepaintRect(CRect& result, CDrawObject* start, CRect rect);

    // ---- high-resolution rendering to image files (VistrelDocScaled.cpp) ----
    // Renders at RenderValue1 + 2 times the canvas and writes the PNG and/or
    // JPEG; 1 on success. The canvas size is the same afterwards on every path.
    int RenderToImageFile(const CString& pngPath, const CString& jpegPath, int scaleIndex, int value2, int value3,
                          const CString& list1, const CString& list2, BOOL transparent, CDIBSection* preview,
                          int* width, int* height);
    void RenderToLayeredPsd(const CString& path, int scaleIndex, int value2, int value3, const CString& list1,
                            const CString& list2);
    int RenderScaled(CDIBSection& target, int scale, std::vector<PsdLayer>* layers, BOOL transparent);
    void PreparePushBackScaled(CDrawObject* object, std::vector<CPushBackRecord>& records,
                               std::vector<std::unique_ptr<CDrawObject>>& copies);
    void RenderPackageScaled(CDrawObject* copy, int scale);
    void AddObjectLayers(std::vector<PsdLayer>& layers, CDrawObject* object, int x0, int y0);
    int SaveImagePng32(const CString& path, const BYTE* pixels, int width, int height);
    int SaveImageJpeg(const CString& path, const BYTE* pixels, int width, int height, int quality, int dpi);

    // ---- capture entry points and the mode switch (VistrelDocCapture.cpp) ----
    // Each runs the capture overlay and takes what it answers; TRUE on OK,
    // FALSE (nothing changed) when the overlay was cancelled.
    BOOL CaptureRegion(BOOL zoom);
    BOOL CaptureWindow();
    // The preset CaptureRect (or the remembered rectangle) without asking.
    BOOL CapturePresetRect();
    // Lets the user pick part of the raw capture as the new capture.
    BOOL QuickCrop();
    // The overlay's pixels (R, G, B rows top-down) become the new capture
    // (taken over, rgb is left empty) or, in edit mode, a new object.
    void TakeCaptureImage(std::vector<BYTE>& rgb, int width, int height);
    // A copy of the pixels becomes the raw capture; the chain runs.
    void SetCaptureImage(const BYTE* rgb, int width, int height);
    // Lone line feeds become carriage return plus line feed.
    void SetCapturedText(const CString& text);
    void ToggleEditMode();

    // ---- the after-capture chain (VistrelDocPipeline.cpp, VistrelDocQuickNote.cpp) ----
    // Rebuilds the output image from the raw capture; the view (or none) is
    // the one the output is copied to the clipboard for.
    void ProcessCaptureImage(CView* view);
    void AddQuickNote(CView* view);
    // Lights the 24-bit image (rows bottom-up) by the slopes of the 8-bit
    // height map (rows top-down) of the same size.
    static void ApplyBumpLighting(BYTE* image, const BYTE* heightMap, int width, int height, double azimuth,
                                  double elevation, int depth, int strength, BOOL squared);

    // ---- the output image, image files, capture settings (VistrelDocOutput.cpp) ----
    void DrawOutputImage(CDC* dc, CPoint point, CRect rect);
    // An empty path saves under the automatic-save name, which then advances.
    void SaveImageAs(const CString& path, BOOL remember);
    static CString NextAutoSaveName(const CString& path);
    void AddRecentCapture(const CString& path);
    // type 1 JPEG (quality 92), 2 PNG, 3 BMP; others write nothing.
    void SaveDrawingAsImage(const CString& path, int type);
    void WriteCaptureSettings();

    // ---- the canvas (VistrelDocCanvas.cpp) ----
    // Fits a dynamic canvas to the objects, moving them to the origin; 1 when
    // the canvas is fixed or changed, 0 when nothing changed.
    int FitCanvasToObjects();

    // ---- canvas, guidelines, grid and blueprint (VistrelDocGuides.cpp) ----
    // The canvas of a new or opened document from the profile; not modified.
    void SetCanvasDefaults();
    void SetCanvasSize(CSize size) { CanvasSize = size; }
    // 0 for an index outside the list.
    int GetVerticalGuide(int index) const;
    int GetHorizontalGuide(int index) const;
    // Outside the list: nothing. Below -1999 removes the guide; else it moves.
    void SetVerticalGuide(int index, int position);
    void SetHorizontalGuide(int index, int position);
    // The first guide within 2 units of the value, or -1.
    int FindVerticalGuide(int x) const;
    int FindHorizontalGuide(int y) const;
    // p with its near edge (p + margin) or, for a size, its far edge
    // (p - margin + size) within 9 units of a guide moved onto it.
    int SnapToVerticalGuides(int p, int margin, int size) const;
    int SnapToHorizontalGuides(int p, int margin, int size) const;
    // Each position as "%d" and a line break, in list order.
    static CString GuidesToText(const CDWordArray& guides);
    // One guide a line; blank lines are skipped, other lines read as numbers.
    static void GuidesFromText(const CString& text, CDWordArray& guides);
    void EditGuidelines();
    void ToggleLockGuidelines();
    int ToggleSnapToGuidelines();
    void ToggleShowDynamicFrame();
    // 1 when a static size was set.
    int SetStaticCanvasSize();
    // 1 on OK.
    int ShowAnimationSizeDialog();
    void LoadBlueprint();
    void CenterBlueprint();
    // Empties the blueprint and stops showing it.
    void RemoveBlueprint();

    // ---- the clipboard (VistrelDocClipboard.cpp) ----
    // Every step checks its write: a clipboard file that could not be written
    // is reported and nothing is put on the clipboard.
    // Capture mode's Paste: a bitmap becomes the new capture, object records
    // switch the document to edit mode and are pasted; else nothing changes.
    void PasteIntoCaptureMode(CView* view);
    void CopyAllAsDib();
    // The image as CF_DIBV5: the version-5 header, then its rows unchanged.
    void CopyBitmapAsDibV5(const CDIBSection& image);
    // Writes the drawing as "clipboard.png"; its path, or empty on failure.
    CString CopyAllAsPngFile();
    // The file's bytes under "PNG"; 1 when the clipboard took them.
    int CopyFileToClipboard(const CString& path);
    // The file's bytes under a registered format (0 when the file cannot be read whole).
    int CopyFileToClipboard(const CString& path, UINT format);
    void CopyFileHandleToClipboard(const CString& path);
    // 32-bit RGBA rows from the top, 8 bits a channel, 72 dots per inch; the
    // file is replaced only when written in full. FALSE (and a message) on failure.
    BOOL WritePngFile(const CString& path, const BYTE* rgba, int width, int height);
    // A 32-bit image (bottom-up B, G, R, A) as an RGBA PNG file.
    BOOL WritePngFile(const CString& path, const CDIBSection& image);
    // The objects' outlines as "clipboard.ai" or "clipboard.svg" in the
    // user's Clipboard folder; the path (a failed write leaves the old file).
    CString WriteSelectionAsAiFile(const std::vector<CDrawObject*>& objects);
    CString WriteSelectionAsSvgFile(const std::vector<CDrawObject*>& objects);
    CString WriteSelectionAsFile(const std::vector<CDrawObject*>& objects, BOOL illustrator);

    // ---- vector and layered exports (VistrelDocExport.cpp) ----
    // One layer per visible object, bottom first: each rendered alone with
    // its shadow and cut to the canvas, or with mergeShadows clear its own
    // image after its shadow layer.
    void BuildPsdLayers(std::vector<PsdLayer>& layers, BOOL mergeShadows);
    // The flat drawing and its layers in the newer (SaveLayeredPsd) or older
    // (SaveLayeredPsd4) layout; failures are shown.
    void SaveLayeredPsd(const CString& path, BOOL mergeShadows);
    void SaveLayeredPsd4(const CString& path, BOOL mergeShadows);
    // The layout and the shadow choice of the export settings.
    void SaveLayeredPsdAsChosen(const CString& path);
    void WriteLayeredPsd(const CString& path, BOOL mergeShadows, BOOL olderLayout);
    void WritePsdLayers(const CString& path, const CDIBSection& image, const std::vector<PsdLayer>& layers,
                        BOOL olderLayout);
    // 1 when written, 0 (and a message) when the file cannot be made.
    int SaveSvg(const CString& path);
    void WriteSvgPath(CDrawObject* object, CVectorOutput& out);
    void OnExportIllustrator();
    void OnExportPathsSvg();
    void ExportPathsCommand(BOOL illustrator);
    void OnPureVectorExport();
    int ExportPureVector(const CString& path);

    // ---- the PDF page list (VistrelDocPdf.cpp) ----
    void AddPdfPage();
    void StartNewPdf();
    int SavePdfDocument();
    // The output image as CF_DIB (ClipboardAsDib) or CF_BITMAP.
    void CopyOutputToClipboard(CView* view);

    // ---- package objects and their links (VistrelDocPackage.cpp) ----
    void LoadPackage();
    void UpdateParentPackage();
    void UpdateCallerPackage();
    void UpdatePreviewCache();
    // 1 done (or nothing to do), 0 when the package data could not be read.
    int RebuildPackageImage(CDrawObject* object, CProgressCtrl* progress);
    // The document's id in the registry of open documents (DocumentRegistry.h).
    int GetRegistryId() const { return m_registryId; }

    // ---- the drawing as importers and exports meet it (VistrelDocLinks.cpp) ----
    CDrawObject* AddImportedObject() override;
    void RemoveImportedObject(CDrawObject* object) override;
    CGroup* GroupImportedObjects(const std::vector<CDrawObject*>& objects) override;
    int ImportCanvasWidth() const override;
    CRect RenderImportedPackage(CDrawObject& package, const std::vector<CDrawObject*>& members) override;
    bool ExportsDrawing() const override;
    void RenderDrawingForExport(CDIBSection& target, BOOL transparent, COLORREF background) override;
    const std::vector<BYTE>* ExportOutputPicture(int& width, int& height) const override;
    void LoadProjectFrom(CArchive& ar) override;

    // ---- the drawing as the animation meets it (VistrelDocLinks.cpp) ----
    const std::vector<std::unique_ptr<CDrawObject>>& AnimatedObjects() const override { return Objects; }
    CAnimTimeline& AnimationTimeline() override { return Timeline; }
    CSceneList& AnimationScenes() override { return Scenes; }
    void SwitchToAnimationScene(int scene) override { SwitchToScene(scene); }
    void RefreshAnimatedDrawing() override;
    void RenderAnimationFrame(CDIBSection& target, BOOL transparent) override;
    int RenderAnimationFrameFile(const CString& pngPath, const CString& jpegPath, int scaleIndex, BOOL transparent,
                                 CDIBSection* preview, int* width, int* height) override;
    int DeleteAnimationSceneAsk(int scene) override { return DeleteSceneAsk(scene); }
    int ReverseAnimationSceneKeyframes(int scene) override { return ReverseSceneKeyframes(scene); }
    void StoreCurrentAnimationScene() override { StoreCurrentScene(); }
    bool InAnimationMode() const override { return AnimationMode != 0; }
    bool EditsInsideGroup() const override { return SubpictureEditing != 0; }
    void SetLastClickWindow(int window) override { LastClickWindow = window; }
    void SaveAnimationUndoState(int kind) override { SaveUndoState(kind); }

    // ---- drawing ----
    std::vector<std::unique_ptr<CDrawObject>> Objects;
    std::vector<std::unique_ptr<CGroup>> Groups;
    int MaxTrackId = 0;
    CAnimTimeline Timeline;
    CSceneList Scenes;
    int AnimationMode = 0;
    // Where the user clicked last in animation mode: 1 Timeline window, 2 canvas.
    int LastClickWindow = 0;
    int MegaRender = 0;
    int SubpictureEditing = 0;
    int ShowSubpictures = 1;

    // ---- canvas ----
    CSize CanvasSize{0, 0};
    COLORREF CanvasColor = 0xFFFFFF;
    CRect FixedFrame{0, 0, 0, 0};
    int FixedFrameOn = 0;
    int StaticCanvasSize = 0;
    int AnimationFrameFlag = 0;  // not stored in the project file
    int ShowDynamicFrame = 1;
    int CanvasOverride = 0;
    CSize CanvasOverrideSize{100, 100};
    CDIBSection Blueprint;
    BYTE BlueprintShown = 0;
    CPoint BlueprintOffset{0, 0};
    CDWordArray VerticalGuides;    // x positions
    CDWordArray HorizontalGuides;  // y positions
    int SnapToGuidelines = 1;
    int LockGuidelines = 0;
    int GridSize = 20;

    // ---- modes and links ----
    int EditMode = 0;
    HWND CallerWindow = nullptr;
    int PackageId = 0;
    int PackageEditing = 0;
    // The package being edited: its document by registry id and the object by
    // its id, both looked up on every use (0 and empty: none).
    int ParentDocumentId = 0;
    CString ParentObjectId;
    int PackageFixedSize = 0;
    int PackageOpaque = 0;
    int DocumentOrigin = 0;

    // ---- undo ----
    std::vector<std::unique_ptr<CMemFile>> UndoList;
    std::vector<std::unique_ptr<CMemFile>> RedoList;
    int UndoLevels = 10;
    // When set, the next snapshot is written into this memory file instead of
    // a new one (a scene switch hands over the snapshot it drops).
    std::unique_ptr<CMemFile> SnapshotMemory;

    // ---- notes and export settings (stored in the project file) ----
    // Author, project, the (c) line, version, date, notes text.
    CString Notes[6];
    int ShowNotesOnLoad = 0;
    int PasswordRejected = 0;
    CString ExportPath;
    int ExportType = 0;
    double ExportColorR = 1.0;
    double ExportColorG = 1.0;
    double ExportColorB = 1.0;
    int ExportQuality = 95;
    int ExportSharpen = 0;
    int ExportGreyscale = 0;
    int ExportProgressive = 0;
    int ExportColors = 0;
    int ExportDither = 2;
    int ExportNumColors = 64;
    int ExportResizeOn = 0;
    int ExportResizeWidth = 0;
    int ExportResizeHeight = 0;
    int ExportResizeKeepAspect = 1;
    CStringArray RenderList1;
    CStringArray RenderList2;
    int RenderValue1 = 0;
    int RenderValue2 = 0;
    int RenderValue3 = 0;
    int ExtraInt1 = 0;
    int ExtraInt2 = 1200;
    int SaveTexturesInProject = 0;

    // ---- painterly defaults for new objects ----
    CDefaultPaintStyle DefaultPaintStyle;
    int DefaultStyleTail = 0;

    // ---- default text style for new text ----
    LOGFONT DefaultFont{};
    int FontBold = 0;
    int FontItalic = 0;
    double FontSize = 11;
    int FontAlign = 0;

    // ---- capture mode: the raw capture and the output image (R, G, B rows top-down) ----
    std::vector<BYTE> OutputImage;
    int OutputWidth = 100;
    int OutputHeight = 100;
    std::vector<BYTE> CaptureImage;
    int CaptureWidth = 0;
    int CaptureHeight = 0;
    CRect CaptureRect{0, 0, 0, 0};
    CString CapturedText;
    CString QuickNoteText;
    int QuickNoteOn = 0;
    int OutputHeightBeforeNote = 200;
    int CaptureCanvas = 0;
    int RepaintAll = 0;
    int ClipboardAsDib = 1;

    // ---- after-capture and capture options (read from the profile) ----
    int JpegQuality = 90;
    int CaptureBorder = 0;
    int CaptureButtonize = 0;
    int CaptureFeather = 0;
    int CaptureTightCrop = 0;
    int CaptureShadow = 0;
    int CaptureSharpen = 0;
    int CaptureDetail = 0;
    int CaptureResize = 0;
    int DragType = 0;
    int ResizeType = 0;
    int ResizePercent = 50;
    int ResizeWidth = 320;
    int ResizeHeight = 200;
    int ResizeFilter = 0;
    int Resize2On = 0;
    int Resize2Type = 0;
    int Resize2Percent = 60;
    int Resize2Width = 320;
    int Resize2Height = 200;
    int Resize2Filter = 0;
    int Resize3On = 0;
    int Resize3Type = 3;
    int Resize3Percent = 70;
    int Resize3Width = 320;
    int Resize3Height = 200;
    int Resize3Filter = 0;
    int SharpenValue = 25;
    int DetailValue = 0;
    int CapturePhotoFilter = 0;
    int Contrast = 0;
    int IContrast = 0;
    int Bright = 0;
    int IBright = 0;
    int Boost = 0;
    int IBoost = 0;
    int Gamma = 0;
    int AutoLevel = 0;
    double DGamma = 1.8;
    int BlackWhite = 0;
    int CaptureDelay = 500;  // milliseconds
    int Levels255 = 255;
    int Levels0 = 0;
    int Levels = 0;
    int MaskWindowCapture = 0;
    int AllowFkeys = 1;
    int IncludeCursor = 0;
    int CursorShadow = 0;
    int CursorRedGlow = 0;

    // A preview made earlier, written (and freed) by the next save.
    std::unique_ptr<BYTE[]> PreviewCache;

    // Save Project (57603) and Save Project As... (57604).
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    // Production Notes... (VistrelDocNotes.cpp).
    afx_msg void OnProductionNotes();

    // ---- document commands and settings dialogs (VistrelDocCommands.cpp) ----
    // The most undo steps the general settings allow; 0 turns snapshots off.
    static constexpr int kMaxUndoLevels = 30;
    afx_msg void OnCanvasColor();
    afx_msg void OnGeneralSettings();
    afx_msg void OnCaptureSettings();
    afx_msg void OnIncludeCursor();
    // The shadow and the red glow exclude each other.
    afx_msg void OnAddCursorShadow();
    afx_msg void OnAddRedGlow();
    // Static Canvas Size... (33191): the static canvas dialog.
    afx_msg void OnStaticCanvasSize();
    afx_msg void OnStartUpSettings();
    afx_msg void OnCopyAllAsPng();
    afx_msg void OnCopyAllAsDib();
    afx_msg void OnCopyAllAsFileHandle();
    afx_msg void OnUpdateSnapToGuidelines(CCmdUI* cmdUI);
    afx_msg void OnUpdateLockGuidelines(CCmdUI* cmdUI);
    afx_msg void OnUpdateEditModeCommand(CCmdUI* cmdUI);
    afx_msg void OnUpdateCopyAll(CCmdUI* cmdUI);
    afx_msg void OnUpdateIncludeCursor(CCmdUI* cmdUI);
    afx_msg void OnUpdateCursorShadow(CCmdUI* cmdUI);
    afx_msg void OnUpdateRedGlow(CCmdUI* cmdUI);
    afx_msg void OnUpdateStaticCanvasSize(CCmdUI* cmdUI);
    afx_msg void OnUpdateShowDynamicFrame(CCmdUI* cmdUI);
    afx_msg void OnUpdateAnimationExport(CCmdUI* cmdUI);

    // ---- image export, print size, animation export, library upkeep (VistrelDocExportCommands.cpp) ----
    // Image Export... (32839): the export dialog on the document's remembered settings, kept on OK.
    afx_msg void OnImageExport();
    // Set Print Size... (32970): the drawing rendered on white for the print options.
    afx_msg void OnSetPrintSize();
    // Animation Export... (33281): the current scene stored, then the dialog.
    afx_msg void OnAnimationExport();
    // PSDREAD (33050): reads a chosen Photoshop file; the document keeps nothing of it.
    afx_msg void OnLoadPsd();
    // Resave Styles (32930): the user's library objects renamed "Object" and
    // four digits; a file never replaces another, the refusals are reported once.
    afx_msg void OnResaveStyles();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Empties the bank but for the textures of other open documents (and,
    // with keepOwn, of this one).
    void PurgeTextures(bool keepOwn);
    int m_registryId = 0;
    // The package object of the parent document, or nullptr when the parent
    // was closed or no longer holds the object; parentGone tells which.
    CDrawObject* FindParentObject(CVistrelDoc** parent, bool* parentGone) const;
    void ReadSettings();
    // Before a whole-drawing copy: the canvas fitted (edit mode), or the capture turned into a drawing.
    void PrepareDrawingForCopy();
    // A pasted picture (24 bits) becomes the raw capture and runs the after-capture chain.
    void TakePastedCapture(const CISImageEx& image);
    // Recomputes every group's rectangle from its members and removes groups
    // without area. Refreshing empties the ids of missing members; pruning
    // empties the ids of members that are missing or
    // not flagged in a group; rebuilding flags the members it finds and keeps
    // the ids it does not.
    enum class GroupMembers { Refresh, Prune, Rebuild };
    void RecomputeGroups(GroupMembers rule);
    // A count, then each object's id text and record (keepState as the record
    // takes it); the count is checked against the bytes left first.
    static std::vector<std::unique_ptr<CDrawObject>> ReadObjectEntries(CArchive& ar, int keepState);
    void MoveObjects(const std::vector<CDrawObject*>& objects, bool toFront);

    // ---- the project file (VistrelDocFile.cpp) ----
    void StoreProject(CArchive& ar);
    void LoadProject(CArchive& ar);
    void LoadAfterObjects(CArchive& ar, CProjectLoadScope& scope);
    void LoadSections(CArchive& ar);
    void LoadLegacyTail(CArchive& ar);
    void SerializeBlueprintAndExport(CArchive& ar);
    void SerializeNotes(CArchive& ar);
    void SerializeRenderSettings(CArchive& ar);
    void SerializeAnimation(CArchive& ar);
    // Buttons open their pane; objects locked on the canvas mark their tracks.
    void AnnounceButtonsAndLocks();
    // Set while the reader refuses a file whose reason the user was shown.
    bool m_refusalShown = false;
};
