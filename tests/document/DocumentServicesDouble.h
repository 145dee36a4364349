#pragma once
// The document floor's services of a test's own, standing in for the program
// while it lives: neutral answers (a silent shell, dialogs and an overlay
// that answer Cancel, captures without a view, a clipboard that holds
// nothing, no export steps, the program's state kept here) that a test's
// double overrides. It puts back what was installed before.
// SwapDocumentService puts one service of a test's in place instead.

#include "document/DocumentServices.h"
#include "library/TextureBank.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"
#include "tests/common/SwapService.h"

class DocumentServicesDouble : public CSilentDocumentShell,
                               public IDocumentApplicationServices,
                               public IProgramStateServices,
                               public ICanvasDialogServices,
                               public ICaptureOverlayServices,
                               public CViewlessCaptureSwitch,
                               public IDocumentClipboardServices,
                               public IDocumentExportServices {
public:
    DocumentServicesDouble() : m_previous(SetDocumentServices({this, this, this, this, this, this, this, this})) {}
    ~DocumentServicesDouble() override { SetDocumentServices(m_previous); }
    DocumentServicesDouble(const DocumentServicesDouble&) = delete;
    DocumentServicesDouble& operator=(const DocumentServicesDouble&) = delete;

    bool SendsCapturesToClipboard() override { return true; }
    CStringList& RecentCaptures() override { return recentCaptures; }
    int TextureCount() override { return textures.GetCount(); }
    bool AskAndLoadImage(CDIBSection&) override { return false; }
    void AskPrintOptions(int, int, CDIBSection&) override {}

    CTextureBank& TextureBank() override { return textures; }
    CString ProjectHeader() override { return u"VUREVOZ5"; }
    bool ProjectCarriesPreview() override { return true; }
    int& FreeformInput() override { return freeform; }
    int& TabletPressure() override { return tablet; }
    int& ShowsCapturedText() override { return showText; }
    DocumentHandOver NextDocument() override
    {
        return {callerWindow, packageId, packageParentView, packageObject, firstPicture};
    }

    bool EditGuidelines(CString&, CString&, int&, int&) override { return false; }
    StaticCanvasAnswer SetStaticCanvasSize(CSize&) override { return CANVAS_CANCEL; }
    bool AnimationSize(int&, int&, CSize&) override { return false; }
    bool LoadImageFile(CDIBSection&) override { return false; }

    INT_PTR Run(const CCaptureOverlaySetup&, CCaptureOverlayResult&) override { return IDCANCEL; }

    BOOL Open(HWND) override { return FALSE; }
    BOOL Close() override { return TRUE; }
    BOOL Empty() override { return FALSE; }
    HGLOBAL Set(UINT, HGLOBAL) override { return nullptr; }
    HGLOBAL Get(UINT) override { return nullptr; }
    BOOL IsFormatAvailable(UINT) override { return FALSE; }

    void StopPlayback(CVistrelDoc&) override {}
    void ClearCurrentObject(CVistrelDoc&, bool) override {}
    void RunAnimationExport(CAnimationExportValues&) override {}

    CStringList recentCaptures;
    CTextureBank textures;
    int freeform = 0;
    int tablet = 0;
    int showText = 1;
    int64_t callerWindow = 0;
    int32_t packageId = 0;
    CView* packageParentView = nullptr;
    CDrawObject* packageObject = nullptr;
    CDIBSection firstPicture;

private:
    DocumentServices m_previous;
};

template <class Interface>
Interface* SwapDocumentService(Interface* DocumentServices::*member, typename SwapServiceSame<Interface>::Type* service)
{
    return SwapService(SetDocumentServices, GetDocumentServices, member, service);
}
