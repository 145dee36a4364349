#include "document/CaptureOverlayServices.h"

namespace {

ICaptureOverlayServices* g_overlay = nullptr;
CRect g_remembered{0, 0, 0, 0};

// Used while no overlay is installed: there is no screen to pick from.
class CCancellingOverlay : public ICaptureOverlayServices {
public:
    INT_PTR Run(const CCaptureOverlaySetup&, CCaptureOverlayResult&) override { return IDCANCEL; }
};

} // namespace

ICaptureOverlayServices& GetCaptureOverlayServices()
{
    static CCancellingOverlay cancelling;
    return g_overlay ? *g_overlay : cancelling;
}

void SetCaptureOverlayServices(ICaptureOverlayServices* overlay) { g_overlay = overlay; }

CRect GetRememberedCaptureRect() { return g_remembered; }

void SetRememberedCaptureRect(const CRect& rect) { g_remembered = rect; }
