#pragma once
// "Production Notes": the six note texts of a project and whether they show
// when it opens. The texts sit in coloured edit fields; there is only an OK
// button, so closing the window any other way keeps the filled values.

#include "controls/EditTip.h"
#include "platform/gdi/GdiObject.h"
#include "platform/windowing/Windowing.h"

class CProdNotes : public CDialog {
public:
    enum : UINT {
        IDD = 329,
        IDC_SHOW_ON_LOAD = 1013,
        IDC_COPYRIGHT = 1031,
        IDC_PROJECT = 1152,
        IDC_AUTHOR = 1153,
        IDC_VERSION = 1154,
        IDC_DATE = 1155,
        IDC_NOTES = 1156,
    };
    explicit CProdNotes(CWnd* parent = nullptr);

    // In the document's order: author, project, the (c) line, version, date, notes text.
    CString m_strNotes[6];
    int m_bShowOnLoad = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    CEditTip m_edits[6];
    CFont m_notesFont;
};
