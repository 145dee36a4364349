#pragma once
// CMetafileImportDlg: "Metafile Import", asked when a metafile is placed in
// the drawing: keep it as a picture, or translate it into vector objects as
// one package, one group or loose objects, at a width and in packages of a
// number of objects.

#include "exchange/VectorImport.h"
#include "platform/windowing/Windowing.h"

class CMetafileImportDlg : public CDialog {
public:
    enum : UINT {
        IDD = 286,
        IDC_AS_BITMAP = 1055,
        IDC_ONE_PACKAGE = 1056,
        IDC_ONE_GROUP = 1057,
        IDC_JUST_OBJECTS = 1058,
        IDC_WIDTH = 1041,
        IDC_PACKAGE_EVERY = 1150,
    };

    explicit CMetafileImportDlg(CWnd* parent = nullptr);

    int m_nChoice = 0;
    int m_nWidth = 400;
    int m_nPackageEvery = 200;

    // The dialog on options; false for Cancel, else the user's choice in options.
    static bool Ask(CMetafileImportOptions& options, CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
