#pragma once
// The main window with documents whose view stands in for the canvas view:
// it records the hot-keys, capture commands, recorder keys and balloon clicks the frame hands
// it, and when. File New makes such a document.

#include "MainFrameFixture.h"

#include <chrono>

class CCaptureViewDouble : public CView, public ICaptureViewServices {
    DECLARE_DYNCREATE(CCaptureViewDouble)
public:
    using Clock = std::chrono::steady_clock;
    CCaptureViewDouble();
    void OnDraw(CDC*) override {}
    void OnCaptureHotKey(int id) override;
    // Recorded as the negative id.
    void ForwardRecorderCommand(int id) override;
    void ShowCapturedText() override;
    // A capture command from a menu, recorded as its id.
    BOOL OnCaptureCommand(UINT id);

    // What every view of the kind was handed, in order.
    static std::vector<int> keys;
    static int capturedTextShown;
    // When the last view was made and when a capture last reached one.
    static Clock::time_point made;
    static Clock::time_point captured;
    static void Reset();
    DECLARE_MESSAGE_MAP()
};

// A document window's view that takes no capture keys.
class CPlainViewDouble : public CView {
    DECLARE_DYNCREATE(CPlainViewDouble)
public:
    void OnDraw(CDC*) override {}
};

class DocumentFrameTestApp : public MainFrameTestApp {
public:
    explicit DocumentFrameTestApp(bool captureViews = true);
    ~DocumentFrameTestApp() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;
};
