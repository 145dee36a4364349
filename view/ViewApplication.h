#pragma once
// What the canvas view takes from the application object: the capture
// settings it follows, the start page's texts, the print size, the screen
// colour picker, the texture registry, the frame files, the main window's
// zoom box and keys, new documents, and the report of missing textures. The
// application object installs itself when it is made; without it the view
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

class IViewApplication {
public:
    virtual ~IViewApplication() = default;

    // After a capture: the main window comes back, a balloon tells of a
    // captured text, the picture is saved to disk.
    virtual bool RestoresWindowAfterCapture() { return false; }
    virtual bool TellsOfCapturedText() { return false; }
    virtual bool SavesCapturesToDisk() { return false; }
    // The start page shows its help (1) or not (0); the keys of the five
    // capture hot-keys, index 0 to 4.
    virtual int StartPageHelp();
    virtual CString HotKeyText(int index)
    {
        (void)index;
        return u"Not assigned";
    }

    // The print size a whole-drawing print takes; false leaves choice as it is.
    virtual bool ReadPrintSize(PrintSizeChoice& choice)
    {
        (void)choice;
        return false;
    }

    // The screen colour picker from start; TRUE on OK. The last colour
    // picked and its screen point stay, also after Cancel.
    virtual BOOL PickScreenColor(COLORREF start)
    {
        (void)start;
        return FALSE;
    }
    virtual COLORREF LastPickedColor() { return 0; }
    virtual CPoint LastPickedPoint() { return CPoint(); }

    // Registers 24-bit pixels as a texture of this project only; its name,
    // empty when none was registered.
    virtual CString AddPastedTexture(const BYTE* pixels, int width, int height)
    {
        (void)pixels, (void)width, (void)height;
        return CString();
    }
    // The open frame files of animated textures.
    virtual CFBFCache& FrameCache();
    // Clears the lists of missing textures; reports what a load missed since.
    virtual void ClearMissingTextures() {}
    virtual void ReportMissingTextures() {}

    // The zoom in the main window's zoom boxes; the command of its key with
    // exactly these modifiers, -1 without one.
    virtual void SetZoomComboText(double zoom) { (void)zoom; }
    virtual int FindAcceleratorCommand(BOOL alt, BOOL ctrl, BOOL shift, UINT key) const
    {
        (void)alt, (void)ctrl, (void)shift, (void)key;
        return -1;
    }

    // A new document whose first bitmap object is a picture: the picture to
    // fill first (null: no new document can be had), then the document.
    virtual CDIBSection* NextDocumentPicture() { return nullptr; }
    virtual void OpenNewDocument() {}
    // A new document that edits a package object of the parent view's drawing.
    virtual void EditPackageInNewDocument(CView& parent, CDrawObject& package) { (void)parent, (void)package; }
};

// The installed application, or the fallback.
IViewApplication& GetViewApplication();
// Installs the application (null: the fallback) and answers the one it replaced.
IViewApplication* SetViewApplication(IViewApplication* application);
