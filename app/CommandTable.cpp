/*
 * Holds the program's commands as one table and registers what is built from it: command strings,
 * icons, menus and tool bars, with a few loose strings and pictures. Menus and bars name commands
 * by id alone; their captions, prompts, tooltips and icons come from kCommands, so a text changes
 * in one place. RegisterCommandTable does the work once and in a fixed order: accelerators first,
 * because menu texts show keys read from them, and the pane icon strip after the table loop, which
 * registers the icon names it draws. A static initializer at the end hands the same function to
 * the Timeline pane.
 */
#include "app/CommandTable.h"

#include "animation/TimelineResources.h"
#include "app/AcceleratorTables.h"
#include "app/ProgressDlg.h"
#include "app/Resource.h"
#include "controls/CommandIds.h"
#include "platform/framework/Paths.h"
#include "view/AEPlugin.h"
#include "view/OptionsArtwork.h"

#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitIcons.h"
#include "platform/windowing/Accelerators.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/Resources.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

// id, caption as the menus show it, prompt (the plain caption when null),
// tooltip (the plain caption when null), icon.
const CommandRow kCommands[] = {
    {ID_ADD_RECTANGLE, u"Add Rectangle", nullptr, nullptr, u"tool-rectangle"},
    {ID_ORIGINAL_SIZE, u"Original Size", nullptr, nullptr, u"zoom-original"},
    {ID_INSERT_BITMAP, u"Insert Bitmap", nullptr, nullptr, u"tool-bitmap"},
    {ID_PAINT_OPAQUE, u"Paint Opaque", u"Paint Opaque", nullptr, u"tool-paint-opaque"},
    {ID_COLOR_TRANSPARENCY, u"Color Transparency", nullptr, nullptr, u"tool-color-transparency"},
    {ID_ZOOM_TOOL, u"Zoom Tool", nullptr, nullptr, u"tool-zoom"},
    {ID_EDIT_DELETE, u"Delete", u"Delete Object", nullptr, u"edit-delete"},
    {ID_ADD_ROUNDED_RECTANGLE, u"Add Rounded Rectangle", nullptr, nullptr, u"tool-rounded-rectangle"},
    {ID_TRAY_EXIT, u"E&xit", nullptr, nullptr, u"application-exit"},
    {ID_SHAPE_TOOL, u"Shape Tool", nullptr, nullptr, u"tool-shape"},
    {ID_SHOW_INTERFACE, u"&Show Vistrel ZEN", nullptr, nullptr, nullptr},
    {ID_ADD_POINT_TO_PATH, u"Add Point to Path", nullptr, nullptr, u"tool-add-point"},
    {ID_HIDE_OBJECTS_ABOVE, u"Hide All Objects Before Selected", nullptr, nullptr, nullptr},
    {ID_SHOW_ALL_OBJECTS, u"Show All Objects", nullptr, nullptr, nullptr},
    {ID_BREAK_PATH, u"Break Path", nullptr, nullptr, nullptr},
    {ID_CLOSE_PATH, u"Close Path", nullptr, nullptr, nullptr},
    {ID_ROTATE_TOOL, u"Rotate", nullptr, nullptr, u"tool-rotate"},
    {ID_ADD_STAR, u"Add Star", nullptr, nullptr, u"tool-star"},
    {ID_CONVERT_TO_BITMAP_ASK, u"Convert to Bitmap", nullptr, nullptr, u"convert-to-bitmap"},
    {ID_ADD_CURVE, u"Add Curve", nullptr, nullptr, u"tool-curve"},
    {ID_OBJECT_SELECTOR, u"Object Selector", u"Object Selector", nullptr, u"tool-select"},
    {ID_PAINT_TRANSPARENCY, u"Paint Transparency", nullptr, nullptr, u"tool-transparency-brush"},
    {ID_TEXTURE_SIZE_AND_ROTATION, u"Texture Size && Rotation", u"Texture Size & Rotation", nullptr, u"tool-texture"},
    {ID_PENCIL, u"Pencil", nullptr, nullptr, u"tool-pencil"},
    {ID_CANVAS_COLOR, u"Canvas Color...", nullptr, nullptr, nullptr},
    {ID_TOGGLE_COLOR_AND_TEXTURE_PANE, u"Toggle Color && Texture Pane", nullptr, nullptr, u"pane-options"},
    {ID_TOGGLE_TRANSPARENCY_PANE, u"Toggle Transparency Pane", nullptr, nullptr, u"prop-transparency"},
    {ID_TOGGLE_BEVEL_PANE, u"Toggle Bevel Pane", nullptr, nullptr, u"prop-bevel"},
    {ID_TOGGLE_EFFECTS_PANE, u"Toggle Effects Pane", nullptr, nullptr, u"pane-effects"},
    {ID_SKEW, u"Skew", nullptr, nullptr, u"tool-skew"},
    {ID_ADD_ELLIPSE, u"Add Ellipse", nullptr, nullptr, u"tool-ellipse"},
    {ID_ADD_ARTISTIC_TEXT, u"Add Artistic Text", nullptr, nullptr, u"tool-text"},
    {ID_EXPORT_CROP, u"Export Crop", nullptr, nullptr, u"export-crop"},
    {ID_BRING_FORWARD, u"Bring Forward", nullptr, nullptr, u"object-forward"},
    {ID_SEND_BACKWARD, u"Send Backward", nullptr, nullptr, u"object-backward"},
    {ID_NEXT_OBJECT, u"Next Object", nullptr, nullptr, nullptr},
    {ID_PREVIOUS_OBJECT, u"Previous Object", nullptr, nullptr, nullptr},
    {ID_BRING_TO_FRONT, u"Bring to Front", nullptr, nullptr, u"object-to-front"},
    {ID_NUDGE_LEFT, u"Nudge Left", nullptr, nullptr, nullptr},
    {ID_NUDGE_TOP, u"Nudge Top", nullptr, nullptr, nullptr},
    {ID_NUDGE_RIGHT, u"Nudge Right", nullptr, nullptr, nullptr},
    {ID_NUDGE_BOTTOM, u"Nudge Bottom", nullptr, nullptr, nullptr},
    {ID_SEND_TO_BACK, u"Send to Back", nullptr, nullptr, u"object-to-back"},
    {ID_ALIGN_CENTER, u"Align Center", nullptr, nullptr, u"align-center"},
    {ID_WHITE_TRANSPARENCY, u"White Transparency", nullptr, nullptr, nullptr},
    {ID_RESET_TRANSFORMATION, u"Reset Transformation", u"Reset Object Transformation", nullptr, nullptr},
    {ID_FROM_INTENSITY, u"From Intensity", u"Auto Transparency from Intensity", nullptr, nullptr},
    {ID_ALIGN_LEFT, u"Align Left", nullptr, nullptr, u"align-left"},
    {ID_ALIGN_RIGHT, u"Align Right", nullptr, nullptr, u"align-right"},
    {ID_ALIGN_TOP, u"Align Top", nullptr, nullptr, u"align-top"},
    {ID_ALIGN_BOTTOM, u"Align Bottom", nullptr, nullptr, u"align-bottom"},
    {ID_CONVERT_TEXT_TO_POLYNOME, u"Convert Text to Node Path", nullptr, nullptr, u"convert-text-to-path"},
    {ID_CONVERT_TO_POLYNOME, u"Convert to Node Path", nullptr, nullptr, u"convert-to-path"},
    {ID_COMBINE_ALL_XOR, u"Combine Objects (XOR)", u"Combine Objects (XOR)", nullptr, u"combine-all-xor"},
    {ID_IMAGE_EXPORT, u"Image Export...", nullptr, nullptr, nullptr},
    {ID_MAKE_TEXTURE, u"Make Texture", nullptr, nullptr, nullptr},
    {ID_PASTE_ATTRIBUTES, u"Paste Attributes", nullptr, nullptr, nullptr},
    {ID_FROM_TOP_OBJECT, u"From Top Object...", u"Transparency from Object", nullptr, nullptr},
    {ID_FROM_TOP_OBJECT_INVERTED, u"From Top Object Inverted", nullptr, nullptr, nullptr},
    {ID_RESET_BITMAP_TRANSFORMATION, u"Reset Bitmap Transformation", nullptr, nullptr, nullptr},
    {ID_MASK_FROM_OBJECT, u"Mask from Object", nullptr, nullptr, nullptr},
    {ID_MASK_FROM_INVERTED_OBJECT, u"Mask from Inverted Object", nullptr, nullptr, nullptr},
    {ID_TOGGLE_WEB_MULTIMEDIA_BUTTON_PANE, u"Toggle Web/Multimedia Button Pane", nullptr, nullptr, nullptr},
    {ID_TOGGLE_STYLES_LIBRARY_PANE, u"Toggle Styles Library Pane", nullptr, nullptr, u"pane-quick-palette"},
    {ID_ADD_TO_STYLES, u"Add to Styles", nullptr, nullptr, nullptr},
    {ID_DELETE_THIS_STYLE, u"Delete This Style", nullptr, nullptr, nullptr},
    {ID_ADD_ARROW_LINE, u"Add Arrow Line", nullptr, nullptr, u"tool-arrow-line"},
    {ID_EDGE_HARD, u"Hard Edge", u"Hard Edge Anti-Alias", nullptr, nullptr},
    {ID_EDGE_ANTI_ALIAS, u"Anti-Alias", nullptr, nullptr, nullptr},
    {ID_EDGE_SUPER_SMOOTH, u"Super Smooth", u"Super Smooth Anti-Alias", nullptr, nullptr},
    {ID_EDGE_EXTREME, u"Extreme", u"Extreme Anti-Alias", nullptr, nullptr},
    {ID_RESET_TEXT_ENVELOPE, u"Reset Text Envelope", nullptr, nullptr, nullptr},
    {ID_FLIP_HORIZONTAL, u"Horizontal", u"Horizontal Flip", nullptr, u"object-flip-horizontal"},
    {ID_FLIP_VERTICAL, u"Vertical", u"Vertical Flip", nullptr, u"object-flip-vertical"},
    {ID_TOGGLE_LAYERS_PANE, u"Toggle Layers Pane", nullptr, nullptr, u"pane-layers"},
    {ID_GENERAL_SETTINGS, u"General Settings...", nullptr, nullptr, nullptr},
    {ID_HELP_PDF, u"Help", nullptr, nullptr, nullptr},
    {ID_DELETE_FROM_LIBRARY, u"Delete from Library", nullptr, nullptr, nullptr},
    {ID_ADD_TO_LIBRARY, u"Add to Library", u"Add to Object Library", nullptr, nullptr},
    {ID_VIEW_OBJECT_LIBRARY, u"Object Library", nullptr, nullptr, nullptr},
    {ID_CONVERT_TO_ENVELOPE, u"Convert to Envelope", u"Convert to Envelope", nullptr, u"convert-to-envelope"},
    {ID_REWRITE_OBJECTS, u"Rewrite Objects", nullptr, nullptr, nullptr},
    {ID_REPLACE_LIBRARY_OBJECT, u"Replace", u"Replace Curent Object in Library", nullptr, nullptr},
    {ID_TRIM_CANVAS, u"Trim Canvas", nullptr, nullptr, nullptr},
    {ID_CAPTURE_WINDOW, u"Window", u"Capture Window", nullptr, u"capture-window"},
    {ID_CAPTURE_REGION, u"Region", u"Capture Region", nullptr, u"capture-region"},
    {ID_MINIMIZE_BEFORE_CAPTURE, u"Minimize Before Screen Capture", nullptr, nullptr, u"capture-minimize"},
    {ID_VIEW_CAPTURE_BAR, u"Screen Capture Bar", nullptr, nullptr, nullptr},
    {ID_TWEAK, u"T&weak...", nullptr, nullptr, nullptr},
    {ID_MORVIX_COLOR, u"Morvix Color", nullptr, nullptr, nullptr},
    {ID_MATTE_CANVAS_BORDERS, u"Matte Canvas Borders", nullptr, nullptr, nullptr},
    {ID_UPDATE_FROM_ORIGINAL, u"Update from Original", nullptr, nullptr, u"bitmap-update-original"},
    {ID_APPLY_BITMAP_CHANGES, u"Apply Bitmap Changes", nullptr, nullptr, u"bitmap-apply-changes"},
    {ID_TRIM_CANVAS_PADDED, u"Trim Canvas (+Padding)", nullptr, nullptr, nullptr},
    {ID_ROTATE_DIALOG, u"Rotate...", u"Rotate", nullptr, nullptr},
    {ID_SIMPLE_SHARPEN, u"Simple Sharpen", nullptr, nullptr, nullptr},
    {ID_SHARPEN_MORE, u"Sharpen More", nullptr, nullptr, nullptr},
    {ID_SOFT_BLUR, u"Soft Blur", nullptr, nullptr, nullptr},
    {ID_EDIT_TEXT, u"Edit Text", nullptr, nullptr, nullptr},
    {ID_CROP_BITMAP_TO_OBJECT, u"Crop Bitmap to Object", nullptr, nullptr, u"bitmap-crop-to-object"},
    {ID_GROUP, u"Group", nullptr, nullptr, u"object-group"},
    {ID_UNGROUP, u"Ungroup", nullptr, nullptr, u"object-ungroup"},
    {ID_SELECT_ALL, u"Select All", nullptr, nullptr, u"edit-select-all"},
    {ID_CROP_CANVAS, u"Crop Canvas", nullptr, nullptr, nullptr},
    {ID_SHIFT_COLOR_OF_GROUP, u"Shift Color of Group", u"Shift Color", nullptr, nullptr},
    {ID_BRIGHTNESS_CONTRAST, u"&Brightness && Contrast...", nullptr, nullptr, nullptr},
    {ID_AUTO_LEVEL, u"Auto Level", nullptr, nullptr, nullptr},
    {ID_ENHANCE_DIGITAL_PHOTO, u"Enhance Digital Photo", nullptr, nullptr, nullptr},
    {ID_REPLACE_STYLE, u"Replace Style", nullptr, nullptr, nullptr},
    {ID_PAINT_ON_OBJECT, u"Paint on Object", nullptr, nullptr, u"tool-paint"},
    {ID_PRESS_ESC, u"Press Esc", nullptr, nullptr, nullptr},
    {ID_REMOVE_BITMAP_LAYER, u"Remove Bitmap Layer", nullptr, nullptr, u"bitmap-layer-remove"},
    {ID_PAINT_NEW_BITMAP, u"Paint New Bitmap", nullptr, nullptr, u"bitmap-layer-new"},
    {ID_COLOR_PICK, u"Color Pick", nullptr, nullptr, u"tool-color-pick"},
    {ID_RESIZE_BITMAP_LAYER_TO_OBJECT, u"Resize Bitmap Layer to Object", nullptr, nullptr, u"bitmap-layer-fit"},
    {ID_AUTO_RESIZE_BITMAP_LAYER, u"Auto Resize Bitmap Layer", nullptr, nullptr, u"bitmap-layer-auto"},
    {ID_PASTE_INSIDE, u"Paste Inside", nullptr, nullptr, nullptr},
    {ID_INVERT_ALPHA, u"Invert Alpha", nullptr, nullptr, nullptr},
    {ID_BLUEPRINT_FROM_FILE, u"Load from File...", u"Load Blueprint from File", nullptr, nullptr},
    {ID_BLUEPRINT_OVERLAY, u"Onion Skin on Top", u"Overlay Blueprint", nullptr, nullptr},
    {ID_BLUEPRINT_REMOVE, u"Remove", u"Remove Blueprint", nullptr, nullptr},
    {ID_BLUEPRINT_TOGGLE, u"Show on Back", u"Toggle Blueprint", nullptr, nullptr},
    {ID_BLUEPRINT_CENTER, u"Center", u"Center Blueprint", nullptr, nullptr},
    {ID_BLUEPRINT_FIT_CANVAS, u"Resize Canvas", u"Fit Canvas to Blueprint", nullptr, nullptr},
    {ID_BLUEPRINT_POSITION, u"Position...", u"Position Blueprint", nullptr, nullptr},
    {ID_BLUEPRINT_TO_OBJECT, u"Convert to Object", u"Convert Blueprint to Object", nullptr, nullptr},
    {ID_TOGGLE_DIMENSIONS_PANE, u"Toggle Dimensions Pane", nullptr, nullptr, u"pane-dimensions"},
    {ID_FULL_RENDER, u"Full Render Quality", nullptr, nullptr, nullptr},
    {ID_LENSES_OFF, u"Lenses Off", nullptr, nullptr, nullptr},
    {ID_SNAPSHOT_FROM_OBJECT, u"Snapshot from Object", nullptr, nullptr, u"snapshot-from-object"},
    {ID_RESAVE_STYLES, u"Resave Styles", nullptr, nullptr, nullptr},
    {ID_NEW_DOCUMENT_SNAPSHOT, u"New Document Snapshot", nullptr, nullptr, nullptr},
    {ID_SHOW_ALL_OBJECTS_ABOVE, u"Show All Objects Above", nullptr, nullptr, nullptr},
    {ID_PAINT_ON_EDGE, u"Paint on Edge", nullptr, nullptr, nullptr},
    {ID_TOGGLE_COLOR_WHEEL_PANE, u"Toggle Color Wheel Pane", nullptr, nullptr, u"color-wheel"},
    {ID_SNAP_TO_GUIDELINES, u"Snap to Guidelines", nullptr, nullptr, nullptr},
    {ID_EDIT_GUIDELINES, u"Edit Guidelines && Grid...", nullptr, nullptr, nullptr},
    {ID_CREATE_PACKAGE, u"Create Package", nullptr, nullptr, nullptr},
    {ID_UNPACK_PACKAGE, u"Unpack", u"Unpack Package", nullptr, nullptr},
    {ID_RELOAD_PACKAGE, u"Reload Package", u"Reload from Package", nullptr, nullptr},
    {ID_EDIT_INSIDE_PACKAGE, u"Edit Inside", u"Edit Package", nullptr, nullptr},
    {ID_TOGGLE_OUTLINE_PANE, u"Toggle Outline Pane", nullptr, nullptr, u"pane-outline"},
    {ID_TOGGLE_LIGHTS_AND_MATERIAL_PANE, u"Toggle Lights && Material Pane", nullptr, nullptr, u"tool-lights"},
    {ID_EDIT_LIGHTS, u"Edit Lights", nullptr, nullptr, u"tool-lights"},
    {ID_COLOR_CORRECTION, u"Color Correction...", u"Color Correction", nullptr, nullptr},
    {ID_GAUSSIAN_BLUR, u"Gaussian Blur", nullptr, nullptr, nullptr},
    {ID_GAUSSIAN_SHARPEN, u"Gaussian Sharpen", nullptr, nullptr, nullptr},
    {ID_HUE_SATURATION, u"&Hue && Saturation...", nullptr, nullptr, nullptr},
    {ID_OIL_PAINTING, u"Oil Painting", nullptr, nullptr, nullptr},
    {ID_CREATE_FROM_OBJECTS, u"Create from Objects", u"New Bitmap from Selected Objects", nullptr,
     u"bitmap-from-objects"},
    {ID_COMPACT_PACKAGE, u"Compact Package", nullptr, nullptr, nullptr},
    {ID_TOGGLE_COLOR_MEMORY_LIBRARY_PANE, u"Toggle Color Memory Library Pane", nullptr, nullptr, u"pane-memory"},
    {ID_LOAD_VECTOR, u"Loadwmf", nullptr, nullptr, nullptr},
    {ID_SNAP_TO_GRID, u"Snap to Grid", nullptr, nullptr, u"snap-to-grid"},
    {ID_BITMAP_SHADOW_FROM_SELECTED_OBJECTS, u"Bitmap Shadow from Selected Objects", nullptr, nullptr,
     u"bitmap-shadow"},
    {ID_PRODUCTION_NOTES, u"Production Notes...", nullptr, nullptr, nullptr},
    {ID_POP_ART, u"Pop Art", nullptr, nullptr, nullptr},
    {ID_BLUEPRINT_FROM_OBJECT, u"Load from Object", u"Load Blueprint from Object", nullptr, nullptr},
    {ID_WIREFRAME, u"Draft Wireframe Rendering", nullptr, nullptr, nullptr},
    {ID_SET_PRINT_SIZE, u"Set Print Size...", nullptr, nullptr, nullptr},
    {ID_COPY_AS_BITMAP, u"Copy as Bitmap", nullptr, nullptr, nullptr},
    {ID_PASTE_AS_BITMAP, u"Paste as Bitmap", nullptr, nullptr, nullptr},
    {ID_CLONE_PACKAGE, u"Clone Package", nullptr, nullptr, nullptr},
    {ID_SECOND_START_OPEN, u"Open from Share", nullptr, nullptr, nullptr},
    {ID_CENTER_ON_PAGE, u"Center on Page", nullptr, nullptr, nullptr},
    {ID_RESET_TEXTURE_ALL, u"Reset All", u"Reset Texture", nullptr, nullptr},
    {ID_RESET_TEXTURE_SIZE, u"Reset Size", u"Reset Texture Size", nullptr, nullptr},
    {ID_RESET_TEXTURE_ANGLE, u"Reset Angle", u"Reset Texture Angle", nullptr, nullptr},
    {ID_RESET_TEXTURE_PERSPECTIVE, u"Reset Perspective", u"Reset Texture Perspective", nullptr, nullptr},
    {ID_RESET_TEXTURE_OFFSET, u"Reset Offset", u"Reset Texture Offset", nullptr, nullptr},
    {ID_RESET_TEXTURE_BITMAP_ANGLE, u"Reset Bitmap Angle", nullptr, nullptr, nullptr},
    {ID_PAINT_ON_TRANSPARENCY, u"Paint-On Transparency", nullptr, nullptr, u"tool-paint-transparency"},
    {ID_TRACE_BITMAP_CHANGES, u"Trace", nullptr, nullptr, u"trace"},
    {ID_TOGGLE_SURFACE_SKIN_PANE, u"Toggle Surface Skin Pane", nullptr, nullptr, u"pane-surface"},
    {ID_FILL_RULE_XOR, u"Fill Rule: XOR", u"Fill the combined shape's overlaps by turns (XOR)", nullptr,
     u"combine-all-xor"},
    {ID_FILL_RULE_UNION, u"Fill Rule: Union", u"Fill the combined shape's overlaps solid (Union)", nullptr,
     u"combine-all-union"},
    {ID_COMBINE_ALL_UNION, u"Combine Objects (Union)", u"Combine Objects (Union)", nullptr, u"combine-all-union"},
    {ID_RESET_LAYOUT, u"Reset Layout", nullptr, nullptr, nullptr},
    {ID_ENHANCED_PRINT, u"Enhanced Print...", u"Fine Print", nullptr, u"print-fine"},
    {ID_PERSPECTIVE_TRANSFORMATION_TOOL, u"Perspective Transformation Tool", u"Perspective Transformation Tool",
     nullptr, u"tool-perspective"},
    {ID_RESET_PERSPECTIVE_TRANSFORMATION, u"Reset Perspective Transformation", nullptr, nullptr, nullptr},
    {ID_BOOLEAN_UNION, u"Boolean Union", u"Combine Union", nullptr, u"combine-union"},
    {ID_BOOLEAN_INTERSECT, u"Boolean Intersect", u"Intersect Objects", nullptr, u"combine-intersect"},
    {ID_BOOLEAN_SUBTRACT, u"Boolean Subtract", u"Subtract Objects", nullptr, u"combine-subtract"},
    {ID_BOOLEAN_XOR, u"Boolean XOR", u"Combine XOR", nullptr, u"combine-xor"},
    {ID_CREATE_SINGLE_SHAPE, u"Create Single Shape", nullptr, nullptr, u"combine-single-shape"},
    {ID_VECTORIZE, u"Vectorize", nullptr, nullptr, u"vectorize"},
    {ID_PURE_VECTOR_EXPORT, u"Pure Vector Export", nullptr, nullptr, nullptr},
    {ID_TRACE_SHAPE, u"Trace Shape...", nullptr, nullptr, u"trace-shape"},
    {ID_UPDATE_AND_CLOSE, u"Update && Close", u"Update Package in Parent Document and Close Package Editor", nullptr,
     nullptr},
    {ID_FILE_CLOSE_ALL, u"Close All", nullptr, nullptr, nullptr},
    {ID_CANCEL_PACKAGE_EDIT, u"Cancel", u"Just Close Package Editor, Don't Update the Parent Object", nullptr, nullptr},
    {ID_BROWSE_FOR_OBJECTS, u"Browse for Objects...", nullptr, nullptr, nullptr},
    {ID_CONVERT_TO_POLYNOME_TRACED, u"Convert to Node Path", nullptr, nullptr, nullptr},
    {ID_CONVERT_TO_BITMAP, u"Convert to Bitmap", u"Convert to Bitmap", nullptr, nullptr},
    {ID_TOGGLE_SLICES, u"Toggle Slices", nullptr, nullptr, nullptr},
    {ID_ADD_TOROID, u"Add Toroid", nullptr, nullptr, u"tool-torus"},
    {ID_ADD_RECTANGULAR_FRAME, u"Add Rectangular Frame", nullptr, nullptr, u"tool-rectangular-frame"},
    {ID_ADD_POLY_LINE, u"Add Poly-line", nullptr, nullptr, u"tool-polyline"},
    {ID_NODE_DELETE, u"Delete Node", nullptr, nullptr, nullptr},
    {ID_NODE_SHARP, u"Sharp Node", nullptr, nullptr, nullptr},
    {ID_NODE_SMOOTH, u"Smooth Node", nullptr, nullptr, nullptr},
    {ID_NODE_BREAK_APART, u"Break Apart", nullptr, nullptr, nullptr},
    {ID_FILL_RULE_ORIGINAL, u"Fill Rule: Original Boolean", u"Fill the combined shape as its boolean operation made it",
     nullptr, u"combine-original"},
    {ID_RELOAD_FONT_LIST, u"Reload Font List", nullptr, nullptr, nullptr},
    {ID_IMPORT_FONT_GLYPHS, u"Import Font (Glyphs)", nullptr, nullptr, nullptr},
    {ID_IMPORT, u"Import...", nullptr, nullptr, nullptr},
    {ID_UNCOMBINE, u"Uncombine", nullptr, nullptr, u"combine-uncombine"},
    {ID_SEPARATE_POLYNOME, u"Separate Node Path", nullptr, nullptr, u"path-separate"},
    {ID_BREAK_APART_COMBINED, u"Break Apart", nullptr, nullptr, u"path-break-apart"},
    {ID_TEXTURE_STRETCH_OUTSIDE, u"Stretch Outside", nullptr, nullptr, nullptr},
    {ID_TEXTURE_STRETCH_CENTER, u"Stretch Center", nullptr, nullptr, nullptr},
    {ID_TEXTURE_STRETCH_INSIDE, u"Stretch Inside", nullptr, nullptr, nullptr},
    {ID_TEXTURE_REPEAT_OUTSIDE, u"Repeat Outside", nullptr, nullptr, nullptr},
    {ID_TEXTURE_REPEAT_CENTER, u"Repeat Center", nullptr, nullptr, nullptr},
    {ID_TEXTURE_REPEAT_INSIDE, u"Repeat Inside", nullptr, nullptr, nullptr},
    {ID_ADD_OUTLINE, u"Add Outline", nullptr, nullptr, u"path-add-outline"},
    {ID_FIT_TEXT_TO_PATH, u"Fit Text to Path...", u"Fit to Path", nullptr, nullptr},
    {ID_ADD_MOUSE_CURSOR, u"Add Mouse Cursor", nullptr, nullptr, u"tool-mouse-cursor"},
    {ID_INCREASE_POLY_COUNT, u"Increase Poly Count", u"Increase Curves", nullptr, nullptr},
    {ID_ADD_SPARKLE, u"Add Sparkle", nullptr, nullptr, u"tool-sparkle"},
    {ID_ADD_LENS_FLARE, u"Add Lens Flare", nullptr, nullptr, u"tool-lens-flare"},
    {ID_ADD_PUSH_BACK_OBJECT, u"Add Push-Back Object", nullptr, nullptr, u"tool-push-back"},
    {ID_LOAD_PSD, u"PSDREAD", nullptr, nullptr, nullptr},
    {ID_EDIT_MAIN_PICTURE, u"Normal Edit", nullptr, nullptr, nullptr},
    {ID_EDIT_SUBPICTURE_1, u"Subpicture 1 (E1)", nullptr, nullptr, nullptr},
    {ID_EDIT_SUBPICTURE_2, u"Subpicture 2 (E2)", nullptr, nullptr, nullptr},
    {ID_EDIT_SUBPICTURE_3, u"Subpicture 3 (P)", nullptr, nullptr, nullptr},
    {ID_EDIT_SUBPICTURE_4, u"Subpicture 4 (Bg)", nullptr, nullptr, nullptr},
    {ID_TV_SAFE_AREA, u"Toggle TV Safe Area", nullptr, nullptr, nullptr},
    {ID_SHOW_HIDE_SUBPICTURES, u"Show/Hide Subpictures", nullptr, nullptr, nullptr},
    {ID_COPY_TO_SUBPICTURE_1, u"Copy/Change to Subpicture 1", nullptr, nullptr, nullptr},
    {ID_COPY_TO_SUBPICTURE_2, u"Copy/Change to Subpicture 2", nullptr, nullptr, nullptr},
    {ID_COPY_TO_SUBPICTURE_3, u"Copy/Change to Subpicture 3", nullptr, nullptr, nullptr},
    {ID_COPY_TO_SUBPICTURE_4, u"Copy/Change to Subpicture 4", nullptr, nullptr, nullptr},
    {ID_SINGLE_FRAME_BUTTON, u"Single Frame Button", nullptr, nullptr, nullptr},
    {ID_MULTI_FRAME_BUTTON, u"Multi-Frame Button", nullptr, nullptr, nullptr},
    {ID_PANE_QUICK_PALETTE, u"Quick Palette", nullptr, nullptr, u"pane-quick-palette"},
    {ID_PANE_OPTIONS, u"Options", nullptr, nullptr, u"pane-options"},
    {ID_PANE_BEVEL, u"Bevel", nullptr, nullptr, u"prop-bevel"},
    {ID_PANE_LAYERS, u"Layers", nullptr, nullptr, u"pane-layers"},
    {ID_PANE_EFFECTS, u"Effects", nullptr, nullptr, u"pane-effects"},
    {ID_PANE_WHEEL, u"Wheel", nullptr, nullptr, u"color-wheel"},
    {ID_PANE_TRANSPARENCY, u"Transp.", nullptr, nullptr, u"prop-transparency"},
    {ID_PANE_DIMENSIONS, u"Dimensions", nullptr, nullptr, u"pane-dimensions"},
    {ID_PANE_MEMORY, u"Memory", nullptr, nullptr, u"pane-memory"},
    {ID_PANE_OUTLINE, u"Outline", nullptr, nullptr, u"pane-outline"},
    {ID_PANE_LIGHTS, u"Lights", nullptr, nullptr, u"tool-lights"},
    {ID_PANE_SURFACE_SKIN, u"Surface Skin", nullptr, nullptr, u"pane-surface"},
    {ID_PANE_BUTTON_OBJECT, u"Button Object", nullptr, nullptr, nullptr},
    {ID_TRANSPARENCY_FROM_FACE, u"Transparency from Face", nullptr, nullptr, nullptr},
    {ID_SECOND_START_NEW, u"New from Share", nullptr, nullptr, nullptr},
    {ID_ZOOM_COMBO, u"Zoom", nullptr, nullptr, u"zoom-fit-best"},
    {ID_QUICK_TOOLS, u"Quick Tools", nullptr, nullptr, u"quick-tools"},
    {ID_PANE_TIMELINE, u"Timeline", nullptr, nullptr, u"pane-timeline"},
    {ID_PANE_PROPERTIES, u"Properties", nullptr, nullptr, u"pane-properties"},
    {ID_ZOOM_IN, u"Zoom In", nullptr, nullptr, u"zoom-in"},
    {ID_ZOOM_OUT, u"Zoom Out", nullptr, nullptr, u"zoom-out"},
    {ID_THEME_OFFICE2000, u"Office 2000 Interface Theme", nullptr, nullptr, nullptr},
    {ID_THEME_OFFICE2003, u"Office 2003 Interface Theme", nullptr, nullptr, nullptr},
    {ID_THEME_OFFICEXP, u"Office XP Interface Theme", nullptr, nullptr, nullptr},
    {ID_THEME_NATIVEXP, u"Native WinXP Interface Theme", nullptr, nullptr, nullptr},
    {ID_PANETHEME_NATIVEXP, u"Native WinXP Pane Theme", nullptr, nullptr, nullptr},
    {ID_PANETHEME_OFFICE2003, u"Office 2003 Pane Theme", nullptr, nullptr, nullptr},
    {ID_PANETHEME_VISIO, u"Visio Pane Theme", nullptr, nullptr, nullptr},
    {ID_PANETHEME_VSNET, u"Visual Studio .NET Pane Theme", nullptr, nullptr, nullptr},
    {ID_PANETHEME_VS6, u"Visual Studio 6 Pane Theme", nullptr, nullptr, nullptr},
    {ID_PANETHEME_DEFAULT, u"Default Pane Theme", nullptr, nullptr, nullptr},
    {ID_RESIZE_LEFT, u"Resize Left", nullptr, nullptr, nullptr},
    {ID_RESIZE_RIGHT, u"Resize Right", nullptr, nullptr, nullptr},
    {ID_RESIZE_TOP, u"Resize Top", nullptr, nullptr, nullptr},
    {ID_RESIZE_BOTTOM, u"Resize Bottom", nullptr, nullptr, nullptr},
    {ID_CAPTURE_FULL_SCREEN, u"Full Screen", u"Capture Whole Screen", nullptr, u"capture-screen"},
    {ID_CAPTURE_REPEAT_LAST, u"Repeat Last", u"Repeat Last Capture", nullptr, u"capture-repeat"},
    {ID_INCLUDE_CURSOR, u"Include Cursor", nullptr, nullptr, nullptr},
    {ID_CURSOR_SHADOW, u"Add Cursor Shadow", nullptr, nullptr, nullptr},
    {ID_CURSOR_RED_GLOW, u"Add Red Glow", nullptr, nullptr, nullptr},
    {ID_CAPTURE_REGION_ZOOM, u"Region with Zoom", nullptr, nullptr, u"capture-region-zoom"},
    {ID_EXIT_PROGRAM, u"E&xit", nullptr, nullptr, nullptr},
    {ID_HOTKEYS_DIALOG, u"Hot-Keys...", nullptr, nullptr, nullptr},
    {ID_EDIT_TRANSPARENCY, u"Edit Transparency", nullptr, nullptr, nullptr},
    {ID_QUICK_NOTE, u"Quick Note", nullptr, nullptr, u"quick-note"},
    {ID_CAPTURE_SETTINGS, u"General Settings...", nullptr, nullptr, nullptr},
    {ID_QUICK_CROP, u"Quick Crop", nullptr, nullptr, u"quick-crop"},
    {ID_SHOW_CAPTURED_TEXT, u"Text from Control", nullptr, nullptr, u"capture-text"},
    {ID_CAPTURE_HISTORY, u"History", nullptr, nullptr, u"capture-history"},
    {ID_OVERRIDE_CHANGES, u"Override Changes", nullptr, nullptr, nullptr},
    {ID_INSERT_AFTER_STYLES, u"Insert After Styles", nullptr, nullptr, nullptr},
    {ID_EXTRAS_QADREL, u"Qadrel...", nullptr, nullptr, nullptr},
    {ID_EXTRAS_PLIMSOR, u"Plimsor...", nullptr, nullptr, nullptr},
    {ID_DECREASE_LINE_WIDTH, u"Decrease Line Width", nullptr, nullptr, nullptr},
    {ID_INCREASE_LINE_WIDTH, u"Increase Line Width", nullptr, nullptr, nullptr},
    {ID_LIQUID_SHAPE, u"Liquid Shape", u"Liquify", nullptr, u"tool-liquify"},
    {ID_CHANGE_COLOR, u"Change Color...", u"Set Color", nullptr, nullptr},
    {ID_PLACE_INSIDE, u"Place Inside", nullptr, nullptr, u"tool-place-inside"},
    {ID_REMOVE_PAINT_LAYER, u"Remove Paint Layer", nullptr, nullptr, u"paint-layer-remove"},
    {ID_START_NEW_PDF_FILE, u"Start New PDF File", nullptr, nullptr, nullptr},
    {ID_ADD_CURRENT_VIEW_AS_PAGE_IN_PDF, u"Add Current View as Page in PDF", u"Add to PDF", nullptr, nullptr},
    {ID_SAVE_PDF_TO_FILE, u"Save PDF to File...", u"Save PDF", nullptr, nullptr},
    {ID_MANAGE_PAGES, u"Manage Pages...", u"Manage PDF Pages", nullptr, nullptr},
    {ID_ROTATE_90_CCW, u"Rotate 90 CCW", nullptr, nullptr, u"object-rotate-left"},
    {ID_ROTATE_90_CW, u"Rotate 90 CW", nullptr, nullptr, u"object-rotate-right"},
    {ID_ADD_COLOR_SWATCH, u"Add Color Swatch...", u"Color Swatch Object", nullptr, nullptr},
    {ID_INSERT_AFTER_OBJECTS, u"Insert After Objects", nullptr, nullptr, nullptr},
    {ID_COLOR_WHEEL, u"Color Wheel", nullptr, nullptr, u"color-wheel"},
    {ID_LEVELS, u"Levels...", nullptr, nullptr, nullptr},
    {ID_ADJUST_TRANSPARENCY, u"Adjust Transparency", nullptr, nullptr, nullptr},
    {ID_COPY_SELECTION_DIB, u"Copy Selection as 32-bit Bitmap", nullptr, nullptr, nullptr},
    {ID_COPY_SELECTION_FILE_HANDLE, u"Copy Selection as File", nullptr, nullptr, nullptr},
    {ID_COMBINE_AND_SIMPLIFY, u"Combine and Simplify", nullptr, nullptr, u"combine-simplify"},
    {ID_INFLATE_POLY, u"Inflate Poly", nullptr, nullptr, nullptr},
    {ID_SHRINK_POLY, u"Shrink Poly", nullptr, nullptr, nullptr},
    {ID_EXPORT_ILLUSTRATOR, u"Export to Illustrator...", nullptr, nullptr, nullptr},
    {ID_COPY_ALL_PNG, u"Copy All as 32-bit PNG", nullptr, nullptr, nullptr},
    {ID_COPY_ALL_DIB, u"Copy All as 32-bit Bitmap", nullptr, nullptr, nullptr},
    {ID_COPY_ALL_FILE_HANDLE, u"Copy All as File", nullptr, nullptr, nullptr},
    {ID_COPY_SELECTION_PNG, u"Copy Selection as 32-bit PNG", nullptr, nullptr, nullptr},
    {ID_CUT_WITH_OBJECT, u"Cut with Object", nullptr, nullptr, nullptr},
    {ID_COPY_SELECTION_VECTOR, u"Copy Selection as Vector (Illustrator Format)", nullptr, nullptr, nullptr},
    {ID_CROP_OBJECT, u"Crop Object", nullptr, nullptr, u"tool-crop"},
    {ID_EDIT_DUPLICATE, u"Duplicate", nullptr, nullptr, nullptr},
    {ID_RESET_OBJECT_CROP_SQUEEZE, u"Reset Object Crop/Squeeze", nullptr, nullptr, nullptr},
    {ID_RANDOM_TEXTURE_GENERATOR, u"Random Texture Generator", nullptr, nullptr, nullptr},
    {ID_SQUEEZE, u"Squeeze", nullptr, nullptr, u"tool-squeeze"},
    {ID_STATIC_CANVAS_SIZE, u"Static Canvas Size...", nullptr, nullptr, nullptr},
    {ID_LOCK_GUIDELINES, u"Lock Guidelines", nullptr, nullptr, nullptr},
    {ID_INVERT_COLORS, u"Invert Colors", nullptr, nullptr, nullptr},
    {ID_DESATURATE, u"Desaturate", nullptr, nullptr, nullptr},
    {ID_MAKE_CROP_PERMANENT, u"Make Crop Permanent", nullptr, nullptr, nullptr},
    {ID_EXPORT_PATHS_SVG, u"Export Paths to SVG...", nullptr, nullptr, nullptr},
    {ID_DRAG_DROP_TRAY, u"Drag and Drop Tray", nullptr, nullptr, u"drag-drop-tray"},
    {ID_REDUCE_COLORS, u"Reduce Colors...", nullptr, nullptr, nullptr},
    {ID_COLOR_TRACE, u"Color Trace...", nullptr, nullptr, u"trace-color"},
    {ID_SIMPLIFY_NO_COMBINE, u"Simplify (No Combine)", nullptr, nullptr, u"path-simplify"},
    {ID_SEPARATE_TO_COLORS, u"Separate to Colors", nullptr, nullptr, u"separate-colors"},
    {ID_SET_ANCHOR, u"Set Anchor", nullptr, nullptr, u"anchor-set"},
    {ID_MOVE_TO_ANCHOR, u"Move to Anchor", nullptr, nullptr, u"anchor-move-to"},
    {ID_CLEAR_ANCHOR, u"Clear Anchor", nullptr, nullptr, u"anchor-clear"},
    {ID_SMOOTH_CURVE_PENCIL, u"Smooth Curve Pencil", nullptr, nullptr, u"tool-smooth-pencil"},
    {ID_DRAW_SIGNATURE, u"Draw Signature", u"Signature", nullptr, nullptr},
    {ID_TORVANE, u"Torvane...", u"Torvane (Bitmap)", nullptr, u"torvane"},
    {ID_SHAPE_TORVANE, u"Shape Torvane...", nullptr, nullptr, u"torvane-shape"},
    {ID_IMPORT_SVG_PATHS, u"Import SVG to Paths...", nullptr, nullptr, nullptr},
    {ID_ADD_KEYFRAME, u"Add Keyframe", nullptr, u"Add Keyframe", u"timeline-add-keyframe"},
    {ID_PLAY, u"Play", nullptr, u"Play (Spacebar)", u"media-playback-start"},
    {ID_PLAY_LOOP, u"Play Loop", nullptr, u"Play from Cursor (Ctrl+Spacebar)", u"timeline-play-loop"},
    {ID_DELETE_KEYFRAMES, u"Delete Keyframe(s)", nullptr, u"Delete Keyframe", u"timeline-delete-keyframe"},
    {ID_EASE_LINEAR, u"Linear", nullptr, nullptr, nullptr},
    {ID_EASE_SMOOTH2_START, u"Start", u"Smooth 2 Start", nullptr, nullptr},
    {ID_EASE_SMOOTH2_END, u"End", u"Smooth 2 End", nullptr, nullptr},
    {ID_EASE_SMOOTH2_BOTH, u"Both", u"Smooth 2 Both", nullptr, nullptr},
    {ID_EASE_SMOOTH3_START, u"Start", u"Smooth 3 Start", nullptr, nullptr},
    {ID_EASE_SMOOTH3_END, u"End", u"Smooth 3 End", nullptr, nullptr},
    {ID_EASE_SMOOTH3_BOTH, u"Both", u"Smooth 3 Both", nullptr, nullptr},
    {ID_JUMP_MOTION_BREAK, u"Jump (Motion Break)", nullptr, nullptr, nullptr},
    {ID_EASE_RUBBER_BAND_START, u"Start", u"Rubber Band Start", nullptr, nullptr},
    {ID_EASE_RUBBER_BAND_END, u"End", u"Rubber Band End", nullptr, nullptr},
    {ID_EASE_RUBBER_BAND_BOTH, u"Both", u"Rubber Band Both", nullptr, nullptr},
    {ID_EASE_BOUNCE_START, u"Start", u"Bounce Start", nullptr, nullptr},
    {ID_EASE_BOUNCE_END, u"End", u"Bounce End", nullptr, nullptr},
    {ID_EASE_BOUNCE_BOTH, u"Both", u"Bounce Both", nullptr, nullptr},
    {ID_EASE_OVERSHOOT_START, u"Start", u"Overshoot Start", nullptr, nullptr},
    {ID_EASE_OVERSHOOT_END, u"End", u"Overshoot End", nullptr, nullptr},
    {ID_EASE_OVERSHOOT_BOTH, u"Both", u"Overshoot Both", nullptr, nullptr},
    {ID_EASE_SMOOTH1_START, u"Start", u"Smooth 1 Start", nullptr, nullptr},
    {ID_EASE_SMOOTH1_END, u"End", u"Smooth 1 End", nullptr, nullptr},
    {ID_EASE_SMOOTH1_BOTH, u"Both", u"Smooth 1 Both", nullptr, nullptr},
    {ID_ANIMATION_MODE, u"Switch to Animation Mode", nullptr, nullptr, u"animation-mode"},
    {ID_ADD_SIZE_LANE, u"Add Size Lane", nullptr, u"Add Size Lane", u"timeline-lane-size"},
    {ID_TIMELINE_AUTO_CAPTURE, u"Auto Capture Keyframes", nullptr, u"Auto Capture Keyframes", u"timeline-auto-capture"},
    {ID_AUTO_CAPTURE_KEYFRAMES, u"Auto Capture Keyframes", nullptr, nullptr, nullptr},
    {ID_REMOVE_ANIMATION_DATA, u"Remove Animation Data", nullptr, nullptr, nullptr},
    {ID_NUDGE_PLUS, u"Nudge Plus", nullptr, u"Next Frame", u"media-skip-forward"},
    {ID_NUDGE_MINUS, u"Nudge Minus", nullptr, u"Previous Frame", u"media-skip-backward"},
    {ID_COPY_SIZE_FROM_LEFT_KEYFRAME, u"Copy Size from Left Keyframe", nullptr, nullptr, nullptr},
    {ID_COPY_POSITION_FROM_LEFT_KEYFRAME, u"Copy Position from Left Keyframe", nullptr, nullptr, nullptr},
    {ID_ANIMATION_EXPORT, u"Animation Export...", nullptr, nullptr, nullptr},
    {ID_ADD_MIRROR_KEYFRAME, u"Add Mirror Keyframe", nullptr, nullptr, nullptr},
    {ID_ADD_COLOR_LANE, u"Add Color Lane", nullptr, u"Add Color Lane", u"timeline-lane-color"},
    {ID_ADD_OPACITY_LANE, u"Add Opacity Lane", nullptr, u"Add Opacity Lane", u"timeline-lane-opacity"},
    {ID_REMOVE_SIZE_LANE, u"Remove Size Lane", nullptr, u"Remove Size Lane", nullptr},
    {ID_REMOVE_COLOR_LANE, u"Remove Color Lane", nullptr, nullptr, nullptr},
    {ID_REMOVE_OPACITY_LANE, u"Remove Opacity Lane", nullptr, u"Remove Transparency Lane", nullptr},
    {ID_DISABLE_MOTION_LANE, u"Disable Motion Lane", nullptr, u"Disable Object Motion", u"timeline-motion-off"},
    {ID_ENABLE_MOTION_LANE, u"Enable Motion Lane", nullptr, nullptr, nullptr},
    {ID_ANIMATED_TEXTURE, u"Animated Texture", nullptr, u"Animated Texture", u"timeline-animated-texture"},
    {ID_REALTIME_PLAYBACK, u"Realtime Playback", nullptr, u"Real Time Preview", u"timeline-realtime"},
    {ID_CHANGE_FRAME_SIZE, u"Change Frame Size", nullptr, nullptr, nullptr},
    {ID_TIMECODE_ZOOM_IN, u"Timecode Zoom In", nullptr, nullptr, u"zoom-in"},
    {ID_TIMECODE_ZOOM_OUT, u"Timecode Zoom Out", nullptr, nullptr, u"zoom-out"},
    {ID_SHOW_FRAME_NUMBERS, u"Show Frame Numbers", nullptr, u"Frame Numbers/Timecode", u"timeline-frame-numbers"},
    {ID_SHOW_DYNAMIC_FRAME, u"Show Dynamic Frame", nullptr, nullptr, nullptr},
    {ID_ADD_TRANSFORMATION_LANE, u"Add Transformation Lane", nullptr, u"Transformation Lane",
     u"timeline-lane-transform"},
    {ID_REMOVE_TRANSFORMATION_LANE, u"Remove Transformation Lane", nullptr, nullptr, nullptr},
    {ID_CHANGE_OBJECT_OUTLINE, u"Change Object Outline", nullptr, nullptr, nullptr},
    {ID_STARTUP_SETTINGS, u"Start Up Settings...", nullptr, nullptr, nullptr},
    {ID_EASE_CUSTOM, u"Custom Motion", nullptr, nullptr, nullptr},
    {ID_REDRAW_WHEN_MOVING, u"Redraw When Moving", nullptr, u"Redraw While Moving", u"timeline-redraw-moving"},
    {ID_ADVANCED_PROPERTIES, u"Advanced Properties...", nullptr, nullptr, nullptr},
    {ID_MAGNIFIER_LENS, u"Magnifier Lens", nullptr, nullptr, nullptr},
    {ID_CONCAVE_GLASS, u"Concave Glass", nullptr, nullptr, nullptr},
    {ID_UPSIDE_DOWN_LENS, u"Upside Down Lens", nullptr, nullptr, nullptr},
    {ID_RIPPLE_LENS, u"Ripple Lens", nullptr, nullptr, nullptr},
    {ID_FISH_EYE_LENS, u"Fish Eye Lens", nullptr, nullptr, nullptr},
    {ID_SPHERE_LENS, u"Sphere Lens", nullptr, nullptr, nullptr},
    {ID_THICK_BORDER_LENS, u"Thick Border Lens", nullptr, nullptr, nullptr},
    {ID_THICK_CENTER_LENS, u"Thick Center Lens", nullptr, nullptr, nullptr},
    {ID_DEFOCUS_LENS, u"Defocus Lens", nullptr, nullptr, nullptr},
    {ID_LENS_FLARE, u"Lens Flare", nullptr, nullptr, nullptr},
    {ID_REFLECTION_RAYS, u"Reflection Rays", nullptr, nullptr, nullptr},
    {ID_ADD_EFFECT_LANE, u"Add Effect Lane", nullptr, u"Add Effect Lane", u"timeline-lane-effect"},
    {ID_LOCK_OBJECT, u"Lock Object", nullptr, nullptr, nullptr},
    {ID_LOCK_OBJECT_ON_CANVAS, u"Lock Object on Canvas", nullptr, nullptr, nullptr},
    {ID_LOCK_OBJECT_TIMELINE, u"Lock Object Timeline", nullptr, u"Lock Object Timeline", u"timeline-lock"},
    {ID_RENAME_OBJECT, u"Rename", nullptr, nullptr, nullptr},
    {ID_PROPERTY_TRANSPARENCY, u"Transparency", u"Edit Transparency", u"Transparency", u"prop-transparency"},
    {ID_PROPERTY_GRADIENT, u"Gradient", u"Gradient Properties", u"Gradient", u"prop-gradient"},
    {ID_PROPERTY_BLENDING_MODE, u"Blending Mode", u"Layer Blending Mode Properties", u"Blending Mode", u"prop-blend"},
    {ID_PROPERTY_SHADOW, u"Shadow Effect", u"Shadow Effect Properties", u"Shadow Effect", u"prop-shadow"},
    {ID_PROPERTY_LENS, u"Lens Effects", u"Edit Lens", u"Lens Effects", u"prop-lens"},
    {ID_PROPERTY_BEVEL, u"Bevel", u"Bevel Edit", u"Bevel", u"prop-bevel"},
    {ID_SHOW_TIMELINE, u"Show Timeline", nullptr, nullptr, u"pane-timeline"},
    {ID_REMOVE_EFFECT_LANE, u"Remove Effect Lane", nullptr, nullptr, nullptr},
    {ID_TOGGLE_PROPERTIES_PANE, u"Properties Pane", nullptr, nullptr, u"pane-properties"},
    {ID_DELETE_SCENE, u"Delete Scene", nullptr, nullptr, nullptr},
    {ID_ARRANGE_SCENES, u"Arrange Scenes", nullptr, nullptr, u"timeline-arrange-scenes"},
    {ID_FBF_ANIMATION_PROPERTIES, u"FBF Animation Properties", nullptr, nullptr, nullptr},
    {ID_COPY_TO_ALL_IN_SAME_LANE, u"Copy to All in Same Lane", nullptr, nullptr, nullptr},
    {ID_REMOVE_DUPLICATES_IN_LANE, u"Remove Duplicates in Lane", nullptr, nullptr, nullptr},
    {ID_SELECT_ALL_IN_CURRENT_LANE, u"Select All in Current Lane", nullptr, u"Select All in Lane",
     u"timeline-select-lane"},
    {ID_SELECT_ALL_IN_CURRENT_OBJECT, u"Select All in Current Object", nullptr, u"Select All in Object",
     u"timeline-select-object"},
    {ID_TIMELINE_SELECT_ALL, u"Select All", nullptr, nullptr, nullptr},
    {ID_SELECT_ALL_IN_SIMILAR_LANES, u"Seleact All in Similar Lanes", nullptr, nullptr, nullptr},
    {ID_ANCHOR_AND_STRETCH_SELECTION, u"Anchor and Stretch Selection", nullptr, u"Anchor and Stretch Selection",
     u"timeline-anchor-stretch"},
    {ID_HIDE_BEFORE_FIRST_KEYFRAME, u"Hide Before First Keyframe", nullptr, u"Object Starts Hidden",
     u"timeline-starts-hidden"},
    {ID_HIDE_AFTER_LAST_KEYFRAME, u"Hide After Last Keyframe", nullptr, u"Object Ends Hidden", u"timeline-ends-hidden"},
    {ID_SPLIT_MOTION, u"Split", nullptr, u"Split (Motion Break)", u"timeline-split"},
    {ID_PROPERTY_PAINT_PEN, u"Paint Style Pen", u"NPR Pen", u"Paint Style Pen", u"prop-paint-pen"},
    {ID_PROPERTY_PAINT_FILL, u"Paint Style Fill", u"NPR Fill", u"Paint Style Fill", u"prop-paint-fill"},
    {ID_COPY_KEYFRAME, u"Copy", nullptr, u"Copy Keyframe", u"timeline-copy-keyframe"},
    {ID_PASTE_KEYFRAME, u"Paste", nullptr, u"Paste Keyframe", u"timeline-paste-keyframe"},
    {ID_ANIMATION_EXPORT_FRAME, u"Export Crop", nullptr, nullptr, u"export-crop"},
    {ID_CHANGE_TIMING, u"Change Timing", nullptr, u"Change Clip Offset", nullptr},
    {ID_EXTRACT_FRAMES, u"Extract Frames", u"Extract the Frames of the Frame File as Separate Bitmap Objects", nullptr,
     nullptr},
    {ID_SCREEN_RECORDER, u"Screen Recorder", nullptr, nullptr, u"screen-recorder"},
    {ID_SHOW_TIMECODE, u"Show Timecode", u"Show Big Timecode", u"Show Timecode ", u"timeline-big-timecode"},
    {ID_REINSTALL_FACTORY_STYLES, u"Reinstall Factory Styles", nullptr, nullptr, nullptr},
    {ID_REINSTALL_FACTORY_OBJECTS, u"Reinstall Factory Objects", nullptr, nullptr, nullptr},
    {ID_SHOW_ONION_SKIN, u"Show Onion Skin", nullptr, u"Ghost Last Visible Frame", u"timeline-onion-skin"},
    {ID_CUSTOMIZE, u"&Customize...", nullptr, nullptr, nullptr},
    {ID_FILE_NEW, u"New", nullptr, nullptr, u"document-new"},
    {ID_FILE_OPEN, u"Open Project...", nullptr, nullptr, u"document-open"},
    {ID_FILE_SAVE, u"Save Project", nullptr, nullptr, u"document-save"},
    {ID_FILE_SAVE_AS, u"Save Project As...", nullptr, nullptr, u"document-save-as"},
    {ID_FILE_PRINT_SETUP, u"Print Setup...", nullptr, nullptr, nullptr},
    {ID_FILE_PRINT, u"Print...", u"Draft Print", nullptr, u"document-print"},
    {ID_FILE_PRINT_PREVIEW, u"Print Preview", nullptr, nullptr, u"document-print-preview"},
    // The recent projects take this item's place in the File menu.
    {ID_FILE_MRU_FILE1, u"Recent File", nullptr, nullptr, nullptr},
    {ID_EDIT_COPY, u"Copy", nullptr, nullptr, u"edit-copy"},
    {ID_EDIT_CUT, u"Cut", nullptr, nullptr, u"edit-cut"},
    {ID_EDIT_PASTE, u"Paste", nullptr, nullptr, u"edit-paste"},
    {ID_EDIT_UNDO, u"Undo", nullptr, nullptr, u"edit-undo"},
    {ID_EDIT_REDO, u"Redo", nullptr, nullptr, u"edit-redo"},
    {ID_APP_ABOUT, u"About...", nullptr, nullptr, u"help-about"},
    {ID_APP_EXIT, u"Exit", nullptr, nullptr, u"application-exit"},
    {ID_NEXT_PANE, u"Next Pane", nullptr, nullptr, nullptr},
    {ID_PREV_PANE, u"Previous Pane", nullptr, nullptr, nullptr},
};

// The plain text of a caption: '&' mnemonics out ("&&" stays one '&'), a trailing "..." off.
CString PlainText(const char16_t* caption)
{
    // Walks the caption once and copies what is to be seen. A null caption ends the loop at once
    // and gives an empty text. For example "&Brightness && Contrast..." becomes "Brightness &
    // Contrast", and "E&xit" becomes "Exit".
    CString text;
    for (const char16_t* p = caption; p && *p; ++p) {
        if (*p == u'&') {
            // A single '&' only marks the access key of the next character, so it is skipped and
            // that character is copied on the next turn. For an '&' at the very end p[1] is the
            // terminator, so the look ahead stays inside the string and the '&' is dropped.
            if (p[1] != u'&')
                continue;
            // Steps onto the second '&' of a pair. That one is copied below and the loop then
            // moves past it, so a pair yields exactly one character and is not taken for a
            // mnemonic on the next turn.
            ++p;
        }
        text += CString(*p);
    }
    // Dots at the end tell a menu reader that a dialog follows; names and tooltips leave them off,
    // so "Print..." gives "Print". The length test keeps a text of nothing but three dots from
    // becoming empty.
    if (text.GetLength() > 3 && text.Right(3) == u"...")
        text = text.Left(text.GetLength() - 3);
    return text;
}

// Menu 128 --------------------------------------------------------------------------------
// A menu entry: a command (0 for a separator) or a pop-up with its entries.
struct MenuEntry {
    // Not explicit, so a bare command id inside a braced list turns into an entry by itself; the
    // menu functions below depend on that. A 0 gives an entry with neither id nor pop-up, which
    // MenuItem turns into a separator.
    MenuEntry(UINT command) : id(command) {}
    // Leaves id at 0, the same value a separator has, so popup is the one field that tells the two
    // apart. The entries are copied out of the initializer list, nested pop-ups with their whole
    // subtree, which is why changing a built entry doesn't touch the list it came from.
    MenuEntry(const char16_t* caption, std::initializer_list<MenuEntry> entries) : popup(caption), items(entries) {}
    UINT id = 0;
    // Null for commands and separators. The entry doesn't own the text, and MenuItem passes the
    // same pointer on to the menu template, so it has to outlive both. The string literals used
    // here do; a pointer into a temporary CString would not.
    const char16_t* popup = nullptr;
    // The children in display order, empty for a command. A vector may be declared with the type
    // still being defined, which is what lets entries nest to any depth.
    std::vector<MenuEntry> items;
};

// The object pop-ups of the menu bar open bars 450-456 in the main window;
// each bar and its menu entry hold the same commands, every command of the group.
const std::vector<UINT>& BooleanGroup()
{
    // One list feeds both places: GroupPopup copies it into the Object menu and Bars copies it
    // into IDR_BOOLEAN_BAR, so an addition here shows up in both. The zeros part it into four
    // runs: the boolean operations, the two ways to combine everything, the fill rules, and the
    // commands that join or simplify. The IDR_OBJECT_TOOLS bar names the first four commands
    // itself and doesn't follow changes made here.
    static const std::vector<UINT> group = {ID_BOOLEAN_UNION,
                                            ID_BOOLEAN_INTERSECT,
                                            ID_BOOLEAN_SUBTRACT,
                                            ID_BOOLEAN_XOR,
                                            0,
                                            ID_COMBINE_ALL_UNION,
                                            ID_COMBINE_ALL_XOR,
                                            0,
                                            ID_FILL_RULE_ORIGINAL,
                                            ID_FILL_RULE_UNION,
                                            ID_FILL_RULE_XOR,
                                            0,
                                            ID_CREATE_SINGLE_SHAPE,
                                            ID_UNCOMBINE,
                                            ID_COMBINE_AND_SIMPLIFY,
                                            ID_SIMPLIFY_NO_COMBINE};
    return group;
}
// Feeds the "Convert To" pop-up and IDR_CONVERT_BAR alike. The Shape pop-up of the Object menu
// holds two other commands with the same captions as two of these, "Convert to Node Path" and
// "Convert to Bitmap". They have ids of their own, so go by the id and not by the caption when
// moving or replacing one.
const std::vector<UINT>& ConvertGroup()
{
    static const std::vector<UINT> group = {
        ID_CONVERT_TO_POLYNOME, ID_CONVERT_TEXT_TO_POLYNOME, ID_CONVERT_TO_ENVELOPE, ID_CONVERT_TO_BITMAP_ASK,
        ID_VECTORIZE,           ID_SNAPSHOT_FROM_OBJECT,     ID_ADD_OUTLINE};
    return group;
}
// The bitmap commands, then the ways to turn a bitmap into outlines.
const std::vector<UINT>& BitmapGroup()
{
    // The single 0 is the break between the two halves. ID_TORVANE stands here and in the Image
    // menu as well, so taking it out of this list leaves it in that menu. Since the list also
    // fills IDR_BITMAP_BAR, a command added here should have an icon in its kCommands row, or
    // nothing is registered for its button to show.
    static const std::vector<UINT> group = {ID_REMOVE_BITMAP_LAYER,
                                            ID_PAINT_NEW_BITMAP,
                                            ID_RESIZE_BITMAP_LAYER_TO_OBJECT,
                                            ID_AUTO_RESIZE_BITMAP_LAYER,
                                            ID_REMOVE_PAINT_LAYER,
                                            ID_CROP_BITMAP_TO_OBJECT,
                                            ID_CREATE_FROM_OBJECTS,
                                            ID_BITMAP_SHADOW_FROM_SELECTED_OBJECTS,
                                            ID_APPLY_BITMAP_CHANGES,
                                            ID_UPDATE_FROM_ORIGINAL,
                                            ID_TORVANE,
                                            0,
                                            ID_TRACE_SHAPE,
                                            ID_COLOR_TRACE,
                                            ID_SEPARATE_TO_COLORS,
                                            ID_TRACE_BITMAP_CHANGES};
    return group;
}
// Feeds the "Grouping" pop-up and IDR_GROUPING_BAR. The IDR_OBJECT_TOOLS bar shows ID_GROUP and
// ID_UNGROUP too, but from its own list, so the order there is set apart from this one. The
// caption "Break Apart" also belongs to ID_NODE_BREAK_APART, a different command for nodes.
const std::vector<UINT>& GroupingGroup()
{
    static const std::vector<UINT> group = {ID_GROUP, ID_UNGROUP, ID_BREAK_APART_COMBINED, ID_SEPARATE_POLYNOME};
    return group;
}
// Feeds the "Anchor" pop-up and IDR_ANCHOR_BAR. Like the other groups it is a static inside a
// function, built at the first call, so it exists by the time a caller asks for it, and the
// reference handed out stays good from then on.
const std::vector<UINT>& AnchorGroup()
{
    static const std::vector<UINT> group = {ID_SET_ANCHOR, ID_MOVE_TO_ANCHOR, ID_CLEAR_ANCHOR};
    return group;
}

// Makes a pop-up from a list known only at run time. The braced constructor takes an initializer
// list, which can't be made from a vector, so the pop-up starts empty and is filled afterwards. An
// empty group would give a pop-up without entries; MainMenu tests for that before it adds the
// tools it has found.
MenuEntry GroupPopup(const char16_t* caption, const std::vector<UINT>& group)
{
    MenuEntry popup(caption, {});
    // Each id becomes an entry through the one-argument constructor, zeros included, so the breaks
    // of a shared group turn into separators in the menu.
    popup.items.assign(group.begin(), group.end());
    return popup;
}

// The menu bar. Paths the program's messages name hold: "Edit - Snap to
// Grid", "Settings - Hot-Keys", "Settings-Start Up Settings", "Object,
// Convert To - To Envelope", "Image->Extras". Access keys are unique on
// every level.
std::vector<MenuEntry> MainMenu()
{
    // Built apart from the other menus because its end depends on the tools found at run time.
    // Below it is moved into its place between "Object" and "Canvas". The zeros part it into tone
    // and colour, blur and sharpen, effects, and the two commands at the end.
    MenuEntry image(u"&Image", {ID_COLOR_CORRECTION,
                                ID_BRIGHTNESS_CONTRAST,
                                ID_HUE_SATURATION,
                                ID_LEVELS,
                                ID_AUTO_LEVEL,
                                ID_ENHANCE_DIGITAL_PHOTO,
                                ID_DESATURATE,
                                ID_INVERT_COLORS,
                                0,
                                ID_SOFT_BLUR,
                                ID_GAUSSIAN_BLUR,
                                ID_SIMPLE_SHARPEN,
                                ID_SHARPEN_MORE,
                                ID_GAUSSIAN_SHARPEN,
                                0,
                                ID_OIL_PAINTING,
                                ID_POP_ART,
                                ID_REDUCE_COLORS,
                                ID_TWEAK,
                                ID_MORVIX_COLOR,
                                0,
                                ID_TORVANE,
                                ID_SHAPE_TORVANE});
    // Image > Extras lists the tools found; without any it is not shown.
    const std::vector<UINT> extras = ExtrasCommands();
    // With no tool found, neither the separator nor the pop-up is added, so the menu doesn't end
    // in a stray line. The menu is built once, by RegisterCommandTable, so a tool whose file turns
    // up later is not listed until the program starts again.
    if (!extras.empty()) {
        image.items.emplace_back(0);
        image.items.push_back(GroupPopup(u"E&xtras", extras));
    }
    // The outer list is the menu bar from left to right. Inside it a bare id is a command, 0 a
    // separator, and a caption followed by a braced list a pop-up, which may hold pop-ups again.
    // Captions of commands are not written here, since MenuItem takes them from kCommands; only
    // pop-ups carry their text, with '&' before the access key. A command new to this list
    // therefore needs a row in the table first, or its item comes out without a caption.
    return {
        {u"&File",
         {ID_FILE_NEW,
          ID_NEW_DOCUMENT_SNAPSHOT,
          ID_FILE_OPEN,
          ID_FILE_SAVE,
          ID_FILE_SAVE_AS,
          ID_FILE_CLOSE_ALL,
          0,
          ID_IMPORT,
          ID_IMPORT_SVG_PATHS,
          ID_BROWSE_FOR_OBJECTS,
          ID_IMPORT_FONT_GLYPHS,
          0,
          {u"&Export",
           {ID_IMAGE_EXPORT, ID_ANIMATION_EXPORT, ID_PURE_VECTOR_EXPORT, ID_EXPORT_ILLUSTRATOR, ID_EXPORT_PATHS_SVG}},
          {u"&PDF", {ID_START_NEW_PDF_FILE, ID_ADD_CURRENT_VIEW_AS_PAGE_IN_PDF, ID_MANAGE_PAGES, ID_SAVE_PDF_TO_FILE}},
          0,
          ID_SET_PRINT_SIZE,
          ID_FILE_PRINT,
          ID_ENHANCED_PRINT,
          ID_FILE_PRINT_PREVIEW,
          ID_FILE_PRINT_SETUP,
          0,
          ID_PRODUCTION_NOTES,
          0,
          ID_FILE_MRU_FILE1,
          0,
          ID_APP_EXIT}},
        {u"&Edit",
         {ID_EDIT_UNDO,
          ID_EDIT_REDO,
          0,
          ID_EDIT_CUT,
          ID_EDIT_COPY,
          ID_EDIT_PASTE,
          ID_EDIT_DELETE,
          ID_EDIT_DUPLICATE,
          0,
          {u"Copy &Special",
           {ID_COPY_AS_BITMAP, ID_COPY_SELECTION_DIB, ID_COPY_SELECTION_PNG, ID_COPY_SELECTION_FILE_HANDLE,
            ID_COPY_SELECTION_VECTOR, ID_COPY_ALL_PNG, ID_COPY_ALL_DIB, ID_COPY_ALL_FILE_HANDLE}},
          {u"Paste S&pecial", {ID_PASTE_AS_BITMAP, ID_PASTE_INSIDE, ID_PASTE_ATTRIBUTES}},
          0,
          ID_SELECT_ALL,
          0,
          ID_SNAP_TO_GRID,
          ID_SNAP_TO_GUIDELINES,
          ID_EDIT_GUIDELINES,
          ID_LOCK_GUIDELINES}},
        // Only panes the program creates have an entry.
        {u"&View",
         {ID_ZOOM_IN,
          ID_ZOOM_OUT,
          ID_ORIGINAL_SIZE,
          0,
          ID_FULL_RENDER,
          ID_LENSES_OFF,
          ID_WIREFRAME,
          ID_TV_SAFE_AREA,
          ID_TOGGLE_SLICES,
          ID_MATTE_CANVAS_BORDERS,
          ID_EXPORT_CROP,
          0,
          ID_SHOW_TIMELINE,
          ID_COLOR_WHEEL,
          {u"&Panes", {ID_TOGGLE_COLOR_AND_TEXTURE_PANE, ID_TOGGLE_STYLES_LIBRARY_PANE, ID_TOGGLE_PROPERTIES_PANE}},
          ID_RESET_LAYOUT}},
        {u"Ca&pture",
         {ID_CAPTURE_REGION,
          ID_CAPTURE_REGION_ZOOM,
          ID_CAPTURE_WINDOW,
          ID_CAPTURE_FULL_SCREEN,
          ID_CAPTURE_REPEAT_LAST,
          0,
          ID_MINIMIZE_BEFORE_CAPTURE,
          ID_INCLUDE_CURSOR,
          ID_CURSOR_SHADOW,
          ID_CURSOR_RED_GLOW,
          0,
          ID_QUICK_NOTE,
          ID_QUICK_CROP,
          ID_SHOW_CAPTURED_TEXT,
          ID_CAPTURE_HISTORY,
          0,
          ID_SCREEN_RECORDER,
          ID_DRAG_DROP_TRAY,
          0,
          ID_CAPTURE_SETTINGS,
          ID_HOTKEYS_DIALOG}},
        {u"&Tools",
         {ID_OBJECT_SELECTOR,
          ID_SHAPE_TOOL,
          ID_ZOOM_TOOL,
          0,
          ID_ADD_RECTANGLE,
          ID_ADD_ROUNDED_RECTANGLE,
          ID_ADD_RECTANGULAR_FRAME,
          ID_ADD_STAR,
          ID_ADD_POLY_LINE,
          ID_ADD_ELLIPSE,
          ID_ADD_TOROID,
          0,
          ID_ADD_CURVE,
          ID_ADD_POINT_TO_PATH,
          ID_PENCIL,
          ID_SMOOTH_CURVE_PENCIL,
          ID_DRAW_SIGNATURE,
          ID_ADD_ARROW_LINE,
          ID_ADD_MOUSE_CURSOR,
          0,
          ID_ADD_ARTISTIC_TEXT,
          ID_INSERT_BITMAP,
          0,
          ID_PAINT_ON_OBJECT,
          ID_PAINT_ON_TRANSPARENCY,
          ID_PAINT_TRANSPARENCY,
          ID_PAINT_OPAQUE,
          ID_COLOR_TRANSPARENCY,
          ID_TEXTURE_SIZE_AND_ROTATION,
          0,
          ID_ROTATE_TOOL,
          ID_SKEW,
          ID_PERSPECTIVE_TRANSFORMATION_TOOL,
          ID_LIQUID_SHAPE,
          ID_PLACE_INSIDE,
          ID_CROP_OBJECT,
          ID_SQUEEZE,
          0,
          ID_ADD_SPARKLE,
          ID_ADD_LENS_FLARE,
          ID_ADD_PUSH_BACK_OBJECT,
          0,
          ID_EDIT_LIGHTS,
          ID_COLOR_PICK}},
        {u"&Object",
         {{u"&Arrange",
           {ID_BRING_TO_FRONT, ID_SEND_TO_BACK, ID_BRING_FORWARD, ID_SEND_BACKWARD, 0, ID_NEXT_OBJECT,
            ID_PREVIOUS_OBJECT}},
          {u"A&lign",
           {ID_ALIGN_LEFT, ID_ALIGN_RIGHT, ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_ALIGN_CENTER, ID_CENTER_ON_PAGE}},
          {u"T&ransform",
           {ID_FLIP_HORIZONTAL, ID_FLIP_VERTICAL, ID_ROTATE_90_CCW, ID_ROTATE_90_CW, ID_ROTATE_DIALOG, 0,
            ID_RESET_TRANSFORMATION, ID_RESET_PERSPECTIVE_TRANSFORMATION, ID_RESET_BITMAP_TRANSFORMATION,
            ID_RESET_TEXT_ENVELOPE}},
          0,
          GroupPopup(u"Boolean Combine", BooleanGroup()),
          GroupPopup(u"Convert To", ConvertGroup()),
          GroupPopup(u"Bitmap", BitmapGroup()),
          GroupPopup(u"Grouping", GroupingGroup()),
          GroupPopup(u"Anchor", AnchorGroup()),
          0,
          {u"Shape",
           {ID_INFLATE_POLY, ID_SHRINK_POLY, ID_INCREASE_POLY_COUNT, ID_CUT_WITH_OBJECT, ID_CHANGE_OBJECT_OUTLINE, 0,
            ID_DECREASE_LINE_WIDTH, ID_INCREASE_LINE_WIDTH, 0, ID_CONVERT_TO_POLYNOME_TRACED, ID_CONVERT_TO_BITMAP}},
          {u"Transparency",
           {ID_EDIT_TRANSPARENCY, 0, ID_WHITE_TRANSPARENCY, ID_FROM_INTENSITY, ID_FROM_TOP_OBJECT,
            ID_FROM_TOP_OBJECT_INVERTED, ID_TRANSPARENCY_FROM_FACE, 0, ID_MASK_FROM_OBJECT,
            ID_MASK_FROM_INVERTED_OBJECT, 0, ID_INVERT_ALPHA, ID_ADJUST_TRANSPARENCY}},
          {u"Edge", {ID_EDGE_HARD, ID_EDGE_ANTI_ALIAS, ID_EDGE_SUPER_SMOOTH, ID_EDGE_EXTREME}},
          {u"Texture",
           {ID_MAKE_TEXTURE, ID_RANDOM_TEXTURE_GENERATOR, 0, ID_TEXTURE_STRETCH_OUTSIDE, ID_TEXTURE_STRETCH_CENTER,
            ID_TEXTURE_STRETCH_INSIDE, ID_TEXTURE_REPEAT_OUTSIDE, ID_TEXTURE_REPEAT_CENTER, ID_TEXTURE_REPEAT_INSIDE}},
          {u"Lens",
           {ID_MAGNIFIER_LENS, ID_CONCAVE_GLASS, ID_UPSIDE_DOWN_LENS, ID_RIPPLE_LENS, ID_FISH_EYE_LENS, ID_SPHERE_LENS,
            ID_THICK_BORDER_LENS, ID_THICK_CENTER_LENS, ID_DEFOCUS_LENS, ID_LENS_FLARE, ID_REFLECTION_RAYS}},
          {u"Subpictures",
           {ID_EDIT_MAIN_PICTURE, ID_EDIT_SUBPICTURE_1, ID_EDIT_SUBPICTURE_2, ID_EDIT_SUBPICTURE_3,
            ID_EDIT_SUBPICTURE_4, ID_SHOW_HIDE_SUBPICTURES, 0, ID_COPY_TO_SUBPICTURE_1, ID_COPY_TO_SUBPICTURE_2,
            ID_COPY_TO_SUBPICTURE_3, ID_COPY_TO_SUBPICTURE_4, 0, ID_SINGLE_FRAME_BUTTON, ID_MULTI_FRAME_BUTTON}},
          0,
          {u"&Package",
           {ID_CREATE_PACKAGE, ID_UNPACK_PACKAGE, ID_RELOAD_PACKAGE, ID_EDIT_INSIDE_PACKAGE, ID_CLONE_PACKAGE,
            ID_COMPACT_PACKAGE, 0, ID_REWRITE_OBJECTS}},
          {u"Bl&ueprint",
           {ID_BLUEPRINT_FROM_FILE, ID_BLUEPRINT_FROM_OBJECT, ID_BLUEPRINT_OVERLAY, ID_BLUEPRINT_REMOVE,
            ID_BLUEPRINT_TOGGLE, ID_BLUEPRINT_CENTER, ID_BLUEPRINT_FIT_CANVAS, ID_BLUEPRINT_POSITION,
            ID_BLUEPRINT_TO_OBJECT}},
          0,
          ID_EDIT_TEXT,
          ID_FIT_TEXT_TO_PATH,
          ID_ADD_COLOR_SWATCH,
          0,
          ID_LOCK_OBJECT,
          ID_SHOW_ALL_OBJECTS,
          ID_HIDE_OBJECTS_ABOVE,
          ID_ADVANCED_PROPERTIES}},
        std::move(image),
        {u"&Canvas", {ID_CANVAS_COLOR, ID_TRIM_CANVAS, ID_TRIM_CANVAS_PADDED, ID_CROP_CANVAS, ID_STATIC_CANVAS_SIZE}},
        {u"&Animation",
         {ID_ANIMATION_MODE, ID_AUTO_CAPTURE_KEYFRAMES, ID_CHANGE_FRAME_SIZE, ID_SHOW_DYNAMIC_FRAME, ID_ARRANGE_SCENES,
          ID_SHOW_TIMECODE, ID_ANIMATION_EXPORT_FRAME}},
        {u"&Settings",
         {ID_GENERAL_SETTINGS,
          ID_HOTKEYS_DIALOG,
          ID_STARTUP_SETTINGS,
          0,
          {u"&Interface Theme", {ID_THEME_OFFICE2000, ID_THEME_OFFICEXP, ID_THEME_OFFICE2003, ID_THEME_NATIVEXP}},
          {u"P&ane Theme",
           {ID_PANETHEME_DEFAULT, ID_PANETHEME_VSNET, ID_PANETHEME_OFFICE2003, ID_PANETHEME_NATIVEXP, ID_PANETHEME_VS6,
            ID_PANETHEME_VISIO}},
          ID_CUSTOMIZE,
          0,
          ID_RESAVE_STYLES,
          ID_REINSTALL_FACTORY_STYLES,
          ID_REINSTALL_FACTORY_OBJECTS,
          ID_RELOAD_FONT_LIST}},
        {u"&Help", {ID_HELP_PDF, 0, ID_APP_ABOUT}},
    };
}

// The Timeline pane's context menus: 743 on keyframes and clips, 744 on the
// ruler, 745 on the track names.
MenuEntry TimelineKeyframeMenu()
{
    // The outer entry is a pop-up because a context menu is registered as a menu with that single
    // pop-up in it. The easing commands share the captions "Start", "End" and "Both", so the
    // family is told by the pop-up they sit in; their prompts spell it out, as in "Smooth 1
    // Start". Moving one to another pop-up would make its caption misleading.
    return {u"Timeline",
            {{u"Easing Motion",
              {ID_EASE_LINEAR,
               {u"Smooth 1", {ID_EASE_SMOOTH1_START, ID_EASE_SMOOTH1_END, ID_EASE_SMOOTH1_BOTH}},
               {u"Smooth 2", {ID_EASE_SMOOTH2_START, ID_EASE_SMOOTH2_END, ID_EASE_SMOOTH2_BOTH}},
               {u"Smooth 3", {ID_EASE_SMOOTH3_START, ID_EASE_SMOOTH3_END, ID_EASE_SMOOTH3_BOTH}},
               {u"Rubber Band", {ID_EASE_RUBBER_BAND_START, ID_EASE_RUBBER_BAND_END, ID_EASE_RUBBER_BAND_BOTH}},
               {u"Bounce", {ID_EASE_BOUNCE_START, ID_EASE_BOUNCE_END, ID_EASE_BOUNCE_BOTH}},
               {u"Overshoot", {ID_EASE_OVERSHOOT_START, ID_EASE_OVERSHOOT_END, ID_EASE_OVERSHOOT_BOTH}},
               0,
               ID_EASE_CUSTOM}},
             ID_JUMP_MOTION_BREAK,
             0,
             ID_DELETE_KEYFRAMES,
             {u"Keyframes",
              {ID_COPY_KEYFRAME, ID_PASTE_KEYFRAME, ID_ADD_MIRROR_KEYFRAME, ID_COPY_TO_ALL_IN_SAME_LANE,
               ID_REMOVE_DUPLICATES_IN_LANE, ID_SPLIT_MOTION}},
             {u"Selection",
              {ID_SELECT_ALL_IN_CURRENT_LANE, ID_SELECT_ALL_IN_CURRENT_OBJECT, ID_SELECT_ALL_IN_SIMILAR_LANES,
               ID_TIMELINE_SELECT_ALL}},
             ID_ANIMATED_TEXTURE}};
}

// Has the same shape as the other two Timeline menus, one pop-up holding the entries, though there
// is a single command in it. The command is also on the Timeline bar, with the same id.
MenuEntry TimelineRulerMenu() { return {u"Timeline", {ID_ADD_KEYFRAME}}; }

// Adding a lane is one click away at the top, while the commands that disable or remove lanes sit
// one level down under "Lanes". ID_HIDE_BEFORE_FIRST_KEYFRAME and ID_HIDE_AFTER_LAST_KEYFRAME are
// on the Timeline bar too, where their tooltips read "Object Starts Hidden" and "Object Ends
// Hidden", so the two places word the same command differently.
MenuEntry TimelineTrackMenu()
{
    return {u"Timeline",
            {ID_ADD_SIZE_LANE,
             ID_ADD_TRANSFORMATION_LANE,
             ID_ADD_COLOR_LANE,
             ID_ADD_OPACITY_LANE,
             ID_ADD_EFFECT_LANE,
             0,
             {u"Lanes",
              {ID_DISABLE_MOTION_LANE, 0, ID_REMOVE_SIZE_LANE, ID_REMOVE_TRANSFORMATION_LANE, ID_REMOVE_COLOR_LANE,
               ID_REMOVE_OPACITY_LANE, ID_REMOVE_EFFECT_LANE}},
             {u"Object",
              {ID_LOCK_OBJECT_ON_CANVAS, ID_LOCK_OBJECT_TIMELINE, 0, ID_RENAME_OBJECT, 0, ID_HIDE_BEFORE_FIRST_KEYFRAME,
               ID_HIDE_AFTER_LAST_KEYFRAME}},
             ID_REMOVE_ANIMATION_DATA,
             0,
             ID_ARRANGE_SCENES}};
}

// Tool bars and fly-outs ----------------------------------------------------------------------
struct BarCommands {
    // The resource id under which the bar is registered and by which ToolBarCommands finds it. The
    // search there stops at the first match, so a second bar with the same id would not be found.
    UINT id;
    // Command ids in button order, with 0 for a break between buttons. Captions and icons are not
    // kept here; they hang on the command's id.
    std::vector<UINT> commands;
};

// The one list of bars. RegisterCommandTable registers a tool bar resource for each, and
// ToolBarCommands hands out pointers into it, so what a bar is registered with and what a caller
// is told about it can't differ.
const std::vector<BarCommands>& Bars()
{
    // Built at the first call and constant afterwards. That matters beyond speed: ToolBarCommands
    // returns the address of a vector's elements, which stays valid because no vector in here
    // grows or goes away while the program runs. The shared groups are copied in, so a bar keeps
    // its own list. On the Timeline bar auto capture is ID_TIMELINE_AUTO_CAPTURE, while the
    // Animation menu uses ID_AUTO_CAPTURE_KEYFRAMES, a separate command with the same caption.
    static const std::vector<BarCommands> bars = {
        // "Standard Tools": files, clipboard, undo, capture and zoom: what the capture look needs.
        {IDR_STANDARD_TOOLS,
         {ID_FILE_NEW,
          ID_FILE_OPEN,
          ID_FILE_SAVE,
          0,
          ID_EDIT_CUT,
          ID_EDIT_COPY,
          ID_EDIT_PASTE,
          0,
          ID_EDIT_UNDO,
          ID_EDIT_REDO,
          0,
          ID_CAPTURE_REGION,
          ID_CAPTURE_REGION_ZOOM,
          ID_CAPTURE_WINDOW,
          ID_CAPTURE_FULL_SCREEN,
          ID_CAPTURE_REPEAT_LAST,
          0,
          ID_ZOOM_IN,
          ID_ZOOM_OUT,
          ID_ZOOM_COMBO,
          0,
          ID_FILE_PRINT}},
        // "Tools": the tool modes; the fly-out commands open their groups.
        {IDR_TOOLS,
         {ID_OBJECT_SELECTOR, ID_SHAPE_TOOL, ID_ZOOM_TOOL, 0, ID_ADD_RECTANGLE, ID_ADD_ELLIPSE, ID_ADD_CURVE,
          ID_ADD_ARROW_LINE, ID_ADD_ARTISTIC_TEXT, ID_INSERT_BITMAP, 0, ID_PAINT_ON_OBJECT, ID_PROPERTY_GRADIENT,
          ID_ADD_SPARKLE, 0, ID_CROP_OBJECT, ID_SQUEEZE, ID_LIQUID_SHAPE}},
        // "Object Tools": stacking, grouping, alignment, turning and boolean combination.
        {IDR_OBJECT_TOOLS,
         {ID_BRING_TO_FRONT,
          ID_SEND_TO_BACK,
          ID_BRING_FORWARD,
          ID_SEND_BACKWARD,
          0,
          ID_GROUP,
          ID_UNGROUP,
          0,
          ID_ALIGN_LEFT,
          ID_ALIGN_RIGHT,
          ID_ALIGN_TOP,
          ID_ALIGN_BOTTOM,
          ID_ALIGN_CENTER,
          0,
          ID_FLIP_HORIZONTAL,
          ID_FLIP_VERTICAL,
          ID_ROTATE_90_CCW,
          ID_ROTATE_90_CW,
          0,
          ID_BOOLEAN_UNION,
          ID_BOOLEAN_INTERSECT,
          ID_BOOLEAN_SUBTRACT,
          ID_BOOLEAN_XOR}},
        {IDR_ELLIPSE_TOOLS, {ID_ADD_ELLIPSE, ID_ADD_TOROID}},
        {IDR_BRUSH_TOOLS, {ID_PAINT_ON_OBJECT, ID_PAINT_ON_TRANSPARENCY, ID_PAINT_TRANSPARENCY, ID_PAINT_OPAQUE}},
        {IDR_RECTANGLE_TOOLS,
         {ID_ADD_RECTANGLE, ID_ADD_ROUNDED_RECTANGLE, ID_ADD_RECTANGULAR_FRAME, ID_ADD_STAR, ID_ADD_POLY_LINE}},
        {IDR_PROPERTIES_TOOLS,
         {ID_PROPERTY_GRADIENT, ID_PROPERTY_TRANSPARENCY, ID_PROPERTY_BLENDING_MODE, ID_PROPERTY_BEVEL,
          ID_PROPERTY_SHADOW, ID_PROPERTY_LENS, ID_PROPERTY_PAINT_PEN, ID_PROPERTY_PAINT_FILL}},
        {IDR_PATH_TOOLS, {ID_ADD_POINT_TO_PATH, ID_ADD_CURVE, ID_PENCIL, ID_SMOOTH_CURVE_PENCIL}},
        {IDR_ARROW_TOOLS, {ID_ADD_ARROW_LINE, ID_ADD_MOUSE_CURSOR}},
        {IDR_EFFECT_TOOLS, {ID_ADD_SPARKLE, ID_ADD_LENS_FLARE, ID_ADD_PUSH_BACK_OBJECT}},
        {IDR_BOOLEAN_BAR, BooleanGroup()},
        {IDR_CONVERT_BAR, ConvertGroup()},
        {IDR_BITMAP_BAR, BitmapGroup()},
        {IDR_GROUPING_BAR, GroupingGroup()},
        {IDR_ANCHOR_BAR, AnchorGroup()},
        // The Timeline pane's bar; its text labels are the pane's own.
        {IDR_TIMELINE_TOOLS,
         {ID_ADD_KEYFRAME,
          ID_DELETE_KEYFRAMES,
          ID_TIMELINE_AUTO_CAPTURE,
          ID_SHOW_FRAME_NUMBERS,
          ID_SHOW_TIMECODE,
          ID_REDRAW_WHEN_MOVING,
          ID_LOCK_OBJECT_TIMELINE,
          ID_DISABLE_MOTION_LANE,
          0,
          ID_HIDE_BEFORE_FIRST_KEYFRAME,
          ID_HIDE_AFTER_LAST_KEYFRAME,
          ID_SHOW_ONION_SKIN,
          ID_ADD_SIZE_LANE,
          ID_ADD_TRANSFORMATION_LANE,
          ID_ADD_COLOR_LANE,
          ID_ADD_OPACITY_LANE,
          ID_ADD_EFFECT_LANE,
          ID_REALTIME_PLAYBACK,
          ID_NUDGE_MINUS,
          ID_NUDGE_PLUS,
          ID_PLAY_LOOP,
          ID_PLAY,
          ID_ANIMATED_TEXTURE,
          ID_TIMECODE_ZOOM_IN,
          ID_TIMECODE_ZOOM_OUT,
          ID_ANCHOR_AND_STRETCH_SELECTION,
          ID_SELECT_ALL_IN_CURRENT_LANE,
          ID_SELECT_ALL_IN_CURRENT_OBJECT,
          ID_SPLIT_MOTION,
          0,
          ID_COPY_KEYFRAME,
          ID_PASTE_KEYFRAME,
          0,
          ID_ARRANGE_SCENES}},
    };
    return bars;
}

// The entries of accelerator table 128, in its order; empty before it is registered.
std::vector<ACCEL> MainAccelerators()
{
    // Looks the table up by id at each call and keeps no copy, so callers see it as soon as
    // RegisterAcceleratorTables has run, and an earlier empty answer does no lasting harm.
    HACCEL table = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME));
    // Without a table there is nothing to list. Callers get an empty vector and so show captions
    // without keys instead of failing.
    if (!table)
        return {};
    // With a null buffer CopyAcceleratorTable copies nothing and returns the number of entries.
    // The vector is made that long, and the second call then fills it.
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTable(table, nullptr, 0)));
    ::CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
    return entries;
}

// The first key of each command in table 128: what a menu item shows beside its caption.
using FirstKeys = std::map<UINT, CString>;

// Reads the accelerators once and makes a lookup by command, so that MenuItem needn't walk the
// table again for each of the menus' many items. Call it after the accelerators are registered;
// before that the map is empty and the menus come out without keys.
FirstKeys FirstShortcutTexts()
{
    // emplace leaves an existing entry alone, so of several keys for one command the first in the
    // table wins. If a table listed Ctrl+C and then Ctrl+Insert for the same command, the map
    // would keep Ctrl+C. The order of the accelerator table therefore decides which key a menu
    // shows.
    FirstKeys keys;
    for (const ACCEL& entry : MainAccelerators())
        keys.emplace(entry.cmd, CKitCommandBars::ShortcutText(entry));
    return keys;
}

// Turns one entry and what lies below it into the template the menu registration takes. A pop-up
// calls this again for each child, passing the same keys down, so one call on a top entry yields a
// finished tree. Passing an empty map gives the same menu without key texts, as the tray and
// library menus do.
VsMenuItemTemplate MenuItem(const MenuEntry& entry, const FirstKeys& keys)
{
    // This test must come before the one for id 0: a pop-up's id is 0 as well, and in the other
    // order each pop-up would turn into a separator and lose its children.
    if (entry.popup) {
        // Children are converted first and in order, then the finished list is moved into the
        // pop-up. The pop-up's caption goes in as it stands, mnemonic included, and takes no key
        // text because a pop-up isn't a command.
        std::vector<VsMenuItemTemplate> items;
        for (const MenuEntry& child : entry.items)
            items.push_back(MenuItem(child, keys));
        return VsPopupMenu(entry.popup, std::move(items));
    }
    // What is left here is no pop-up, so an id of 0 can only be a separator. It needs no row in
    // the table and no text.
    if (!entry.id)
        return VsMenuSeparator();
    // The caption is used as written in the row and not put through PlainText, because the menu
    // itself reads '&' as the access key mark and "&&" as one '&'. An id without a row yields an
    // empty caption instead of a null access.
    const CommandRow* row = FindCommandRow(entry.id);
    CString text = row ? CString(row->caption) : CString();
    // The first key only: the menu stays narrow.
    const auto key = keys.find(entry.id);
    // A tab parts the caption from the key text, and a menu sets what follows it in a column of
    // its own. An item with the caption "Copy" becomes "Copy", a tab and the text of its key.
    // Without a key no tab is added.
    if (key != keys.end()) {
        text += u"\t";
        text += key->second;
    }
    // The template keeps the text's pointer: the strings live in a list made once.
    static std::vector<std::unique_ptr<CString>> texts;
    // Each string sits in its own heap object. When the vector grows it moves the pointers and not
    // the strings, so the addresses given to earlier items stay good. Nothing is taken out again,
    // because the templates refer to the texts for as long as they are in use;
    // RegisterCommandTable builds its menus once, so the list stops growing after that.
    texts.push_back(std::make_unique<CString>(text));
    // The address is taken from the stored copy. The local text dies at the end of this call, so
    // its own address would be left dangling in the template.
    return VsMenuItem(texts.back()->GetString(), entry.id);
}

// Pictures of the pane icons (bitmap 414): 16 x 16 each, green where the icon is clear.
void RegisterPaneIcons()
{
    // The position in this array is the picture's position in the strip: ID_PANE_OPTIONS starts at
    // x = 0, ID_PANE_OUTLINE at 16, and ID_PANE_QUICK_PALETTE, the twelfth, at 176. Anything that
    // picks a picture by its index depends on this order, so reordering the array changes which
    // pane gets which icon.
    static const UINT panes[] = {ID_PANE_OPTIONS, ID_PANE_OUTLINE,    ID_PANE_TRANSPARENCY, ID_PANE_BEVEL,
                                 ID_PANE_EFFECTS, ID_PANE_LIGHTS,     ID_PANE_SURFACE_SKIN, ID_PANE_WHEEL,
                                 ID_PANE_MEMORY,  ID_PANE_DIMENSIONS, ID_PANE_LAYERS,       ID_PANE_QUICK_PALETTE};
    constexpr int size = 16;
    // The colour that stands for clear, as 0x00RRGGBB with green full and the rest zero. A strip
    // pixel has no usable alpha, so this one value has to carry it; an icon that itself used
    // exactly this green would look pierced there.
    constexpr DWORD green = 0x0000FF00;
    VsBitmapResource strip;
    // The width follows the array, 12 * 16 = 192 pixels at present, so adding a pane widens the
    // strip without another change.
    strip.width = size * static_cast<int>(std::size(panes));
    strip.height = size;
    // The strip starts out clear from end to end. An icon that can't be drawn is then simply
    // passed over and leaves an empty cell, while the icons after it keep their places.
    strip.pixels.assign(static_cast<size_t>(strip.width) * size, green);
    for (size_t n = 0; n < std::size(panes); ++n) {
        // Made anew for each pane, so no pixels of one icon can be left over in the next. The name
        // asked for below comes from what RegisterCommandTable has registered with the kit, which
        // is why this function runs after the table loop.
        std::vector<DWORD> icon;
        // The panes' icons are all of the program's own set.
        if (!KitRenderOwnIcon(KitCommandIconName(panes[n]).GetString(), size, 1, icon))
            continue;
        // Copies the square icon into its cell. The icon has a row of 16 pixels but the strip has
        // a row of 192, so the two indexes step differently: pixel (5, 3) of the third icon, n =
        // 2, goes to 3 * 192 + 2 * 16 + 5 = 613.
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The top byte is the coverage. The strip can show a pixel or leave it clear but
                // not blend it, so 0x80 and above is kept in full colour with the alpha masked
                // off, and 0x7F and below stays green. Soft edges become hard ones at the halfway
                // mark.
                const DWORD argb = icon[static_cast<size_t>(y) * size + x];
                // Pixels at least half covered show; the rest is the transparent green.
                if ((argb >> 24) >= 0x80)
                    strip.pixels[static_cast<size_t>(y) * strip.width + n * size + x] = argb & 0x00FFFFFF;
            }
        }
    }
    VsRegisterBitmap(IDB_PANE_ICONS, strip);
}

// Menus 105 and 106 of the styles pane and the object library pane.
constexpr UINT kStyleMenu = 105;
constexpr UINT kObjectLibraryMenu = 106;

// The notification area's menu 136: one pop-up whose first entry is the default.
MenuEntry TrayMenu()
{
    // The first entry counts as the default, so putting another command in front of
    // ID_SHOW_INTERFACE changes what the default action is. Leaving from here is ID_TRAY_EXIT, a
    // command apart from the ID_APP_EXIT of the File menu. The capture commands are the same ids
    // as in the Capture menu.
    return {u"Tray",
            {ID_SHOW_INTERFACE, 0, ID_CAPTURE_REGION, ID_CAPTURE_REGION_ZOOM, ID_CAPTURE_WINDOW, ID_CAPTURE_FULL_SCREEN,
             ID_CAPTURE_REPEAT_LAST, 0, ID_TRAY_EXIT}};
}

// An icon of the program's own set as an icon resource, drawn at size
// pixels; its hot spot is its middle, as the balloon measures icons by it.
void RegisterOwnIcon(UINT id, const char16_t* name, int size)
{
    // Filled by the kit with one DWORD per pixel, row after row. It is then rewritten as bytes,
    // since the icon registration is given a byte buffer.
    std::vector<DWORD> argb;
    // If the kit can't draw the name, nothing is registered under the id and the function returns
    // quietly. The caller gets no sign of it.
    if (!KitRenderOwnIcon(name, size, 1, argb, kitInkForLight))
        return;
    // Four bytes for each pixel, so a 32 x 32 icon takes 4096 bytes. The size follows what the kit
    // returned.
    std::vector<BYTE> bgra(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        // Takes the value apart from the low end: 0x80FF4020 becomes the bytes 20, 40, FF, 80,
        // that is blue, green, red, alpha. Shifting gives this order on any machine, whereas
        // copying the memory would depend on its byte order. Alpha is kept here, unlike in the
        // pane strip.
        bgra[i * 4 + 0] = static_cast<BYTE>(argb[i]);
        bgra[i * 4 + 1] = static_cast<BYTE>(argb[i] >> 8);
        bgra[i * 4 + 2] = static_cast<BYTE>(argb[i] >> 16);
        bgra[i * 4 + 3] = static_cast<BYTE>(argb[i] >> 24);
    }
    // The last two arguments are the hot spot; halving the size puts it at (16, 16) for the 32
    // pixel icons registered below.
    VsRegisterIcon(id, bgra.data(), size, size, size / 2, size / 2);
}

}  // namespace

// Lists the commands of those known tools whose files are among the plug-in entries. It looks
// afresh at each call and keeps nothing, so the answer fits the moment of asking; the menu, in
// contrast, keeps the answer it got when it was built.
std::vector<UINT> ExtrasCommands()
{
    // The tools the program runs, by the file each one runs.
    struct ExtrasTool {
        // The menu command that stands for the tool. It needs a row in kCommands for its caption,
        // as any other command does.
        UINT command;
        // The bare file name without a folder, compared below with the last part of an entry's
        // path.
        const char16_t* file;
    };
    // The order here is the order in the menu, whatever order the entries come in, because the
    // outer loop goes over this array. A further tool needs a line here and a row in kCommands.
    static const ExtrasTool tools[] = {{ID_EXTRAS_PLIMSOR, u"plimsor.xtr"}, {ID_EXTRAS_QADREL, u"qadrel.xtr"}};
    std::vector<UINT> found;
    CAEPlugin extras;
    for (const ExtrasTool& tool : tools) {
        for (const auto& entry : extras.Entries()) {
            // Only the name is compared, so the folder a tool lies in makes no difference.
            const CString name = VsNameOf(entry->path);
            // Letter case is ignored: a file whose name is written in capitals still matches the
            // lower case name in the array.
            if (name.CompareNoCase(tool.file) == 0) {
                found.push_back(tool.command);
                // One match is enough. Should two folders hold a file of the same name, the
                // command is still listed a single time, and the search goes on with the next
                // tool.
                break;
            }
        }
    }
    // Empty when no tool was found, and MainMenu then leaves the whole pop-up out.
    return found;
}

// Gives the table itself and not a copy. The rows are constant and last as long as the program, so
// the caller may keep the pointer and must not free it. The count is taken from the array's size
// and follows any row added.
const CommandRow* CommandRows(int& count)
{
    count = static_cast<int>(std::size(kCommands));
    return kCommands;
}

// Finds a row by halving the range, so kCommands has to be in ascending order of id. A row put in
// the wrong place may not be found, and its menu item and tooltip would then come out empty
// although the row exists. The names CommandName and CommandTooltip give, and the captions of the
// menus, all go through here.
const CommandRow* FindCommandRow(UINT id)
{
    const CommandRow* end = std::end(kCommands);
    const CommandRow* row =
        std::lower_bound(std::begin(kCommands), end, id, [](const CommandRow& r, UINT key) { return r.id < key; });
    // lower_bound gives the first row whose id is not less than the one asked for, which needn't
    // be the same id. With ids 10, 20 and 30, asking for 25 stops at 30 and must give null; asking
    // for 40 stops at the end, which is tested first because there is no row there to read.
    return row != end && row->id == id ? row : nullptr;
}

// The caption without its menu marks, for places that show a command's name as plain text: for
// ID_TRAY_EXIT it is "Exit". An unknown id gives an empty string, so a caller that needs to tell
// "no such command" should ask FindCommandRow.
CString CommandName(UINT id)
{
    const CommandRow* row = FindCommandRow(id);
    return row ? PlainText(row->caption) : CString();
}

// What to show for a button. A row with a text of its own for this uses it, as ID_PLAY does with
// "Play (Spacebar)"; other rows fall back on the plain caption, as ID_ZOOM_IN does with "Zoom In".
CString CommandTooltip(UINT id)
{
    const CommandRow* row = FindCommandRow(id);
    // An unknown id gives an empty text here, so the line below can read the row without a further
    // test.
    if (!row)
        return CString();
    // A tooltip from the table is taken as it stands, while a caption is stripped of mnemonics and
    // dots first. A tooltip should therefore be written with a single '&' where one is to be seen.
    return row->tooltip ? CString(row->tooltip) : PlainText(row->caption);
}

// Gives every key of a command, joined by commas, where a menu item shows just the first. The
// accelerator table is read again at each call, so this costs more than a lookup and suits a
// single question better than a loop over all commands. A command without a key gives an empty
// string.
CString CommandShortcutText(UINT id)
{
    CString text;
    for (const ACCEL& entry : MainAccelerators()) {
        // No early end after a match: the same command may stand in the table several times, and
        // later entries have to be collected too.
        if (entry.cmd != id)
            continue;
        // The separator goes in front of the second and later keys, so the text neither starts nor
        // ends with a comma.
        if (!text.IsEmpty())
            text += u", ";
        text += CKitCommandBars::ShortcutText(entry);
    }
    return text;
}

// Looks through the few bars one by one. The commands come with their zeros, so a caller that
// wants buttons alone has to pass over them, and count includes the breaks.
const UINT* ToolBarCommands(UINT toolBarId, int& count)
{
    for (const BarCommands& bar : Bars()) {
        if (bar.id == toolBarId) {
            count = static_cast<int>(bar.commands.size());
            // Points into the static list of Bars. It stays valid while the program runs and is
            // not the caller's to free.
            return bar.commands.data();
        }
    }
    // For an unknown bar both answers are set, so a caller that loops up to count does nothing and
    // needn't test the pointer first.
    count = 0;
    return nullptr;
}

// Registers the whole set of resources this table describes. It may be called from more than one
// place, since the Timeline pane also holds a pointer to it; whichever call comes first does the
// work. The steps depend on one another: accelerators before the menu keys, command icons before
// the pane strip.
void RegisterCommandTable()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the work and not after it, so a call that comes back here while registration is
    // under way returns at once instead of starting again. Running twice would also add a second
    // set of texts to the list MenuItem keeps.
    registered = true;

    // Has to come before FirstShortcutTexts below. That function finds an empty table otherwise,
    // and as the menus are built a single time, they would stay without keys.
    RegisterAcceleratorTables();
    for (const CommandRow& row : kCommands) {
        // A command's string is the prompt, a line break and the tooltip, the form the framework
        // splits for status bar and tooltip. ID_EDIT_DELETE gives "Delete Object" before the break
        // and "Delete" after it; ID_PLAY has no prompt, so its plain caption "Play" comes first
        // and "Play (Spacebar)" second. A prompt is used as written, so '&' stands there singly.
        CString text = row.prompt ? CString(row.prompt) : PlainText(row.caption);
        text += u"\n";
        // Looks the row up again by id although it is at hand, so that the rule for the fallback
        // stays in one function. This too relies on the order of the table: a row the search can't
        // reach would get an empty second half.
        text += CommandTooltip(row.id);
        VsRegisterString(row.id, text.GetString());
        // Rows without an icon register nothing, so those commands show as text alone. The names
        // given here are also the ones RegisterPaneIcons asks the kit for later.
        if (row.icon)
            KitRegisterCommandIcon(row.id, row.icon);
    }
    // Pane captions: the panes' ids name their strings.
    for (const UINT pane : {ID_PANE_TIMELINE, ID_PANE_OPTIONS, ID_PANE_PROPERTIES, ID_PANE_QUICK_PALETTE})
        VsRegisterString(pane, PlainText(FindCommandRow(pane)->caption).GetString());
    // The document string of the framework, seven parts told apart by their place: window title,
    // document name, name for a new file, filter text, filter extension, registry type id and
    // registry type name. Each part needs its line break even when there is nothing in it, because
    // dropping one would shift the later parts and, for instance, make the filter text the new
    // file's name.
    VsRegisterString(IDR_MAINFRAME,
                     u"Vistrel ZEN\n\nInterf\nProject Files (*.pnv)\n.pnv\nPentavo.Document\nPentavo Project");
    VsRegisterString(IDS_PROGRESS_CAPTION, u"Loading and Building...");
    // These two ids belong to the framework, which looks the messages up by number when an
    // operation fails. The text has to be supplied here like any other string.
    VsRegisterString(AFX_IDP_INTERNAL_FAILURE, u"Internal application error.");
    VsRegisterString(AFX_IDP_COMMAND_FAILURE, u"Command failed.");

    // Worked out once and passed to the menus that show keys. The main menu and the three Timeline
    // menus use it; the tray and library menus are given an empty map.
    const FirstKeys keys = FirstShortcutTexts();
    // Holds the converted top level, one pop-up for each menu on the bar. It is moved into the
    // registration and not used after that.
    std::vector<VsMenuItemTemplate> menu;
    for (const MenuEntry& entry : MainMenu())
        menu.push_back(MenuItem(entry, keys));
    VsRegisterMenu({IDR_MAINFRAME, std::move(menu)});
    // The tray menu's entries carry no keys: they are clicked, never typed.
    VsRegisterMenu({IDR_TRAY_MENU, {MenuItem(TrayMenu(), FirstKeys())}});
    // The library panes' menus: "Add to Styles" and so on, the canvas view's commands.
    VsRegisterMenu(
        {kStyleMenu,
         {MenuItem(
             {u"Styles", {ID_ADD_TO_STYLES, ID_REPLACE_STYLE, 0, ID_DELETE_THIS_STYLE, ID_REINSTALL_FACTORY_STYLES}},
             FirstKeys())}});
    // Like the styles menu, a menu with a single pop-up inside and no key texts.
    // ID_REINSTALL_FACTORY_OBJECTS also stands in the Settings menu, with the same id, so a change
    // to its caption in the table shows in both.
    VsRegisterMenu({kObjectLibraryMenu,
                    {MenuItem({u"Library",
                               {ID_ADD_TO_LIBRARY, ID_REPLACE_LIBRARY_OBJECT, 0, ID_DELETE_FROM_LIBRARY, 0,
                                ID_REINSTALL_FACTORY_OBJECTS}},
                              FirstKeys())}});
    // These three show keys, so they need the map made above. The braces around MenuItem make a
    // list of one entry: the registered menu holds the pop-up, and the commands are inside that.
    VsRegisterMenu({IDR_TIMELINE_KEYFRAME_MENU, {MenuItem(TimelineKeyframeMenu(), keys)}});
    VsRegisterMenu({IDR_TIMELINE_RULER_MENU, {MenuItem(TimelineRulerMenu(), keys)}});
    VsRegisterMenu({IDR_TIMELINE_TRACK_MENU, {MenuItem(TimelineTrackMenu(), keys)}});
    // Both are drawn at 32 pixels, whatever size they are shown at later.
    RegisterOwnIcon(IDI_TRAY, u"vistrel-tray", 32);
    RegisterOwnIcon(IDI_TIP, u"balloon-info", 32);
    // Shared groups and fly-outs are registered in the same way as the main bars, so a bar added
    // to Bars needs nothing more here.
    for (const BarCommands& bar : Bars()) {
        VsToolBarResource resource;
        // A copy, as the list in Bars must stay whole for ToolBarCommands. The zeros go along as
        // breaks.
        resource.items = bar.commands;
        VsRegisterToolBar(bar.id, resource);
    }
    // Comes after the table loop, because it asks the kit for the icon name of each pane and those
    // names were registered there. Run earlier, it could find no names to draw and would register
    // a strip of clear cells.
    RegisterPaneIcons();
    RegisterOptionsArtwork();
}

namespace {

// The Timeline pane, a floor below, loads its bar and menus from this table.
const bool timelineRegistrar = (SetTimelineResourceRegistrar(&RegisterCommandTable), true);

}  // namespace
