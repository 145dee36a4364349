#pragma once
// The wait cursor over every window while a long operation runs.

#include "platform/windowing/CmdTarget.h"

// 1 shows the wait cursor (counted), -1 takes one away, 0 shows it again
// after something (a message box) restored the normal one. Off the UI thread
// this, CWaitCursor and the command targets' wait cursors do nothing.
void VsWaitCursor(int code);
// On the UI thread; worker threads never change it.
bool VsWaitCursorShown();

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
