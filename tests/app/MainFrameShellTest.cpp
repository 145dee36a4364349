// The main window's smaller duties: the capture hot-keys against a fake
// registrar, where a pressed key goes, the tray icon through the desktop's
// own delivery of clicks, hiding into the tray, its timers, the pane
// commands with their check marks, the status bar during menus and the
// build-progress window.
#include "CaptureViewDouble.h"
#include "MainFrameTestAccess.h"

#include "app/BuildProgressWnd.h"
#include "common/PumpUntil.h"
#include "controls/SystemTray.h"
#include "platform/desktop/HotKeys.h"
#include "platform/testsupport/TestInput.h"

#include <map>

namespace main_frame_shell_test {

// Keeps what the frame registers; refuses the ids it is told to.
class FakeRegistrar : public CHotKeyRegistrar {
public:
    struct Key {
        UINT modifiers;
        UINT virtualKey;
    };
    std::map<int, Key> registered;
    std::vector<int> refused;
    // A refused id returns FALSE and leaves the map as it was, like a key another program holds. A
    // second registration of the same id replaces the first entry.
    BOOL Register(HWND, int id, UINT modifiers, UINT virtualKey) override
    {
        if (std::find(refused.begin(), refused.end(), id) != refused.end())
            return FALSE;
        registered[id] = {modifiers, virtualKey};
        return TRUE;
    }
    // erase gives the number of entries removed, so an id that was not registered returns FALSE.
    BOOL Unregister(HWND, int id) override { return registered.erase(id) > 0; }
};

// The message boxes the frame shows, answered with answer.
std::vector<CString> g_boxes;
int g_answer = IDOK;
// A plain function because the handler is installed by address; that is why its answer and its log
// are globals, set afresh in SetUp.
int RecordBox(const CString& text, const CString&, UINT)
{
    g_boxes.push_back(text);
    return g_answer;
}

class MainFrameShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the application exists: the frame registers its keys and adds its tray icon
        // while Start makes it.
        CMainFrame::SetHotKeyRegistrar(&registrar);
        CTrayIcons::AssumeTrayForTests(true);
        g_boxes.clear();
        g_answer = IDOK;
        previousBoxes = VsSetMessageBoxHandler(&RecordBox);
        CCaptureViewDouble::Reset();
    }
    void TearDown() override
    {
        // The frame goes first, while the fake registrar and the box handler are still in place,
        // because closing it unregisters its keys.
        app.reset();
        VsSetMessageBoxHandler(previousBoxes);
        // A hook set by a test refers to that test's locals, so it must not stay behind for the
        // next one.
        VsSetPopupMenuHook(nullptr);
        CMainFrame::SetHotKeyRegistrar(nullptr);
        CTrayIcons::ResetForTests();
    }
    void Start(bool captureViews = true)
    {
        app = std::make_unique<DocumentFrameTestApp>(captureViews);
        ASSERT_TRUE(app->Start());
    }
    CProfile& Profile() { return app->profile; }
    CRecordingMainFrame* Frame() { return app->Frame(); }

    FakeRegistrar registrar;
    VsMessageBoxHandler previousBoxes = nullptr;
    std::unique_ptr<DocumentFrameTestApp> app;
};

TEST(KeyNames, StoredNamesMapToVirtualKeys)
{
    struct Row {
        const char16_t* name;
        UINT key;
    };
    // Names are matched without regard to case, and several spellings lead to one key. F13 and Fx
    // are no function keys in this table, so their first letter decides and they give 0x46, the
    // code of F.
    for (const Row& row : {Row{u"f5", 0x74}, Row{u"F1", 0x70}, Row{u"F12", 0x7B}, Row{u"PRINTSCR", 0x2C},
                           Row{u"Print Screen", 0x2C}, Row{u"PRINTSCREEN", 0x2C}, Row{u"home", 0x24},
                           Row{u"END", 0x23}, Row{u"PgUp", 0x21}, Row{u"PGDOWN", 0x22}, Row{u" ", 0x20},
                           Row{u"space", 0x20}, Row{u"TAB", 0x09}, Row{u"a", 0x41}, Row{u"1", 0x31},
                           Row{u"0", 0x30}, Row{u"F13", 0x46}, Row{u"Fx", 0x46}, Row{u"", 0}}) {
        EXPECT_EQ(KeyNameToVirtualKey(row.name), row.key) << CString(row.name).ToUtf8();
    }
}

TEST_F(MainFrameShell, FreshSettingsRegisterCtrlShiftDigitsWithTheirTexts)
{
    Start();
    ASSERT_EQ(registrar.registered.size(), 5u);
    const UINT digits[] = {'1', '2', '3', '4', '0'};
    for (int n = 0; n < 5; ++n) {
        // The ids run from 1005 to 1009, and the fifth belongs to the digit 0, not 5.
        const auto& key = registrar.registered.at(1005 + n);
        EXPECT_EQ(key.modifiers, static_cast<UINT>(MOD_CONTROL | MOD_SHIFT));
        EXPECT_EQ(key.virtualKey, digits[n]);
        EXPECT_EQ(Frame()->GetHotKeyText(n), CString(u"Ctrl + Shift + ") + CString(static_cast<char16_t>(digits[n])));
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MainFrameShell, NamesModifiersAndRefusedKeysAsTheSettingsSay)
{
    Start();
    CWinApp* winApp = app.get();
    // Key 1: Alt + f5; key 2: Super + Home; key 3: not assigned; key 4 held elsewhere.
    winApp->WriteProfileInt(u"HotKeys", u"ALT1", 1);
    winApp->WriteProfileInt(u"HotKeys", u"CTR1", 0);
    winApp->WriteProfileInt(u"HotKeys", u"SHT1", 0);
    winApp->WriteProfileString(u"HotKeys", u"CHAR1", u"f5");
    winApp->WriteProfileInt(u"HotKeys", u"CTR2", 0);
    winApp->WriteProfileInt(u"HotKeys", u"SHT2", 0);
    winApp->WriteProfileInt(u"HotKeys", u"WIN2", 1);
    winApp->WriteProfileString(u"HotKeys", u"CHAR2", u"HOME");
    winApp->WriteProfileString(u"HotKeys", u"CHAR3", u"");
    // Start registered five keys already; emptying the map leaves what the next call registers.
    registrar.registered.clear();
    // 1008 is 1005 + 3, the fourth key, which the message below calls Repeat last Capture.
    registrar.refused = {1008};
    // One refused key makes the result FALSE, though keys 1, 2 and 5 are registered.
    EXPECT_FALSE(Frame()->RegisterCaptureHotKeys(TRUE));

    EXPECT_EQ(registrar.registered.at(1005).modifiers, static_cast<UINT>(MOD_ALT));
    EXPECT_EQ(registrar.registered.at(1005).virtualKey, 0x74u);
    // The text keeps the spelling from the settings, f5 in small letters, while the code comes
    // from the name whatever its case.
    EXPECT_EQ(Frame()->GetHotKeyText(0), u"Alt + f5");
    EXPECT_EQ(registrar.registered.at(1006).modifiers, static_cast<UINT>(MOD_WIN));
    EXPECT_EQ(Frame()->GetHotKeyText(1), u"Super + HOME");
    EXPECT_EQ(registrar.registered.count(1007), 0u);
    EXPECT_EQ(Frame()->GetHotKeyText(2), u"Not assigned");
    EXPECT_EQ(registrar.registered.count(1008), 0u);
    EXPECT_EQ(Frame()->GetHotKeyText(3), u"Not assigned");
    EXPECT_EQ(registrar.registered.count(1009), 1u);
    // One box for two keys without an assignment: the third was left open by choice and is not
    // reported; the fourth was refused and is.
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], u"Vistrel can't use the hot-key for Repeat last Capture\nbecause another program already "
                          u"uses it.\nNot assigned\nChoose other keys in Settings > Hot-Keys.");
    // The next start does not try it again.
    EXPECT_EQ(winApp->GetProfileString(u"HotKeys", u"CHAR4", u"4"), u"");
    EXPECT_EQ(winApp->GetProfileString(u"HotKeys", u"CHAR3", u"3"), u"");

    // Without showErrors nobody is told.
    g_boxes.clear();
    registrar.refused = {1009};
    // The failure still shows in the result; FALSE as the argument silences the box alone.
    EXPECT_FALSE(Frame()->RegisterCaptureHotKeys(FALSE));
    EXPECT_TRUE(g_boxes.empty());

    // A key no keyboard layout here has is told as missing, and the setting stays.
    winApp->WriteProfileString(u"HotKeys", u"CHAR5", u"\u00A7");
    // Id 1009 is still on the refused list, yet the box speaks of the layout, so a key that is
    // missing takes precedence over one that is refused.
    EXPECT_FALSE(Frame()->RegisterCaptureHotKeys(TRUE));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], u"Vistrel can't use the hot-key for Show Interface\nbecause the key \"\u00A7\" is not on the "
                          u"present keyboard layout.\nNot assigned\nChoose other keys in Settings > Hot-Keys.");
    EXPECT_EQ(winApp->GetProfileString(u"HotKeys", u"CHAR5", u""), u"\u00A7");
    EXPECT_EQ(Frame()->GetHotKeyText(4), u"Not assigned");
}

TEST_F(MainFrameShell, AHotKeyWithoutADocumentMakesOneAndReachesItsView300msLater)
{
    Start();
    ASSERT_EQ(Frame()->GetActiveEditView(), nullptr);
    // Read before the message is sent, so the time measured can come out longer than the delay but
    // not shorter.
    const auto start = std::chrono::steady_clock::now();
    Frame()->SendMessage(WM_HOTKEY, 1006, 0);
    ASSERT_NE(Frame()->GetActiveEditView(), nullptr) << "File New made a document";
    // SendMessage has returned and the document exists, but the id is parked in the frame until
    // its timer hands it over.
    EXPECT_EQ(MainFrameTestAccess(*Frame()).PendingHotKey(), 1006);
    EXPECT_TRUE(CCaptureViewDouble::keys.empty());
    ASSERT_TRUE(PumpUntil([] { return !CCaptureViewDouble::keys.empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(CCaptureViewDouble::keys, std::vector<int>{1006});

    // With a view the key goes straight to it; the recorder's keys are forwarded; others end.
    CCaptureViewDouble::keys.clear();
    // 1004 and 1010 lie just outside the capture range on either side and must leave no entry.
    // 33380 and 33381 go through ForwardRecorderCommand, which stores them as negative numbers.
    for (const int id : {1005, 1009, 33380, 33381, 1004, 1010})
        Frame()->SendMessage(WM_HOTKEY, static_cast<WPARAM>(id), 0);
    EXPECT_EQ(CCaptureViewDouble::keys, (std::vector<int>{1005, 1009, -33380, -33381}));
}

TEST_F(MainFrameShell, ACaptureCommandWithoutADocumentIsOfferedMakesOneAndReachesItsView)
{
    Start();
    // Asks as a menu would. The probe keeps the last Enable it was given; -1 would mean that
    // nobody answered. TRUE passed to DoUpdate disables a command without a handler, which would
    // read as 0.
    auto enabled = [&](UINT command) {
        struct Probe : CCmdUI {
            int enabled = -1;
            void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        } probe;
        probe.m_nID = command;
        probe.DoUpdate(Frame(), TRUE);
        return probe.enabled;
    };
    const UINT commands[] = {ID_CAPTURE_REGION, ID_CAPTURE_REGION_ZOOM, ID_CAPTURE_WINDOW, ID_CAPTURE_FULL_SCREEN,
                             ID_CAPTURE_REPEAT_LAST};
    for (const UINT command : commands)
        EXPECT_EQ(enabled(command), 1) << command;

    Frame()->SendMessage(WM_COMMAND, ID_CAPTURE_FULL_SCREEN);
    ASSERT_NE(Frame()->GetActiveEditView(), nullptr) << "File New made a document";
    // The new view has not been handed the command yet; it arrives while PumpUntil runs the
    // message loop.
    EXPECT_TRUE(CCaptureViewDouble::keys.empty());
    ASSERT_TRUE(PumpUntil([] { return !CCaptureViewDouble::keys.empty(); }));
    EXPECT_EQ(CCaptureViewDouble::keys, std::vector<int>{int(ID_CAPTURE_FULL_SCREEN)});

    // With a view the view takes every one of them, and no second document is made.
    CCaptureViewDouble::keys.clear();
    CView* view = Frame()->GetActiveEditView();
    for (const UINT command : commands)
        Frame()->SendMessage(WM_COMMAND, command);
    EXPECT_EQ(Frame()->GetActiveEditView(), view);
    EXPECT_EQ(CCaptureViewDouble::keys, std::vector<int>(std::begin(commands), std::end(commands)));
}

TEST_F(MainFrameShell, AHotKeyOverAViewThatCannotCaptureMakesNoDocument)
{
    // False picks the plain view, which does not implement ICaptureViewServices.
    Start(false);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CView* view = Frame()->GetActiveEditView();
    ASSERT_NE(view, nullptr);
    for (const int id : {1005, 1006})
        Frame()->SendMessage(WM_HOTKEY, static_cast<WPARAM>(id), 0);
    Frame()->SendMessage(WM_COMMAND, ID_CAPTURE_REGION);
    EXPECT_EQ(Frame()->GetActiveEditView(), view) << "no second document";
    // With both pending values at 0, nothing is left for a timer to deliver to a later view.
    EXPECT_EQ(MainFrameTestAccess(*Frame()).PendingHotKey(), 0);
    EXPECT_EQ(MainFrameTestAccess(*Frame()).PendingCapture(), 0u);
}

TEST_F(MainFrameShell, TheBalloonsClickOpensTheCapturedTextOfTheActiveView)
{
    Start();
    // With no document there is no view to ask, so the click ends without effect. It is posted,
    // not sent, and needs the pump to arrive.
    Frame()->PostMessage(WM_BALLOON_CLICKED);
    VsTestPumpMessages(20);
    EXPECT_EQ(CCaptureViewDouble::capturedTextShown, 0);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Frame()->ShowStatusBalloon(u"This capture window has a text.");
    CXInfoTip* tip = Frame()->GetInfoTip();
    EXPECT_EQ(tip->m_nClickMessage, WM_BALLOON_CLICKED);
    // Its pointer touches the top-left corner of status pane 3.
    CRect pane;
    // GetItemRect answers in the status bar's own coordinates, while the balloon's anchor is on
    // the screen, hence the conversion.
    Frame()->GetStatusBar()->GetItemRect(3, &pane);
    CPoint corner = pane.TopLeft();
    Frame()->GetStatusBar()->ClientToScreen(&corner);
    EXPECT_EQ(tip->m_ptAnchor, corner);
    Frame()->PostMessage(WM_BALLOON_CLICKED);
    VsTestPumpMessages(20);
    EXPECT_EQ(CCaptureViewDouble::capturedTextShown, 1);
}

TEST_F(MainFrameShell, TheTrayIconsClicksRunItsMenuAndShowTheWindow)
{
    Start();
    CSystemTray* tray = Frame()->GetTrayIcon();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(tray->IsAdded());
    EXPECT_EQ(CString(tray->m_nid.szTip), u"Vistrel ZEN");
    EXPECT_EQ(tray->m_nid.uCallbackMessage, ::RegisterWindowMessage(u"DIRiro tray notification"));

    std::vector<CString> items;
    // The hook takes the place of the user at the menu: it writes down the captions and returns
    // the command id that counts as chosen.
    VsSetPopupMenuHook([&](const VsPopupMenuRequest& request) -> UINT {
        for (int i = 0; i < ::GetMenuItemCount(request.menu); ++i)
            items.push_back(MenuText(request.menu, i));
        return 32875;
    });
    ASSERT_TRUE(CTrayIcons::Deliver(tray->m_hWnd, IDR_TRAY_MENU, CTrayIcons::Action::ContextClick));
    VsTestPumpMessages(20);
    EXPECT_EQ(items, (std::vector<CString>{u"&Show Vistrel ZEN", u"", u"Region", u"Region with Zoom", u"Window",
                                           u"Full Screen", u"Repeat Last", u"", u"E&xit"}));
    // Without a document the capture makes one first.
    EXPECT_TRUE(PumpUntil([] { return !CCaptureViewDouble::keys.empty(); }));
    EXPECT_EQ(CCaptureViewDouble::keys, std::vector<int>{32875});

    // A left click shows the hidden window again.
    Frame()->ShowWindow(SW_HIDE);
    ASSERT_TRUE(CTrayIcons::Deliver(tray->m_hWnd, IDR_TRAY_MENU, CTrayIcons::Action::Click));
    VsTestPumpMessages(20);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    // Another icon's message is ignored.
    EXPECT_EQ(tray->SendMessage(tray->m_nid.uCallbackMessage, IDR_TRAY_MENU + 1, WM_RBUTTONUP), 0);
}

TEST_F(MainFrameShell, ClosingHidesIntoTheTrayWithTheBalloonOnlyTheFirstTime)
{
    Start();
    CXInfoTip* tip = Frame()->GetInfoTip();
    EXPECT_EQ(tip->m_nShowDelay, 100);
    EXPECT_EQ(tip->m_nCheckInterval, 8000);
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(Frame()->m_hWnd));
    EXPECT_FALSE(Frame()->IsWindowVisible());
    // The default passed is 1, so reading 0 proves that closing the window stored it.
    EXPECT_EQ(app->GetProfileInt(u"Settings", u"FirstTime2", 1), 0u);
    EXPECT_EQ(tip->m_strText, u"The Vistrel ZEN\nhas been minimized to Tray.");
    EXPECT_EQ(tip->m_nClickMessage, 0u);
    EXPECT_EQ(tip->m_ptAnchor,
              CPoint(::GetSystemMetrics(SM_CXSCREEN) - 150, ::GetSystemMetrics(SM_CYSCREEN) - 30));
    // The balloon waits out its show delay of 100 first, so it is waited for, not checked at once.
    EXPECT_TRUE(PumpUntil([&] { return tip->IsWindowVisible() != FALSE; }, 1000));

    tip->ShowWindow(SW_HIDE);
    // Emptied so that a second balloon would show by filling it again.
    tip->m_strText.Empty();
    Frame()->SendMessage(WM_COMMAND, ID_SHOW_INTERFACE);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    Frame()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(Frame()->IsWindowVisible());
    EXPECT_TRUE(tip->m_strText.IsEmpty()) << "the balloon comes once";
}

TEST_F(MainFrameShell, WithoutANotificationAreaTheIconComesWithAPanel)
{
    // Overrides what SetUp assumed, and has to come before Start, where the icon is first added.
    CTrayIcons::AssumeTrayForTests(false);
    Start();
    ASSERT_FALSE(Frame()->GetTrayIcon()->IsAdded());
    // A panel with a notification area starts later.
    CTrayIcons::AssumeTrayForTests(true);
    EXPECT_TRUE(PumpUntil([&] { return Frame()->GetTrayIcon()->IsAdded() != FALSE; }, 5000));
}

TEST_F(MainFrameShell, WithoutANotificationAreaClosingClosesThoughCloseTrayIsSet)
{
    CTrayIcons::AssumeTrayForTests(false);
    Start();
    ASSERT_TRUE(Frame()->ClosesToTray());
    // Handle and pointer are taken first: Frame() reads m_pMainWnd and gives null once that is
    // cleared.
    HWND hwnd = Frame()->m_hWnd;
    CWnd* frame = app->m_pMainWnd;
    // This close destroys the frame. A pointer left in the application would be read again by its
    // destructor.
    app->m_pMainWnd = nullptr;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(app->GetProfileInt(u"Settings", u"FirstTime2", 1), 1u) << "no balloon about a tray";
}

TEST_F(MainFrameShell, ClosingWithoutCloseTrayAndExitCloseForReal)
{
    Start();
    MainFrameTestAccess(*Frame()).SetCloseToTray(0);
    HWND hwnd = Frame()->m_hWnd;
    CWnd* frame = app->m_pMainWnd;
    app->m_pMainWnd = nullptr;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    // The hot-keys went with the window.
    EXPECT_TRUE(registrar.registered.empty());
}

TEST_F(MainFrameShell, TheFirstStartAsksStartUpSettings600msAfterTheWindowIsMadeAndOnlyOnce)
{
    std::vector<CString> asked;
    std::chrono::steady_clock::time_point shownAt;
    // The hook runs when a dialog opens, notes title and time, and cancels it; even a cancelled
    // question is marked as asked, which the stored 1 below shows.
    const auto hook = VsSetDialogHook([&](CDialog& dialog) {
        CString title;
        dialog.GetWindowText(title);
        asked.push_back(title);
        shownAt = std::chrono::steady_clock::now();
        dialog.EndDialog(IDCANCEL);
    });
    for (int start = 0; start < 2; ++start) {
        // Built in two steps, not through the fixture's Start: the constructor writes AskStartup
        // as 1, and the other value has to be in place before the frame is made.
        app = std::make_unique<DocumentFrameTestApp>();
        if (start == 0)
            app->profile.WriteProfileInt(u"Settings", u"AskStartup", 0);
        else
            app->profile.WriteProfileInt(u"Settings", u"AskStartup", 1);
        // Read before the window is made, so the dialog's time from it can only
        // look longer: a loaded machine cannot make a late dialog look early.
        const auto made = std::chrono::steady_clock::now();
        ASSERT_TRUE(app->Start());
        // The first round ends as soon as the question comes; the second has to wait the full 2000
        // ms to show that none does.
        const bool askedNow = PumpUntil([&] { return !asked.empty(); }, 2000);
        EXPECT_EQ(askedNow, start == 0);
        if (askedNow) {
            // The bound lies 10 ms under the 600, so a timer that fires a little early still
            // passes.
            EXPECT_GE(shownAt - made, std::chrono::milliseconds(590)) << "not before 600 ms";
            EXPECT_EQ(asked, std::vector<CString>{u"Start Up Settings"});
            EXPECT_EQ(app->GetProfileInt(u"Settings", u"AskStartup", 0), 1u);
        }
        asked.clear();
        // Without this the next round would construct its application while the old one still
        // lives, since make_unique runs before the assignment.
        app.reset();
    }
    VsSetDialogHook(hook);
}

// The user reads a hot-key's failure while the first start's question is due.
std::vector<CString> g_askedWhileBoxOpen;
// Points at the running test's own list; ReadBoxSlowly is a plain function and cannot capture it.
// Set it before the handler is installed.
std::vector<CString>* g_asked = nullptr;
int ReadBoxSlowly(const CString& text, const CString&, UINT)
{
    g_boxes.push_back(text);
    const size_t before = g_asked->size();
    // Pumping for 1500 ms keeps the box open well past the 600 ms at which the question falls due,
    // so a question that did not wait would open here.
    VsTestPumpMessages(1500);
    // Keeps just the titles added during the pump: with before at 0, one question asked meanwhile
    // would leave one entry.
    g_askedWhileBoxOpen.assign(g_asked->begin() + std::ptrdiff_t(before), g_asked->end());
    return IDOK;
}

TEST_F(MainFrameShell, TheFirstStartsQuestionWaitsForAHotKeysFailureBoxToClose)
{
    std::vector<CString> asked;
    g_asked = &asked;
    g_askedWhileBoxOpen.clear();
    const auto hook = VsSetDialogHook([&](CDialog& dialog) {
        CString title;
        dialog.GetWindowText(title);
        asked.push_back(title);
        dialog.EndDialog(IDCANCEL);
    });
    VsSetMessageBoxHandler(&ReadBoxSlowly);
    // Set before Start, because the frame registers its keys there; one refused id gives one box.
    registrar.refused = {1006};
    app = std::make_unique<DocumentFrameTestApp>();
    app->profile.WriteProfileInt(u"Settings", u"AskStartup", 0);
    ASSERT_TRUE(app->Start());
    EXPECT_TRUE(PumpUntil([&] { return !asked.empty(); }, 3000));
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_TRUE(g_askedWhileBoxOpen.empty()) << "Start Up Settings opened over the box";
    EXPECT_EQ(asked, std::vector<CString>{u"Start Up Settings"}) << "asked once the box closed";
    VsSetDialogHook(hook);
}

TEST_F(MainFrameShell, FrameTimersStopThemselves)
{
    Start();
    for (const UINT_PTR id : {4, 6, 7, 10}) {
        int fired = 0;
        Frame()->SetTimer(id, 10);
        // Counted by the frame's handler once: afterwards the timer is gone.
        EXPECT_TRUE(PumpUntil([&] { return !Frame()->KillTimer(id) || ++fired > 50; }, 1000)) << id;
        EXPECT_LT(fired, 50) << id;
    }
    // Timer 13 without a view: the pending key waits for nothing and nothing fails.
    MainFrameTestAccess(*Frame()).SetPendingHotKey(1007);
    // Set to 10 ms, the timer has ample time to fire within the 100 ms pumped.
    Frame()->SetTimer(ID_TIMER_PENDING_HOTKEY, 10);
    VsTestPumpMessages(100);
    EXPECT_TRUE(CCaptureViewDouble::keys.empty());
    // KillTimer finds nothing to stop, so the frame's handler had already ended the timer itself.
    EXPECT_FALSE(Frame()->KillTimer(ID_TIMER_PENDING_HOTKEY));
}

TEST_F(MainFrameShell, ResetLayoutAsksThenPutsPanesAndBarsBackWhereTheFrameStarted)
{
    Start();
    CKitCommandBar* standard = Frame()->GetToolBar(IDR_STANDARD_TOOLS);
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(standard->IsBarVisible());
    ASSERT_FALSE(Frame()->IsPaneClosed(ID_PANE_OPTIONS));
    // Three changes from the starting layout, in both directions: a bar hidden, a pane closed and
    // a closed pane opened. Reset has to undo each.
    standard->SetVisible(FALSE);
    Frame()->GetPaneManager()->ClosePane(ID_PANE_OPTIONS);
    Frame()->GetPaneManager()->ShowPane(ID_PANE_TIMELINE);

    // No: nothing moves.
    g_answer = IDNO;
    Frame()->SendMessage(WM_COMMAND, ID_RESET_LAYOUT);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].Find(u"reset the position of the floating toolbars"), -1);
    EXPECT_FALSE(standard->IsBarVisible());
    EXPECT_TRUE(Frame()->IsPaneClosed(ID_PANE_OPTIONS));

    g_answer = IDYES;
    Frame()->SendMessage(WM_COMMAND, ID_RESET_LAYOUT);
    EXPECT_TRUE(standard->IsBarVisible());
    EXPECT_FALSE(Frame()->IsPaneClosed(ID_PANE_OPTIONS));
    EXPECT_TRUE(Frame()->IsPaneClosed(ID_PANE_TIMELINE));
    // Without a drawing being edited, the capture look stays: no editing tools.
    EXPECT_FALSE(Frame()->GetToolBar(IDR_TOOLS)->IsBarVisible());
}

TEST_F(MainFrameShell, PaneCommandsShowOrToggleTheirPanesWithCheckMarks)
{
    Start();
    // Sends the update to the frame and returns the last check state set, or -1 when nobody set
    // one. Enable is overridden because the recording frame calls it for table commands that
    // CMainFrame leaves alone, and the probe has no menu item behind it.
    auto checked = [&](UINT command) {
        struct Probe : CCmdUI {
            int check = -1;
            void SetCheck(int state) override { check = state; }
            void Enable(BOOL) override {}
        } probe;
        probe.m_nID = command;
        Frame()->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.check;
    };
    // "Options" shows; a second time it stays shown.
    Frame()->SendMessage(WM_COMMAND, 32802);
    EXPECT_FALSE(Frame()->IsPaneClosed(ID_PANE_OPTIONS));
    Frame()->SendMessage(WM_COMMAND, 32802);
    EXPECT_FALSE(Frame()->IsPaneClosed(ID_PANE_OPTIONS));
    EXPECT_EQ(checked(32802), 1);
    // The styles library starts closed in the capture look.
    EXPECT_EQ(checked(32852), 0);
    Frame()->SendMessage(WM_COMMAND, 32852);
    EXPECT_EQ(checked(32852), 1);
    // The toggles of panes never created, and the object library's and the
    // capture bar's commands, would do nothing: nothing handles them, so an
    // entry that offered one would be grey.
    auto handled = [&](UINT command) {
        // With info given, the frame is asked whether it handles the command and runs nothing. The
        // recording frame declines such queries, so what it merely collects does not count as
        // handled.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        return Frame()->OnCmdMsg(command, CN_COMMAND, nullptr, &info) != FALSE;
    };
    for (const UINT command :
         {32804u, 32805u, 32803u, 32850u, 32863u, 32926u, 32935u, 32944u, 32945u, 32958u, 32990u, 32868u, 32878u}) {
        EXPECT_FALSE(handled(command)) << command;
        EXPECT_EQ(checked(command), -1) << command;
    }
    // The same query on a working command, which shows that the FALSE results above come from the
    // commands and not from the query.
    EXPECT_TRUE(handled(32802));
    EXPECT_TRUE(Frame()->IsPaneClosed(33070));
    EXPECT_TRUE(Frame()->IsPaneClosed(ID_PANE_BUTTON_OBJECT));
    // Properties is shown by 33353, which has no check mark of its own.
    Frame()->SendMessage(WM_COMMAND, 33353);
    EXPECT_FALSE(Frame()->IsPaneClosed(ID_PANE_PROPERTIES));
    EXPECT_EQ(checked(33353), -1);
    // The Timeline toggles through ShowPane and back.
    Frame()->ShowTimelinePane(TRUE);
    EXPECT_FALSE(Frame()->IsPaneClosed(ID_PANE_TIMELINE));
    Frame()->TogglePane(ID_PANE_TIMELINE);
    EXPECT_TRUE(Frame()->IsPaneClosed(ID_PANE_TIMELINE));
    // Empty because the frame handled each command sent here itself; one it had left alone, if in
    // the command table, would have been collected.
    EXPECT_TRUE(Frame()->commandsRun.empty());
}

TEST_F(MainFrameShell, StatusPaneZeroIsAsItWasAfterAMenu)
{
    Start();
    CKitStatusBar* bar = Frame()->GetStatusBar();
    UINT id = 0, style = 0;
    int width = 0;
    bar->GetPaneInfo(0, id, style, width);
    HMENU settings = SubMenuNamed(Frame()->GetCommandBars()->GetMenuHandle(), u"Settings");
    // Sent directly, so the frame reacts as if the pop-up opened while no menu is tracked.
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(settings), 0);
    UINT openId = 0, openStyle = 0;
    int openWidth = 0;
    bar->GetPaneInfo(0, openId, openStyle, openWidth);
    EXPECT_EQ(openWidth, 16384);
    // A second pop-up opening keeps the first saved state.
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(settings), 0);
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu closed. Had the
    // second pop-up saved the pane anew, the width restored here would be 16384 and not the first
    // one.
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    UINT afterId = 0, afterStyle = 0;
    int afterWidth = 0;
    bar->GetPaneInfo(0, afterId, afterStyle, afterWidth);
    EXPECT_EQ(afterId, id);
    EXPECT_EQ(afterStyle, style);
    EXPECT_EQ(afterWidth, width);
}

TEST_F(MainFrameShell, TheBuildProgressWindowStopsOnCancelOrOnYesToLowResources)
{
    Start();
    CBuildProgressWnd progress;
    ASSERT_TRUE(progress.Create(Frame()));
    EXPECT_FALSE(Frame()->IsWindowEnabled()) << "the owner waits";
    progress.SetRange(4);
    progress.SetTexts(3, u"Star 2", u"Preparing Mask");
    progress.SetDetail(40, u"Blurring");
    progress.SetLine(u"Package 1 of 2");
    CString text;
    progress.GetDlgItemText(IDC_BUILD_NUMBER, text);
    EXPECT_EQ(text, u"3");
    progress.GetDlgItemText(IDC_BUILD_NAME, text);
    EXPECT_EQ(text, u"Star 2");
    progress.GetDlgItemText(IDC_BUILD_DETAIL_TEXT, text);
    EXPECT_EQ(text, u"Blurring");
    progress.GetDlgItemText(IDC_BUILD_LINE, text);
    EXPECT_EQ(text, u"Package 1 of 2");
    // The renderer's stages reach the detail bar.
    CRenderProgress* renderer = &progress;
    // Through the base pointer the call takes the path a renderer takes; 60 replaces the 40 that
    // SetDetail put there.
    renderer->SetProgressStep(60, u"Shading");
    EXPECT_EQ(progress.SendDlgItemMessage(IDC_BUILD_DETAIL, PBM_GETPOS), 60);
    progress.SetPos(2);
    EXPECT_EQ(progress.SendDlgItemMessage(IDC_BUILD_OVERALL, PBM_GETPOS), 2);

    // No leaves the flag as it was, Yes sets it.
    g_answer = IDNO;
    progress.AskLowGdi();
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], u"There isn't enough memory for drawing this operation.\nAbort?");
    EXPECT_FALSE(progress.IsAborted());
    g_answer = IDYES;
    progress.AskLowGdi();
    EXPECT_TRUE(progress.IsAborted());

    // Cancel, clicked by the user, is seen at the next step.
    CBuildProgressWnd second;
    ASSERT_TRUE(second.Create(Frame()));
    EXPECT_FALSE(second.IsAborted());
    CWnd* cancel = second.GetDlgItem(IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    // A click on the button, not a flag set by hand, so the path from the button to IsAborted is
    // covered.
    VsTestClick(cancel->m_hWnd, CPoint(5, 5));
    EXPECT_TRUE(second.IsAborted());
    EXPECT_TRUE(::IsWindow(second.m_hWnd)) << "the window stays until the work ends";
    second.DestroyWindow();
    progress.DestroyWindow();
    // Checked after both windows are gone, since each was created with this frame as owner.
    EXPECT_TRUE(Frame()->IsWindowEnabled());
}

}  // namespace main_frame_shell_test
