// The main window's system-wide hot-keys: the five capture keys from the
// "HotKeys" settings with their readable texts, the keys another program
// holds, and where a pressed key goes.

#include "app/MainFrame.h"

#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "controls/HotKeysDlg.h"
#include "platform/desktop/HotKeys.h"

#include <cctype>

namespace {

// The actions the failure message names.
const char16_t* const kHotKeyActions[5] = {u"Capture Region", u"Capture Window", u"Capture Screen",
                                           u"Repeat last Capture", u"Show Interface"};

struct NamedKey {
    const char16_t* name;
    UINT key;
};

const NamedKey kNamedKeys[] = {
    {u"PRINT SCREEN", 0x2C}, {u"PRINTSCREEN", 0x2C}, {u"PRINTSCR", 0x2C}, {u"HOME", 0x24}, {u"END", 0x23},
    {u"PGUP", 0x21},         {u"PGDOWN", 0x22},      {u" ", 0x20},        {u"SPACE", 0x20}, {u"TAB", 0x09},
};

CHotKeyRegistrar g_systemRegistrar;
CHotKeyRegistrar* g_registrar = &g_systemRegistrar;
BOOL RunHotKeysDialog(CWnd* parent, int& showHelp)
{
    CHotKeysDlg dialog(parent);
    dialog.m_showHelp = showHelp;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    showHelp = dialog.m_showHelp;
    return TRUE;
}

CMainFrame::HotKeysDialogRunner g_hotKeysDialog = RunHotKeysDialog;

}  // namespace

BOOL CHotKeyRegistrar::Register(HWND window, int id, UINT modifiers, UINT virtualKey)
{
    return ::RegisterHotKey(window, id, modifiers, virtualKey);
}

BOOL CHotKeyRegistrar::Unregister(HWND window, int id)
{
    return ::UnregisterHotKey(window, id);
}

BOOL CHotKeyRegistrar::IsOnKeyboard(UINT virtualKey)
{
    return CHotKeys::IsOnKeyboard(virtualKey) ? TRUE : FALSE;
}

UINT KeyNameToVirtualKey(const CString& name)
{
    CString upper = name;
    upper.MakeUpper();
    if (upper.IsEmpty())
        return 0;
    if (upper[0] == u'F' && upper.GetLength() <= 3) {
        bool digits = upper.GetLength() > 1;
        int number = 0;
        for (int i = 1; i < upper.GetLength(); ++i) {
            digits = digits && upper[i] >= u'0' && upper[i] <= u'9';
            number = number * 10 + (upper[i] - u'0');
        }
        if (digits && number >= 1 && number <= 12)
            return 0x70 + static_cast<UINT>(number - 1);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (upper == named.name)
            return named.key;
    }
    // The first character, taken as an 8-bit character.
    return static_cast<UINT>(upper[0]) & 0xFF;
}

namespace {

// The key as the start page shows it: "Alt + Ctrl + Shift + Super + key".
CString HotKeyLabel(const CHotKeyRecord& record)
{
    if (record.m_key.IsEmpty()) return u"Not assigned";
    CString text;
    if (record.m_alt) text += u"Alt + ";
    if (record.m_ctrl) text += u"Ctrl + ";
    if (record.m_shift) text += u"Shift + ";
    if (record.m_win) text += u"Super + ";
    return text + record.m_key;
}

}  // namespace

void CMainFrame::SetHotKeyRegistrar(CHotKeyRegistrar* registrar)
{
    g_registrar = registrar ? registrar : &g_systemRegistrar;
}

CString* CMainFrame::HotKeyTexts() const
{
    if (auto* app = dynamic_cast<CVistrelApp*>(AfxGetApp()))
        return app->m_strHotKeyText;
    return m_strOwnHotKeyText;
}

CString CMainFrame::GetHotKeyText(int n) const
{
    return n >= 0 && n < 5 ? HotKeyTexts()[n] : CString();
}

BOOL CMainFrame::RegisterCaptureHotKeys(BOOL showErrors)
{
    CWinApp* app = AfxGetApp();
    CString* texts = HotKeyTexts();
    BOOL allRegistered = TRUE;
    for (int n = 1; n <= 5; ++n) {
        const CHotKeyRecord record = CHotKeyRecord::Load(n);
        const bool alt = record.m_alt != 0;
        const bool ctrl = record.m_ctrl != 0;
        const bool shift = record.m_shift != 0;
        const bool win = record.m_win != 0;
        CString charName;
        charName.Format(u"CHAR%d", n);
        const CString& key = record.m_key;
        const UINT modifiers = (alt ? MOD_ALT : 0) | (ctrl ? MOD_CONTROL : 0) | (shift ? MOD_SHIFT : 0) |
                               (win ? MOD_WIN : 0);
        CString text = HotKeyLabel(record);
        if (!key.IsEmpty()) {
            const UINT virtualKey = KeyNameToVirtualKey(key);
            if (!g_registrar->Register(m_hWnd, ID_HOTKEY_REGION + n - 1, modifiers, virtualKey)) {
                text = u"Not assigned";
                CString message;
                if (g_registrar->IsOnKeyboard(virtualKey)) {
                    // The next start does not try it again.
                    app->WriteProfileString(u"HotKeys", charName.GetString(), u"");
                    message.Format(u"Vistrel can't use the hot-key for %s\nbecause another program already uses it.\n",
                                   kHotKeyActions[n - 1]);
                } else {
                    // Another keyboard layout may have it: the setting stays for the next start.
                    message.Format(u"Vistrel can't use the hot-key for %s\nbecause the key \"%s\" is not on the "
                                   u"present keyboard layout.\n",
                                   kHotKeyActions[n - 1], key.GetString());
                }
                message += text;
                message += u"\nChoose other keys in Settings > Hot-Keys.";
                if (showErrors) {
                    // The first start's question waits until this box is closed.
                    ++m_nHotKeyBoxesOpen;
                    AfxMessageBox(message.GetString(), MB_OK);
                    --m_nHotKeyBoxesOpen;
                }
                allRegistered = FALSE;
            }
        }
        texts[n - 1] = text;
    }
    return allRegistered;
}

void CMainFrame::OnHotKeysCommand()
{
    auto* app = dynamic_cast<CVistrelApp*>(AfxGetApp());
    int showHelp = app ? app->m_bShowHelp : static_cast<int>(AfxGetApp()->GetProfileInt(u"Settings", u"SHowHelp", 1));
    if (!g_hotKeysDialog(this, showHelp))
        return;
    UnregisterCaptureHotKeys();
    RegisterCaptureHotKeys(TRUE);
    if (app)
        app->m_bShowHelp = showHelp;
    AfxGetApp()->WriteProfileInt(u"Settings", u"SHowHelp", showHelp);
    // The start page shows the new texts.
    if (CView* view = GetActiveEditView())
        view->Invalidate();
}

LRESULT CMainFrame::OnHotKeyGrabbed(WPARAM id, LPARAM)
{
    // A key the layout lacked at registration, grabbed since a layout
    // change brought it: no longer "Not assigned".
    const int n = static_cast<int>(id) - ID_HOTKEY_REGION + 1;
    if (n < 1 || n > 5) return 0;
    HotKeyTexts()[n - 1] = HotKeyLabel(CHotKeyRecord::Load(n));
    if (CView* view = GetActiveEditView()) view->Invalidate();
    return 0;
}

void CMainFrame::UnregisterCaptureHotKeys()
{
    for (int id = ID_HOTKEY_REGION; id <= ID_HOTKEY_SHOW_INTERFACE; ++id)
        g_registrar->Unregister(m_hWnd, id);
}

ICaptureViewServices* CMainFrame::ActiveCaptureView() const
{
    return dynamic_cast<ICaptureViewServices*>(GetActiveEditView());
}

void CMainFrame::OnHotKey(UINT id, UINT, UINT)
{
    const int hotKey = static_cast<int>(id);
    if (hotKey == ID_HOTKEY_RECORDER_START || hotKey == ID_HOTKEY_RECORDER_STOP) {
        if (ICaptureViewServices* view = ActiveCaptureView()) view->ForwardRecorderCommand(hotKey);
        return;
    }
    if (hotKey < ID_HOTKEY_REGION || hotKey > ID_HOTKEY_SHOW_INTERFACE)
        return;
    if (CView* active = GetActiveEditView()) {
        // A view that cannot capture takes no key; a new document would be no better.
        if (auto* view = dynamic_cast<ICaptureViewServices*>(active)) view->OnCaptureHotKey(hotKey);
        return;
    }
    // A capture needs a document: one is made, and the key follows once its view is up.
    m_nPendingHotKey = hotKey;
    SendMessage(WM_COMMAND, ID_FILE_NEW);
    SetTimer(ID_TIMER_PENDING_HOTKEY, 300);
}

// The capture commands reach the frame only when no view took them: from the
// menus or the tray with every document closed. They go the hot-keys' way;
// having a handler here is what offers them then.
BOOL CMainFrame::OnCaptureWithoutDocument(UINT id)
{
    if (GetActiveEditView())
        return TRUE;  // a view that cannot capture
    m_nPendingCapture = id;
    SendMessage(WM_COMMAND, ID_FILE_NEW);
    SetTimer(ID_TIMER_PENDING_HOTKEY, 300);
    return TRUE;
}
