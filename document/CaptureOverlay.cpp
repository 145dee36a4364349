/*
 * Holds the current capture overlay and the remembered rectangle, with a plain ICaptureOverlay
 * standing in while none is set.
 */
#include "document/CaptureOverlay.h"

namespace {
ICaptureOverlay* g_overlay = nullptr;
CRect g_remembered{0, 0, 0, 0};
}

ICaptureOverlay& GetCaptureOverlay()
{
    static ICaptureOverlay cancelling;
    return g_overlay ? *g_overlay : cancelling;
}

void SetCaptureOverlay(ICaptureOverlay* overlay) { g_overlay = overlay; }

CRect GetRememberedCaptureRect() { return g_remembered; }

void SetRememberedCaptureRect(const CRect& rect) { g_remembered = rect; }
