// The canvas's right-button menus: one menu resource per tool state, shown
// as the command bars' pop-up; the chosen command goes through the normal
// routing of the main window.
#include "view/VistrelView.h"

#include "objects/DrawObject.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/Menu.h"

namespace {

// Menu resources.
constexpr UINT IDR_OBJECT_MENU = 107;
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
constexpr ToolMenuRow kToolMenus[] = {{5, IDR_NODE_MENU}, {13, IDR_TEXTURE_MENU}, {29, IDR_PERSPECTIVE_MENU}};

// A keyboard request opens the menu this far right of and below the client's top-left.
constexpr int kKeyboardOffset = 5;

VsMenuItemTemplate Item(const char16_t* text, UINT id)
{
    return VsMenuItem(text, id);
}

void RegisterContextMenus()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const auto separator = VsMenuSeparator();
    VsRegisterMenu({IDR_OBJECT_MENU,
                    {VsPopupMenu(u"Object",
                                 {Item(u"&Copy", 57634), Item(u"&Paste", 57637), Item(u"Duplicate", 33186),
                                  Item(u"Paste &Inside", 32913), Item(u"Paste &Attributes", 32841), separator,
                                  Item(u"Remove Paint layer", 33146),
                                  VsPopupMenu(u"Reset", {Item(u"Reset Bitmap &Angle", 32985),
                                                         Item(u"&Reset Transformation", 32830),
                                                         Item(u"Reset Object Crop/Squeeze", 33188), separator,
                                                         Item(u"Make Crop Permanent", 33198)}),
                                  separator, Item(u"Per&spective Tool", 32997), Item(u"Edit Inside", 32943),
                                  separator,
                                  VsPopupMenu(u"&Flip", {Item(u"&Horizontal", 32861), Item(u"&Vertical", 32862)}),
                                  Item(u"&Break Path", 32790), Item(u"Cl&ose Path", 32791), Item(u"&Ungroup", 32894),
                                  separator, Item(u"A&dd To Object Library", 32867), separator,
                                  Item(u"Change Color...", 33143), Item(u"Shift Color of Group", 32897),
                                  Item(u"Color Pic&k", 32909), separator, Item(u"Add Color Swatch...", 33157),
                                  separator, Item(u"&Torvane...", 33226), Item(u"Shape Torvane...", 33229),
                                  Item(u"Edit Transparency", 33128),
                                  VsPopupMenu(u"Trac&e", {Item(u"Trace Shape...", 33010), Item(u"Color Trace...", 33204),
                                                         Item(u"Separate to Colors", 33207),
                                                         Item(u"Vectorize", 33008)}),
                                  separator, Item(u"Advanced Properties...", 33317)})}});
    VsRegisterMenu({IDR_NODE_MENU,
                    {VsPopupMenu(u"Node", {Item(u"&Delete Node", 33026), Item(u"&Sharp Node", 33027),
                                           Item(u"S&mooth Node", 33028), separator, Item(u"&Break Apart", 33029)})}});
    VsRegisterMenu({IDR_TEXTURE_MENU,
                    {VsPopupMenu(u"Texture", {Item(u"&Reset All", 32980), separator, Item(u"Reset &Offset", 32984),
                                              Item(u"Reset &Size", 32981), Item(u"Reset &Angle", 32982),
                                              Item(u"Reset &Perspective", 32983)})}});
    VsRegisterMenu({IDR_PERSPECTIVE_MENU,
                    {VsPopupMenu(u"Perspective", {Item(u"&Reset Perspective Transformation", 32999),
                                                  Item(u"&Finish", 32796), separator, Item(u"&Color Pick", 32909)})}});
    // "&Reset To Original Size" sends the same command as "&Reset Transformation".
    VsRegisterMenu({IDR_FRAME_FILE_MENU,
                    {VsPopupMenu(u"Object", {Item(u"FBF Animation Properties", 33356), separator,
                                             Item(u"&Reset To Original Size", 32830), separator,
                                             Item(u"&Ungroup", 32894), separator,
                                             Item(u"A&dd To Object Library", 32867)})}});
}

}  // namespace

UINT CVistrelView::ContextMenuId() const
{
    UINT menu = IDR_OBJECT_MENU;
    for (const ToolMenuRow& row : kToolMenus) {
        if (row.toolMode == toolMode)
            menu = row.menu;
    }
    // Whatever the tool, an object that plays a frame file has its own menu.
    if (currentObject && currentObject->FBFID > 0)
        menu = IDR_FRAME_FILE_MENU;
    return menu;
}

void CVistrelView::OnContextMenu(CWnd*, CPoint point)
{
    if (liquifyDlg)
        return;
    for (const int mode : kRightButtonTools) {
        if (toolMode == mode)
            return;
    }
    if (rightButtonUsed) {
        rightButtonUsed = 0;
        return;
    }
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        ClientToScreen(&point);
        point.Offset(kKeyboardOffset, kKeyboardOffset);
    }
    RegisterContextMenus();
    CMenu menu;
    if (!menu.LoadMenu(ContextMenuId()))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    // The owner is the top-level window above the view, whose routing reaches the view.
    CWnd* owner = this;
    while (owner->GetParent() && (owner->GetStyle() & WS_CHILD))
        owner = owner->GetParent();
    CKitCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, owner);
}
