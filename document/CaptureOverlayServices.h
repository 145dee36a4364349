#pragma once
// The full-screen capture overlay as the document reaches it. The document
// fills in what the overlay shows and how it picks, runs it modally and
// takes what it answers: the picked rectangle, the captured pixels and, in
// window mode, the window's text. The pixels stay in memory (24 bits, R, G,
// B, rows top-down, stride width x 3) and are handed over, not copied.
// The application installs the real overlay; without it every run answers
// Cancel, so nothing is captured.

#include "platform/framework/MessageBox.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <vector>

// What the document sets on the overlay before showing it.
struct CCaptureOverlaySetup {
    BOOL windowMode = FALSE;     // pick a window instead of a rectangle
    BOOL zoom = FALSE;           // show the zoom loupe
    BOOL maskWindow = FALSE;     // mask what lies outside the picked window
    BOOL includeCursor = FALSE;  // the pointer is drawn into the capture
    BOOL cursorShadow = FALSE;
    BOOL cursorRedGlow = FALSE;
    // A non-empty rectangle (screen pixels) finishes at once with it.
    CRect presetRect{0, 0, 0, 0};
    // Shown instead of the screen when not null: 24-bit R, G, B rows
    // top-down; it must outlive the run.
    const BYTE* image = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
};

// What the overlay answers after OK.
struct CCaptureOverlayResult {
    CRect rect{0, 0, 0, 0};    // the picked rectangle, screen pixels
    std::vector<BYTE> pixels;  // 24-bit R, G, B rows top-down, width x height
    int width = 0;
    int height = 0;
    CString windowText;  // window mode: the text of the captured window
};

class ICaptureOverlayServices {
public:
    virtual ~ICaptureOverlayServices() = default;
    // Shows the overlay modally; IDOK with the result filled, else IDCANCEL.
    virtual INT_PTR Run(const CCaptureOverlaySetup& setup, CCaptureOverlayResult& result) = 0;
};

// The capture rectangle remembered for the whole program (shared by all
// documents, empty at start): what "repeat last capture" falls back on.
CRect GetRememberedCaptureRect();
void SetRememberedCaptureRect(const CRect& rect);
