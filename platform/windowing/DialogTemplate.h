#pragma once
// Dialog templates: our own description of a dialog resource. A dialog's
// controls are given by id, window class, style, text and rectangle in dialog
// units (a quarter of the dialog font's average character width, an eighth of
// its height). Combo and list boxes can carry the strings the resource gives them.

#include "platform/framework/String.h"
#include "platform/windowing/ControlIds.h"
#include "platform/windowing/WindowStyles.h"

#include <vector>

struct VsDialogItem {
    int id;                // IDC_STATIC (-1) for labels nobody addresses
    LPCTSTR windowClass;   // WC_BUTTON, WC_EDIT, TRACKBAR_CLASS, ... or a class of the program's own
    DWORD style;           // WS_CHILD is implied
    DWORD exStyle;
    LPCTSTR text;
    short x, y, cx, cy;    // dialog units
    std::vector<CString> strings;
};

struct VsDialogTemplate {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;    // dialog units; x and y count only with DS_ABSALIGN
    LPCTSTR caption;
    LPCTSTR fontFace;      // null: "MS Shell Dlg"
    WORD pointSize;        // 0: 8 points
    std::vector<VsDialogItem> items;
};

// The usual style of a modal dialog template.
inline constexpr DWORD VS_DIALOG_STYLE = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Registers a template under its id (a later one with the same id replaces it).
void VsRegisterDialogTemplate(const VsDialogTemplate& dialogTemplate);
// Null when no template has the id.
const VsDialogTemplate* VsFindDialogTemplate(UINT id);
// The ids of every registered template, ascending.
std::vector<UINT> VsDialogTemplateIds();
// Registers a dialog's template when its library loads, so whatever shows
// every dialog (the template renderer among the tools) finds it:
//   const VsDialogTemplateRegistration registration(MyTemplate());
struct VsDialogTemplateRegistration {
    explicit VsDialogTemplateRegistration(const VsDialogTemplate& dialogTemplate)
    {
        VsRegisterDialogTemplate(dialogTemplate);
    }
};

// The statements of a resource script, with their default styles (all visible).
VsDialogItem VsControl(LPCTSTR text, int id, LPCTSTR windowClass, DWORD style, int x, int y, int cx, int cy,
                       DWORD exStyle = 0);
VsDialogItem VsPushButton(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsDefPushButton(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsCheckBox(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsRadioButton(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsGroupBox(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsLText(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsRText(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsCText(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsEditText(int id, int x, int y, int cx, int cy, DWORD style = 0);
VsDialogItem VsComboBox(int id, int x, int y, int cx, int cy, DWORD style, std::vector<CString> strings = {});
VsDialogItem VsListBox(int id, int x, int y, int cx, int cy, DWORD style = 0);
