/*
 * Lets the user view and change the keyboard shortcuts and tip options held by a CKitCommandBars
 * object. The constructor flattens the bars' menu into a command list, which OnInitDialog copies
 * into a list box with each command id as item data. Selecting a command refills the key list, and
 * the key field records a pressed combination for Assign to pass on. Edits go to the bars at once,
 * so closing the dialog has nothing left to apply.
 */
#include "platform/uikit/KitCustomizeDialog.h"

#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Button.h"
#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/Menu.h"

#include <functional>

namespace {

CString MenuCaption(HMENU menu, int position)
{
    // Holds 255 characters and the terminator; a longer caption is cut. A failed call leaves the
    // buffer empty.
    char16_t text[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return KitPlainCaption(text);
}

// The static is built on the first call, so the registration below and every dialog use the same
// finished object. The control ids here must match those OnInitDialog attaches to and OnCommand
// handles.
const VsDialogTemplate& CustomizeTemplate()
{
    static const VsDialogTemplate dialog{
        0, VS_DIALOG_STYLE, 0, 0, 0, 300, 200, u"Customize", nullptr, 0,
        {VsGroupBox(u"Keyboard", IDC_STATIC, 7, 4, 286, 133),
         VsLText(u"Commands:", IDC_STATIC, 14, 18, 130, 8),
         VsListBox(IDC_KIT_COMMANDS, 14, 28, 130, 102, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
         VsLText(u"Current keys:", IDC_STATIC, 152, 18, 134, 8),
         VsListBox(IDC_KIT_KEYS, 152, 28, 134, 40, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
         VsLText(u"Press new shortcut key:", IDC_STATIC, 152, 72, 134, 8),
         VsEditText(IDC_KIT_NEWKEY, 152, 82, 134, 13, WS_BORDER | WS_TABSTOP),
         VsPushButton(u"&Assign", IDC_KIT_ASSIGN, 152, 100, 42, 14),
         VsPushButton(u"&Remove", IDC_KIT_REMOVE, 198, 100, 42, 14),
         VsPushButton(u"Reset A&ll", IDC_KIT_RESET, 244, 100, 42, 14),
         VsGroupBox(u"Options", IDC_STATIC, 7, 140, 286, 36),
         VsCheckBox(u"Show &tooltips on toolbars", IDC_KIT_SHOWTIPS, 14, 156, 130, 10),
         VsCheckBox(u"Show shortcut &keys in tooltips", IDC_KIT_TIPKEYS, 150, 156, 140, 10),
         VsDefPushButton(u"Close", IDOK, 243, 180, 50, 14)}};
    return dialog;
}

const VsDialogTemplateRegistration registration(CustomizeTemplate());

}  // namespace

// CKitShortcutField ---------------------------------------------------------------------------

void CKitShortcutField::Clear()
{
    // Key 0 is what HasKey reads as no key, so Assign does nothing until another key is pressed.
    m_fVirt = 0;
    m_key = 0;
    if (m_hWnd)
        SetWindowText(u"");
}

LRESULT CKitShortcutField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        const WORD key = static_cast<WORD>(wParam);
        // Modifiers alone make no key; Tab and Escape keep their dialog meaning.
        if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_TAB || key == VK_ESCAPE)
            return CEdit::WindowProc(message, wParam, lParam);
        // Ctrl+Shift+F5 arrives as key 0x74 and gives FVIRTKEY | FCONTROL | FSHIFT. GetKeyState
        // sets the high bit while a key is down, which makes its result negative.
        m_fVirt = FVIRTKEY;
        if (::GetKeyState(VK_CONTROL) < 0)
            m_fVirt |= FCONTROL;
        if (::GetKeyState(VK_SHIFT) < 0)
            m_fVirt |= FSHIFT;
        if (::GetKeyState(VK_MENU) < 0 || message == WM_SYSKEYDOWN)
            m_fVirt |= FALT;
        m_key = key;
        SetWindowText(CKitCommandBars::ShortcutText(GetKey()).GetString());
        return 0;
    }
    // The character that follows a key press is swallowed; otherwise the edit control would type
    // it into the shortcut text just shown.
    if (message == WM_CHAR || message == WM_SYSCHAR) {
        if (wParam == VK_TAB || wParam == VK_ESCAPE)
            return CEdit::WindowProc(message, wParam, lParam);
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// CKitCustomizeDialog -------------------------------------------------------------------------

CKitCustomizeDialog::CKitCustomizeDialog(CKitCommandBars* bars, CWnd* parent)
    : CDialog(&CustomizeTemplate(), parent), m_bars(bars)
{
    // Every command of the menu, in the menu's order; pop-ups give a path.
    std::function<void(HMENU, const CString&)> walk = [&](HMENU menu, const CString& path) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const CString caption = MenuCaption(menu, i);
            // Submenus carry no command of their own, so they only extend the path: Copy inside
            // Edit is listed as "Edit | Copy".
            if (HMENU sub = ::GetSubMenu(menu, i)) {
                walk(sub, path + caption + u" | ");
                continue;
            }
            const UINT id = ::GetMenuItemID(menu, i);
            // Separators report id 0, and 0xFFFFFFFF is GetMenuItemID's answer for an item without
            // a command id. Dropping 0 also lets SelectedCommand use it for no selection.
            if (id != 0 && id != 0xFFFFFFFF)
                m_commands.push_back(Command{id, path + caption});
        }
    };
    if (m_bars && m_bars->GetMenuHandle())
        walk(m_bars->GetMenuHandle(), CString());
}

BOOL CKitCustomizeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list boxes and the key field must be attached before the code below fills them or reads
    // the selection.
    m_commandList.SubclassDlgItem(IDC_KIT_COMMANDS, this);
    m_keyList.SubclassDlgItem(IDC_KIT_KEYS, this);
    m_newKey.SubclassDlgItem(IDC_KIT_NEWKEY, this);
    for (const Command& command : m_commands) {
        const int index = m_commandList.AddString(command.caption.GetString());
        m_commandList.SetItemData(index, command.id);
    }
    if (!m_commands.empty())
        m_commandList.SetCurSel(0);
    if (m_bars) {
        CheckDlgButton(IDC_KIT_SHOWTIPS, m_bars->GetShowTips() ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_KIT_TIPKEYS, m_bars->GetShowShortcutsInTips() ? BST_CHECKED : BST_UNCHECKED);
    }
    // SetCurSel sends no LBN_SELCHANGE, so the keys of the first command have to be shown
    // explicitly.
    ShowKeys();
    return TRUE;
}

UINT CKitCustomizeDialog::SelectedCommand() const
{
    const int index = m_commandList.GetCurSel();
    return index >= 0 ? static_cast<UINT>(m_commandList.GetItemData(index)) : 0;
}

void CKitCustomizeDialog::ShowKeys()
{
    // Emptied before the early return, so no keys of an earlier command stay behind when nothing
    // is selected.
    m_keyList.ResetContent();
    const UINT command = SelectedCommand();
    if (!m_bars || !command)
        return;
    for (const ACCEL& accel : m_bars->GetShortcuts()) {
        if (accel.cmd != command)
            continue;
        const int index = m_keyList.AddString(CKitCommandBars::ShortcutText(accel).GetString());
        // Packs the key into the low word and the modifier flags into the high word, for Remove to
        // unpack. Ctrl+C is key 0x43 with flags 0x09, stored as 0x00090043.
        m_keyList.SetItemData(index, MAKELONG(accel.key, accel.fVirt));
    }
}

// Handles the dialog's own controls and leaves the rest, the Close button included, to CDialog.
// Without bars there is nothing to edit, so everything goes to the base class.
BOOL CKitCustomizeDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (!m_bars)
        return CDialog::OnCommand(wParam, lParam);
    if (id == IDC_KIT_COMMANDS && code == LBN_SELCHANGE) {
        ShowKeys();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_KIT_ASSIGN:
        // Needs both a selected command and a recorded key. Clearing the field afterwards keeps a
        // second click from assigning the same key again.
        if (SelectedCommand() && m_newKey.HasKey()) {
            const ACCEL key = m_newKey.GetKey();
            m_bars->AssignShortcut(SelectedCommand(), key.fVirt, key.key);
            m_newKey.Clear();
            ShowKeys();
        }
        return TRUE;
    case IDC_KIT_REMOVE: {
        const int index = m_keyList.GetCurSel();
        // GetCurSel is negative when no key is selected, and the click then changes nothing.
        if (index >= 0) {
            const DWORD data = static_cast<DWORD>(m_keyList.GetItemData(index));
            m_bars->RemoveShortcut(SelectedCommand(), static_cast<BYTE>(HIWORD(data)), LOWORD(data));
            ShowKeys();
        }
        return TRUE;
    }
    case IDC_KIT_RESET:
        m_bars->ResetShortcuts();
        // The reset is not limited to the selected command, but only that command's keys are on
        // display and need refilling.
        ShowKeys();
        return TRUE;
    case IDC_KIT_SHOWTIPS: m_bars->SetShowTips(IsDlgButtonChecked(IDC_KIT_SHOWTIPS) == BST_CHECKED); return TRUE;
    case IDC_KIT_TIPKEYS:
        m_bars->SetShowShortcutsInTips(IsDlgButtonChecked(IDC_KIT_TIPKEYS) == BST_CHECKED);
        return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}
