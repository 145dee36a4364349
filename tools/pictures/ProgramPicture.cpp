// The whole program as a person meets it, for the README's pictures: the
// main window in the editing look with a picture open, a speech bubble, an
// arrow and a highlight box on it, the one shown current, and the panes
// with the factory's content (Options fitted to the editing look, the Quick
// Palette's cells, the Properties of the current object), the status bar's
// memory pane showing a fixed figure, not this machine's. It runs in the
// home the environment names (HOME, XDG_CONFIG_HOME), which the caller
// makes fresh; tools/screenshot.sh --program takes its picture.
//
//   vistrel_program_picture [--seconds N] [--dark] [--section N]
// --seconds N ends it after N seconds (default 20); --dark puts it on a dark
// desktop palette; --section N shows the Quick Palette's section N.

#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "library/StyleDlg.h"
#include "objects/DrawObject.h"
#include "platform/framework/Profile.h"
#include "platform/uikit/KitStatusBar.h"
#include "platform/windowing/DarkPalette.h"
#include "platform/windowing/Windowing.h"
#include "raster/ISImageEx.h"
#include "tools/factory/FactoryObjects.h"
#include "tools/factory/SamplePicture.h"
#include "view/VistrelView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

namespace {

void Pump(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (std::chrono::steady_clock::now() < end) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        AfxGetApp()->OnIdle(0);
        VsWaitForMessage(20);
    }
}

bool PumpUntil(const std::function<bool()>& done, int ms = 10000)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (done()) return true;
        Pump(50);
    }
    return done();
}

// The landscape the factory effects are shown on, as the opened picture; not
// 720 x 480, which the status bar would name "NTSC".
CString WritePicture(const std::string& home)
{
    constexpr int w = 720, h = 450;
    const factory::SamplePixels scene = factory::SampleScene(w, h);
    std::vector<BYTE> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(y) * w + x) * 3 + c] = scene.bgra[(size_t(h - 1 - y) * w + x) * 4 + (2 - c)];
    const CString path = CString::FromUtf8(home + "/Documents/Landscape.png");
    CISImageEx image;
    if (image.FromRGBBuffer(rgb.data(), w, h) != 0 || image.SaveFile(path, IS_TYPE_PNG) != 0) return CString();
    return path;
}

// The first object of a factory library item, moved to (x, y) on the canvas.
std::unique_ptr<CDrawObject> LibraryObject(const char* file, int x, int y)
{
    for (const factory::LibraryItem& item : factory::LibraryItems()) {
        if (std::strcmp(item.file, file) != 0) continue;
        auto objects = item.make();
        if (objects.empty()) return nullptr;
        std::unique_ptr<CDrawObject> o = std::move(objects.front());
        o->MoveTo(x, y);
        o->Render();
        return o;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 20;
    int section = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--dark") == 0)
            VsUseDarkPalette();
        else if (std::strcmp(argv[i], "--section") == 0 && i + 1 < argc)
            section = std::atoi(argv[++i]);
    }
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (!home || !config) {
        std::fprintf(stderr, "vistrel_program_picture: HOME and XDG_CONFIG_HOME name the home to run in\n");
        return 2;
    }
    {
        // As a returning user sees it: the first run's questions were answered.
        CProfile settings(CString::FromUtf8(std::string(config) + "/Orvanta/VstrelZEN5.conf"));
        settings.WriteProfileInt(u"Settings", u"AskStartup", 1);
        settings.WriteProfileInt(u"Settings", u"CloseTray", 0);
    }
    CVistrelApp* app = GetVistrelApp();
    if (!app->InitInstance()) return 1;
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    if (!frame) return 1;
    // The picture alone: no empty document beside it.
    app->CloseAllDocuments(FALSE);
    Pump(300);
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 760);
    // The memory pane with a figure of no machine in particular: the picture
    // shows the program, not this machine. As a pane nobody updates it keeps it.
    if (CKitStatusBar* bar = frame->GetStatusBar(); bar && frame->GetMemoryPaneIndex() >= 0) {
        const int pane = frame->GetMemoryPaneIndex();
        UINT id = 0, style = 0;
        int width = 0;
        bar->GetPaneInfo(pane, id, style, width);
        bar->SetPaneInfo(pane, ID_SEPARATOR, style, width);
        bar->SetPaneText(pane, u"Mem: 4.00 GB");
        bar->FitPaneToText(pane);
    }
    const CString picture = WritePicture(home);
    if (picture.IsEmpty() || !app->OpenDocumentFile(picture)) {
        std::fprintf(stderr, "vistrel_program_picture: the picture did not open\n");
        return 1;
    }
    CVistrelView* view = nullptr;
    if (!PumpUntil([&] { return (view = dynamic_cast<CVistrelView*>(frame->GetActiveEditView())) != nullptr; }))
        return 1;
    CVistrelDoc* doc = view->GetDocument();
    if (!doc->EditMode) doc->ToggleEditMode();
    CDrawObject* current = nullptr;
    for (const auto& [file, x, y] : {std::tuple{"Highlight Box Red", 430, 250}, std::tuple{"Arrow Red", 300, 300},
                                     std::tuple{"Speech Bubble", 270, 40}})
        if (auto o = LibraryObject(file, x, y)) {
            current = o.get();
            doc->Objects.push_back(std::move(o));
        }
    view->SaveUndo();
    frame->ShowEditingTools(TRUE);
    if (current) view->SetCurrentObject(current);
    if (section >= 0)
        if (auto* palette = dynamic_cast<CStyleDlg*>(frame->GetPaneContent(ID_PANE_QUICK_PALETTE)))
            palette->SelectTab(section);
    view->Invalidate(FALSE);
    Pump(int(seconds * 1000));
    return 0;
}
