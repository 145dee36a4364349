// The export dialog's format list: each row drawn by the list itself.

#include "exchange/ExportDlg.h"

void CExportDlgCombo::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    // A negative index is the empty edit part: nothing to draw.
    if (!dc || int(dis->itemID) < 0) return;
    CString text;
    GetLBText(int(dis->itemID), text);
    const bool selected = (dis->itemState & ODS_SELECTED) && !(dis->itemState & ODS_COMBOBOXEDIT);
    CRect row = dis->rcItem;
    dc->FillSolidRect(&row, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    row.left += 1;
    dc->DrawText(text, &row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CExportDlgCombo::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    // The rows as high as the list's own: the dialog font and a little air.
    if (mis) mis->itemHeight = 14;
}
