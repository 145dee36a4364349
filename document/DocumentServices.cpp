/*
 * Collects the services the document code calls into one set and fills each null member with a
 * fallback defined here or in the headers. Setting passes through WithFallbacks, so callers of
 * GetDocumentServices use the members without null checks. The fallbacks may call back into the
 * installed set, as the texture count does.
 */
#include "document/DocumentServices.h"

#include "library/TextureBank.h"
#include "platform/desktop/Clipboard.h"
#include "platform/framework/ServiceFallback.h"
#include "raster/DIBSection.h"

namespace {

// Used while no dialogs are installed: every dialog answers Cancel and the
// loader loads nothing, so the commands change nothing.
class CCancellingCanvasDialogs : public ICanvasDialogServices {
public:
    // False tells the caller to ignore the reference arguments, which stay as they were passed in.
    bool EditGuidelines(CString&, CString&, int&, int&) override { return false; }
    StaticCanvasAnswer SetStaticCanvasSize(CSize&) override { return CANVAS_CANCEL; }
    bool AnimationSize(int&, int&, CSize&) override { return false; }
    bool LoadImageFile(CDIBSection&) override { return false; }
};

// Used while no overlay is installed: there is no screen to pick from.
class CCancellingOverlay : public ICaptureOverlayServices {
public:
    // The result is left unfilled, so callers must check for IDCANCEL before reading it.
    INT_PTR Run(const CCaptureOverlaySetup&, CCaptureOverlayResult&) override { return IDCANCEL; }
};

// The desktop services' clipboard, used while no other is installed.
class CDesktopClipboard : public IDocumentClipboardServices {
public:
    BOOL Open(HWND owner) override { return CClipboard::Open(owner); }
    BOOL Close() override { return CClipboard::Close(); }
    BOOL Empty() override { return CClipboard::Empty(); }
    HGLOBAL Set(UINT format, HGLOBAL data) override { return CClipboard::Set(format, data); }
    HGLOBAL Get(UINT format) override { return CClipboard::Get(format); }
    BOOL IsFormatAvailable(UINT format) override { return CClipboard::IsFormatAvailable(format); }
};

// Stands in for the application object; its capture list lives as long as this object and is not
// written anywhere.
class CNoApplication : public IDocumentApplicationServices {
public:
    bool SendsCapturesToClipboard() override { return true; }
    CStringList& RecentCaptures() override { return m_recent; }
    // Goes through the installed set rather than CNoProgram, so a real program state is counted
    // even while the application is missing.
    int TextureCount() override { return GetDocumentServices().programState->TextureBank().GetCount(); }
    bool AskAndLoadImage(CDIBSection&) override { return false; }
    void AskPrintOptions(int, int, CDIBSection&) override {}

private:
    CStringList m_recent;
};

// Holds program state in plain members. The int& getters expose those members directly, so a value
// written by one caller is seen by the next.
class CNoProgram : public IProgramStateServices {
public:
    CTextureBank& TextureBank() override { return m_textures; }
    CString ProjectHeader() override { return u"VUREVOZ5"; }
    bool ProjectCarriesPreview() override { return true; }
    int& FreeformInput() override { return m_freeform; }
    int& TabletPressure() override { return m_tablet; }
    int& ShowsCapturedText() override { return m_showText; }
    DocumentHandOver NextDocument() override
    {
        // Nothing here changes the window, id or pointers from their zero and null defaults.
        return {m_callerWindow, m_packageId, m_packageParentView, m_packageObject, m_firstPicture};
    }

private:
    CTextureBank m_textures;
    int m_freeform = 0;
    int m_tablet = 0;
    int m_showText = 1;
    int64_t m_callerWindow = 0;
    int32_t m_packageId = 0;
    CView* m_packageParentView = nullptr;
    CDrawObject* m_packageObject = nullptr;
    CDIBSection m_firstPicture;
};

// Works on a copy, member by member: a set with just a clipboard keeps it and gains seven
// fallbacks. A member added to DocumentServices needs its line here, or it can reach callers as
// null.
DocumentServices WithFallbacks(DocumentServices services)
{
    services.shell = ServiceOrFallback<CSilentDocumentShell>(services.shell);
    services.application = ServiceOrFallback<CNoApplication>(services.application);
    services.programState = ServiceOrFallback<CNoProgram>(services.programState);
    services.canvasDialogs = ServiceOrFallback<CCancellingCanvasDialogs>(services.canvasDialogs);
    services.captureOverlay = ServiceOrFallback<CCancellingOverlay>(services.captureOverlay);
    services.captureSwitch = ServiceOrFallback<CViewlessCaptureSwitch>(services.captureSwitch);
    services.clipboard = ServiceOrFallback<CDesktopClipboard>(services.clipboard);
    services.exports = ServiceOrFallback<CCanvasExportHost>(services.exports);
    return services;
}

using CInstalled = CFloorServices<DocumentServices, WithFallbacks>;

}  // namespace

// Replaces the whole set. To change one service, start from a copy of the current set, since a
// null member gets its fallback, not the earlier service.
DocumentServices SetDocumentServices(const DocumentServices& services) { return CInstalled::Set(services); }

const DocumentServices& GetDocumentServices() { return CInstalled::Get(); }
