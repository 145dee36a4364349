#pragma once
// "Edit in Torvane": shown while the user edits a copy of an effect in the
// external effect editor. "Reload Effects" (OK) tells the opener to read its
// effect list again; the link opens the program's page on effect files.

#include "platform/uikit/KitHyperLink.h"
#include "platform/windowing/Windowing.h"

class CEditTorvaneDlg : public CDialogEx {
public:
    enum : UINT { IDD = 740, IDC_LINK = 1268 };
    explicit CEditTorvaneDlg(CWnd* parent = nullptr);

    // The page the link opens: the effect-file notes beside the program.
    static CString LinkTarget();

    CKitHyperLink m_link;

protected:
    BOOL OnInitDialog() override;
};
