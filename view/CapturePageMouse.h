#pragma once
// The mouse over the capture page. A press on the output image arms a drag;
// when the pointer then leaves the window the document saves the output into
// the per-user "droptemp" folder and the file is offered to other programs as
// a list of file URIs. A drag that nobody takes deletes its file again. A
// press on the start page's buttons runs their Settings commands.

#include "platform/desktop/DragDrop.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

class CVistrelView;

class CapturePageMouse {
public:
    explicit CapturePageMouse(CVistrelView& view) : view(view) {}
    CapturePageMouse(const CapturePageMouse&) = delete;
    CapturePageMouse& operator=(const CapturePageMouse&) = delete;

    void Press(UINT flags, CPoint point);
    void Move(UINT flags, CPoint point);
    void Release(UINT flags, CPoint point);
    // The pointer is over the output image of an armed drag.
    bool HandCursor() const { return handCursor; }
    // Drags another program took.
    int DragOutCount() const { return dragOutCount; }
    bool Armed() const { return armed; }

private:
    // The first free "ddimage<n>" of the per-user "droptemp" folder.
    CString NextDragOutPath(int& number);
    void DragOutOutputImage(UINT flags, CPoint point);

    CVistrelView& view;
    COleDataSource fileDragSource;
    CString dragOutFile;
    int dragOutCount = 0;
    bool armed = false;
    bool handCursor = false;
};
