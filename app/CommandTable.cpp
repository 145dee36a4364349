#include "app/CommandTable.h"

#include "animation/TimelineResources.h"
#include "app/AcceleratorTables.h"
#include "app/ProgressDlg.h"
#include "app/Resource.h"
#include "platform/framework/Paths.h"
#include "view/AEPlugin.h"
#include "view/OptionsArtwork.h"
#include "view/ViewCommandIds.h"

#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitIcons.h"
#include "platform/windowing/Accelerators.h"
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
    {32771, u"Add Rectangle", nullptr, nullptr, u"tool-rectangle"},
    {32772, u"Original Size", nullptr, nullptr, u"zoom-original"},
    {32773, u"Insert Bitmap", nullptr, nullptr, u"tool-bitmap"},
    {32774, u"Paint Opaque", u"Paint Opaque", nullptr, u"tool-paint-opaque"},
    {32775, u"Color Transparency", nullptr, nullptr, u"tool-color-transparency"},
    {32777, u"Zoom Tool", nullptr, nullptr, u"tool-zoom"},
    {32778, u"Delete", u"Delete Object", nullptr, u"edit-delete"},
    {32780, u"Add Rounded Rectangle", nullptr, nullptr, u"tool-rounded-rectangle"},
    {32781, u"E&xit", nullptr, nullptr, u"application-exit"},
    {32782, u"Shape Tool", nullptr, nullptr, u"tool-shape"},
    {32783, u"&Show Vistrel ZEN", nullptr, nullptr, nullptr},
    {32787, u"Add Point to Path", nullptr, nullptr, u"tool-add-point"},
    {32788, u"Hide All Objects Before Selected", nullptr, nullptr, nullptr},
    {32789, u"Show All Objects", nullptr, nullptr, nullptr},
    {32790, u"Break Path", nullptr, nullptr, nullptr},
    {32791, u"Close Path", nullptr, nullptr, nullptr},
    {32792, u"Rotate", nullptr, nullptr, u"tool-rotate"},
    {32793, u"Add Star", nullptr, nullptr, u"tool-star"},
    {32794, u"Convert to Bitmap", nullptr, nullptr, u"convert-to-bitmap"},
    {32795, u"Add Curve", nullptr, nullptr, u"tool-curve"},
    {32796, u"Object Selector", u"Object Selector", nullptr, u"tool-select"},
    {32797, u"Paint Transparency", nullptr, nullptr, u"tool-transparency-brush"},
    {32798, u"Texture Size && Rotation", u"Texture Size & Rotation", nullptr, u"tool-texture"},
    {32799, u"Pencil", nullptr, nullptr, u"tool-pencil"},
    {32801, u"Canvas Color...", nullptr, nullptr, nullptr},
    {32802, u"Toggle Color && Texture Pane", nullptr, nullptr, u"pane-options"},
    {32803, u"Toggle Transparency Pane", nullptr, nullptr, u"prop-transparency"},
    {32804, u"Toggle Bevel Pane", nullptr, nullptr, u"prop-bevel"},
    {32805, u"Toggle Effects Pane", nullptr, nullptr, u"pane-effects"},
    {32807, u"Skew", nullptr, nullptr, u"tool-skew"},
    {32808, u"Add Ellipse", nullptr, nullptr, u"tool-ellipse"},
    {32809, u"Add Artistic Text", nullptr, nullptr, u"tool-text"},
    {32810, u"Export Crop", nullptr, nullptr, u"export-crop"},
    {32813, u"Bring Forward", nullptr, nullptr, u"object-forward"},
    {32814, u"Send Backward", nullptr, nullptr, u"object-backward"},
    {32815, u"Next Object", nullptr, nullptr, nullptr},
    {32816, u"Previous Object", nullptr, nullptr, nullptr},
    {32817, u"Bring to Front", nullptr, nullptr, u"object-to-front"},
    {32818, u"Nudge Left", nullptr, nullptr, nullptr},
    {32819, u"Nudge Top", nullptr, nullptr, nullptr},
    {32820, u"Nudge Right", nullptr, nullptr, nullptr},
    {32821, u"Nudge Bottom", nullptr, nullptr, nullptr},
    {32826, u"Send to Back", nullptr, nullptr, u"object-to-back"},
    {32827, u"Align Center", nullptr, nullptr, u"align-center"},
    {32829, u"White Transparency", nullptr, nullptr, nullptr},
    {32830, u"Reset Transformation", u"Reset Object Transformation", nullptr, nullptr},
    {32831, u"From Intensity", u"Auto Transparency from Intensity", nullptr, nullptr},
    {32832, u"Align Left", nullptr, nullptr, u"align-left"},
    {32833, u"Align Right", nullptr, nullptr, u"align-right"},
    {32834, u"Align Top", nullptr, nullptr, u"align-top"},
    {32835, u"Align Bottom", nullptr, nullptr, u"align-bottom"},
    {32836, u"Convert Text to Node Path", nullptr, nullptr, u"convert-text-to-path"},
    {32837, u"Convert to Node Path", nullptr, nullptr, u"convert-to-path"},
    {32838, u"Combine Objects (XOR)", u"Combine Objects (XOR)", nullptr, u"combine-all-xor"},
    {32839, u"Image Export...", nullptr, nullptr, nullptr},
    {32840, u"Make Texture", nullptr, nullptr, nullptr},
    {32841, u"Paste Attributes", nullptr, nullptr, nullptr},
    {32842, u"From Top Object...", u"Transparency from Object", nullptr, nullptr},
    {32843, u"From Top Object Inverted", nullptr, nullptr, nullptr},
    {32844, u"Reset Bitmap Transformation", nullptr, nullptr, nullptr},
    {32848, u"Mask from Object", nullptr, nullptr, nullptr},
    {32849, u"Mask from Inverted Object", nullptr, nullptr, nullptr},
    {32850, u"Toggle Web/Multimedia Button Pane", nullptr, nullptr, nullptr},
    {32852, u"Toggle Styles Library Pane", nullptr, nullptr, u"pane-quick-palette"},
    {32853, u"Add to Styles", nullptr, nullptr, nullptr},
    {32854, u"Delete This Style", nullptr, nullptr, nullptr},
    {32855, u"Add Arrow Line", nullptr, nullptr, u"tool-arrow-line"},
    {32856, u"Hard Edge", u"Hard Edge Anti-Alias", nullptr, nullptr},
    {32857, u"Anti-Alias", nullptr, nullptr, nullptr},
    {32858, u"Super Smooth", u"Super Smooth Anti-Alias", nullptr, nullptr},
    {32859, u"Extreme", u"Extreme Anti-Alias", nullptr, nullptr},
    {32860, u"Reset Text Envelope", nullptr, nullptr, nullptr},
    {32861, u"Horizontal", u"Horizontal Flip", nullptr, u"object-flip-horizontal"},
    {32862, u"Vertical", u"Vertical Flip", nullptr, u"object-flip-vertical"},
    {32863, u"Toggle Layers Pane", nullptr, nullptr, u"pane-layers"},
    {32864, u"General Settings...", nullptr, nullptr, nullptr},
    {32865, u"Help", nullptr, nullptr, nullptr},
    {32866, u"Delete from Library", nullptr, nullptr, nullptr},
    {32867, u"Add to Library", u"Add to Object Library", nullptr, nullptr},
    {32868, u"Object Library", nullptr, nullptr, nullptr},
    {32869, u"Convert to Envelope", u"Convert to Envelope", nullptr, u"convert-to-envelope"},
    {32870, u"Rewrite Objects", nullptr, nullptr, nullptr},
    {32871, u"Replace", u"Replace Curent Object in Library", nullptr, nullptr},
    {32872, u"Trim Canvas", nullptr, nullptr, nullptr},
    {32874, u"Window", u"Capture Window", nullptr, u"capture-window"},
    {32875, u"Region", u"Capture Region", nullptr, u"capture-region"},
    {32876, u"Minimize Before Screen Capture", nullptr, nullptr, u"capture-minimize"},
    {32878, u"Screen Capture Bar", nullptr, nullptr, nullptr},
    {32881, u"T&weak...", nullptr, nullptr, nullptr},
    {32882, u"Morvix Color", nullptr, nullptr, nullptr},
    {32883, u"Matte Canvas Borders", nullptr, nullptr, nullptr},
    {32884, u"Update from Original", nullptr, nullptr, u"bitmap-update-original"},
    {32885, u"Apply Bitmap Changes", nullptr, nullptr, u"bitmap-apply-changes"},
    {32886, u"Trim Canvas (+Padding)", nullptr, nullptr, nullptr},
    {32887, u"Rotate...", u"Rotate", nullptr, nullptr},
    {32888, u"Simple Sharpen", nullptr, nullptr, nullptr},
    {32889, u"Sharpen More", nullptr, nullptr, nullptr},
    {32890, u"Soft Blur", nullptr, nullptr, nullptr},
    {32891, u"Edit Text", nullptr, nullptr, nullptr},
    {32892, u"Crop Bitmap to Object", nullptr, nullptr, u"bitmap-crop-to-object"},
    {32893, u"Group", nullptr, nullptr, u"object-group"},
    {32894, u"Ungroup", nullptr, nullptr, u"object-ungroup"},
    {32895, u"Select All", nullptr, nullptr, u"edit-select-all"},
    {32896, u"Crop Canvas", nullptr, nullptr, nullptr},
    {32897, u"Shift Color of Group", u"Shift Color", nullptr, nullptr},
    {32900, u"&Brightness && Contrast...", nullptr, nullptr, nullptr},
    {32901, u"Auto Level", nullptr, nullptr, nullptr},
    {32902, u"Enhance Digital Photo", nullptr, nullptr, nullptr},
    {32903, u"Replace Style", nullptr, nullptr, nullptr},
    {32905, u"Paint on Object", nullptr, nullptr, u"tool-paint"},
    {32906, u"Press Esc", nullptr, nullptr, nullptr},
    {32907, u"Remove Bitmap Layer", nullptr, nullptr, u"bitmap-layer-remove"},
    {32908, u"Paint New Bitmap", nullptr, nullptr, u"bitmap-layer-new"},
    {32909, u"Color Pick", nullptr, nullptr, u"tool-color-pick"},
    {32911, u"Resize Bitmap Layer to Object", nullptr, nullptr, u"bitmap-layer-fit"},
    {32912, u"Auto Resize Bitmap Layer", nullptr, nullptr, u"bitmap-layer-auto"},
    {32913, u"Paste Inside", nullptr, nullptr, nullptr},
    {32914, u"Invert Alpha", nullptr, nullptr, nullptr},
    {32916, u"Load from File...", u"Load Blueprint from File", nullptr, nullptr},
    {32917, u"Onion Skin on Top", u"Overlay Blueprint", nullptr, nullptr},
    {32918, u"Remove", u"Remove Blueprint", nullptr, nullptr},
    {32919, u"Show on Back", u"Toggle Blueprint", nullptr, nullptr},
    {32920, u"Center", u"Center Blueprint", nullptr, nullptr},
    {32921, u"Resize Canvas", u"Fit Canvas to Blueprint", nullptr, nullptr},
    {32924, u"Position...", u"Position Blueprint", nullptr, nullptr},
    {32925, u"Convert to Object", u"Convert Blueprint to Object", nullptr, nullptr},
    {32926, u"Toggle Dimensions Pane", nullptr, nullptr, u"pane-dimensions"},
    {32927, u"Full Render Quality", nullptr, nullptr, nullptr},
    {32928, u"Lenses Off", nullptr, nullptr, nullptr},
    {32929, u"Snapshot from Object", nullptr, nullptr, u"snapshot-from-object"},
    {32930, u"Resave Styles", nullptr, nullptr, nullptr},
    {32931, u"New Document Snapshot", nullptr, nullptr, nullptr},
    {32932, u"Show All Objects Above", nullptr, nullptr, nullptr},
    {32933, u"Paint on Edge", nullptr, nullptr, nullptr},
    {32935, u"Toggle Color Wheel Pane", nullptr, nullptr, u"color-wheel"},
    {32937, u"Snap to Guidelines", nullptr, nullptr, nullptr},
    {32938, u"Edit Guidelines && Grid...", nullptr, nullptr, nullptr},
    {32940, u"Create Package", nullptr, nullptr, nullptr},
    {32941, u"Unpack", u"Unpack Package", nullptr, nullptr},
    {32942, u"Reload Package", u"Reload from Package", nullptr, nullptr},
    {32943, u"Edit Inside", u"Edit Package", nullptr, nullptr},
    {32944, u"Toggle Outline Pane", nullptr, nullptr, u"pane-outline"},
    {32945, u"Toggle Lights && Material Pane", nullptr, nullptr, u"tool-lights"},
    {32946, u"Edit Lights", nullptr, nullptr, u"tool-lights"},
    {32948, u"Color Correction...", u"Color Correction", nullptr, nullptr},
    {32949, u"Gaussian Blur", nullptr, nullptr, nullptr},
    {32950, u"Gaussian Sharpen", nullptr, nullptr, nullptr},
    {32951, u"&Hue && Saturation...", nullptr, nullptr, nullptr},
    {32954, u"Oil Painting", nullptr, nullptr, nullptr},
    {32956, u"Create from Objects", u"New Bitmap from Selected Objects", nullptr, u"bitmap-from-objects"},
    {32957, u"Compact Package", nullptr, nullptr, nullptr},
    {32958, u"Toggle Color Memory Library Pane", nullptr, nullptr, u"pane-memory"},
    {32961, u"Loadwmf", nullptr, nullptr, nullptr},
    {32962, u"Snap to Grid", nullptr, nullptr, u"snap-to-grid"},
    {32965, u"Bitmap Shadow from Selected Objects", nullptr, nullptr, u"bitmap-shadow"},
    {32966, u"Production Notes...", nullptr, nullptr, nullptr},
    {32967, u"Pop Art", nullptr, nullptr, nullptr},
    {32968, u"Load from Object", u"Load Blueprint from Object", nullptr, nullptr},
    {32969, u"Draft Wireframe Rendering", nullptr, nullptr, nullptr},
    {32970, u"Set Print Size...", nullptr, nullptr, nullptr},
    {32972, u"Copy as Bitmap", nullptr, nullptr, nullptr},
    {32973, u"Paste as Bitmap", nullptr, nullptr, nullptr},
    {32974, u"Clone Package", nullptr, nullptr, nullptr},
    {32975, u"Open from Share", nullptr, nullptr, nullptr},
    {32976, u"Center on Page", nullptr, nullptr, nullptr},
    {32980, u"Reset All", u"Reset Texture", nullptr, nullptr},
    {32981, u"Reset Size", u"Reset Texture Size", nullptr, nullptr},
    {32982, u"Reset Angle", u"Reset Texture Angle", nullptr, nullptr},
    {32983, u"Reset Perspective", u"Reset Texture Perspective", nullptr, nullptr},
    {32984, u"Reset Offset", u"Reset Texture Offset", nullptr, nullptr},
    {32985, u"Reset Bitmap Angle", nullptr, nullptr, nullptr},
    {32988, u"Paint-On Transparency", nullptr, nullptr, u"tool-paint-transparency"},
    {32989, u"Trace", nullptr, nullptr, u"trace"},
    {32990, u"Toggle Surface Skin Pane", nullptr, nullptr, u"pane-surface"},
    {32991, u"Fill Rule: XOR", u"Fill the combined shape's overlaps by turns (XOR)", nullptr, u"combine-all-xor"},
    {32992, u"Fill Rule: Union", u"Fill the combined shape's overlaps solid (Union)", nullptr, u"combine-all-union"},
    {32993, u"Combine Objects (Union)", u"Combine Objects (Union)", nullptr, u"combine-all-union"},
    {32995, u"Reset Layout", nullptr, nullptr, nullptr},
    {32996, u"Enhanced Print...", u"Fine Print", nullptr, u"print-fine"},
    {32997, u"Perspective Transformation Tool", u"Perspective Transformation Tool", nullptr, u"tool-perspective"},
    {32999, u"Reset Perspective Transformation", nullptr, nullptr, nullptr},
    {33002, u"Boolean Union", u"Combine Union", nullptr, u"combine-union"},
    {33003, u"Boolean Intersect", u"Intersect Objects", nullptr, u"combine-intersect"},
    {33004, u"Boolean Subtract", u"Subtract Objects", nullptr, u"combine-subtract"},
    {33005, u"Boolean XOR", u"Combine XOR", nullptr, u"combine-xor"},
    {33007, u"Create Single Shape", nullptr, nullptr, u"combine-single-shape"},
    {33008, u"Vectorize", nullptr, nullptr, u"vectorize"},
    {33009, u"Pure Vector Export", nullptr, nullptr, nullptr},
    {33010, u"Trace Shape...", nullptr, nullptr, u"trace-shape"},
    {33011, u"Update && Close", u"Update Package in Parent Document and Close Package Editor", nullptr, nullptr},
    {33012, u"Close All", nullptr, nullptr, nullptr},
    {33013, u"Cancel", u"Just Close Package Editor, Don't Update the Parent Object", nullptr, nullptr},
    {33015, u"Browse for Objects...", nullptr, nullptr, nullptr},
    {33017, u"Convert to Node Path", nullptr, nullptr, nullptr},
    {33019, u"Convert to Bitmap", u"Convert to Bitmap", nullptr, nullptr},
    {33020, u"Toggle Slices", nullptr, nullptr, nullptr},
    {33021, u"Add Toroid", nullptr, nullptr, u"tool-torus"},
    {33024, u"Add Rectangular Frame", nullptr, nullptr, u"tool-rectangular-frame"},
    {33025, u"Add Poly-line", nullptr, nullptr, u"tool-polyline"},
    {33026, u"Delete Node", nullptr, nullptr, nullptr},
    {33027, u"Sharp Node", nullptr, nullptr, nullptr},
    {33028, u"Smooth Node", nullptr, nullptr, nullptr},
    {33029, u"Break Apart", nullptr, nullptr, nullptr},
    {33030, u"Fill Rule: Original Boolean", u"Fill the combined shape as its boolean operation made it", nullptr, u"combine-original"},
    {33031, u"Reload Font List", nullptr, nullptr, nullptr},
    {33032, u"Import Font (Glyphs)", nullptr, nullptr, nullptr},
    {33033, u"Import...", nullptr, nullptr, nullptr},
    {33034, u"Uncombine", nullptr, nullptr, u"combine-uncombine"},
    {33035, u"Separate Node Path", nullptr, nullptr, u"path-separate"},
    {33036, u"Break Apart", nullptr, nullptr, u"path-break-apart"},
    {33037, u"Stretch Outside", nullptr, nullptr, nullptr},
    {33038, u"Stretch Center", nullptr, nullptr, nullptr},
    {33039, u"Stretch Inside", nullptr, nullptr, nullptr},
    {33040, u"Repeat Outside", nullptr, nullptr, nullptr},
    {33041, u"Repeat Center", nullptr, nullptr, nullptr},
    {33042, u"Repeat Inside", nullptr, nullptr, nullptr},
    {33043, u"Add Outline", nullptr, nullptr, u"path-add-outline"},
    {33044, u"Fit Text to Path...", u"Fit to Path", nullptr, nullptr},
    {33045, u"Add Mouse Cursor", nullptr, nullptr, u"tool-mouse-cursor"},
    {33046, u"Increase Poly Count", u"Increase Curves", nullptr, nullptr},
    {33047, u"Add Sparkle", nullptr, nullptr, u"tool-sparkle"},
    {33048, u"Add Lens Flare", nullptr, nullptr, u"tool-lens-flare"},
    {33049, u"Add Push-Back Object", nullptr, nullptr, u"tool-push-back"},
    {33050, u"PSDREAD", nullptr, nullptr, nullptr},
    {33052, u"Normal Edit", nullptr, nullptr, nullptr},
    {33053, u"Subpicture 1 (E1)", nullptr, nullptr, nullptr},
    {33054, u"Subpicture 2 (E2)", nullptr, nullptr, nullptr},
    {33055, u"Subpicture 3 (P)", nullptr, nullptr, nullptr},
    {33056, u"Subpicture 4 (Bg)", nullptr, nullptr, nullptr},
    {33057, u"Toggle TV Safe Area", nullptr, nullptr, nullptr},
    {33058, u"Show/Hide Subpictures", nullptr, nullptr, nullptr},
    {33060, u"Copy/Change to Subpicture 1", nullptr, nullptr, nullptr},
    {33061, u"Copy/Change to Subpicture 2", nullptr, nullptr, nullptr},
    {33062, u"Copy/Change to Subpicture 3", nullptr, nullptr, nullptr},
    {33063, u"Copy/Change to Subpicture 4", nullptr, nullptr, nullptr},
    {33064, u"Single Frame Button", nullptr, nullptr, nullptr},
    {33065, u"Multi-Frame Button", nullptr, nullptr, nullptr},
    {33067, u"Quick Palette", nullptr, nullptr, u"pane-quick-palette"},
    {33068, u"Options", nullptr, nullptr, u"pane-options"},
    {33069, u"Bevel", nullptr, nullptr, u"prop-bevel"},
    {33070, u"Layers", nullptr, nullptr, u"pane-layers"},
    {33071, u"Effects", nullptr, nullptr, u"pane-effects"},
    {33072, u"Wheel", nullptr, nullptr, u"color-wheel"},
    {33073, u"Transp.", nullptr, nullptr, u"prop-transparency"},
    {33074, u"Dimensions", nullptr, nullptr, u"pane-dimensions"},
    {33075, u"Memory", nullptr, nullptr, u"pane-memory"},
    {33076, u"Outline", nullptr, nullptr, u"pane-outline"},
    {33077, u"Lights", nullptr, nullptr, u"tool-lights"},
    {33078, u"Surface Skin", nullptr, nullptr, u"pane-surface"},
    {33079, u"Button Object", nullptr, nullptr, nullptr},
    {33082, u"Transparency from Face", nullptr, nullptr, nullptr},
    {33083, u"New from Share", nullptr, nullptr, nullptr},
    {33084, u"Zoom", nullptr, nullptr, u"zoom-fit-best"},
    {33085, u"Quick Tools", nullptr, nullptr, u"quick-tools"},
    {33086, u"Timeline", nullptr, nullptr, u"pane-timeline"},
    {33087, u"Properties", nullptr, nullptr, u"pane-properties"},
    {33098, u"Zoom In", nullptr, nullptr, u"zoom-in"},
    {33099, u"Zoom Out", nullptr, nullptr, u"zoom-out"},
    {33100, u"Office 2000 Interface Theme", nullptr, nullptr, nullptr},
    {33101, u"Office 2003 Interface Theme", nullptr, nullptr, nullptr},
    {33102, u"Office XP Interface Theme", nullptr, nullptr, nullptr},
    {33103, u"Native WinXP Interface Theme", nullptr, nullptr, nullptr},
    {33104, u"Native WinXP Pane Theme", nullptr, nullptr, nullptr},
    {33105, u"Office 2003 Pane Theme", nullptr, nullptr, nullptr},
    {33106, u"Visio Pane Theme", nullptr, nullptr, nullptr},
    {33107, u"Visual Studio .NET Pane Theme", nullptr, nullptr, nullptr},
    {33108, u"Visual Studio 6 Pane Theme", nullptr, nullptr, nullptr},
    {33109, u"Default Pane Theme", nullptr, nullptr, nullptr},
    {33112, u"Resize Left", nullptr, nullptr, nullptr},
    {33113, u"Resize Right", nullptr, nullptr, nullptr},
    {33114, u"Resize Top", nullptr, nullptr, nullptr},
    {33115, u"Resize Bottom", nullptr, nullptr, nullptr},
    {33117, u"Full Screen", u"Capture Whole Screen", nullptr, u"capture-screen"},
    {33118, u"Repeat Last", u"Repeat Last Capture", nullptr, u"capture-repeat"},
    {33120, u"Include Cursor", nullptr, nullptr, nullptr},
    {33121, u"Add Cursor Shadow", nullptr, nullptr, nullptr},
    {33122, u"Add Red Glow", nullptr, nullptr, nullptr},
    {33123, u"Region with Zoom", nullptr, nullptr, u"capture-region-zoom"},
    {33124, u"E&xit", nullptr, nullptr, nullptr},
    {33126, u"Hot-Keys...", nullptr, nullptr, nullptr},
    {33128, u"Edit Transparency", nullptr, nullptr, nullptr},
    {33129, u"Quick Note", nullptr, nullptr, u"quick-note"},
    {33131, u"General Settings...", nullptr, nullptr, nullptr},
    {33132, u"Quick Crop", nullptr, nullptr, u"quick-crop"},
    {33133, u"Text from Control", nullptr, nullptr, u"capture-text"},
    {33134, u"History", nullptr, nullptr, u"capture-history"},
    {33135, u"Override Changes", nullptr, nullptr, nullptr},
    {33136, u"Insert After Styles", nullptr, nullptr, nullptr},
    {33138, u"Qadrel...", nullptr, nullptr, nullptr},
    {33139, u"Plimsor...", nullptr, nullptr, nullptr},
    {33140, u"Decrease Line Width", nullptr, nullptr, nullptr},
    {33141, u"Increase Line Width", nullptr, nullptr, nullptr},
    {33142, u"Liquid Shape", u"Liquify", nullptr, u"tool-liquify"},
    {33143, u"Change Color...", u"Set Color", nullptr, nullptr},
    {33144, u"Place Inside", nullptr, nullptr, u"tool-place-inside"},
    {33146, u"Remove Paint Layer", nullptr, nullptr, u"paint-layer-remove"},
    {33147, u"Start New PDF File", nullptr, nullptr, nullptr},
    {33148, u"Add Current View as Page in PDF", u"Add to PDF", nullptr, nullptr},
    {33149, u"Save PDF to File...", u"Save PDF", nullptr, nullptr},
    {33150, u"Manage Pages...", u"Manage PDF Pages", nullptr, nullptr},
    {33154, u"Rotate 90 CCW", nullptr, nullptr, u"object-rotate-left"},
    {33155, u"Rotate 90 CW", nullptr, nullptr, u"object-rotate-right"},
    {33157, u"Add Color Swatch...", u"Color Swatch Object", nullptr, nullptr},
    {33158, u"Insert After Objects", nullptr, nullptr, nullptr},
    {33159, u"Color Wheel", nullptr, nullptr, u"color-wheel"},
    {33169, u"Levels...", nullptr, nullptr, nullptr},
    {33170, u"Adjust Transparency", nullptr, nullptr, nullptr},
    {33171, u"Copy Selection as 32-bit Bitmap", nullptr, nullptr, nullptr},
    {33172, u"Copy Selection as File", nullptr, nullptr, nullptr},
    {33173, u"Combine and Simplify", nullptr, nullptr, u"combine-simplify"},
    {33174, u"Inflate Poly", nullptr, nullptr, nullptr},
    {33175, u"Shrink Poly", nullptr, nullptr, nullptr},
    {33176, u"Export to Illustrator...", nullptr, nullptr, nullptr},
    {33177, u"Copy All as 32-bit PNG", nullptr, nullptr, nullptr},
    {33178, u"Copy All as 32-bit Bitmap", nullptr, nullptr, nullptr},
    {33179, u"Copy All as File", nullptr, nullptr, nullptr},
    {33180, u"Copy Selection as 32-bit PNG", nullptr, nullptr, nullptr},
    {33181, u"Cut with Object", nullptr, nullptr, nullptr},
    {33184, u"Copy Selection as Vector (Illustrator Format)", nullptr, nullptr, nullptr},
    {33185, u"Crop Object", nullptr, nullptr, u"tool-crop"},
    {33186, u"Duplicate", nullptr, nullptr, nullptr},
    {33188, u"Reset Object Crop/Squeeze", nullptr, nullptr, nullptr},
    {33189, u"Random Texture Generator", nullptr, nullptr, nullptr},
    {33190, u"Squeeze", nullptr, nullptr, u"tool-squeeze"},
    {33191, u"Static Canvas Size...", nullptr, nullptr, nullptr},
    {33194, u"Lock Guidelines", nullptr, nullptr, nullptr},
    {33195, u"Invert Colors", nullptr, nullptr, nullptr},
    {33196, u"Desaturate", nullptr, nullptr, nullptr},
    {33198, u"Make Crop Permanent", nullptr, nullptr, nullptr},
    {33199, u"Export Paths to SVG...", nullptr, nullptr, nullptr},
    {33200, u"Drag and Drop Tray", nullptr, nullptr, u"drag-drop-tray"},
    {33202, u"Reduce Colors...", nullptr, nullptr, nullptr},
    {33204, u"Color Trace...", nullptr, nullptr, u"trace-color"},
    {33206, u"Simplify (No Combine)", nullptr, nullptr, u"path-simplify"},
    {33207, u"Separate to Colors", nullptr, nullptr, u"separate-colors"},
    {33208, u"Set Anchor", nullptr, nullptr, u"anchor-set"},
    {33209, u"Move to Anchor", nullptr, nullptr, u"anchor-move-to"},
    {33219, u"Clear Anchor", nullptr, nullptr, u"anchor-clear"},
    {33223, u"Smooth Curve Pencil", nullptr, nullptr, u"tool-smooth-pencil"},
    {33225, u"Draw Signature", u"Signature", nullptr, nullptr},
    {33226, u"Torvane...", u"Torvane (Bitmap)", nullptr, u"torvane"},
    {33229, u"Shape Torvane...", nullptr, nullptr, u"torvane-shape"},
    {33230, u"Import SVG to Paths...", nullptr, nullptr, nullptr},
    {33231, u"Add Keyframe", nullptr, u"Add Keyframe", u"timeline-add-keyframe"},
    {33233, u"Play", nullptr, u"Play (Spacebar)", u"media-playback-start"},
    {33234, u"Play Loop", nullptr, u"Play from Cursor (Ctrl+Spacebar)", u"timeline-play-loop"},
    {33235, u"Delete Keyframe(s)", nullptr, u"Delete Keyframe", u"timeline-delete-keyframe"},
    {33237, u"Linear", nullptr, nullptr, nullptr},
    {33239, u"Start", u"Smooth 2 Start", nullptr, nullptr},
    {33240, u"End", u"Smooth 2 End", nullptr, nullptr},
    {33241, u"Both", u"Smooth 2 Both", nullptr, nullptr},
    {33243, u"Start", u"Smooth 3 Start", nullptr, nullptr},
    {33244, u"End", u"Smooth 3 End", nullptr, nullptr},
    {33245, u"Both", u"Smooth 3 Both", nullptr, nullptr},
    {33247, u"Jump (Motion Break)", nullptr, nullptr, nullptr},
    {33249, u"Start", u"Rubber Band Start", nullptr, nullptr},
    {33250, u"End", u"Rubber Band End", nullptr, nullptr},
    {33251, u"Both", u"Rubber Band Both", nullptr, nullptr},
    {33253, u"Start", u"Bounce Start", nullptr, nullptr},
    {33254, u"End", u"Bounce End", nullptr, nullptr},
    {33255, u"Both", u"Bounce Both", nullptr, nullptr},
    {33257, u"Start", u"Overshoot Start", nullptr, nullptr},
    {33258, u"End", u"Overshoot End", nullptr, nullptr},
    {33259, u"Both", u"Overshoot Both", nullptr, nullptr},
    {33261, u"Start", u"Smooth 1 Start", nullptr, nullptr},
    {33262, u"End", u"Smooth 1 End", nullptr, nullptr},
    {33263, u"Both", u"Smooth 1 Both", nullptr, nullptr},
    {33264, u"Switch to Animation Mode", nullptr, nullptr, u"animation-mode"},
    {33265, u"Add Size Lane", nullptr, u"Add Size Lane", u"timeline-lane-size"},
    {33268, u"Auto Capture Keyframes", nullptr, u"Auto Capture Keyframes", u"timeline-auto-capture"},
    {33271, u"Auto Capture Keyframes", nullptr, nullptr, nullptr},
    {33272, u"Remove Animation Data", nullptr, nullptr, nullptr},
    {33273, u"Nudge Plus", nullptr, u"Next Frame", u"media-skip-forward"},
    {33274, u"Nudge Minus", nullptr, u"Previous Frame", u"media-skip-backward"},
    {33279, u"Copy Size from Left Keyframe", nullptr, nullptr, nullptr},
    {33280, u"Copy Position from Left Keyframe", nullptr, nullptr, nullptr},
    {33281, u"Animation Export...", nullptr, nullptr, nullptr},
    {33283, u"Add Mirror Keyframe", nullptr, nullptr, nullptr},
    {33285, u"Add Color Lane", nullptr, u"Add Color Lane", u"timeline-lane-color"},
    {33286, u"Add Opacity Lane", nullptr, u"Add Opacity Lane", u"timeline-lane-opacity"},
    {33288, u"Remove Size Lane", nullptr, u"Remove Size Lane", nullptr},
    {33289, u"Remove Color Lane", nullptr, nullptr, nullptr},
    {33290, u"Remove Opacity Lane", nullptr, u"Remove Transparency Lane", nullptr},
    {33293, u"Disable Motion Lane", nullptr, u"Disable Object Motion", u"timeline-motion-off"},
    {33294, u"Enable Motion Lane", nullptr, nullptr, nullptr},
    {33301, u"Animated Texture", nullptr, u"Animated Texture", u"timeline-animated-texture"},
    {33303, u"Realtime Playback", nullptr, u"Real Time Preview", u"timeline-realtime"},
    {33304, u"Change Frame Size", nullptr, nullptr, nullptr},
    {33305, u"Timecode Zoom In", nullptr, nullptr, u"zoom-in"},
    {33306, u"Timecode Zoom Out", nullptr, nullptr, u"zoom-out"},
    {33307, u"Show Frame Numbers", nullptr, u"Frame Numbers/Timecode", u"timeline-frame-numbers"},
    {33308, u"Show Dynamic Frame", nullptr, nullptr, nullptr},
    {33309, u"Add Transformation Lane", nullptr, u"Transformation Lane", u"timeline-lane-transform"},
    {33311, u"Remove Transformation Lane", nullptr, nullptr, nullptr},
    {33312, u"Change Object Outline", nullptr, nullptr, nullptr},
    {33313, u"Start Up Settings...", nullptr, nullptr, nullptr},
    {33314, u"Custom Motion", nullptr, nullptr, nullptr},
    {33315, u"Redraw When Moving", nullptr, u"Redraw While Moving", u"timeline-redraw-moving"},
    {33317, u"Advanced Properties...", nullptr, nullptr, nullptr},
    {33319, u"Magnifier Lens", nullptr, nullptr, nullptr},
    {33320, u"Concave Glass", nullptr, nullptr, nullptr},
    {33321, u"Upside Down Lens", nullptr, nullptr, nullptr},
    {33322, u"Ripple Lens", nullptr, nullptr, nullptr},
    {33323, u"Fish Eye Lens", nullptr, nullptr, nullptr},
    {33324, u"Sphere Lens", nullptr, nullptr, nullptr},
    {33325, u"Thick Border Lens", nullptr, nullptr, nullptr},
    {33326, u"Thick Center Lens", nullptr, nullptr, nullptr},
    {33327, u"Defocus Lens", nullptr, nullptr, nullptr},
    {33328, u"Lens Flare", nullptr, nullptr, nullptr},
    {33329, u"Reflection Rays", nullptr, nullptr, nullptr},
    {33330, u"Add Effect Lane", nullptr, u"Add Effect Lane", u"timeline-lane-effect"},
    {33331, u"Lock Object", nullptr, nullptr, nullptr},
    {33334, u"Lock Object on Canvas", nullptr, nullptr, nullptr},
    {33336, u"Lock Object Timeline", nullptr, u"Lock Object Timeline", u"timeline-lock"},
    {33337, u"Rename", nullptr, nullptr, nullptr},
    {33338, u"Transparency", u"Edit Transparency", u"Transparency", u"prop-transparency"},
    {33339, u"Gradient", u"Gradient Properties", u"Gradient", u"prop-gradient"},
    {33341, u"Blending Mode", u"Layer Blending Mode Properties", u"Blending Mode", u"prop-blend"},
    {33348, u"Shadow Effect", u"Shadow Effect Properties", u"Shadow Effect", u"prop-shadow"},
    {33349, u"Lens Effects", u"Edit Lens", u"Lens Effects", u"prop-lens"},
    {33350, u"Bevel", u"Bevel Edit", u"Bevel", u"prop-bevel"},
    {33351, u"Show Timeline", nullptr, nullptr, u"pane-timeline"},
    {33352, u"Remove Effect Lane", nullptr, nullptr, nullptr},
    {33353, u"Properties Pane", nullptr, nullptr, u"pane-properties"},
    {33354, u"Delete Scene", nullptr, nullptr, nullptr},
    {33355, u"Arrange Scenes", nullptr, nullptr, u"timeline-arrange-scenes"},
    {33356, u"FBF Animation Properties", nullptr, nullptr, nullptr},
    {33358, u"Copy to All in Same Lane", nullptr, nullptr, nullptr},
    {33359, u"Remove Duplicates in Lane", nullptr, nullptr, nullptr},
    {33360, u"Select All in Current Lane", nullptr, u"Select All in Lane", u"timeline-select-lane"},
    {33361, u"Select All in Current Object", nullptr, u"Select All in Object", u"timeline-select-object"},
    {33362, u"Select All", nullptr, nullptr, nullptr},
    {33363, u"Seleact All in Similar Lanes", nullptr, nullptr, nullptr},
    {33365, u"Anchor and Stretch Selection", nullptr, u"Anchor and Stretch Selection", u"timeline-anchor-stretch"},
    {33366, u"Hide Before First Keyframe", nullptr, u"Object Starts Hidden", u"timeline-starts-hidden"},
    {33368, u"Hide After Last Keyframe", nullptr, u"Object Ends Hidden", u"timeline-ends-hidden"},
    {33369, u"Split", nullptr, u"Split (Motion Break)", u"timeline-split"},
    {33370, u"Paint Style Pen", u"NPR Pen", u"Paint Style Pen", u"prop-paint-pen"},
    {33371, u"Paint Style Fill", u"NPR Fill", u"Paint Style Fill", u"prop-paint-fill"},
    {33373, u"Copy", nullptr, u"Copy Keyframe", u"timeline-copy-keyframe"},
    {33374, u"Paste", nullptr, u"Paste Keyframe", u"timeline-paste-keyframe"},
    {33375, u"Export Crop", nullptr, nullptr, u"export-crop"},
    {33376, u"Change Timing", nullptr, u"Change Clip Offset", nullptr},
    {33377, u"Extract Frames", u"Extract the Frames of the Frame File as Separate Bitmap Objects", nullptr, nullptr},
    {33378, u"Screen Recorder", nullptr, nullptr, u"screen-recorder"},
    {33385, u"Show Timecode", u"Show Big Timecode", u"Show Timecode ", u"timeline-big-timecode"},
    {33388, u"Reinstall Factory Styles", nullptr, nullptr, nullptr},
    {33390, u"Reinstall Factory Objects", nullptr, nullptr, nullptr},
    {33391, u"Show Onion Skin", nullptr, u"Ghost Last Visible Frame", u"timeline-onion-skin"},
    {35001, u"&Customize...", nullptr, nullptr, nullptr},
    {57600, u"New", nullptr, nullptr, u"document-new"},
    {57601, u"Open Project...", nullptr, nullptr, u"document-open"},
    {57603, u"Save Project", nullptr, nullptr, u"document-save"},
    {57604, u"Save Project As...", nullptr, nullptr, u"document-save-as"},
    {57606, u"Print Setup...", nullptr, nullptr, nullptr},
    {57607, u"Print...", u"Draft Print", nullptr, u"document-print"},
    {57609, u"Print Preview", nullptr, nullptr, u"document-print-preview"},
    // The recent projects take this item's place in the File menu.
    {57616, u"Recent File", nullptr, nullptr, nullptr},
    {57634, u"Copy", nullptr, nullptr, u"edit-copy"},
    {57635, u"Cut", nullptr, nullptr, u"edit-cut"},
    {57637, u"Paste", nullptr, nullptr, u"edit-paste"},
    {57643, u"Undo", nullptr, nullptr, u"edit-undo"},
    {57644, u"Redo", nullptr, nullptr, u"edit-redo"},
    {57664, u"About...", nullptr, nullptr, u"help-about"},
    {57665, u"Exit", nullptr, nullptr, u"application-exit"},
    {57680, u"Next Pane", nullptr, nullptr, nullptr},
    {57681, u"Previous Pane", nullptr, nullptr, nullptr},
};

// The plain text of a caption: '&' mnemonics out ("&&" stays one '&'), a trailing "..." off.
CString PlainText(const char16_t* caption)
{
    CString text;
    for (const char16_t* p = caption; p && *p; ++p) {
        if (*p == u'&') {
            if (p[1] != u'&')
                continue;
            ++p;
        }
        text += CString(*p);
    }
    if (text.GetLength() > 3 && text.Right(3) == u"...")
        text = text.Left(text.GetLength() - 3);
    return text;
}

// Menu 128 --------------------------------------------------------------------------------
// A menu entry: a command (0 for a separator) or a pop-up with its entries.
struct MenuEntry {
    MenuEntry(UINT command) : id(command) {}
    MenuEntry(const char16_t* caption, std::initializer_list<MenuEntry> entries) : popup(caption), items(entries) {}
    UINT id = 0;
    const char16_t* popup = nullptr;
    std::vector<MenuEntry> items;
};

// The object pop-ups of the menu bar open bars 450-456 in the main window;
// each bar and its menu entry hold the same commands, every command of the group.
const std::vector<UINT>& BooleanGroup()
{
    static const std::vector<UINT> group = {33002, 33003, 33004, 33005, 0, 32993, 32838, 0, 33030, 32992, 32991,
                                            0,     33007, 33034, 33173, 33206};
    return group;
}
const std::vector<UINT>& ConvertGroup()
{
    static const std::vector<UINT> group = {32837, 32836, 32869, 32794, 33008, 32929, 33043};
    return group;
}
// The bitmap commands, then the ways to turn a bitmap into outlines.
const std::vector<UINT>& BitmapGroup()
{
    static const std::vector<UINT> group = {32907, 32908, 32911, 32912, 33146, 32892, 32956, 32965, 32885, 32884,
                                            33226, 0,     33010, 33204, 33207, 32989};
    return group;
}
const std::vector<UINT>& GroupingGroup()
{
    static const std::vector<UINT> group = {32893, 32894, 33036, 33035};
    return group;
}
const std::vector<UINT>& AnchorGroup()
{
    static const std::vector<UINT> group = {33208, 33209, 33219};
    return group;
}

MenuEntry GroupPopup(const char16_t* caption, const std::vector<UINT>& group)
{
    MenuEntry popup(caption, {});
    popup.items.assign(group.begin(), group.end());
    return popup;
}

// The menu bar. Paths the program's messages name hold: "Edit - Snap to
// Grid", "Settings - Hot-Keys", "Settings-Start Up Settings", "Object,
// Convert To - To Envelope", "Image->Extras". Access keys are unique on
// every level.
std::vector<MenuEntry> MainMenu()
{
    MenuEntry image(u"&Image", {32948, 32900, 32951, 33169, 32901, 32902, 33196, 33195, 0, 32890, 32949, 32888, 32889,
                                32950, 0, 32954, 32967, 33202, 32881, 32882, 0, 33226, 33229});
    // Image > Extras lists the tools found; without any it is not shown.
    const std::vector<UINT> extras = ExtrasCommands();
    if (!extras.empty()) {
        image.items.emplace_back(0);
        image.items.push_back(GroupPopup(u"E&xtras", extras));
    }
    return {
        {u"&File",
         {57600, 32931, 57601, 57603, 57604, 33012, 0, 33033, 33230, 33015, 33032, 0,
          {u"&Export", {32839, 33281, 33009, 33176, 33199}},
          {u"&PDF", {33147, 33148, 33150, 33149}},
          0, 32970, 57607, 32996, 57609, 57606, 0, 32966, 0, 57616, 0, 57665}},
        {u"&Edit",
         {57643, 57644, 0, 57635, 57634, 57637, 32778, 33186, 0,
          {u"Copy &Special", {32972, 33171, 33180, 33172, 33184, 33177, 33178, 33179}},
          {u"Paste S&pecial", {32973, 32913, 32841}},
          0, 32895, 0, 32962, 32937, 32938, 33194}},
        // Only panes the program creates have an entry.
        {u"&View",
         {33098, 33099, 32772, 0, 32927, 32928, 32969, 33057, 33020, 32883, 32810, 0, 33351, 33159,
          {u"&Panes", {32802, 32852, 33353}}, 32995}},
        {u"Ca&pture",
         {32875, 33123, 32874, 33117, 33118, 0, 32876, 33120, 33121, 33122, 0, 33129, 33132, 33133, 33134, 0,
          33378, 33200, 0, 33131, 33126}},
        {u"&Tools",
         {32796, 32782, 32777, 0, 32771, 32780, 33024, 32793, 33025, 32808, 33021, 0, 32795, 32787, 32799, 33223, 33225,
          32855, 33045, 0, 32809, 32773, 0, 32905, 32988, 32797, 32774, 32775, 32798, 0, 32792, 32807, 32997, 33142, 33144,
          33185, 33190, 0, 33047, 33048, 33049, 0, 32946, 32909}},
        {u"&Object",
         {{u"&Arrange", {32817, 32826, 32813, 32814, 0, 32815, 32816}},
          {u"A&lign", {32832, 32833, 32834, 32835, 32827, 32976}},
          {u"T&ransform", {32861, 32862, 33154, 33155, 32887, 0, 32830, 32999, 32844, 32860}},
          0,
          GroupPopup(u"Boolean Combine", BooleanGroup()),
          GroupPopup(u"Convert To", ConvertGroup()),
          GroupPopup(u"Bitmap", BitmapGroup()),
          GroupPopup(u"Grouping", GroupingGroup()),
          GroupPopup(u"Anchor", AnchorGroup()),
          0,
          {u"Shape", {33174, 33175, 33046, 33181, 33312, 0, 33140, 33141, 0, 33017, 33019}},
          {u"Transparency", {33128, 0, 32829, 32831, 32842, 32843, 33082, 0, 32848, 32849, 0, 32914, 33170}},
          {u"Edge", {32856, 32857, 32858, 32859}},
          {u"Texture", {32840, 33189, 0, 33037, 33038, 33039, 33040, 33041, 33042}},
          {u"Lens", {33319, 33320, 33321, 33322, 33323, 33324, 33325, 33326, 33327, 33328, 33329}},
          {u"Subpictures", {33052, 33053, 33054, 33055, 33056, 33058, 0, 33060, 33061, 33062, 33063, 0, 33064, 33065}},
          0,
          {u"&Package", {32940, 32941, 32942, 32943, 32974, 32957, 0, 32870}},
          {u"Bl&ueprint", {32916, 32968, 32917, 32918, 32919, 32920, 32921, 32924, 32925}},
          0, 32891, 33044, 33157, 0, 33331, 32789, 32788, 33317}},
        std::move(image),
        {u"&Canvas", {32801, 32872, 32886, 32896, 33191}},
        {u"&Animation", {33264, 33271, 33304, 33308, 33355, 33385, 33375}},
        {u"&Settings",
         {32864, 33126, 33313, 0,
          {u"&Interface Theme", {33100, 33102, 33101, 33103}},
          {u"P&ane Theme", {33109, 33107, 33105, 33104, 33108, 33106}},
          35001, 0, 32930, 33388, 33390, 33031}},
        {u"&Help", {32865, 0, 57664}},
    };
}

// The Timeline pane's context menus: 743 on keyframes and clips, 744 on the
// ruler, 745 on the track names.
MenuEntry TimelineKeyframeMenu()
{
    return {u"Timeline",
            {{u"Easing Motion",
              {33237,
               {u"Smooth 1", {33261, 33262, 33263}},
               {u"Smooth 2", {33239, 33240, 33241}},
               {u"Smooth 3", {33243, 33244, 33245}},
               {u"Rubber Band", {33249, 33250, 33251}},
               {u"Bounce", {33253, 33254, 33255}},
               {u"Overshoot", {33257, 33258, 33259}},
               0, 33314}},
             33247, 0, 33235,
             {u"Keyframes", {33373, 33374, 33283, 33358, 33359, 33369}},
             {u"Selection", {33360, 33361, 33363, 33362}},
             33301}};
}

MenuEntry TimelineRulerMenu()
{
    return {u"Timeline", {33231}};
}

MenuEntry TimelineTrackMenu()
{
    return {u"Timeline",
            {33265, 33309, 33285, 33286, 33330, 0,
             {u"Lanes", {33293, 0, 33288, 33311, 33289, 33290, 33352}},
             {u"Object", {33334, 33336, 0, 33337, 0, 33366, 33368}},
             33272, 0, 33355}};
}

// Tool bars and fly-outs ----------------------------------------------------------------------
struct BarCommands {
    UINT id;
    std::vector<UINT> commands;
};

const std::vector<BarCommands>& Bars()
{
    static const std::vector<BarCommands> bars = {
        // "Standard Tools": files, clipboard, undo, capture and zoom: what the capture look needs.
        {IDR_STANDARD_TOOLS,
         {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57643, 57644, 0, 32875, 33123, 32874, 33117, 33118, 0,
          33098, 33099, ID_ZOOM_COMBO, 0, 57607}},
        // "Tools": the tool modes; the fly-out commands open their groups.
        {IDR_TOOLS,
         {32796, 32782, 32777, 0, 32771, 32808, 32795, 32855, 32809, 32773, 0, 32905, 33339, 33047, 0, 33185, 33190,
          33142}},
        // "Object Tools": stacking, grouping, alignment, turning and boolean combination.
        {IDR_OBJECT_TOOLS,
         {32817, 32826, 32813, 32814, 0, 32893, 32894, 0, 32832, 32833, 32834, 32835, 32827, 0, 32861, 32862, 33154,
          33155, 0, 33002, 33003, 33004, 33005}},
        {IDR_ELLIPSE_TOOLS, {32808, 33021}},
        {IDR_BRUSH_TOOLS, {32905, 32988, 32797, 32774}},
        {IDR_RECTANGLE_TOOLS, {32771, 32780, 33024, 32793, 33025}},
        {IDR_PROPERTIES_TOOLS, {33339, 33338, 33341, 33350, 33348, 33349, 33370, 33371}},
        {IDR_PATH_TOOLS, {32787, 32795, 32799, 33223}},
        {IDR_ARROW_TOOLS, {32855, 33045}},
        {IDR_EFFECT_TOOLS, {33047, 33048, 33049}},
        {IDR_BOOLEAN_BAR, BooleanGroup()},
        {IDR_CONVERT_BAR, ConvertGroup()},
        {IDR_BITMAP_BAR, BitmapGroup()},
        {IDR_GROUPING_BAR, GroupingGroup()},
        {IDR_ANCHOR_BAR, AnchorGroup()},
        // The Timeline pane's bar; its text labels are the pane's own.
        {IDR_TIMELINE_TOOLS,
         {33231, 33235, 33268, 33307, 33385, 33315, 33336, 33293, 0, 33366, 33368, 33391, 33265, 33309, 33285, 33286,
          33330, 33303, 33274, 33273, 33234, 33233, 33301, 33305, 33306, 33365, 33360, 33361, 33369, 0, 33373, 33374,
          0, 33355}},
    };
    return bars;
}

// The entries of accelerator table 128, in its order; empty before it is registered.
std::vector<ACCEL> MainAccelerators()
{
    HACCEL table = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME));
    if (!table)
        return {};
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTable(table, nullptr, 0)));
    ::CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
    return entries;
}

// The first key of each command in table 128: what a menu item shows beside its caption.
using FirstKeys = std::map<UINT, CString>;

FirstKeys FirstShortcutTexts()
{
    FirstKeys keys;
    for (const ACCEL& entry : MainAccelerators())
        keys.emplace(entry.cmd, CKitCommandBars::ShortcutText(entry));
    return keys;
}

VsMenuItemTemplate MenuItem(const MenuEntry& entry, const FirstKeys& keys)
{
    if (entry.popup) {
        std::vector<VsMenuItemTemplate> items;
        for (const MenuEntry& child : entry.items)
            items.push_back(MenuItem(child, keys));
        return VsPopupMenu(entry.popup, std::move(items));
    }
    if (!entry.id)
        return VsMenuSeparator();
    const CommandRow* row = FindCommandRow(entry.id);
    CString text = row ? CString(row->caption) : CString();
    // The first key only: the menu stays narrow.
    const auto key = keys.find(entry.id);
    if (key != keys.end()) {
        text += u"\t";
        text += key->second;
    }
    // The template keeps the text's pointer: the strings live in a list made once.
    static std::vector<std::unique_ptr<CString>> texts;
    texts.push_back(std::make_unique<CString>(text));
    return VsMenuItem(texts.back()->GetString(), entry.id);
}

// Pictures of the pane icons (bitmap 414): 16 x 16 each, green where the icon is clear.
void RegisterPaneIcons()
{
    static const UINT panes[] = {33068, 33076, 33073, 33069, 33071, 33077, 33078, 33072, 33075, 33074, 33070, 33067};
    constexpr int size = 16;
    constexpr DWORD green = 0x0000FF00;
    VsBitmapResource strip;
    strip.width = size * static_cast<int>(std::size(panes));
    strip.height = size;
    strip.pixels.assign(static_cast<size_t>(strip.width) * size, green);
    for (size_t n = 0; n < std::size(panes); ++n) {
        std::vector<DWORD> icon;
        // The panes' icons are all of the program's own set.
        if (!KitRenderOwnIcon(KitCommandIconName(panes[n]).GetString(), size, 1, icon))
            continue;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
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
    return {u"Tray", {32783, 0, 32875, 33123, 32874, 33117, 33118, 0, 32781}};
}

// An icon of the program's own set as an icon resource, drawn at size
// pixels; its hot spot is its middle, as the balloon measures icons by it.
void RegisterOwnIcon(UINT id, const char16_t* name, int size)
{
    std::vector<DWORD> argb;
    if (!KitRenderOwnIcon(name, size, 1, argb, kitInkForLight))
        return;
    std::vector<BYTE> bgra(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        bgra[i * 4 + 0] = static_cast<BYTE>(argb[i]);
        bgra[i * 4 + 1] = static_cast<BYTE>(argb[i] >> 8);
        bgra[i * 4 + 2] = static_cast<BYTE>(argb[i] >> 16);
        bgra[i * 4 + 3] = static_cast<BYTE>(argb[i] >> 24);
    }
    VsRegisterIcon(id, bgra.data(), size, size, size / 2, size / 2);
}

}  // namespace

std::vector<UINT> ExtrasCommands()
{
    // The tools the program runs, by the file each one runs.
    struct ExtrasTool {
        UINT command;
        const char16_t* file;
    };
    static const ExtrasTool tools[] = {{ID_EXTRAS_PLIMSOR, u"plimsor.xtr"}, {ID_EXTRAS_QADREL, u"qadrel.xtr"}};
    std::vector<UINT> found;
    CAEPlugin extras;
    for (const ExtrasTool& tool : tools) {
        for (const auto& entry : extras.Entries()) {
            const CString name = VsNameOf(entry->path);
            if (name.CompareNoCase(tool.file) == 0) {
                found.push_back(tool.command);
                break;
            }
        }
    }
    return found;
}

const CommandRow* CommandRows(int& count)
{
    count = static_cast<int>(std::size(kCommands));
    return kCommands;
}

const CommandRow* FindCommandRow(UINT id)
{
    const CommandRow* end = std::end(kCommands);
    const CommandRow* row =
        std::lower_bound(std::begin(kCommands), end, id, [](const CommandRow& r, UINT key) { return r.id < key; });
    return row != end && row->id == id ? row : nullptr;
}

CString CommandName(UINT id)
{
    const CommandRow* row = FindCommandRow(id);
    return row ? PlainText(row->caption) : CString();
}

CString CommandTooltip(UINT id)
{
    const CommandRow* row = FindCommandRow(id);
    if (!row)
        return CString();
    return row->tooltip ? CString(row->tooltip) : PlainText(row->caption);
}

CString CommandShortcutText(UINT id)
{
    CString text;
    for (const ACCEL& entry : MainAccelerators()) {
        if (entry.cmd != id)
            continue;
        if (!text.IsEmpty())
            text += u", ";
        text += CKitCommandBars::ShortcutText(entry);
    }
    return text;
}

const UINT* ToolBarCommands(UINT toolBarId, int& count)
{
    for (const BarCommands& bar : Bars()) {
        if (bar.id == toolBarId) {
            count = static_cast<int>(bar.commands.size());
            return bar.commands.data();
        }
    }
    count = 0;
    return nullptr;
}

void RegisterCommandTable()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    RegisterAcceleratorTables();
    for (const CommandRow& row : kCommands) {
        CString text = row.prompt ? CString(row.prompt) : PlainText(row.caption);
        text += u"\n";
        text += CommandTooltip(row.id);
        VsRegisterString(row.id, text.GetString());
        if (row.icon)
            KitRegisterCommandIcon(row.id, row.icon);
    }
    // Pane captions: the panes' ids name their strings.
    for (const UINT pane : {ID_PANE_TIMELINE, ID_PANE_OPTIONS, ID_PANE_PROPERTIES, ID_PANE_QUICK_PALETTE})
        VsRegisterString(pane, PlainText(FindCommandRow(pane)->caption).GetString());
    VsRegisterString(IDR_MAINFRAME,
                     u"Vistrel ZEN\n\nInterf\nProject Files (*.pnv)\n.pnv\nPentavo.Document\nPentavo Project");
    VsRegisterString(IDS_PROGRESS_CAPTION, u"Loading and Building...");
    VsRegisterString(AFX_IDP_INTERNAL_FAILURE, u"Internal application error.");
    VsRegisterString(AFX_IDP_COMMAND_FAILURE, u"Command failed.");

    const FirstKeys keys = FirstShortcutTexts();
    std::vector<VsMenuItemTemplate> menu;
    for (const MenuEntry& entry : MainMenu())
        menu.push_back(MenuItem(entry, keys));
    VsRegisterMenu({IDR_MAINFRAME, std::move(menu)});
    // The tray menu's entries carry no keys: they are clicked, never typed.
    VsRegisterMenu({IDR_TRAY_MENU, {MenuItem(TrayMenu(), FirstKeys())}});
    // The library panes' menus: "Add to Styles" and so on, the canvas view's commands.
    VsRegisterMenu({kStyleMenu, {MenuItem({u"Styles", {32853, 32903, 0, 32854, 33388}}, FirstKeys())}});
    VsRegisterMenu({kObjectLibraryMenu, {MenuItem({u"Library", {32867, 32871, 0, 32866, 0, 33390}}, FirstKeys())}});
    VsRegisterMenu({IDR_TIMELINE_KEYFRAME_MENU, {MenuItem(TimelineKeyframeMenu(), keys)}});
    VsRegisterMenu({IDR_TIMELINE_RULER_MENU, {MenuItem(TimelineRulerMenu(), keys)}});
    VsRegisterMenu({IDR_TIMELINE_TRACK_MENU, {MenuItem(TimelineTrackMenu(), keys)}});
    RegisterOwnIcon(IDI_TRAY, u"vistrel-tray", 32);
    RegisterOwnIcon(IDI_TIP, u"balloon-info", 32);
    for (const BarCommands& bar : Bars()) {
        VsToolBarResource resource;
        resource.items = bar.commands;
        VsRegisterToolBar(bar.id, resource);
    }
    RegisterPaneIcons();
    RegisterOptionsArtwork();
}

namespace {

// The Timeline pane, a floor below, loads its bar and menus from this table.
const bool timelineRegistrar = (SetTimelineResourceRegistrar(&RegisterCommandTable), true);

}  // namespace
