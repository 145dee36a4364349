// The whole program on a real display, its menus walked as a person meets
// them: in four states (an empty drawing, a shape selected, a bitmap
// selected, animation mode) every menu, sub-menu and context menu is opened
// through the program's own routing (the owner's WM_INITMENUPOPUP, the
// view's right-button menu), and the tool bars, fly-outs and keys are read.
// A command that the routing handles must be reachable from one of them; a
// pop-up is grey only when everything inside is; every entry shown, grey or
// not, has a handler; no two entries of one menu level share an access key.

#include "../../view/ViewTestAccess.h"
#include "ProgramScenario.h"

#include "app/CommandTable.h"
#include "app/Resource.h"
#include "document/DrawingFixture.h"
#include "platform/windowing/Accelerators.h"
#include "platform/windowing/Menu.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace menu_walk_scenario_test {

// Commands with a handler that no menu, bar or key offers, on purpose.
struct Exception {
    UINT command;
    const char* reason;
};
const Exception kExceptions[] = {
    {32783, "\"Show Vistrel ZEN\" is the tray menu's default entry: it shows the window it would be chosen from"},
    {32906, "\"Press Esc\" is the Escape key's own command, sent by the view's key handling"},
    {33356,
     "\"FBF Animation Properties\" sits on the context menu of a frame-file object; the test's drawing has none"},
    {33377, "\"Extract Frames\" belongs to a frame-file object too, on its properties dialog"},
    {33138, "\"Qadrel...\" is listed in Image > Extras only when its tool lies beside the program"},
    {33139, "\"Plimsor...\" is listed in Image > Extras only when its tool lies beside the program"},
    {33083, "a second start of the program sends it (\"NEW\")"},
    {32975, "a second start of the program sends it with a path to open"},
    {33124, "the program's own exit request; File > Exit is the entry shown"},
    {33013, "\"Cancel\" is the package editor window's own entry; the main window shows no package editor"},
    {32961, "loading a vector picture is what File > Import... does for every picture type"},
    {33050, "loading a layered picture is what File > Import... does for every picture type"},
    {33136, "\"Insert after Styles\" is always disabled: the styles pane has nothing to insert"},
    {33158, "\"Insert After Objects\" is always disabled: the object library has nothing to insert"},
};

bool Excepted(UINT id)
{
    for (const Exception& e : kExceptions)
        if (e.command == id)
            return true;
    return false;
}

std::string Text(const CString& s)
{
    return s.ToUtf8();
}

// The access key of a caption: the letter after a single '&', lower case; 0 for none.
char16_t AccessKey(const CString& caption)
{
    for (int i = 0; i + 1 < caption.GetLength(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        const char16_t c = caption[i + 1];
        return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }
    return 0;
}

class MenuWalkScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (HasFatalFailure())
            return;
        EnterEditMode();
        VsTestPumpMessages(200);
    }
    void TearDown() override
    {
        VsSetPopupMenuHook(nullptr);
        ProgramScenario::TearDown();
    }

    bool Handled(CCmdTarget* router, UINT id)
    {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        return router->OnCmdMsg(id, CN_COMMAND, nullptr, &info) != FALSE;
    }
    void Fault(const std::string& text) { faults.insert(state + ": " + text); }

    // Opens the menu as its owner sees it and walks it; whether any entry is enabled.
    bool WalkMenu(HMENU menu, HWND owner, CCmdTarget* router, const std::string& path)
    {
        ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        bool anyEnabled = false;
        std::map<char16_t, std::string> keys;
        const int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            HMENU sub = ::GetSubMenu(menu, i);
            const UINT flags = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (sub ? 0xFFu : ~0u);
            if (flags & MF_SEPARATOR)
                continue;
            char16_t buffer[256] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
            const CString caption(buffer);
            const std::string where = path + " > " + Text(caption);
            if (const char16_t key = AccessKey(caption)) {
                const auto [other, fresh] = keys.emplace(key, Text(caption));
                if (!fresh)
                    Fault(where + " shares its access key with " + other->second);
            }
            const bool enabled = !(flags & (MF_GRAYED | MF_DISABLED));
            anyEnabled = anyEnabled || enabled;
            if (sub) {
                const bool inside = WalkMenu(sub, owner, router, where);
                if (!enabled && inside)
                    Fault(where + " is grey while an entry inside is enabled");
                if (enabled && !inside)
                    Fault(where + " is enabled with nothing enabled inside");
                continue;
            }
            const UINT id = ::GetMenuItemID(menu, i);
            reachable.insert(id);
            if (!Handled(router, id))
                Fault(where + " (" + std::to_string(id) + ") is shown and nothing handles it");
        }
        return anyEnabled;
    }
    // The menu bar, every menu and sub-menu.
    void WalkMenuBar()
    {
        HMENU bar = frame->GetCommandBars()->GetMenuHandle();
        ASSERT_NE(bar, nullptr);
        std::map<char16_t, std::string> keys;
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
            char16_t buffer[256] = {};
            ::GetMenuString(bar, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
            const CString caption(buffer);
            if (const char16_t key = AccessKey(caption)) {
                const auto [other, fresh] = keys.emplace(key, Text(caption));
                if (!fresh)
                    Fault("menu bar > " + Text(caption) + " shares its access key with " + other->second);
            }
            if (HMENU sub = ::GetSubMenu(bar, i))
                WalkMenu(sub, frame->m_hWnd, frame, "menu bar > " + Text(caption));
        }
    }
    // The canvas's right-button menu in the view's tool mode, walked where it opens.
    void WalkContextMenu(int toolMode)
    {
        const int savedMode = View()->ToolMode();
        ViewTestAccess(*View()).SetToolMode(toolMode);
        int shown = 0;
        VsSetPopupMenuHook([&](const VsPopupMenuRequest& request) -> UINT {
            ++shown;
            WalkMenu(request.menu, request.owner, frame, "context menu (tool " + std::to_string(toolMode) + ")");
            return 0;
        });
        View()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View()->m_hWnd), MAKELPARAM(-1, -1));
        VsSetPopupMenuHook(nullptr);
        ViewTestAccess(*View()).SetToolMode(savedMode);
        EXPECT_EQ(shown, 1) << state << ", tool " << toolMode;
    }
    // Everything a person reaches in the state, and what the routing handles in it.
    void WalkState(const std::string& name)
    {
        state = name;
        VsTestPumpMessages(100);
        WalkMenuBar();
        for (const int mode : {0, 5, 13, 29})
            WalkContextMenu(mode);
        int count = 0;
        const CommandRow* rows = CommandRows(count);
        for (int i = 0; i < count; ++i) {
            if (Handled(frame, rows[i].id))
                handled.insert(rows[i].id);
        }
    }
    // Tool bars, their fly-outs and pop-up bars, the Timeline pane's bar and
    // menus, the tray menu and the keys.
    void AddBarsAndKeys()
    {
        for (const UINT bar : {IDR_STANDARD_TOOLS, IDR_TOOLS, IDR_OBJECT_TOOLS, IDR_ELLIPSE_TOOLS, IDR_BRUSH_TOOLS,
                               IDR_RECTANGLE_TOOLS, IDR_PROPERTIES_TOOLS, IDR_PATH_TOOLS, IDR_ARROW_TOOLS,
                               IDR_EFFECT_TOOLS, IDR_BOOLEAN_BAR, IDR_CONVERT_BAR, IDR_BITMAP_BAR, IDR_GROUPING_BAR,
                               IDR_ANCHOR_BAR, IDR_TIMELINE_TOOLS}) {
            int count = 0;
            const UINT* commands = ToolBarCommands(bar, count);
            reachable.insert(commands, commands + count);
        }
        // The styles pane's and the object library's menus (105 and 106) too.
        for (const UINT id : {IDR_TIMELINE_KEYFRAME_MENU, IDR_TIMELINE_RULER_MENU, IDR_TIMELINE_TRACK_MENU,
                              IDR_TRAY_MENU, 105u, 106u}) {
            CMenu menu;
            ASSERT_TRUE(menu.LoadMenu(id)) << id;
            AddCommands(menu.GetSubMenu(0)->m_hMenu);
        }
        HACCEL table = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME));
        ASSERT_NE(table, nullptr);
        std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTable(table, nullptr, 0)));
        ::CopyAcceleratorTable(table, keys.data(), static_cast<int>(keys.size()));
        for (const ACCEL& key : keys)
            reachable.insert(key.cmd);
    }
    void AddCommands(HMENU menu)
    {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (HMENU sub = ::GetSubMenu(menu, i))
                AddCommands(sub);
            else if (const UINT id = ::GetMenuItemID(menu, i))
                reachable.insert(id);
        }
    }

    std::string state;
    std::set<std::string> faults;
    std::set<UINT> reachable;
    std::set<UINT> handled;
};

TEST_F(MenuWalkScenario, EveryHandledCommandIsReachableAndEveryMenuLevelIsSound)
{
    WalkState("empty drawing");

    Doc()->Objects.push_back(drawingtest::Shape(80, 60, 120, 90, RGB(0, 120, 200)));
    CDrawObject* shape = Doc()->Objects.back().get();
    View()->SetCurrentObject(shape);
    WalkState("shape selected");

    Doc()->Objects.push_back(drawingtest::HalfTransparentBitmap(260, 80, 64, 48));
    CDrawObject* bitmap = Doc()->Objects.back().get();
    View()->SetCurrentObject(bitmap);
    WalkState("bitmap selected");

    // The canvas keeps its size: switching to animation mode asks for no frame size.
    Doc()->StaticCanvasSize = 1;
    frame->SendMessage(WM_COMMAND, 33264);
    VsTestPumpMessages(300);
    ASSERT_EQ(Doc()->AnimationMode, 1);
    WalkState("animation mode");

    AddBarsAndKeys();
    std::ostringstream unreachable;
    for (const UINT id : handled) {
        if (!reachable.count(id) && !Excepted(id))
            unreachable << " " << id << " \"" << Text(CommandName(id)) << "\"";
    }
    EXPECT_EQ(unreachable.str(), "") << "handled commands no menu, bar or key offers";
    std::ostringstream listed;
    for (const std::string& fault : faults)
        listed << "\n  " << fault;
    EXPECT_TRUE(faults.empty()) << listed.str();
}

}  // namespace menu_walk_scenario_test
