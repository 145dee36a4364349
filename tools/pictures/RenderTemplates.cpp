// Pictures of every registered dialog template as the template lays it out,
// and of every registered pane's content as it draws itself, at 1x and 2x,
// so a dialog's or a pane's layout can be looked at before it lands.
// Templates of child dialogs (the contents of panes) are drawn inside a pane
// column of their own width; a pane's content fills a pane of the size it
// first docks at.
//
//   vistrel_render_templates folder [--dark]
//
// writes folder/<id>-<caption>@1x.png and @2x.png for every template, and
// folder/pane-<name>@1x.png and @2x.png for every pane. --dark draws them on
// a dark desktop palette.

#include "tools/pictures/TemplateSamples.h"
#include "tools/pictures/ToolPictures.h"

#include "platform/windowing/DarkPalette.h"
#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/PaneContents.h"
#include "platform/windowing/ScrollHost.h"
#include "platform/windowing/WindowImage.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Letters and digits of a caption, other runs as one '-'.
std::string SafeName(const char16_t* text)
{
    const std::string caption = text ? CString(text).ToUtf8() : std::string();
    std::string safe;
    for (char c : caption) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            safe += c;
        else if (!safe.empty() && safe.back() != '-')
            safe += '-';
    }
    while (!safe.empty() && safe.back() == '-')
        safe.pop_back();
    return safe;
}

std::string FileName(const VsDialogTemplate& t, int scale)
{
    const std::string safe = SafeName(t.caption);
    return std::to_string(t.id) + (safe.empty() ? "" : "-" + safe) + "@" + std::to_string(scale) + "x.png";
}

// Handles what the windows have queued, some rounds over, so that what one
// message starts gets drawn too. A timer whose handler takes longer than its
// period is always due again, and the queue is never empty: the pumping ends
// after a while however busy the queue stays.
void Pump()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    MSG msg;
    for (int round = 0; round < 20; ++round) {
        while (std::chrono::steady_clock::now() < end && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

bool Grab(HWND hwnd, ToolPicture& picture)
{
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    if (!VsGrabWindowImage(hwnd, pixels, width, height))
        return false;
    picture = ToolPicture(width, height, 0xFFFFFFFFu);
    picture.Draw(pixels, width, height, 0, 0);
    return true;
}

// A window that draws itself at run time, made with sample data.
bool RenderSample(const VsDialogTemplate& t, ToolPicture& picture, bool& made)
{
    const bool child = (t.style & WS_CHILD) != 0;
    CWnd host;
    if (!host.CreateEx(0, nullptr, u"Pane", WS_POPUP | (child ? WS_VISIBLE : 0), 0, 0, 400, 300, nullptr, nullptr))
        return false;
    TemplateSample sample = MakeTemplateSample(t.id, &host);
    made = sample.shown != nullptr;
    bool grabbed = false;
    if (made) {
        ShowWindow(sample.shown, SW_SHOW);
        Pump();
        grabbed = Grab(child ? host.m_hWnd : sample.shown, picture);
        RECT window{};
        GetWindowRect(sample.shown, &window);
        const RECT& hole = sample.seeThrough;
        if (grabbed && hole.right > hole.left && window.right > window.left) {
            const int scale = std::max(1, picture.width / int(window.right - window.left));
            DrawSampleDesktop(picture, RECT{hole.left * scale, hole.top * scale, hole.right * scale, hole.bottom * scale},
                              scale);
        }
    }
    sample.owner.reset();
    host.DestroyWindow();
    return grabbed;
}

// The template as the user sees it: a dialog of its own, or for a child
// template the pane's client area that holds it.
bool Render(const VsDialogTemplate& t, ToolPicture& picture)
{
    bool made = false;
    const bool drawn = RenderSample(t, picture, made);
    if (made)
        return drawn;
    const bool child = (t.style & WS_CHILD) != 0;
    CWnd host;
    CDialog dialog(&t);
    if (child) {
        if (!host.CreateEx(0, nullptr, u"Pane", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr))
            return false;
        if (!dialog.CreateIndirect(&t, &host))
            return false;
        CRect rect;
        dialog.GetWindowRect(&rect);
        host.MoveWindow(0, 0, rect.Width(), rect.Height());
        dialog.MoveWindow(0, 0, rect.Width(), rect.Height());
    } else if (!dialog.CreateIndirect(&t, nullptr)) {
        return false;
    }
    dialog.ShowWindow(SW_SHOW);
    Pump();
    const bool grabbed = Grab(child ? host.m_hWnd : dialog.m_hWnd, picture);
    dialog.DestroyWindow();
    if (child)
        host.DestroyWindow();
    return grabbed;
}

// A pane's content as the pane shows it: made by its factory in a pane-sized
// window, then drawn.
bool RenderPane(const VsPaneContent& pane, ToolPicture& picture)
{
    CWnd host;
    if (!host.CreateEx(0, nullptr, pane.name, WS_POPUP | WS_VISIBLE, 0, 0, pane.width, pane.height, nullptr, nullptr))
        return false;
    std::unique_ptr<CWnd> content = pane.factory(&host);
    if (content) {
        // The pane shows its content, as the docking pane does when it opens:
        // never narrower than the content asks, as the pane's column is not.
        MINMAXINFO limits{};
        content->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        const int width = std::max(pane.width, static_cast<int>(limits.ptMinTrackSize.x));
        // A pane that holds a dialog shows it whole, as the pane's column
        // does on a desktop (the Options pane alone on its side), up to the
        // height of a small screen.
        int height = pane.height;
        if (dynamic_cast<CScrollHost*>(content.get())) {
            int tallest = 0;
            for (CWnd* inside = content->GetWindow(GW_CHILD); inside; inside = inside->GetWindow(GW_HWNDNEXT)) {
                CRect dialog;
                inside->GetWindowRect(&dialog);
                tallest = std::max(tallest, static_cast<int>(dialog.Height()));
            }
            // The host has no frame, and its client area is the dialog it
            // holds, not the part of it shown: the dialog's height is the pane's.
            height = std::clamp(tallest, height, 700);
        }
        host.MoveWindow(0, 0, width, height);
        content->MoveWindow(0, 0, width, height);
        content->ShowWindow(SW_SHOW);
    }
    Pump();
    const bool grabbed = content && Grab(host.m_hWnd, picture);
    if (content)
        content->DestroyWindow();
    content.reset();
    host.DestroyWindow();
    return grabbed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    int scale = 1, exitCode = 0;
    if (RunOncePerScale(argc, argv, scale, exitCode))
        return exitCode;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dark") == 0)
            VsUseDarkPalette();
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    const std::vector<VsPaneContent> panes = VsPaneContents();
    for (UINT id : VsDialogTemplateIds()) {
        const VsDialogTemplate* t = VsFindDialogTemplate(id);
        ToolPicture picture;
        const std::string path = folder + "/" + FileName(*t, scale);
        // The content of a pane is drawn as the pane shows it.
        const char16_t* paneName = PaneOfTemplate(id);
        const auto pane = std::find_if(panes.begin(), panes.end(), [paneName](const VsPaneContent& p) {
            return paneName && CString(p.name) == paneName;
        });
        const bool drawn = pane != panes.end() ? RenderPane(*pane, picture) : Render(*t, picture);
        if (!drawn || !picture.WritePng(path)) {
            std::fprintf(stderr, "template %u: not drawn\n", id);
            ++failed;
            continue;
        }
        std::printf("%s (%d x %d)\n", path.c_str(), picture.width, picture.height);
    }
    for (const VsPaneContent& pane : panes) {
        ToolPicture picture;
        const std::string path = folder + "/pane-" + SafeName(pane.name) + "@" + std::to_string(scale) + "x.png";
        if (!RenderPane(pane, picture) || !picture.WritePng(path)) {
            std::fprintf(stderr, "pane %s: not drawn\n", CString(pane.name).ToUtf8().c_str());
            ++failed;
            continue;
        }
        std::printf("%s (%d x %d)\n", path.c_str(), picture.width, picture.height);
    }
    return failed ? 1 : 0;
}
