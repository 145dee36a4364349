#pragma once
// What the "Drag and Drop Tray" asks of the canvas view it drags out of:
// whether it edits a drawing or shows a capture, whether there is anything
// to drag, and the file to drag. The canvas view implements it.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

class IDragOutServices {
public:
    virtual ~IDragOutServices() = default;
    // The view's window; null once it is gone.
    virtual HWND GetViewHwnd() const = 0;
    // Non-zero when the view edits a drawing, zero when it shows a capture.
    virtual int IsEditMode() const = 0;
    // The drawing has objects, or the capture has a picture.
    virtual bool HasContent() const = 0;
    // The file: 0 PNG, 1 SVG, 2 Illustrator (a capture is always a PNG);
    // empty when there is nothing to write or the write failed.
    virtual CString MakeDragOutFile(int kind) = 0;
};
