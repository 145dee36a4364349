// The main window's capture hot-keys on a real display: another program
// holds one of them, and the keys still free capture from anywhere, making
// a document first when none is open.
#include "../MainFrameFixture.h"

#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>

namespace {

std::vector<CString> g_boxes;
int RecordBox(const CString& text, const CString&, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

class CHotKeyViewDouble : public CView, public ICaptureViewLink {
    DECLARE_DYNCREATE(CHotKeyViewDouble)
public:
    using Clock = std::chrono::steady_clock;
    static std::vector<int> keys;
    // When the view was made and when the last capture reached it.
    static Clock::time_point made;
    static Clock::time_point captured;
    CHotKeyViewDouble() { made = Clock::now(); }
    void OnDraw(CDC*) override {}
    void OnCaptureHotKey(int id) override
    {
        captured = Clock::now();
        keys.push_back(id);
    }
    void ForwardRecorderCommand(int) override {}
    void ShowCapturedText() override {}
};
IMPLEMENT_DYNCREATE(CHotKeyViewDouble, CView)
std::vector<int> CHotKeyViewDouble::keys;
CHotKeyViewDouble::Clock::time_point CHotKeyViewDouble::made;
CHotKeyViewDouble::Clock::time_point CHotKeyViewDouble::captured;

class CHotKeyDocument : public CDocument {
    DECLARE_DYNCREATE(CHotKeyDocument)
};
IMPLEMENT_DYNCREATE(CHotKeyDocument, CDocument)

class HotKeyApp : public MainFrameTestApp {
public:
    HotKeyApp()
    {
        AddDocTemplate(new CMultiDocTemplate(IDR_VISTRELTYPE, RUNTIME_CLASS(CHotKeyDocument),
                                             RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CHotKeyViewDouble)));
    }
    ~HotKeyApp() override
    {
        CWnd* main = m_pMainWnd;
        m_pMainWnd = nullptr;
        if (main && main->m_hWnd)
            main->DestroyWindow();
        CloseAllDocuments(TRUE);
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override
    {
        if (nID == ID_FILE_NEW && nCode == CN_COMMAND) {
            if (!info)
                OnFileNew();
            return TRUE;
        }
        return MainFrameTestApp::OnCmdMsg(nID, nCode, pExtra, info);
    }
};

TEST(MainFrameHotKeys, AKeyHeldElsewhereIsToldAndClearedWhileTheOthersCaptureFromAnywhere)
{
    ASSERT_TRUE(VsXTestAvailable());
    // Another program holds Ctrl+Shift+2 (with and without the lock keys, as grabbers do).
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    const KeyCode two = XKeysymToKeycode(other, XK_2);
    for (const unsigned lock : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
        XGrabKey(other, two, ControlMask | ShiftMask | lock, root, False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    g_boxes.clear();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(&RecordBox);
    CHotKeyViewDouble::keys.clear();
    {
        HotKeyApp app;
        ASSERT_TRUE(app.Start());
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_NE(g_boxes[0].Find(u"Capture Window"), -1) << g_boxes[0].ToUtf8();
        EXPECT_EQ(app.GetProfileString(u"HotKeys", u"CHAR2", u"2"), u"");
        EXPECT_EQ(app.Frame()->GetHotKeyText(1), u"Not assigned");
        EXPECT_EQ(app.Frame()->GetHotKeyText(0), u"Ctrl + Shift + 1");

        // Ctrl+Shift+1 from the keyboard, whichever window has the focus.
        ASSERT_EQ(app.Frame()->GetActiveEditView(), nullptr);
        ASSERT_TRUE(VsXTestKey('1', kXTestControl | kXTestShift, 100));
        ASSERT_TRUE(VsXTestWaitUntil([] { return !CHotKeyViewDouble::keys.empty(); }, 5000));
        EXPECT_NE(app.Frame()->GetActiveEditView(), nullptr) << "File New made a document";
        EXPECT_EQ(CHotKeyViewDouble::keys, std::vector<int>{1005});
        // The capture waited 300 ms for the new view to settle.
        EXPECT_GE(CHotKeyViewDouble::captured - CHotKeyViewDouble::made, std::chrono::milliseconds(290));
    }
    VsSetMessageBoxHandler(previous);
    XCloseDisplay(other);
}

}  // namespace
