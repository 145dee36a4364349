// CVistrelView: state, construction, first update, timers and destruction.

#include "view/VistrelView.h"

#include "controls/CommandIds.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Profile.h"
#include "platform/gdi/DC.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WinApp.h"
#include "raster/ISImageEx.h"
#include "view/CaptureHistoryGrid.h"
#include "view/CapturePageMouse.h"
#include "view/CaptureWithdrawal.h"
#include "view/tools/ToolBox.h"

#include <cstring>

// Lets the framework create the view from its runtime class, which needs the constructor without
// arguments. In the map below, a range entry takes the numbers from its first to its last and
// passes the number on: ID_BOOLEAN_UNION to ID_BOOLEAN_XOR, 33002 to 33005, also brings 33003 and
// 33004 to OnBooleanCommand. A number that lies apart, such as ID_COMBINE_ALL_XOR at 32838, has a
// range of one so that it reaches the same handler. A new command must not be numbered inside a
// range meant for others.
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
    ON_COMMAND(ID_PRESS_ESC, &CVistrelView::OnPressEsc)
    ON_COMMAND(ID_LIQUID_SHAPE, &CVistrelView::OnLiquify)
    ON_COMMAND(ID_COLOR_WHEEL, &CVistrelView::OnColorWheelCommand)
    ON_COMMAND_RANGE(ID_EDIT_MAIN_PICTURE, ID_EDIT_SUBPICTURE_4, &CVistrelView::OnEditSubpicture)
    ON_COMMAND(ID_SHOW_HIDE_SUBPICTURES, &CVistrelView::OnShowHideSubpictures)
    ON_COMMAND(ID_SINGLE_FRAME_BUTTON, &CVistrelView::OnSingleFrameButton)
    ON_COMMAND(ID_MULTI_FRAME_BUTTON, &CVistrelView::OnMultiFrameButton)
    ON_COMMAND(ID_BLUEPRINT_FROM_FILE, &CVistrelView::OnLoadBlueprintFromFile)
    ON_COMMAND(ID_BLUEPRINT_FROM_OBJECT, &CVistrelView::OnLoadBlueprintFromObject)
    ON_COMMAND(ID_BLUEPRINT_CENTER, &CVistrelView::OnCenterBlueprint)
    ON_COMMAND(ID_BLUEPRINT_POSITION, &CVistrelView::OnPositionBlueprint)
    ON_COMMAND(ID_BLUEPRINT_FIT_CANVAS, &CVistrelView::OnFitCanvasToBlueprint)
    ON_COMMAND(ID_BLUEPRINT_TO_OBJECT, &CVistrelView::OnConvertBlueprintToObject)
    ON_COMMAND(ID_BLUEPRINT_REMOVE, &CVistrelView::OnRemoveBlueprint)
    ON_COMMAND(ID_BLUEPRINT_TOGGLE, &CVistrelView::OnToggleBlueprint)
    ON_COMMAND(ID_BLUEPRINT_OVERLAY, &CVistrelView::OnOverlayBlueprint)
    ON_COMMAND(ID_MATTE_CANVAS_BORDERS, &CVistrelView::OnMateCanvasBorders)
    ON_COMMAND(ID_TRIM_CANVAS, &CVistrelView::OnTrimCanvas)
    ON_COMMAND(ID_TRIM_CANVAS_PADDED, &CVistrelView::OnTrimCanvasPadded)
    ON_COMMAND(ID_CROP_CANVAS, &CVistrelView::OnCropCanvas)
    ON_COMMAND_EX(ID_OBJECT_SELECTOR, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_RECTANGLE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_ELLIPSE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_NOTE_TOOL, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_SHAPE_TOOL, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_ROUNDED_RECTANGLE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_POINT_TO_PATH, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_CURVE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ROTATE_TOOL, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_STAR, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_INSERT_BITMAP, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_TEXTURE_SIZE_AND_ROTATION, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_PENCIL, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_SKEW, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_ARTISTIC_TEXT, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_ARROW_LINE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_PERSPECTIVE_TRANSFORMATION_TOOL, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_TOROID, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_RECTANGULAR_FRAME, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_POLY_LINE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_MOUSE_CURSOR, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_SPARKLE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_LENS_FLARE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_ADD_PUSH_BACK_OBJECT, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_CROP_OBJECT, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_SQUEEZE, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_SMOOTH_CURVE_PENCIL, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_PAINT_ON_TRANSPARENCY, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_PAINT_ON_OBJECT, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX(ID_EDIT_LIGHTS, &CVistrelView::OnToolCommand)
    ON_COMMAND_EX_RANGE(ID_MAGNIFIER_LENS, ID_REFLECTION_RAYS, &CVistrelView::OnLensKindCommand)
    ON_COMMAND(ID_DECREASE_LINE_WIDTH, &CVistrelView::OnDecreaseLineWidth)
    ON_COMMAND(ID_INCREASE_LINE_WIDTH, &CVistrelView::OnIncreaseLineWidth)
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
    ON_COMMAND(ID_SEND_TO_BACK, &CVistrelView::OnSendToBack)
    ON_COMMAND(ID_BRING_TO_FRONT, &CVistrelView::OnBringToFront)
    ON_COMMAND(ID_BRING_FORWARD, &CVistrelView::OnBringForward)
    ON_COMMAND(ID_SEND_BACKWARD, &CVistrelView::OnSendBackward)
    ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, &CVistrelView::OnAlign)
    ON_COMMAND(ID_ALIGN_CENTER, &CVistrelView::OnAlignCenter)
    ON_COMMAND(ID_CENTER_ON_PAGE, &CVistrelView::OnCenterOnPage)
    ON_COMMAND_RANGE(ID_NUDGE_LEFT, ID_NUDGE_BOTTOM, &CVistrelView::OnNudge)
    ON_COMMAND_RANGE(ID_RESIZE_LEFT, ID_RESIZE_BOTTOM, &CVistrelView::OnNudge)
    ON_COMMAND(ID_FLIP_HORIZONTAL, &CVistrelView::OnFlipHorizontal)
    ON_COMMAND(ID_FLIP_VERTICAL, &CVistrelView::OnFlipVertical)
    ON_COMMAND(ID_NEXT_OBJECT, &CVistrelView::OnNextObject)
    ON_COMMAND(ID_PREVIOUS_OBJECT, &CVistrelView::OnPreviousObject)
    ON_COMMAND(ID_GROUP, &CVistrelView::OnGroup)
    ON_COMMAND(ID_UNGROUP, &CVistrelView::OnUngroup)
    ON_COMMAND(ID_SHOW_ALL_OBJECTS, &CVistrelView::OnShowAllObjects)
    ON_COMMAND(ID_LOCK_OBJECT, &CVistrelView::OnLockObject)
    ON_COMMAND(ID_PLACE_INSIDE, &CVistrelView::OnPlaceInside)
    ON_COMMAND(ID_EDIT_DELETE, &CVistrelView::OnDelete)
    ON_COMMAND(ID_ROTATE_90_CCW, &CVistrelView::OnRotateLeft)
    ON_COMMAND(ID_ROTATE_90_CW, &CVistrelView::OnRotateRight)
    ON_COMMAND(ID_SET_ANCHOR, &CVistrelView::OnSetAnchor)
    ON_COMMAND(ID_MOVE_TO_ANCHOR, &CVistrelView::OnMoveToAnchor)
    ON_COMMAND(ID_INFLATE_POLY, &CVistrelView::OnInflatePoly)
    ON_COMMAND(ID_SHRINK_POLY, &CVistrelView::OnShrinkPoly)
    ON_COMMAND(ID_SIMPLIFY_NO_COMBINE, &CVistrelView::OnSimplifyNoCombine)
    ON_COMMAND(ID_COMBINE_AND_SIMPLIFY, &CVistrelView::OnCombineAndSimplify)
    ON_COMMAND(ID_CUT_WITH_OBJECT, &CVistrelView::OnCutWithTopObject)
    ON_COMMAND(ID_FROM_TOP_OBJECT, &CVistrelView::OnFromTopObject)
    ON_COMMAND(ID_COLOR_CORRECTION, &CVistrelView::OnColorCorrection)
    // Appearance, object dialog, page, package and clone commands.
    ON_COMMAND_RANGE(ID_EDGE_HARD, ID_EDGE_EXTREME, &CVistrelView::OnEdgeMode)
    ON_COMMAND(ID_CHANGE_COLOR, &CVistrelView::OnChangeColor)
    ON_COMMAND(ID_CHANGE_OBJECT_OUTLINE, &CVistrelView::OnChangeOutline)
    ON_COMMAND_RANGE(ID_RESET_TEXTURE_ALL, ID_RESET_TEXTURE_BITMAP_ANGLE, &CVistrelView::OnResetTexture)
    ON_COMMAND(ID_RESET_PERSPECTIVE_TRANSFORMATION, &CVistrelView::OnResetPerspective)
    ON_COMMAND(ID_RESET_OBJECT_CROP_SQUEEZE, &CVistrelView::OnResetCropSqueeze)
    ON_COMMAND(ID_EDIT_TRANSPARENCY, &CVistrelView::EditTransparencyGradient)
    ON_COMMAND(ID_REMOVE_BITMAP_LAYER, &CVistrelView::OnRemoveBitmapLayer)
    ON_COMMAND(ID_REMOVE_PAINT_LAYER, &CVistrelView::OnRemovePaintLayer)
    ON_COMMAND(ID_RESIZE_BITMAP_LAYER_TO_OBJECT, &CVistrelView::OnResizeBitmapLayer)
    ON_COMMAND(ID_FROM_INTENSITY, &CVistrelView::OnTransparencyFromIntensity)
    ON_COMMAND(ID_WHITE_TRANSPARENCY, &CVistrelView::OnWhiteTransparency)
    ON_COMMAND(ID_TRANSPARENCY_FROM_FACE, &CVistrelView::OnTransparencyFromFace)
    ON_COMMAND_RANGE(ID_PAINT_OPAQUE, ID_PAINT_OPAQUE, &CVistrelView::OnPaintTool)
    ON_COMMAND_RANGE(ID_PAINT_TRANSPARENCY, ID_PAINT_TRANSPARENCY, &CVistrelView::OnPaintTool)
    ON_COMMAND(ID_PAINT_NEW_BITMAP, &CVistrelView::OnPaintNewBitmap)
    ON_COMMAND(ID_ADVANCED_PROPERTIES, &CVistrelView::OnAdvancedProperties)
    ON_COMMAND(ID_ROTATE_DIALOG, &CVistrelView::OnRotateDialog)
    ON_COMMAND(ID_SHIFT_COLOR_OF_GROUP, &CVistrelView::OnShiftColor)
    ON_COMMAND(ID_DRAW_SIGNATURE, &CVistrelView::OnDrawSignature)
    ON_COMMAND(ID_SHAPE_TORVANE, &CVistrelView::OnShapeTorvane)
    ON_COMMAND(ID_FBF_ANIMATION_PROPERTIES, &CVistrelView::OnFbfProperties)
    ON_COMMAND(ID_MORVIX_COLOR, &CVistrelView::OnAttachOptionsPane)
    ON_COMMAND(ID_FADE_IN_KEYFRAMES, &CVistrelView::OnFadeInKeyframes)
    ON_COMMAND(ID_CLEAR_ANCHOR, &CVistrelView::OnClearAnchor)
    ON_COMMAND(ID_START_NEW_PDF_FILE, &CVistrelView::OnStartNewPdf)
    ON_COMMAND(ID_ADD_CURRENT_VIEW_AS_PAGE_IN_PDF, &CVistrelView::OnAddPdfPage)
    ON_COMMAND(ID_MANAGE_PAGES, &CVistrelView::OnManagePdfPages)
    ON_COMMAND(ID_SAVE_PDF_TO_FILE, &CVistrelView::OnSavePdf)
    ON_COMMAND(ID_CREATE_PACKAGE, &CVistrelView::OnCreatePackage)
    ON_COMMAND(ID_UNPACK_PACKAGE, &CVistrelView::OnUnpackPackage)
    ON_COMMAND(ID_RELOAD_PACKAGE, &CVistrelView::OnReloadPackage)
    ON_COMMAND(ID_EDIT_INSIDE_PACKAGE, &CVistrelView::OnEditInsidePackage)
    ON_COMMAND(ID_CLONE_PACKAGE, &CVistrelView::OnClonePackage)
    ON_COMMAND(ID_COMPACT_PACKAGE, &CVistrelView::OnCompactPackages)
    // Bitmap adjustments and operations between objects.
    ON_COMMAND_RANGE(ID_AUTO_LEVEL, ID_ENHANCE_DIGITAL_PHOTO, &CVistrelView::OnAutoLevels)
    ON_COMMAND(ID_DESATURATE, &CVistrelView::OnDesaturate)
    ON_COMMAND(ID_INVERT_COLORS, &CVistrelView::OnInvertColors)
    ON_COMMAND(ID_INVERT_ALPHA, &CVistrelView::OnInvertAlpha)
    ON_COMMAND_RANGE(ID_SIMPLE_SHARPEN, ID_SOFT_BLUR, &CVistrelView::OnSharpenStep)
    ON_COMMAND(ID_OIL_PAINTING, &CVistrelView::OnOilPainting)
    ON_COMMAND(ID_POP_ART, &CVistrelView::OnPopArt)
    ON_COMMAND(ID_TORVANE, &CVistrelView::OnTorvane)
    ON_COMMAND(ID_REDUCE_COLORS, &CVistrelView::OnReduceColors)
    ON_COMMAND(ID_BRIGHTNESS_CONTRAST, &CVistrelView::OnBrightnessContrast)
    ON_COMMAND(ID_HUE_SATURATION, &CVistrelView::OnHueSaturation)
    ON_COMMAND_RANGE(ID_GAUSSIAN_BLUR, ID_GAUSSIAN_SHARPEN, &CVistrelView::OnGaussianFilter)
    ON_COMMAND(ID_LEVELS, &CVistrelView::OnLevels)
    ON_COMMAND(ID_TWEAK, &CVistrelView::OnTweak)
    ON_COMMAND(ID_ADJUST_TRANSPARENCY, &CVistrelView::OnAdjustTransparency)
    ON_COMMAND(ID_APPLY_BITMAP_CHANGES, &CVistrelView::OnApplyBitmapChanges)
    ON_COMMAND(ID_TRACE_BITMAP_CHANGES, &CVistrelView::OnTraceBitmapChanges)
    ON_COMMAND(ID_RESET_BITMAP_TRANSFORMATION, &CVistrelView::OnResetBitmapTransformation)
    ON_COMMAND(ID_MAKE_CROP_PERMANENT, &CVistrelView::OnMakeCropPermanent)
    ON_COMMAND(ID_UPDATE_FROM_ORIGINAL, &CVistrelView::OnUpdateFromOriginal)
    ON_COMMAND(ID_RANDOM_TEXTURE_GENERATOR, &CVistrelView::OnRandomTexture)
    ON_COMMAND(ID_MAKE_TEXTURE, &CVistrelView::OnMakeTexture)
    ON_COMMAND(ID_CROP_BITMAP_TO_OBJECT, &CVistrelView::OnCropBitmapToObject)
    ON_COMMAND_RANGE(ID_MASK_FROM_OBJECT, ID_MASK_FROM_INVERTED_OBJECT, &CVistrelView::OnMaskFromObject)
    ON_COMMAND(ID_FROM_TOP_OBJECT_INVERTED, &CVistrelView::OnFromTopObjectInverted)
    ON_COMMAND(ID_BITMAP_SHADOW_FROM_SELECTED_OBJECTS, &CVistrelView::OnBitmapShadow)
    ON_COMMAND(ID_CREATE_FROM_OBJECTS, &CVistrelView::OnCreateFromObjects)
    ON_COMMAND(ID_TRACE_SHAPE, &CVistrelView::OnTraceShape)
    ON_COMMAND_RANGE(ID_COLOR_TRACE, ID_COLOR_TRACE, &CVistrelView::OnColorLayers)
    ON_COMMAND_RANGE(ID_SEPARATE_TO_COLORS, ID_SEPARATE_TO_COLORS, &CVistrelView::OnColorLayers)
    ON_COMMAND_RANGE(ID_COPY_TO_SUBPICTURE_1, ID_COPY_TO_SUBPICTURE_4, &CVistrelView::OnSubpicture)
    ON_COMMAND(ID_EDIT_TEXT, &CVistrelView::OnEditText)
    ON_COMMAND(ID_FIT_TEXT_TO_PATH, &CVistrelView::OnTextFollowPath)
    ON_COMMAND_RANGE(ID_TEXTURE_STRETCH_OUTSIDE, ID_TEXTURE_REPEAT_INSIDE, &CVistrelView::OnFitToPathMode)
    ON_COMMAND(ID_RESET_TEXT_ENVELOPE, &CVistrelView::OnResetTextEnvelope)
    ON_COMMAND(ID_IMPORT_FONT_GLYPHS, &CVistrelView::OnImportFont)
    ON_COMMAND(ID_ADD_COLOR_SWATCH, &CVistrelView::OnAddColorSwatch)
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
    ON_COMMAND(ID_EDIT_UNDO, &CVistrelView::OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, &CVistrelView::OnEditRedo)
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
    ON_COMMAND(ID_BROWSE_FOR_OBJECTS, &CVistrelView::OnBrowseForObjects)
    ON_COMMAND(ID_ADD_TO_LIBRARY, &CVistrelView::OnAddToLibrary)
    ON_COMMAND(ID_ADD_TO_STYLES, &CVistrelView::OnAddToStyles)
    ON_COMMAND(ID_REPLACE_LIBRARY_OBJECT, &CVistrelView::OnReplaceLibraryObject)
    ON_COMMAND(ID_REPLACE_STYLE, &CVistrelView::OnReplaceStyle)
    ON_COMMAND(ID_INSERT_AFTER_OBJECTS, &CVistrelView::OnInsertAfterObjects)
    ON_COMMAND(ID_INSERT_AFTER_STYLES, &CVistrelView::OnInsertAfterStyles)
    ON_COMMAND(ID_DELETE_FROM_LIBRARY, &CVistrelView::OnDeleteFromLibrary)
    ON_COMMAND(ID_DELETE_THIS_STYLE, &CVistrelView::OnDeleteStyle)
    ON_COMMAND(ID_REINSTALL_FACTORY_OBJECTS, &CVistrelView::OnReinstallFactoryObjects)
    ON_COMMAND(ID_REINSTALL_FACTORY_STYLES, &CVistrelView::OnReinstallFactoryStyles)
    ON_COMMAND(ID_REWRITE_OBJECTS, &CVistrelView::OnRewriteObjects)
    ON_COMMAND(ID_ANIMATE_TEXTURE, &CVistrelView::OnAnimateTexture)
    ON_COMMAND(ID_EDIT_COPY, &CVistrelView::OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, &CVistrelView::OnEditCut)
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

namespace {

// Reads a whole number from the application's profile; a missing key gives defaultValue. The
// result is cast to int and handed on with no range check, so a stored value reaches the view's
// fields as it stands.
int ReadInt(const char16_t* section, const char16_t* key, int defaultValue)
{
    return static_cast<int>(AfxGetAppProfile().GetProfileInt(section, key, defaultValue));
}

}  // namespace

// Builds what needs neither a window nor a document; the rest waits for OnInitialUpdate. The four
// helpers receive a reference to the view before this body has run, so the settings, the font and
// the pens are not ready while they are being made. The pane key source is a function without
// captures that asks for the active view at each call. Each new view installs the same one, and no
// view's pointer is kept in it.
CVistrelView::CVistrelView()
    : tools(std::make_unique<ToolBox>(*this)), capturePageMouse(std::make_unique<CapturePageMouse>(*this)),
      captureWithdrawal(std::make_unique<CaptureWithdrawal>(*this)),
      historyGrid(std::make_unique<CaptureHistoryGrid>(*this))
{
    // The docked panes hand their keys to the canvas view activated last.
    SetPaneKeyViewSource([]() -> ILibraryViewServices* { return GetActiveVistrelView(); });
    // The page starts empty because no document is attached during construction. OnInitialUpdate
    // calls UpdateScrollSizes once the view has been set up.
    SetPageSize(CSize(0, 0));
    SetZoomMode(MODE_ZOOMIN);
    // Called here so that the text font and the display switches hold profile values or their
    // defaults before the first message is handled.
    ReadSettings();

    NONCLIENTMETRICS metrics{};
    // SystemParametersInfo tells by cbSize which layout of the structure it is given, and fails
    // when the size is not set, so this must come before the call.
    metrics.cbSize = sizeof(metrics);
    LOGFONT menuFont{};
    // On failure menuFont stays zeroed. The height and weight set below still apply, and GDI
    // chooses the rest, so a font is asked for either way.
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        menuFont = metrics.lfMenuFont;
    // Takes the place of the user's menu height: the view's own labels keep the menu's typeface
    // but stay at a character height of 10 whatever size the menus have. The weight of 400 is the
    // normal one, so a bold menu font does not make them bold.
    menuFont.lfHeight = -10;
    menuFont.lfWeight = 400;
    // The font is made from the values as they are now. A change to menuFont after this line would
    // have no effect on uiFont.
    uiFont.CreateFontIndirect(&menuFont);

    // A COLORREF holds blue in its high byte and red in its low byte, so 0xFF0000 is blue here and
    // the active guide's 0x0000FF is red. The width must stay at 1, as GDI draws a wider pen of
    // this style as a solid line.
    guidePen.CreatePen(PS_DOT, 1, 0xFF0000);
    activeGuidePen.CreatePen(PS_DOT, 1, 0x0000FF);
}

// Fills the text font and three display switches from the profile, each key with its own default,
// so an empty profile still gives a usable set. It only reads and writes nothing back. The
// underline, strike-out and character set of textFont are not touched here and keep the values
// they had.
void CVistrelView::ReadSettings()
{
    // A positive height is that of the character cell, while a negative one, as uiFont uses, is
    // that of the characters alone. The default of 20 therefore gives letters somewhat smaller
    // than 20 units. A width of 0 lets GDI choose the width that suits the height.
    textFont.lfHeight = ReadInt(u"Font", u"Height", 20);
    textFont.lfWidth = ReadInt(u"Font", u"Width", 0);
    // Both angles are in tenths of a degree: a stored 900 would turn the text by 90 degrees. The
    // default of 0 gives level text.
    textFont.lfEscapement = ReadInt(u"Font", u"Escape", 0);
    textFont.lfOrientation = ReadInt(u"Font", u"Orient", 0);
    // The scale is that of GDI's font weights, where 400 is normal and 700 is bold.
    textFont.lfWeight = ReadInt(u"Font", u"Weight", 400);
    // The field is one byte wide and takes the low byte of the stored number: 1 stays 1 and means
    // italic, while 256 would become 0 and mean upright.
    textFont.lfItalic = static_cast<BYTE>(ReadInt(u"Font", u"Italic", 0));
    // This is the swiss family with the default pitch. It is fixed, not read, because it describes
    // the face set below; another face would need its own family here.
    textFont.lfPitchAndFamily = 0x20;
    // The face is always Arial, whatever the profile names.
    static const char16_t kFace[] = u"Arial";
    // The size is in bytes and includes the closing zero: five letters and the zero are 6 units of
    // 2 bytes, 12 in all. The field holds 32 units, so the name fits. A longer name must stay
    // within 31 letters, as this copy does not check.
    std::memcpy(textFont.lfFaceName, kFace, sizeof(kFace));

    // With nothing stored, the safe area and the timecode are hidden and playing in real time is
    // on. The key names must match the stored ones letter for letter as they are spelt here: a
    // renamed key would no longer be found and its default would be used.
    showSafeArea = ReadInt(u"Settings", u"SafeArea", 0);
    showTimecode = ReadInt(u"Settings", u"AniShowTIme", 0);
    playRealTime = ReadInt(u"Settings", u"AniRealTime", 1);
}

// Takes the view apart by hand because the order matters. The view first stops being the active
// one, then lets go of its panes, and only then are the dialogs and windows it owns closed. What
// is not named here, such as tools, capturePageMouse and captureWithdrawal, goes after this body
// when the members are destroyed, so code run by the resets can still reach those helpers.
CVistrelView::~CVistrelView()
{
    // Comes first because the source of the panes' keys asks for the active view at each call, and
    // must not be given one that is half gone.
    ForgetActiveView(this);
    colorWheel.Reset();
    // The grid was made with a reference to this view, so it is deleted while the view's other
    // members still exist.
    historyGrid.reset();
    // Done before the editor, the recorder and the other windows are closed, so that the panes no
    // longer hold on to the view while those go.
    DetachFromPanes();
    backBuffer.reset();
    // The stroke points that a drag collects are freed by this explicit call, which also covers a
    // view destroyed in the middle of a stroke.
    drag.FreeStrokePoints();
    // The liquify editor and the recorder are stopped and their windows
    // destroyed before they are deleted: a recorder thread or a window left
    // behind would reach an object already gone.
    liquifyDlg.Reset();
    // Resetting an empty holder must stay harmless: a view whose recorder was never opened passes
    // through here as well. The same holds for the resets around it, as the view may be destroyed
    // before its first update.
    screenRecorder.Reset();
    bubble.Reset();
    dropTarget.Reset();
    layerStrip.Reset();
}

// The cast is not checked at run time, so the view must only be attached to a CVistrelDoc. Without
// a document the answer is null, and the callers below test for it. A const view still gives a
// document that can be changed.
CVistrelDoc* CVistrelView::GetDocument() const
{
    return static_cast<CVistrelDoc*>(m_pDocument);
}

// Runs once the window and the document are connected. Limits and sizes are set first, then the
// base class does its own first update, and after that come the parts that hang on the window:
// drops, the layer strip, panes and rulers. The steps that use the window handle directly test it,
// so they are left out for a view without a window.
void CVistrelView::OnInitialUpdate()
{
    // Set ahead of the scroll sizes and the base class's update, so that both already work within
    // the allowed zoom range.
    SetZoomLimits(kMinZoom, kMaxZoom);
    // Replaces the empty page size set by the constructor before the base class makes its first
    // update.
    UpdateScrollSizes();
    ZoomView::OnInitialUpdate();
    // Asks the shell to send WM_DROPFILES to this window; the message map passes it to
    // OnDropFilesMessage. Without this call files dropped on the window would not arrive by that
    // message.
    if (m_hWnd)
        DragAcceptFiles(m_hWnd, TRUE);
    // This call and the next are made without a test of the handle here. Their counterparts in the
    // destructor are the resets of dropTarget and layerStrip.
    RegisterDropTarget();
    CreateLayerStrip();
    // The balloon tip is created here by its own code once it exists.
    UpdatePanes();
    ShowRulersForMode();
    // Puts the first refresh off until the message loop runs, about 200 milliseconds from now,
    // when it arrives through the WM_TIMER entry of the message map. A window timer repeats at
    // this interval until it is killed, so the handler has to stop it if the work is to be done
    // once.
    if (m_hWnd)
        SetTimer(TIMER_FIRST_REFRESH, 200);
}

// Passes on the document's own value and does not reduce it to 0 or 1, so callers should test for
// non-zero. Without a document the answer is 0, the same as for a document in capture mode.
int CVistrelView::IsEditMode() const
{
    const CVistrelDoc* doc = GetDocument();
    return doc ? doc->EditMode : 0;
}

// What counts as content depends on the mode, and only the current mode's kind is looked at.
// Without a document there is none.
bool CVistrelView::HasContent() const
{
    const CVistrelDoc* doc = GetDocument();
    if (!doc)
        return false;
    // In edit mode at least one object is needed, otherwise an output image. A document that has
    // an image but no objects therefore answers true in capture mode and false as soon as EditMode
    // is set.
    return doc->EditMode ? !doc->Objects.empty() : doc->HasOutputImage();
}

// Gives a copy, so changing the result does not move the blueprint; that takes a change to the
// document's BlueprintOffset.
CPoint CVistrelView::GetBlueprintOffset() const
{
    const CVistrelDoc* doc = GetDocument();
    // Without a document the answer is (0, 0), which is also a valid offset, so a caller that must
    // tell the two apart has to ask for the document itself.
    return doc ? doc->BlueprintOffset : CPoint(0, 0);
}
