#pragma once
// What the frame's tests set or read at once that a person reaches only by a
// longer way (a hot-key waiting for its document, the tray choice without the
// settings dialog). The frame names this class its friend: the tests need no
// public field to do it.

#include "app/MainFrame.h"

class MainFrameTestAccess {
public:
    explicit MainFrameTestAccess(CMainFrame& frame) : frame(frame) {}
    int PendingHotKey() const { return frame.m_nPendingHotKey; }
    void SetPendingHotKey(int id) { frame.m_nPendingHotKey = id; }
    UINT PendingCapture() const { return frame.m_nPendingCapture; }
    int CloseToTray() const { return frame.m_bCloseToTray; }
    void SetCloseToTray(int closeToTray) { frame.m_bCloseToTray = closeToTray; }

private:
    CMainFrame& frame;
};
