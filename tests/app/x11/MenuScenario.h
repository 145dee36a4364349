#pragma once
// The whole program on a real display with its commands chosen from the menu
// bar by the real pointer: the menu's Alt key, the sub-menus by caption, the
// command's entry. The open menus are read on the program's thread while it
// waits; the user's thread asks for an entry and clicks where it is shown.

#include "ProgramScenario.h"

#include "platform/testsupport/MenuProbe.h"

#include <functional>
#include <mutex>
#include <vector>

// A way through the menu bar: the menu's Alt key, the sub-menus by caption,
// the command's entry.
struct MenuPath {
    UINT key;
    std::vector<CString> subMenus;
    UINT command;
};

class MenuScenario : public ProgramScenario {
protected:
    void Serve() override
    {
        std::lock_guard<std::mutex> lock(asking);
        if (!wantedSubMenu.IsEmpty())
            shown = VsTestOpenSubMenuRect(wantedSubMenu, where);
        else if (wantedCommand)
            shown = VsTestOpenMenuEntryRect(wantedCommand, where, &checkMark);
    }
    // On the user's thread: where the open menus show the entry asked for
    // (a sub-menu by caption, else the command); FALSE when it never shows.
    bool FindEntry(const CString& subMenu, UINT command, RECT& entry)
    {
        {
            std::lock_guard<std::mutex> lock(asking);
            wantedSubMenu = subMenu;
            wantedCommand = command;
            shown = false;
        }
        const bool found = VsXTestWaitUntil(
            [&] {
                std::lock_guard<std::mutex> lock(asking);
                entry = where;
                return shown;
            },
            10000);
        std::lock_guard<std::mutex> lock(asking);
        wantedSubMenu = CString();
        wantedCommand = 0;
        lastCheckMark = checkMark;
        return found;
    }
    bool ClickEntry(const CString& subMenu, UINT command)
    {
        RECT entry{};
        return FindEntry(subMenu, command, entry) && VsXTestClick(CRect(entry).CenterPoint());
    }
    // On the user's thread: opens the menu and clicks the command's entry.
    bool ClickThrough(const MenuPath& path)
    {
        if (!VsXTestKey(path.key, kXTestAlt, 100))
            return false;
        for (const CString& caption : path.subMenus)
            if (!ClickEntry(caption, 0))
                return false;
        return ClickEntry(CString(), path.command);
    }
    // Chooses the command through the menu bar; FALSE when an entry never
    // showed. then, when given, goes on on the user's thread once the entry
    // was clicked (in the dialog the command opens, say), and done tells when
    // the program has finished what it started.
    bool Choose(const MenuPath& path, const std::function<void()>& then = {}, const std::function<bool()>& done = {})
    {
        bool chosen = false;
        Act(
            [&] {
                chosen = ClickThrough(path);
                if (chosen && then)
                    then();
            },
            [&] { return !VsXTestPointerGrabbed() && (!done || done()); });
        VsTestPumpMessages(100);
        return chosen;
    }
    // Whether the command's entry shows a check mark, read from the open
    // menu, which is closed again.
    bool CheckMarkOf(UINT key, UINT command)
    {
        bool seen = false;
        Act(
            [&] {
                RECT entry{};
                if (VsXTestKey(key, kXTestAlt, 100))
                    seen = FindEntry(CString(), command, entry);
                VsXTestKey(VK_ESCAPE);
            },
            [] { return !VsXTestPointerGrabbed(); });
        EXPECT_TRUE(seen) << command;
        return seen && lastCheckMark;
    }

    // On the user's thread: a right click at the point, then the entries of
    // the menu it opens; a menu left open is closed again.
    bool RightClickThrough(POINT at, const std::vector<CString>& subMenus, UINT command)
    {
        bool chosen = VsXTestClick(at, 3);
        for (const CString& caption : subMenus)
            chosen = chosen && ClickEntry(caption, 0);
        chosen = chosen && ClickEntry(CString(), command);
        if (!chosen)
            for (int i = 0; i < 3; ++i)
                VsXTestKey(VK_ESCAPE);
        return chosen;
    }
    // A right-click menu runs a loop of its own inside the program's thread:
    // from now on a timer keeps reading the open menus there, and calls watch.
    void ServeInMenuLoops()
    {
        s_serving = this;
        serveTimer = ::SetTimer(nullptr, 0, 20, &ServeTick);
    }
    void TearDown() override
    {
        if (serveTimer)
            ::KillTimer(nullptr, serveTimer);
        serveTimer = 0;
        s_serving = nullptr;
        ProgramScenario::TearDown();
    }
    static void CALLBACK ServeTick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (!s_serving)
            return;
        s_serving->Serve();
        if (s_serving->watch)
            s_serving->watch();
    }

    // Looks at the program from the serving timer: while frames keep falling
    // due, the pump between the test's own looks can run a whole playback.
    std::function<void()> watch;
    UINT_PTR serveTimer = 0;
    static inline MenuScenario* s_serving = nullptr;

    std::mutex asking;
    CString wantedSubMenu;
    UINT wantedCommand = 0;
    RECT where{};
    bool shown = false;
    bool checkMark = false;
    bool lastCheckMark = false;
};

// A drawing being edited through the menus: undo steps kept, edit mode on and
// nothing snapping to guidelines.
class EditingMenuScenario : public MenuScenario {
protected:
    void PrepareSettings(CProfile& settings) override { settings.WriteProfileInt(u"Settings", u"Undo", 30); }
    void SetUp() override
    {
        MenuScenario::SetUp();
        if (HasFatalFailure())
            return;
        Doc()->EditMode = 1;
        Doc()->SnapToGuidelines = 0;
    }
};
