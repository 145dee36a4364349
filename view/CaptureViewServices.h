#pragma once
// What the main window asks of the active document window's view: the
// capture hot-keys, the screen recorder's keys and the status balloon's
// click. The canvas view implements it.

class ICaptureViewServices {
public:
    virtual ~ICaptureViewServices() = default;
    // Hot-key 1005 to 1009: starts the capture it stands for.
    virtual void OnCaptureHotKey(int hotKeyId) = 0;
    // Hot-key 33380 or 33381 of the screen recorder.
    virtual void ForwardRecorderCommand(int hotKeyId) = 0;
    // The user clicked the status balloon: the captured text opens.
    virtual void ShowCapturedText() = 0;
};
