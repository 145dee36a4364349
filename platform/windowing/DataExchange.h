#pragma once
// Dialog data exchange: DoDataExchange moves values between a dialog's
// members and its controls, one DDX_ call per control; UpdateData(TRUE) reads
// and validates (a bad value tells the user, puts the focus on the control
// and abandons), UpdateData(FALSE) writes.

#include "platform/framework/Exceptions.h"
#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

class CWnd;

// Thrown by CDataExchange::Fail after the user has been told; UpdateData catches it.
class CUserException : public CException {
public:
    CString GetErrorMessage() const override { return CString(); }
};
[[noreturn]] void AfxThrowUserException();

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with the id; a missing control is a programming error (thrown).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control and abandons the exchange.
    [[noreturn]] void Fail();

    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* dx, int nIDC, int& value);
void DDX_Text(CDataExchange* dx, int nIDC, UINT& value);
void DDX_Text(CDataExchange* dx, int nIDC, long& value);
void DDX_Text(CDataExchange* dx, int nIDC, short& value);
void DDX_Text(CDataExchange* dx, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* dx, int nIDC, double& value);
void DDX_Text(CDataExchange* dx, int nIDC, float& value);
void DDX_Text(CDataExchange* dx, int nIDC, CString& value);
void DDX_Check(CDataExchange* dx, int nIDC, int& value);
// value is the index of the checked button in the group that starts at nIDC, -1 for none.
void DDX_Radio(CDataExchange* dx, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* dx, int nIDC, int& index);
void DDX_CBString(CDataExchange* dx, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* dx, int nIDC, int& index);
void DDX_Slider(CDataExchange* dx, int nIDC, int& value);
// Makes control the object of the dialog's control (once).
void DDX_Control(CDataExchange* dx, int nIDC, CWnd& control);

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);

// Sets a window's text only when it differs, so an unchanged value raises no notification.
void AfxSetWindowText(HWND hwnd, LPCTSTR text);
