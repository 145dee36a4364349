/*
 * Keeps one capture rectangle for the whole program, passed out as a copy.
 */
#include "document/CaptureOverlayServices.h"

namespace {

CRect g_remembered{0, 0, 0, 0};

}  // namespace

CRect GetRememberedCaptureRect() { return g_remembered; }

void SetRememberedCaptureRect(const CRect& rect) { g_remembered = rect; }
