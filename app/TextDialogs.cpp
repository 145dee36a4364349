/*
 * Runs the modal text dialog for two callers that keep their values in different records.
 * RunTextDialog moves a request into the dialog and back, and RunQuickNoteTextDialog wraps it by
 * copying the note's values through a temporary request.
 */
#include "app/TextDialogs.h"

#include "controls/TextDlg.h"
#include "platform/windowing/Windowing.h"

int RunTextDialog(CTextDialogRequest& request, CWnd* parent, CString* textLeft)
{
    // Without a parent the active window is taken here, before the dialog itself opens.
    CTextDlg dialog(parent ? parent : CWnd::GetActiveWindow());
    dialog.m_strText = request.text;
    dialog.m_bEnableGlobalNPR = request.nprOn;
    dialog.m_bGlobalNPR = request.nprText;
    dialog.m_bBold = request.bold;
    dialog.m_bItalic = request.italic;
    dialog.m_dSize = request.size;
    dialog.m_nAlign = request.align;
    dialog.m_logFont = request.font;
    dialog.m_dScaleX = request.stretchX;
    dialog.m_dScaleY = request.stretchY;
    const INT_PTR result = dialog.DoModal();
    // Filled before the result is checked, so a caller gets the text on Cancel too.
    if (textLeft)
        *textLeft = dialog.m_strText;
    if (result != IDOK)
        return 0;
    // Reached only on OK, so a cancelled dialog leaves the request as it was. resetStretch is
    // output only: it is never loaded into the dialog.
    request.text = dialog.m_strText;
    request.nprText = dialog.m_bGlobalNPR;
    request.bold = dialog.m_bBold;
    request.italic = dialog.m_bItalic;
    request.size = dialog.m_dSize;
    request.align = dialog.m_nAlign;
    request.font = dialog.m_logFont;
    request.stretchX = dialog.m_dScaleX;
    request.stretchY = dialog.m_dScaleY;
    request.resetStretch = dialog.m_bResetScale;
    return 1;
}

int RunQuickNoteTextDialog(CWnd* parent, QuickNoteValues& values)
{
    // The NPR and stretch fields keep the request's defaults, and what the dialog returns in them
    // is dropped.
    CTextDialogRequest request;
    request.text = values.text;
    request.bold = values.bold;
    request.italic = values.italic;
    request.size = values.size;
    request.align = values.align;
    request.font = values.font;
    CString left;
    if (!RunTextDialog(request, parent, &left)) {
        // An emptied text ends the dialog as Cancel; the caller sees it empty.
        values.text = left;
        return IDCANCEL;
    }
    values.text = request.text;
    values.bold = request.bold;
    values.italic = request.italic;
    values.size = request.size;
    values.align = request.align;
    values.font = request.font;
    return IDOK;
}

void InstallTextDialogs()
{
    // The lambda is needed because default arguments are not part of a function's type: the runner
    // passes the request alone.
    SetTextDialogRunner([](CTextDialogRequest& request) { return RunTextDialog(request); });
}
