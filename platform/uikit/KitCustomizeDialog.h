#pragma once
// The kit's customise dialog: a keyboard part that lists the commands of the
// menu bar's menu with their keys and assigns and removes shortcuts, and an
// options part for the bars' tips.

#include "platform/windowing/Accelerators.h"
#include "platform/windowing/Dialog.h"
#include "platform/windowing/Edit.h"
#include "platform/windowing/ListBox.h"

#include <vector>

class CKitCommandBars;

// Control ids of the dialog.
inline constexpr int IDC_KIT_COMMANDS = 1101;
inline constexpr int IDC_KIT_KEYS = 1103;
inline constexpr int IDC_KIT_NEWKEY = 1105;
inline constexpr int IDC_KIT_ASSIGN = 1106;
inline constexpr int IDC_KIT_REMOVE = 1107;
inline constexpr int IDC_KIT_RESET = 1108;
inline constexpr int IDC_KIT_SHOWTIPS = 1110;
inline constexpr int IDC_KIT_TIPKEYS = 1111;

// An edit field that shows the key pressed in it instead of taking text.
class CKitShortcutField : public CEdit {
public:
    BOOL HasKey() const { return m_key != 0; }
    ACCEL GetKey() const { return ACCEL{m_fVirt, m_key, 0}; }
    void Clear();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BYTE m_fVirt = 0;
    WORD m_key = 0;
};

class CKitCustomizeDialog : public CDialog {
public:
    CKitCustomizeDialog(CKitCommandBars* bars, CWnd* parent = nullptr);

    // The commands the keyboard part lists: the menu's items in order with their captions.
    struct Command {
        UINT id;
        CString caption;
    };
    const std::vector<Command>& GetCommands() const { return m_commands; }
    CListBox& Commands() { return m_commandList; }
    CListBox& Keys() { return m_keyList; }
    CKitShortcutField& NewKey() { return m_newKey; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    UINT SelectedCommand() const;
    void ShowKeys();

    CKitCommandBars* m_bars;
    std::vector<Command> m_commands;
    CListBox m_commandList;
    CListBox m_keyList;
    CKitShortcutField m_newKey;
};
