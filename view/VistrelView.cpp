// CVistrelView: state, construction, first update, timers and destruction.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "platform/framework/Profile.h"
#include "platform/gdi/DC.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WinApp.h"
#include "raster/ISImageEx.h"
#include "view/ViewCommandIds.h"
#include "view/tools/ToolBox.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CVistrelView, ZoomView)

BEGIN_MESSAGE_MAP(CVistrelView, ZoomView)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_COMMAND(32906, &CVistrelView::OnPressEsc)
    ON_COMMAND(33142, &CVistrelView::OnLiquify)
    ON_COMMAND(33159, &CVistrelView::OnColorWheelCommand)
    ON_COMMAND_RANGE(33052, 33056, &CVistrelView::OnEditSubpicture)
    ON_COMMAND(33058, &CVistrelView::OnShowHideSubpictures)
    ON_COMMAND(33064, &CVistrelView::OnSingleFrameButton)
    ON_COMMAND(33065, &CVistrelView::OnMultiFrameButton)
    ON_COMMAND(32916, &CVistrelView::OnLoadBlueprintFromFile)
    ON_COMMAND(32968, &CVistrelView::OnLoadBlueprintFromObject)
    ON_COMMAND(32920, &CVistrelView::OnCenterBlueprint)
    ON_COMMAND(32924, &CVistrelView::OnPositionBlueprint)
    ON_COMMAND(32921, &CVistrelView::OnFitCanvasToBlueprint)
    ON_COMMAND(32925, &CVistrelView::OnConvertBlueprintToObject)
    ON_COMMAND(32918, &CVistrelView::OnRemoveBlueprint)
    ON_COMMAND(32919, &CVistrelView::OnToggleBlueprint)
    ON_COMMAND(32917, &CVistrelView::OnOverlayBlueprint)
    ON_COMMAND(32883, &CVistrelView::OnMateCanvasBorders)
    ON_COMMAND(32872, &CVistrelView::OnTrimCanvas)
    ON_COMMAND(32886, &CVistrelView::OnTrimCanvasPadded)
    ON_COMMAND(32896, &CVistrelView::OnCropCanvas)
    ON_COMMAND_EX(32796, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32771, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32808, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32779, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32782, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32780, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32787, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32795, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32792, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32793, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32773, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32798, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32799, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32807, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32809, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32855, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32997, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33021, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33024, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33025, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33045, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33047, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33048, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33049, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33185, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33190, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(33223, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32988, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32905, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(32946, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX_RANGE(33319, 33329, &CVistrelView::OnLensKindCommand)
    ON_COMMAND(33140, &CVistrelView::OnDecreaseLineWidth)
    ON_COMMAND(33141, &CVistrelView::OnIncreaseLineWidth)
    ON_COMMAND(ID_CAPTURE_REGION, &CVistrelView::OnCaptureRegion)
    ON_COMMAND(ID_CAPTURE_WINDOW, &CVistrelView::OnCaptureWindow)
    ON_COMMAND(ID_CAPTURE_FULL_SCREEN, &CVistrelView::OnCaptureFullScreen)
    ON_COMMAND(ID_CAPTURE_REPEAT_LAST, &CVistrelView::OnCaptureRepeatLast)
    ON_COMMAND(ID_CAPTURE_REGION_ZOOM, &CVistrelView::OnCaptureRegionZoom)
    ON_COMMAND(ID_CAPTURE_HISTORY, &CVistrelView::ToggleHistory)
    ON_COMMAND(ID_QUICK_CROP, &CVistrelView::OnQuickCrop)
    ON_COMMAND(ID_SHOW_CAPTURED_TEXT, &CVistrelView::OnShowText)
    ON_COMMAND(ID_EDIT_DUPLICATE, &CVistrelView::DuplicateSelection)
    ON_WM_CONTEXTMENU()
    // Arrangement, outline and subpicture commands.
    ON_COMMAND(32826, &CVistrelView::OnSendToBack)
    ON_COMMAND(32817, &CVistrelView::OnBringToFront)
    ON_COMMAND(32813, &CVistrelView::OnBringForward)
    ON_COMMAND(32814, &CVistrelView::OnSendBackward)
    ON_COMMAND_RANGE(32832, 32835, &CVistrelView::OnAlign)
    ON_COMMAND(32827, &CVistrelView::OnAlignCenter)
    ON_COMMAND(32976, &CVistrelView::OnCenterOnPage)
    ON_COMMAND_RANGE(32818, 32821, &CVistrelView::OnNudge)
    ON_COMMAND_RANGE(33112, 33115, &CVistrelView::OnNudge)
    ON_COMMAND(32861, &CVistrelView::OnFlipHorizontal)
    ON_COMMAND(32862, &CVistrelView::OnFlipVertical)
    ON_COMMAND(32815, &CVistrelView::OnNextObject)
    ON_COMMAND(32816, &CVistrelView::OnPreviousObject)
    ON_COMMAND(32893, &CVistrelView::OnGroup)
    ON_COMMAND(32894, &CVistrelView::OnUngroup)
    ON_COMMAND(32789, &CVistrelView::OnShowAllObjects)
    ON_COMMAND(33331, &CVistrelView::OnLockObject)
    ON_COMMAND(33144, &CVistrelView::OnPlaceInside)
    ON_COMMAND(32778, &CVistrelView::OnDelete)
    ON_COMMAND(33154, &CVistrelView::OnRotateLeft)
    ON_COMMAND(33155, &CVistrelView::OnRotateRight)
    ON_COMMAND(33208, &CVistrelView::OnSetAnchor)
    ON_COMMAND(33209, &CVistrelView::OnMoveToAnchor)
    ON_COMMAND(33174, &CVistrelView::OnInflatePoly)
    ON_COMMAND(33175, &CVistrelView::OnShrinkPoly)
    ON_COMMAND(33206, &CVistrelView::OnSimplifyNoCombine)
    ON_COMMAND(33173, &CVistrelView::OnCombineAndSimplify)
    ON_COMMAND(33181, &CVistrelView::OnCutWithTopObject)
    ON_COMMAND(32842, &CVistrelView::OnFromTopObject)
    ON_COMMAND(32948, &CVistrelView::OnColorCorrection)
    // Appearance, object dialog, page, package and clone commands.
    ON_COMMAND_RANGE(32856, 32859, &CVistrelView::OnEdgeMode)
    ON_COMMAND(33143, &CVistrelView::OnChangeColor)
    ON_COMMAND(33312, &CVistrelView::OnChangeOutline)
    ON_COMMAND_RANGE(32980, 32985, &CVistrelView::OnResetTexture)
    ON_COMMAND(32999, &CVistrelView::OnResetPerspective)
    ON_COMMAND(33188, &CVistrelView::OnResetCropSqueeze)
    ON_COMMAND(33128, &CVistrelView::EditTransparencyGradient)
    ON_COMMAND(32907, &CVistrelView::OnRemoveBitmapLayer)
    ON_COMMAND(33146, &CVistrelView::OnRemovePaintLayer)
    ON_COMMAND(32911, &CVistrelView::OnResizeBitmapLayer)
    ON_COMMAND(32831, &CVistrelView::OnTransparencyFromIntensity)
    ON_COMMAND(32829, &CVistrelView::OnWhiteTransparency)
    ON_COMMAND(33082, &CVistrelView::OnTransparencyFromFace)
    ON_COMMAND_RANGE(32774, 32774, &CVistrelView::OnPaintTool)
    ON_COMMAND_RANGE(32797, 32797, &CVistrelView::OnPaintTool)
    ON_COMMAND(32908, &CVistrelView::OnPaintNewBitmap)
    ON_COMMAND(33317, &CVistrelView::OnAdvancedProperties)
    ON_COMMAND(32887, &CVistrelView::OnRotateDialog)
    ON_COMMAND(32897, &CVistrelView::OnShiftColor)
    ON_COMMAND(33225, &CVistrelView::OnDrawSignature)
    ON_COMMAND(33229, &CVistrelView::OnShapeTorvane)
    ON_COMMAND(33356, &CVistrelView::OnFbfProperties)
    ON_COMMAND(32882, &CVistrelView::OnAttachOptionsPane)
    ON_COMMAND(33372, &CVistrelView::OnFadeInKeyframes)
    ON_COMMAND(33219, &CVistrelView::OnClearAnchor)
    ON_COMMAND(33147, &CVistrelView::OnStartNewPdf)
    ON_COMMAND(33148, &CVistrelView::OnAddPdfPage)
    ON_COMMAND(33150, &CVistrelView::OnManagePdfPages)
    ON_COMMAND(33149, &CVistrelView::OnSavePdf)
    ON_COMMAND(32940, &CVistrelView::OnCreatePackage)
    ON_COMMAND(32941, &CVistrelView::OnUnpackPackage)
    ON_COMMAND(32942, &CVistrelView::OnReloadPackage)
    ON_COMMAND(32943, &CVistrelView::OnEditInsidePackage)
    ON_COMMAND(32974, &CVistrelView::OnClonePackage)
    ON_COMMAND(32957, &CVistrelView::OnCompactPackages)
    // Bitmap adjustments and operations between objects.
    ON_COMMAND_RANGE(32901, 32902, &CVistrelView::OnAutoLevels)
    ON_COMMAND(33196, &CVistrelView::OnDesaturate)
    ON_COMMAND(33195, &CVistrelView::OnInvertColors)
    ON_COMMAND(32914, &CVistrelView::OnInvertAlpha)
    ON_COMMAND_RANGE(32888, 32890, &CVistrelView::OnSharpenStep)
    ON_COMMAND(32954, &CVistrelView::OnOilPainting)
    ON_COMMAND(32967, &CVistrelView::OnPopArt)
    ON_COMMAND(33226, &CVistrelView::OnTorvane)
    ON_COMMAND(33202, &CVistrelView::OnReduceColors)
    ON_COMMAND(32900, &CVistrelView::OnBrightnessContrast)
    ON_COMMAND(32951, &CVistrelView::OnHueSaturation)
    ON_COMMAND_RANGE(32949, 32950, &CVistrelView::OnGaussianFilter)
    ON_COMMAND(33169, &CVistrelView::OnLevels)
    ON_COMMAND(32881, &CVistrelView::OnTweak)
    ON_COMMAND(33170, &CVistrelView::OnAdjustTransparency)
    ON_COMMAND(32885, &CVistrelView::OnApplyBitmapChanges)
    ON_COMMAND(32989, &CVistrelView::OnTraceBitmapChanges)
    ON_COMMAND(32844, &CVistrelView::OnResetBitmapTransformation)
    ON_COMMAND(33198, &CVistrelView::OnMakeCropPermanent)
    ON_COMMAND(32884, &CVistrelView::OnUpdateFromOriginal)
    ON_COMMAND(33189, &CVistrelView::OnRandomTexture)
    ON_COMMAND(32840, &CVistrelView::OnMakeTexture)
    ON_COMMAND(32892, &CVistrelView::OnCropBitmapToObject)
    ON_COMMAND_RANGE(32848, 32849, &CVistrelView::OnMaskFromObject)
    ON_COMMAND(32843, &CVistrelView::OnFromTopObjectInverted)
    ON_COMMAND(32965, &CVistrelView::OnBitmapShadow)
    ON_COMMAND(32956, &CVistrelView::OnCreateFromObjects)
    ON_COMMAND(33010, &CVistrelView::OnTraceShape)
    ON_COMMAND_RANGE(33204, 33204, &CVistrelView::OnColorLayers)
    ON_COMMAND_RANGE(33207, 33207, &CVistrelView::OnColorLayers)
    ON_COMMAND_RANGE(33060, 33063, &CVistrelView::OnSubpicture)
    ON_COMMAND(32891, &CVistrelView::OnEditText)
    ON_COMMAND(33044, &CVistrelView::OnTextFollowPath)
    ON_COMMAND_RANGE(33037, 33042, &CVistrelView::OnFitToPathMode)
    ON_COMMAND(32860, &CVistrelView::OnResetTextEnvelope)
    ON_COMMAND(33032, &CVistrelView::OnImportFont)
    ON_COMMAND(33157, &CVistrelView::OnAddColorSwatch)
    // Path, combine and conversion commands.
    ON_COMMAND_RANGE(ID_COMBINE_ALL_XOR, ID_COMBINE_ALL_XOR, &CVistrelView::OnBooleanCommand)
    ON_COMMAND_RANGE(ID_COMBINE_ALL_UNION, ID_COMBINE_ALL_UNION, &CVistrelView::OnBooleanCommand)
    ON_COMMAND_RANGE(ID_BOOLEAN_UNION, ID_BOOLEAN_XOR, &CVistrelView::OnBooleanCommand)
    ON_COMMAND_RANGE(ID_FILL_RULE_XOR, ID_FILL_RULE_UNION, &CVistrelView::OnFillRuleCommand)
    ON_COMMAND_RANGE(ID_FILL_RULE_ORIGINAL, ID_FILL_RULE_ORIGINAL, &CVistrelView::OnFillRuleCommand)
    ON_COMMAND(ID_UNCOMBINE, &CVistrelView::OnUncombine)
    ON_COMMAND(ID_SEPARATE_POLYNOME, &CVistrelView::OnSeparatePolynome)
    ON_COMMAND(ID_BREAK_APART_COMBINED, &CVistrelView::OnBreakApartCombined)
    ON_COMMAND(ID_CREATE_SINGLE_SHAPE, &CVistrelView::OnCreateSingleShape)
    ON_COMMAND(ID_CONVERT_TEXT_TO_POLYNOME, &CVistrelView::OnConvertTextToPolynome)
    ON_COMMAND(ID_CONVERT_TO_POLYNOME_TRACED, &CVistrelView::OnConvertToPolynomeTraced)
    ON_COMMAND(ID_CONVERT_TO_POLYNOME, &CVistrelView::OnConvertToPolynome)
    ON_COMMAND(ID_CONVERT_TO_ENVELOPE, &CVistrelView::OnConvertToEnvelope)
    ON_COMMAND(ID_VECTORIZE, &CVistrelView::OnVectorize)
    ON_COMMAND(ID_CONVERT_TO_BITMAP, &CVistrelView::OnConvertToBitmap)
    ON_COMMAND(ID_CONVERT_TO_BITMAP_ASK, &CVistrelView::OnConvertToBitmapAsk)
    ON_COMMAND(ID_SNAPSHOT_FROM_OBJECT, &CVistrelView::OnSnapshotFromObject)
    ON_COMMAND(ID_BREAK_PATH, &CVistrelView::OnBreakPath)
    ON_COMMAND(ID_CLOSE_PATH, &CVistrelView::OnClosePath)
    ON_COMMAND(ID_ADD_OUTLINE, &CVistrelView::OnAddOutline)
    ON_COMMAND(ID_INCREASE_POLY_COUNT, &CVistrelView::OnIncreasePolyCount)
    ON_COMMAND(ID_RESET_TRANSFORMATION, &CVistrelView::OnResetTransformation)
    // Node, history, selection, view and document commands.
    ON_COMMAND(ID_NODE_BREAK_APART, &CVistrelView::OnBreakApartNode)
    ON_COMMAND(ID_NODE_SHARP, &CVistrelView::OnSharpNode)
    ON_COMMAND(ID_NODE_SMOOTH, &CVistrelView::OnSmoothNode)
    ON_COMMAND(ID_NODE_DELETE, &CVistrelView::OnDeleteNode)
    ON_COMMAND(ID_VIEW_UNDO, &CVistrelView::OnEditUndo)
    ON_COMMAND(ID_VIEW_REDO, &CVistrelView::OnEditRedo)
    ON_COMMAND(ID_SELECT_ALL, &CVistrelView::OnSelectAll)
    ON_COMMAND(ID_SNAP_TO_GRID, &CVistrelView::OnSnapToGrid)
    ON_COMMAND(ID_MINIMIZE_BEFORE_CAPTURE, &CVistrelView::OnMinimizeBeforeCapture)
    ON_COMMAND(ID_HIDE_OBJECTS_ABOVE, &CVistrelView::OnHideObjectsAbove)
    ON_NOTIFY(KITN_EXECUTE, ID_ZOOM_COMBO, &CVistrelView::OnZoomCombo)
    ON_WM_HSCROLL()
    ON_COMMAND(ID_NEW_DOCUMENT_SNAPSHOT, &CVistrelView::OnNewDocumentSnapshot)
    ON_COMMAND(ID_DRAG_DROP_TRAY, &CVistrelView::OnDragDropTray)
    ON_COMMAND(ID_CANCEL_PACKAGE_EDIT, &CVistrelView::OnCancelPackageEdit)
    ON_COMMAND(ID_IMPORT, &CVistrelView::OnImport)
    ON_COMMAND(ID_IMPORT_SVG_PATHS, &CVistrelView::OnImportSvgPaths)
    ON_COMMAND(ID_LOAD_VECTOR, &CVistrelView::OnLoadVector)
    ON_COMMAND(ID_FILE_PRINT, &CVistrelView::OnPrintCommand)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CVistrelView::OnPrintCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CVistrelView::OnPrintPreviewCommand)
    ON_COMMAND(ID_ENHANCED_PRINT, &CVistrelView::OnEnhancedPrint)
    // The capture picture, the recorder, animation mode and export frames.
    ON_COMMAND(ID_QUICK_NOTE, &CVistrelView::OnQuickNote)
    ON_COMMAND(ID_EXTRAS_PLIMSOR, &CVistrelView::OnExtrasPlimsor)
    ON_COMMAND(ID_EXTRAS_QADREL, &CVistrelView::OnExtrasQadrel)
    ON_COMMAND(ID_SCREEN_RECORDER, &CVistrelView::OnScreenRecorder)
    ON_COMMAND(ID_ANIMATION_MODE, &CVistrelView::OnToggleAnimationMode)
    ON_COMMAND(ID_CHANGE_FRAME_SIZE, &CVistrelView::OnChangeFrameSize)
    ON_COMMAND(ID_AUTO_CAPTURE_KEYFRAMES, &CVistrelView::OnAutoCaptureKeyframes)
    ON_COMMAND(ID_EXPORT_CROP, &CVistrelView::OnExportCrop)
    ON_COMMAND(ID_ANIMATION_EXPORT_FRAME, &CVistrelView::OnAnimationExportFrame)
    ON_WM_VSCROLL()
    ON_COMMAND_RANGE(ID_FULL_RENDER, ID_LENSES_OFF, &CVistrelView::OnRenderQuality)
    ON_COMMAND_RANGE(ID_WIREFRAME, ID_WIREFRAME, &CVistrelView::OnRenderQuality)
    ON_COMMAND(ID_TV_SAFE_AREA, &CVistrelView::OnTvSafeArea)
    ON_COMMAND(ID_TOGGLE_SLICES, &CVistrelView::OnToggleSlices)
    ON_COMMAND(ID_SHOW_TIMECODE, &CVistrelView::ToggleTimecode)
    ON_COMMAND(ID_SHOW_TIMELINE, &CVistrelView::OnShowTimeline)
    ON_COMMAND_RANGE(ID_ZOOM_IN, ID_ZOOM_OUT, &CVistrelView::OnZoomStep)
    ON_COMMAND(ID_ORIGINAL_SIZE, &CVistrelView::OnOriginalSize)
    ON_COMMAND(ID_ZOOM_TOOL, &CVistrelView::OnZoomTool)
    ON_COMMAND(ID_COLOR_TRANSPARENCY, &CVistrelView::OnPickTransparentColor)
    ON_COMMAND(ID_EXTRACT_FRAMES, &CVistrelView::OnExtractFrames)
    ON_COMMAND(33015, &CVistrelView::OnBrowseForObjects)
    ON_COMMAND(32867, &CVistrelView::OnAddToLibrary)
    ON_COMMAND(32853, &CVistrelView::OnAddToStyles)
    ON_COMMAND(32871, &CVistrelView::OnReplaceLibraryObject)
    ON_COMMAND(32903, &CVistrelView::OnReplaceStyle)
    ON_COMMAND(33158, &CVistrelView::OnInsertAfterObjects)
    ON_COMMAND(33136, &CVistrelView::OnInsertAfterStyles)
    ON_COMMAND(32866, &CVistrelView::OnDeleteFromLibrary)
    ON_COMMAND(32854, &CVistrelView::OnDeleteStyle)
    ON_COMMAND(33390, &CVistrelView::OnReinstallFactoryObjects)
    ON_COMMAND(33388, &CVistrelView::OnReinstallFactoryStyles)
    ON_COMMAND(32870, &CVistrelView::OnRewriteObjects)
    ON_COMMAND(33299, &CVistrelView::OnAnimateTexture)
    ON_COMMAND(ID_EDIT_COPY, &CVistrelView::OnEditCopy)
    ON_COMMAND(57635, &CVistrelView::OnEditCut)
    ON_COMMAND(ID_COPY_AS_BITMAP, &CVistrelView::OnCopyAsBitmap)
    ON_COMMAND(ID_COPY_SELECTION_DIB, &CVistrelView::OnCopySelectionAsDib)
    ON_COMMAND(ID_COPY_SELECTION_PNG, &CVistrelView::OnCopySelectionAsPng)
    ON_COMMAND(ID_COPY_SELECTION_FILE_HANDLE, &CVistrelView::OnCopySelectionAsFileHandle)
    ON_COMMAND(ID_COPY_SELECTION_VECTOR, &CVistrelView::OnCopySelectionAsVector)
    ON_COMMAND(ID_EDIT_PASTE, &CVistrelView::OnEditPaste)
    ON_COMMAND(ID_PASTE_AS_BITMAP, &CVistrelView::OnPasteAsBitmap)
    ON_COMMAND(ID_PASTE_ATTRIBUTES, &CVistrelView::OnPasteAttributes)
    ON_COMMAND(ID_PASTE_INSIDE, &CVistrelView::OnPasteInside)
    ON_COMMAND(ID_UPDATE_AND_CLOSE, &CVistrelView::UpdatePackageInParent)
    ON_MESSAGE(WM_DROPFILES, &CVistrelView::OnDropFilesMessage)
END_MESSAGE_MAP()

CHistoryThumb::CHistoryThumb() = default;
CHistoryThumb::~CHistoryThumb() = default;
CHistoryThumb::CHistoryThumb(CHistoryThumb&&) noexcept = default;
CHistoryThumb& CHistoryThumb::operator=(CHistoryThumb&&) noexcept = default;

namespace {

int ReadInt(const char16_t* section, const char16_t* key, int defaultValue)
{
    return static_cast<int>(AfxGetAppProfile().GetProfileInt(section, key, defaultValue));
}

}  // namespace

CVistrelView::CVistrelView() : tools(std::make_unique<ToolBox>(*this))
{
    // The docked panes hand their keys to the canvas view activated last.
    SetPaneKeyViewSource([]() -> ILibraryView* { return GetActiveVistrelView(); });
    SetPageSize(CSize(0, 0));
    SetZoomMode(MODE_ZOOMIN);
    ReadSettings();

    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONT menuFont{};
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        menuFont = metrics.lfMenuFont;
    menuFont.lfHeight = -10;
    menuFont.lfWeight = 400;
    uiFont.CreateFontIndirect(&menuFont);

    guidePen.CreatePen(PS_DOT, 1, 0xFF0000);
    activeGuidePen.CreatePen(PS_DOT, 1, 0x0000FF);
}

void CVistrelView::ReadSettings()
{
    textFont.lfHeight = ReadInt(u"Font", u"Height", 20);
    textFont.lfWidth = ReadInt(u"Font", u"Width", 0);
    textFont.lfEscapement = ReadInt(u"Font", u"Escape", 0);
    textFont.lfOrientation = ReadInt(u"Font", u"Orient", 0);
    textFont.lfWeight = ReadInt(u"Font", u"Weight", 400);
    textFont.lfItalic = static_cast<BYTE>(ReadInt(u"Font", u"Italic", 0));
    textFont.lfPitchAndFamily = 0x20;
    // The face is always Arial, whatever the profile names.
    static const char16_t kFace[] = u"Arial";
    std::memcpy(textFont.lfFaceName, kFace, sizeof(kFace));

    showSafeArea = ReadInt(u"Settings", u"SafeArea", 0);
    showTimecode = ReadInt(u"Settings", u"AniShowTIme", 0);
    playRealTime = ReadInt(u"Settings", u"AniRealTime", 1);
}

CVistrelView::~CVistrelView()
{
    ForgetActiveView(this);
    colorWheel.Reset();
    historyThumbs.clear();
    DetachFromPanes();
    backBuffer.reset();
    FreeStrokePoints();
    // The liquify editor and the recorder are stopped and their windows
    // destroyed before they are deleted: a recorder thread or a window left
    // behind would reach an object already gone.
    liquifyDlg.Reset();
    screenRecorder.Reset();
    bubble.Reset();
    dropTarget.Reset();
    layerStrip.Reset();
}

void CVistrelView::FreeStrokePoints()
{
    while (!strokePoints.IsEmpty())
        delete static_cast<CBezierItem*>(strokePoints.RemoveHead());
}

CVistrelDoc* CVistrelView::GetDocument() const
{
    return static_cast<CVistrelDoc*>(m_pDocument);
}

void CVistrelView::OnInitialUpdate()
{
    SetZoomLimits(kMinZoom, kMaxZoom);
    UpdateScrollSizes();
    ZoomView::OnInitialUpdate();
    if (m_hWnd)
        DragAcceptFiles(m_hWnd, TRUE);
    RegisterDropTarget();
    CreateLayerStrip();
    // The balloon tip is created here by its own code once it exists.
    UpdatePanes();
    ShowRulersForMode();
    if (m_hWnd)
        SetTimer(TIMER_FIRST_REFRESH, 200);
}

int CVistrelView::IsEditMode() const
{
    const CVistrelDoc* doc = GetDocument();
    return doc ? doc->EditMode : 0;
}

bool CVistrelView::HasContent() const
{
    const CVistrelDoc* doc = GetDocument();
    if (!doc)
        return false;
    return doc->EditMode ? !doc->Objects.empty() : doc->HasOutputImage();
}

CPoint CVistrelView::GetBlueprintOffset() const
{
    const CVistrelDoc* doc = GetDocument();
    return doc ? doc->BlueprintOffset : CPoint(0, 0);
}
