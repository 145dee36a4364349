// Pictures of every registered dialog template as the template lays it out,
// at 1x and 2x, so a dialog's layout can be looked at before it lands.
// Templates of child dialogs (the contents of panes) are drawn inside a pane
// column of their own width.
//
//   vistrel_render_templates folder
//
// writes folder/<id>-<caption>@1x.png and @2x.png for every template.

#include "tools/pictures/ToolPictures.h"

#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/WindowImage.h"
#include "platform/windowing/Windowing.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

std::string FileName(const VsDialogTemplate& t, int scale)
{
    std::string caption = t.caption ? CString(t.caption).ToUtf8() : std::string();
    std::string safe;
    for (char c : caption) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            safe += c;
        else if (!safe.empty() && safe.back() != '-')
            safe += '-';
    }
    while (!safe.empty() && safe.back() == '-')
        safe.pop_back();
    return std::to_string(t.id) + (safe.empty() ? "" : "-" + safe) + "@" + std::to_string(scale) + "x.png";
}

void Pump()
{
    MSG msg;
    for (int round = 0; round < 20; ++round) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// The template as the user sees it: a dialog of its own, or for a child
// template the pane's client area that holds it.
bool Render(const VsDialogTemplate& t, ToolPicture& picture)
{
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
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    const bool grabbed = VsGrabWindowImage(child ? host.m_hWnd : dialog.m_hWnd, pixels, width, height);
    dialog.DestroyWindow();
    if (child)
        host.DestroyWindow();
    if (!grabbed)
        return false;
    picture = ToolPicture(width, height, 0xFFFFFFFFu);
    picture.Draw(pixels, width, height, 0, 0);
    return true;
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
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    for (UINT id : VsDialogTemplateIds()) {
        const VsDialogTemplate* t = VsFindDialogTemplate(id);
        ToolPicture picture;
        const std::string path = folder + "/" + FileName(*t, scale);
        if (!Render(*t, picture) || !picture.WritePng(path)) {
            std::fprintf(stderr, "template %u: not drawn\n", id);
            ++failed;
            continue;
        }
        std::printf("%s (%d x %d)\n", path.c_str(), picture.width, picture.height);
    }
    return failed ? 1 : 0;
}
