// The canvas's right-button menus: one menu resource per tool state, shown
// as the command bars' pop-up; the chosen command goes through the normal
// routing of the main window.
#include "view/VistrelView.h"

#include "view/CanvasContextMenus.h"

#include "controls/CommandIds.h"
#include "objects/DrawObject.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/Menu.h"

namespace {

// Menu resources.
constexpr UINT IDR_OBJECT_MENU = 107;
// These ids tie the parts together: RegisterCanvasContextMenus stores a template under each,
// ContextMenuId returns one of them, and LoadMenu looks it up.
constexpr UINT IDR_NODE_MENU = 382;
constexpr UINT IDR_TEXTURE_MENU = 188;
constexpr UINT IDR_PERSPECTIVE_MENU = 189;
constexpr UINT IDR_FRAME_FILE_MENU = 747;

// Tool modes that use the right button themselves: zoom, curve, poly-line.
constexpr int kRightButtonTools[] = {1, 8, 32};

// A menu by tool mode; any other mode shows the object menu.
struct ToolMenuRow {
    int toolMode;
    UINT menu;
};
// Modes listed here must stay apart from kRightButtonTools: OnContextMenu returns for those before
// it picks a menu, so a row for mode 8, say, would never be reached.
constexpr ToolMenuRow kToolMenus[] = {{5, IDR_NODE_MENU}, {13, IDR_TEXTURE_MENU}, {29, IDR_PERSPECTIVE_MENU}};

// A keyboard request opens the menu this far right of and below the client's top-left.
constexpr int kKeyboardOffset = 5;

// In the text, "&" marks the letter after it as the access key: "Cl&ose Path" answers to O.
VsMenuItemTemplate Item(const char16_t* text, UINT id)
{
    return VsMenuItem(text, id);
}

}  // namespace

// Stores the templates on the first call and returns at once on later ones, so OnContextMenu can
// call it before each LoadMenu without registering a menu twice.
void RegisterCanvasContextMenus()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const auto separator = VsMenuSeparator();
    // Each template holds exactly one top-level pop-up, because OnContextMenu shows submenu 0 and
    // nothing else. A second pop-up placed beside it would not appear; further levels go inside,
    // as "Reset" and "Flip" do.
    VsRegisterMenu(
        {IDR_OBJECT_MENU,
         {VsPopupMenu(
             u"Object",
             {Item(u"&Copy", ID_EDIT_COPY),
              Item(u"&Paste", ID_EDIT_PASTE),
              Item(u"Duplicate", ID_EDIT_DUPLICATE),
              Item(u"Paste &Inside", ID_PASTE_INSIDE),
              Item(u"Paste &Attributes", ID_PASTE_ATTRIBUTES),
              separator,
              Item(u"Remove Paint Layer", ID_REMOVE_PAINT_LAYER),
              VsPopupMenu(u"Reset", {Item(u"Reset Bitmap &Angle", ID_RESET_TEXTURE_BITMAP_ANGLE),
                                     Item(u"&Reset Transformation", ID_RESET_TRANSFORMATION),
                                     Item(u"Reset Object Crop/Squeeze", ID_RESET_OBJECT_CROP_SQUEEZE), separator,
                                     Item(u"Make Crop Permanent", ID_MAKE_CROP_PERMANENT)}),
              separator,
              Item(u"Per&spective Tool", ID_PERSPECTIVE_TRANSFORMATION_TOOL),
              Item(u"Edit Inside", ID_EDIT_INSIDE_PACKAGE),
              separator,
              VsPopupMenu(u"&Flip", {Item(u"&Horizontal", ID_FLIP_HORIZONTAL), Item(u"&Vertical", ID_FLIP_VERTICAL)}),
              Item(u"&Break Path", ID_BREAK_PATH),
              Item(u"Cl&ose Path", ID_CLOSE_PATH),
              Item(u"&Ungroup", ID_UNGROUP),
              separator,
              Item(u"A&dd to Object Library", ID_ADD_TO_LIBRARY),
              separator,
              Item(u"Change Color...", ID_CHANGE_COLOR),
              Item(u"Shift Color of Group", ID_SHIFT_COLOR_OF_GROUP),
              Item(u"Color Pic&k", ID_COLOR_PICK),
              separator,
              Item(u"Add Color Swatch...", ID_ADD_COLOR_SWATCH),
              separator,
              Item(u"&Torvane...", ID_TORVANE),
              Item(u"Shape Torvane...", ID_SHAPE_TORVANE),
              Item(u"Edit Transparency", ID_EDIT_TRANSPARENCY),
              VsPopupMenu(u"Trac&e",
                          {Item(u"Trace Shape...", ID_TRACE_SHAPE), Item(u"Color Trace...", ID_COLOR_TRACE),
                           Item(u"Separate to Colors", ID_SEPARATE_TO_COLORS), Item(u"Vectorize", ID_VECTORIZE)}),
              separator,
              Item(u"Advanced Properties...", ID_ADVANCED_PROPERTIES)})}});
    VsRegisterMenu({IDR_NODE_MENU,
                    {VsPopupMenu(u"Node", {Item(u"&Delete Node", ID_NODE_DELETE), Item(u"&Sharp Node", ID_NODE_SHARP),
                                           Item(u"S&mooth Node", ID_NODE_SMOOTH), separator,
                                           Item(u"&Break Apart", ID_NODE_BREAK_APART)})}});
    VsRegisterMenu({IDR_TEXTURE_MENU,
                    {VsPopupMenu(u"Texture", {Item(u"&Reset All", ID_RESET_TEXTURE_ALL), separator,
                                              Item(u"Reset &Offset", ID_RESET_TEXTURE_OFFSET),
                                              Item(u"Reset &Size", ID_RESET_TEXTURE_SIZE),
                                              Item(u"Reset &Angle", ID_RESET_TEXTURE_ANGLE),
                                              Item(u"Reset &Perspective", ID_RESET_TEXTURE_PERSPECTIVE)})}});
    // "Finish" has no command of its own: it sends ID_OBJECT_SELECTOR. "Color Pick" shares its id
    // with the object menu's entry, so a change to that command's handling affects both menus.
    VsRegisterMenu(
        {IDR_PERSPECTIVE_MENU,
         {VsPopupMenu(u"Perspective",
                      {Item(u"&Reset Perspective Transformation", ID_RESET_PERSPECTIVE_TRANSFORMATION),
                       Item(u"&Finish", ID_OBJECT_SELECTOR), separator, Item(u"&Color Pick", ID_COLOR_PICK)})}});
    // "&Reset To Original Size" sends the same command as "&Reset Transformation".
    VsRegisterMenu({IDR_FRAME_FILE_MENU,
                    {VsPopupMenu(u"Object", {Item(u"FBF Animation Properties", ID_FBF_ANIMATION_PROPERTIES), separator,
                                             Item(u"&Reset to Original Size", ID_RESET_TRANSFORMATION), separator,
                                             Item(u"&Ungroup", ID_UNGROUP), separator,
                                             Item(u"A&dd to Object Library", ID_ADD_TO_LIBRARY)})}});
}

// Picks by tool first and by object second, so the later test wins. Mode 5 gives 382, but with a
// current object whose FBFID is 3 the result is 747; mode 0 with no such object stays at 107.
UINT CVistrelView::ContextMenuId() const
{
    UINT menu = IDR_OBJECT_MENU;
    for (const ToolMenuRow& row : kToolMenus) {
        if (row.toolMode == drag.toolMode) menu = row.menu;
    }
    // Whatever the tool, an object that plays a frame file has its own menu.
    if (currentObject && currentObject->FBFID > 0)
        menu = IDR_FRAME_FILE_MENU;
    return menu;
}

// Each early return leaves the canvas without a menu: while the liquify editor is open, in a tool
// that uses the right button itself, or after a right-button action that has set rightButtonUsed.
void CVistrelView::OnContextMenu(CWnd*, CPoint point)
{
    if (liquifyDlg)
        return;
    for (const int mode : kRightButtonTools) {
        if (drag.toolMode == mode) return;
    }
    // The flag works once: it swallows this one request and is cleared, so the next right click
    // opens the menu again.
    if (rightButtonUsed) {
        rightButtonUsed = 0;
        return;
    }
    // Windows sends (-1, -1) when the menu is asked for from the keyboard, so there is no pointer
    // position to use. With the client area's corner at screen (200, 120), the menu opens at (205,
    // 125).
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        ClientToScreen(&point);
        point.Offset(kKeyboardOffset, kKeyboardOffset);
    }
    // This has to come before LoadMenu, which finds the canvas menus by the ids registered here.
    RegisterCanvasContextMenus();
    CMenu menu;
    if (!menu.LoadMenu(ContextMenuId()))
        return;
    // The pop-up belongs to the local menu object, which therefore has to stay in scope until
    // TrackPopupMenu has returned.
    CMenu* popup = menu.GetSubMenu(0);
    // The owner is the top-level window above the view, whose routing reaches the view.
    CWnd* owner = this;
    // The style test matters as well as the parent test: GetParent also returns the owner of a
    // pop-up window, and the climb must stop at that pop-up and not go on to its owner.
    while (owner->GetParent() && (owner->GetStyle() & WS_CHILD))
        owner = owner->GetParent();
    CKitCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, owner);
}
