#pragma once
// What the canvas view takes from the application object: the capture
// settings it follows, the start page's texts, the print size, the screen
// colour picker, the texture registry, the frame files, the main window's
// zoom box and keys, new documents, and the report of missing textures. The
// application object is installed at start (view/ViewServices.h); without
// it the view
// works as the program would without its settings, its main window and its
// dialogs: nothing is saved, restored, picked or opened.

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

class CDIBSection;
class CDrawObject;
class CFBFCache;
class CView;
struct PrintSizeChoice;

class IViewApplicationServices {
public:
    virtual ~IViewApplicationServices() = default;

    // After a capture: the main window comes back, a balloon tells of a
    // captured text, the picture is saved to disk.
    virtual bool RestoresWindowAfterCapture() = 0;
    virtual bool TellsOfCapturedText() = 0;
    virtual bool SavesCapturesToDisk() = 0;
    // The start page shows its help (1) or not (0); the keys of the five
    // capture hot-keys, index 0 to 4.
    virtual int StartPageHelp() = 0;
    virtual CString HotKeyText(int index) = 0;

    // The print size a whole-drawing print takes; false leaves choice as it is.
    virtual bool ReadPrintSize(PrintSizeChoice& choice) = 0;

    // The screen colour picker from start; TRUE on OK. The last colour
    // picked and its screen point stay, also after Cancel.
    virtual BOOL PickScreenColor(COLORREF start) = 0;
    virtual COLORREF LastPickedColor() = 0;
    virtual CPoint LastPickedPoint() = 0;

    // Registers 24-bit pixels as a texture of this project only; its name,
    // empty when none was registered.
    virtual CString AddPastedTexture(const BYTE* pixels, int width, int height) = 0;
    // The open frame files of animated textures.
    virtual CFBFCache& FrameCache() = 0;
    // Clears the lists of missing textures; reports what a load missed since.
    virtual void ClearMissingTextures() = 0;
    virtual void ReportMissingTextures() = 0;

    // The zoom in the main window's zoom boxes; the command of its key with
    // exactly these modifiers, -1 without one.
    virtual void SetZoomComboText(double zoom) = 0;
    virtual int FindAcceleratorCommand(BOOL alt, BOOL ctrl, BOOL shift, UINT key) const = 0;

    // A new document whose first bitmap object is a picture: the picture to
    // fill first (null: no new document can be had), then the document.
    virtual CDIBSection* NextDocumentPicture() = 0;
    virtual void OpenNewDocument() = 0;
    // A new document that edits a package object of the parent view's drawing.
    virtual void EditPackageInNewDocument(CView& parent, CDrawObject& package) = 0;
};

// The application used while none is installed (and the base of doubles
// that answer only some calls): nothing is saved, restored, picked or opened;
// the start page's help follows the profile and frame files are kept here.
class CNoViewApplication : public IViewApplicationServices {
public:
    int StartPageHelp() override;
    CFBFCache& FrameCache() override;
    bool RestoresWindowAfterCapture() override { return false; }
    bool TellsOfCapturedText() override { return false; }
    bool SavesCapturesToDisk() override { return false; }
    CString HotKeyText(int) override { return u"Not assigned"; }
    bool ReadPrintSize(PrintSizeChoice&) override { return false; }
    BOOL PickScreenColor(COLORREF) override { return FALSE; }
    COLORREF LastPickedColor() override { return 0; }
    CPoint LastPickedPoint() override { return CPoint(); }
    CString AddPastedTexture(const BYTE*, int, int) override { return CString(); }
    void ClearMissingTextures() override {}
    void ReportMissingTextures() override {}
    void SetZoomComboText(double) override {}
    int FindAcceleratorCommand(BOOL, BOOL, BOOL, UINT) const override { return -1; }
    CDIBSection* NextDocumentPicture() override { return nullptr; }
    void OpenNewDocument() override {}
    void EditPackageInNewDocument(CView&, CDrawObject&) override {}
};
