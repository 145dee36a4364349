#include "app/CommandIcons.h"

#include "platform/uikit/KitIcons.h"

namespace {

const CommandIcon kCommandIcons[] = {
    {32771, u"tool-rectangle"},            // Add Rectangle (fly-out 377)
    {32772, u"zoom-original"},             // Original Size
    {32773, u"tool-bitmap"},               // Insert Bitmap
    {32775, u"tool-color-transparency"},   // Color Transparency
    {32777, u"tool-zoom"},                 // Zoom Tool
    {32778, u"edit-delete"},               // Delete
    {32780, u"tool-rounded-rectangle"},    // Add Rounded Rectangle (377)
    {32781, u"application-exit"},          // Exit (tray menu)
    {32782, u"tool-shape"},                // Shape Tool: node editing
    {32787, u"tool-add-point"},            // Add Point To Path (380)
    {32792, u"tool-rotate"},               // Rotate (tool)
    {32793, u"tool-star"},                 // Add Star
    {32794, u"convert-to-bitmap"},         // Convert To Bitmap (tool bar)
    {32795, u"tool-curve"},                // Add Curve (380)
    {32796, u"tool-select"},               // Object Selector
    {32798, u"tool-texture"},              // Texture Size & Rotation
    {32799, u"tool-pencil"},               // Pencil (380)
    {32802, u"pane-options"},              // Toggle Color & Texture Pane
    {32803, u"prop-transparency"},         // Toggle Transparency Pane
    {32804, u"prop-bevel"},                // Toggle Bevel Pane
    {32805, u"pane-effects"},              // Toggle Effects Pane
    {32807, u"tool-skew"},                 // Skew
    {32808, u"tool-ellipse"},              // Add Ellipse (373)
    {32809, u"tool-text"},                 // Add Artistic Text
    {32810, u"export-crop"},               // Export Crop
    {32813, u"object-forward"},            // Bring Forward
    {32814, u"object-backward"},           // Send Backward
    {32817, u"object-to-front"},           // Bring To Front
    {32826, u"object-to-back"},            // Send To Back
    {32827, u"align-center"},              // Align Center
    {32832, u"align-left"},                // Align Left
    {32833, u"align-right"},               // Align Right
    {32834, u"align-top"},                 // Align Top
    {32835, u"align-bottom"},              // Align Bottom
    {32837, u"convert-to-path"},           // Convert To Polynome (tool bar)
    {32852, u"pane-quick-palette"},        // Toggle Styles Library Pane
    {32855, u"tool-arrow-line"},           // Add Arrow Line (381)
    {32861, u"object-flip-horizontal"},    // Horizontal Flip
    {32862, u"object-flip-vertical"},      // Vertical Flip
    {32863, u"pane-layers"},               // Toggle Layers Pane
    {32874, u"capture-window"},            // Window (Capture Window)
    {32875, u"capture-region"},            // Region (Capture Region)
    {32876, u"capture-minimize"},          // Minimize Before Screen Capture
    {32893, u"object-group"},              // Group
    {32894, u"object-ungroup"},            // Ungroup
    {32895, u"edit-select-all"},           // Select All
    {32905, u"tool-paint"},                // Paint On Object (375)
    {32909, u"tool-color-pick"},           // screen colour picker
    {32926, u"pane-dimensions"},           // Toggle Dimensions Pane
    {32935, u"color-wheel"},               // Toggle Color Wheel Pane
    {32944, u"pane-outline"},              // Toggle Outline Pane
    {32945, u"tool-lights"},               // Toggle Lights & Material Pane
    {32946, u"tool-lights"},               // Edit Lights
    {32958, u"pane-memory"},               // Toggle Color Memory Library Pane
    {32962, u"snap-to-grid"},              // Snap To Grid
    {32988, u"tool-paint-transparency"},   // Paint-On Transparency (375)
    {32990, u"pane-surface"},              // Toggle Surface Skin Pane
    {32996, u"print-fine"},                // Enhanced Print... (Fine Print)
    {32997, u"tool-perspective"},          // Perspective Transformation Tool
    {33002, u"combine-union"},             // Combine Union
    {33003, u"combine-intersect"},         // Intersect Objects
    {33004, u"combine-subtract"},          // Subtract Objects
    {33005, u"combine-xor"},               // Combine XOR
    {33021, u"tool-torus"},                // Add Torroid (373)
    {33024, u"tool-rectangular-frame"},    // Add Rectangular Frame (377)
    {33025, u"tool-polyline"},             // Add Poly-line
    {33045, u"tool-mouse-cursor"},         // Add Mouse Cursor (381)
    {33047, u"tool-sparkle"},              // Add Sparkle (387)
    {33048, u"tool-lens-flare"},           // Add Lens Flare (387)
    {33049, u"tool-push-back"},            // Add Push-Back Object (387)
    {33067, u"pane-quick-palette"},        // pane "Quick Palette"
    {33068, u"pane-options"},              // pane "Options"
    {33069, u"prop-bevel"},                // pane Bevel
    {33070, u"pane-layers"},               // pane "Layers"
    {33071, u"pane-effects"},              // pane "Effects"
    {33072, u"color-wheel"},               // pane "Wheel"
    {33073, u"prop-transparency"},         // pane "Transp."
    {33074, u"pane-dimensions"},           // pane "Dimensions"
    {33075, u"pane-memory"},               // pane "Memory"
    {33076, u"pane-outline"},              // pane "Outline"
    {33077, u"tool-lights"},               // pane "Lights"
    {33078, u"pane-surface"},              // pane "Surface Skin"
    {33086, u"pane-timeline"},             // pane "Timeline"
    {33087, u"pane-properties"},           // pane "Properties"
    {33098, u"zoom-in"},                   // Zoom In
    {33099, u"zoom-out"},                  // Zoom Out
    {33117, u"capture-screen"},            // Full Screen (Capture Whole Screen)
    {33118, u"capture-repeat"},            // Repeat Last (Repeat last Capture)
    {33123, u"capture-region-zoom"},       // Region w/ Zoom
    {33129, u"quick-note"},                // Quick Note...
    {33132, u"quick-crop"},                // Quick Crop
    {33133, u"capture-text"},              // Show Text... (Text from Control)
    {33134, u"capture-history"},           // History...
    {33142, u"tool-liquify"},              // Liquid Shape
    {33144, u"tool-place-inside"},         // Place Inside
    {33154, u"object-rotate-left"},        // Rotate 90 CCW
    {33155, u"object-rotate-right"},       // Rotate 90 CW
    {33159, u"color-wheel"},               // Color Wheel
    {33185, u"tool-crop"},                 // Crop Object
    {33190, u"tool-squeeze"},              // Squeeze
    {33200, u"drag-drop-tray"},            // Drag and Drop Tray
    {33223, u"tool-smooth-pencil"},        // Smooth Curve Pencil (380)
    {33264, u"animation-mode"},            // Switch to Animation Mode
    {33338, u"prop-transparency"},         // Transparency (379)
    {33339, u"prop-gradient"},             // Gradient (379)
    {33341, u"prop-blend"},                // Blending Mode (379)
    {33348, u"prop-shadow"},               // Shadow Effect (379)
    {33349, u"prop-lens"},                 // Lens Effects (379)
    {33350, u"prop-bevel"},                // Bevel (379)
    {33351, u"pane-timeline"},             // Show Timeline
    {33353, u"pane-properties"},           // Properties pane
    {33370, u"prop-paint-pen"},            // Paint Style Pen (379)
    {33371, u"prop-paint-fill"},           // Paint Style Fill (379)
    {33375, u"export-crop"},               // Export Crop (animation tool bar)
    {33378, u"screen-recorder"},           // Screen Recorder
    {57600, u"document-new"},              // New
    {57601, u"document-open"},             // Open Project...
    {57603, u"document-save"},             // Save
    {57604, u"document-save-as"},          // Save As...
    {57607, u"document-print"},            // Print... (Draft Print)
    {57609, u"document-print-preview"},    // Print Preview
    {57634, u"edit-copy"},                 // Copy
    {57635, u"edit-cut"},                  // Cut
    {57637, u"edit-paste"},                // Paste
    {57643, u"edit-undo"},                 // Undo
    {57644, u"edit-redo"},                 // Redo
    {57664, u"help-about"},                // About...
    {57665, u"application-exit"},          // Exit
};

}  // namespace

const CommandIcon* CommandIcons(int& count)
{
    count = static_cast<int>(sizeof(kCommandIcons) / sizeof(kCommandIcons[0]));
    return kCommandIcons;
}

void RegisterCommandIcons()
{
    for (const CommandIcon& row : kCommandIcons)
        KitRegisterCommandIcon(row.id, row.name);
}
