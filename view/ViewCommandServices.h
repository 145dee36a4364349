#pragma once
// What the canvas view's commands ask of windows that other parts of the
// program build: the Quick Note text dialog, the screen recorder, the Fine
// Print dialog, the drag-and-drop tray, the object library's folder and the
// texture-animation dialog. The program installs them at start
// (view/ViewServices.h); without them the dialogs answer Cancel, no recorder
// opens and no tray shows; the texture animation runs the view's own.

#include "platform/framework/MessageBox.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/gdi/GdiTypes.h"
#include "view/FinePrintSettings.h"
#include "view/RecorderHandOverServices.h"

class CDIBSection;
class CScreenRecorderDlg;
class CVistrelView;
class CWnd;
template <class T>
class OwnedWindow;

// The quick note's text and font, as the text dialog edits them.
struct QuickNoteValues {
    CString text;
    int bold = 0;
    int italic = 0;
    double size = 11;
    int align = 0;
    LOGFONT font{};
};

class IViewCommandServices {
public:
    // The Fine Print dialog's "Repeat Last" button: print the previous render again.
    static constexpr int kRepeatLast = 1001;

    virtual ~IViewCommandServices() = default;
    // The text dialog on the values; IDOK when confirmed (the values then
    // hold the user's), any other answer otherwise (the text as left in it).
    virtual int RunQuickNoteDialog(CWnd* parent, QuickNoteValues& values) = 0;
    // The recorder window: made and shown by the installed recorder hand-over.
    virtual HWND CreateScreenRecorder(CVistrelView& view, int frameRate, OwnedWindow<CScreenRecorderDlg>& holder) = 0;
    virtual void ShowScreenRecorder(CScreenRecorderDlg& recorder) = 0;
    // The "Fine Print (MegaRender)" dialog on the rendered drawing: IDOK
    // (print, settings stored back), kRepeatLast, or IDCANCEL.
    virtual int RunFinePrintDialog(CWnd* parent, const CDIBSection& image, FinePrintSettings& settings) = 0;
    // Shows the drag-and-drop tray bound to the view, its buttons laid out for the mode.
    virtual void ShowDragDropTray(CVistrelView& view, BOOL editMode) = 0;
    // The main window's object library pane lets the user pick another
    // library folder ("Browse to Object Library") and lists it.
    virtual void BrowseObjectLibrary(CWnd& mainWindow) = 0;
    // The texture-animation dialog for an object's track; 0 for the view's
    // current object (CVistrelView::AnimateTexture).
    virtual void EditTextureAnimation(CVistrelView& view, int trackId) = 0;
};

// The services used while none are installed (and the base of doubles that
// answer only some calls): every dialog answers Cancel, no tray shows and no
// library is browsed; the recorder and the texture animation are the view's own.
class CViewOnlyCommandServices : public IViewCommandServices {
public:
    int RunQuickNoteDialog(CWnd*, QuickNoteValues&) override { return IDCANCEL; }
    HWND CreateScreenRecorder(CVistrelView& view, int frameRate, OwnedWindow<CScreenRecorderDlg>& holder) override;
    void ShowScreenRecorder(CScreenRecorderDlg& recorder) override;
    int RunFinePrintDialog(CWnd*, const CDIBSection&, FinePrintSettings&) override { return IDCANCEL; }
    void ShowDragDropTray(CVistrelView&, BOOL) override {}
    void BrowseObjectLibrary(CWnd&) override {}
    void EditTextureAnimation(CVistrelView& view, int trackId) override;
};
