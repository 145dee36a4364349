// Every registered dialog template's window as it opens, the way the
// template renderer makes it (windows that draw themselves with sample data,
// the others from their template), with the desktop font the tests use (ctest
// runs this at one and at two pixels per unit): the texts it is given when it
// opens fit their controls, it fits a 1280 x 800 screen, and it draws
// something other than one flat colour.

#include "tools/pictures/TemplateSamples.h"

#include "platform/windowing/ControlTextRoom.h"
#include "platform/windowing/Dialog.h"
#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowImage.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace opened_window_test {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// What the windows have queued, until the queue stays empty a few rounds
// or the time is up (a busy timer keeps it from ever emptying).
void PumpUntilQuiet(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG msg;
    for (int idle = 0; idle < 3 && std::chrono::steady_clock::now() < end;) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++idle;
            continue;
        }
        idle = 0;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

std::string Named(const VsDialogTemplate& t)
{
    return "template " + std::to_string(t.id) + " \"" + CString(t.caption).ToUtf8() + "\"";
}

// Controls under window, however deep, whose text is cut: they show less
// than their text needs. A label that ends its text with an ellipsis cuts it
// on purpose.
void CutTexts(HWND window, std::vector<std::string>& found)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtr(child, GWL_STYLE);
        if (!(style & WS_VISIBLE)) continue;
        VsTextRoom room{};
        CString text;
        CWnd::FromHandle(child)->GetWindowText(text);
        // (The same bit asks a button to notify more; no button here is cut.)
        const bool ellipsis = (style & SS_ENDELLIPSIS) != 0;
        if (!ellipsis && VsControlTextRoom(child, room) &&
            (room.needed.cx > room.room.cx || room.needed.cy > room.room.cy))
            found.push_back("control " + std::to_string(GetDlgCtrlID(child)) + " \"" + text.ToUtf8() + "\" needs " +
                            std::to_string(room.needed.cx) + " x " + std::to_string(room.needed.cy) + ", has " +
                            std::to_string(room.room.cx) + " x " + std::to_string(room.room.cy));
        CutTexts(child, found);
    }
}

bool OneFlatColour(HWND window)
{
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    if (!VsGrabWindowImage(window, pixels, width, height) || pixels.empty()) return true;
    return std::all_of(pixels.begin(), pixels.end(), [&](DWORD p) { return (p & 0xFFFFFF) == (pixels[0] & 0xFFFFFF); });
}

// The window opened, then what a person sees of it: the window itself, or
// for a child the pane-like host around it.
void CheckOpened(const VsDialogTemplate& t, HWND opened, HWND shown, std::vector<std::string>& faults)
{
    ShowWindow(opened, SW_SHOW);
    PumpUntilQuiet(300);
    RECT window{};
    GetWindowRect(shown, &window);
    if (window.right - window.left > kScreenWidth || window.bottom - window.top > kScreenHeight)
        faults.push_back(Named(t) + " is " + std::to_string(window.right - window.left) + " x " +
                         std::to_string(window.bottom - window.top) + ", more than a 1280 x 800 screen");
    std::vector<std::string> cut;
    CutTexts(shown, cut);
    for (const std::string& c : cut) faults.push_back(Named(t) + ": " + c + " as it opens");
    // A window that draws late is given a moment more before it counts as blank.
    for (int tries = 0; tries < 5 && OneFlatColour(shown); ++tries) PumpUntilQuiet(200);
    if (OneFlatColour(shown)) faults.push_back(Named(t) + " shows one flat colour");
}

TEST(DialogLayout, EveryWindowAsItOpensFitsItsTextsAndTheScreenAndShowsSomething)
{
    std::vector<std::string> faults;
    for (UINT id : VsDialogTemplateIds()) {
        const VsDialogTemplate& t = *VsFindDialogTemplate(id);
        const bool child = (t.style & WS_CHILD) != 0;
        CWnd host;
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"Pane", WS_POPUP | (child ? WS_VISIBLE : 0), 0, 0, 400, 300, nullptr, nullptr));
        TemplateSample sample = MakeTemplateSample(id, &host);
        if (sample.shown) {
            CheckOpened(t, sample.shown, child ? host.m_hWnd : sample.shown, faults);
        } else {
            CDialog dialog(&t);
            ASSERT_TRUE(dialog.CreateIndirect(&t, child ? &host : nullptr)) << id;
            if (child) {
                CRect rect;
                dialog.GetWindowRect(&rect);
                host.MoveWindow(0, 0, rect.Width(), rect.Height());
            }
            CheckOpened(t, dialog.m_hWnd, child ? host.m_hWnd : dialog.m_hWnd, faults);
            dialog.DestroyWindow();
        }
        sample.owner.reset();
        host.DestroyWindow();
    }
    std::string list;
    for (const std::string& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << list;
}

}  // namespace opened_window_test
