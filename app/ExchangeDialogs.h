#pragma once
// Puts the print size, Fine Print and PDF page size dialogs and the
// drag-and-drop tray behind the runners that the application, the document
// and the view ask through.

#include "platform/framework/MessageBox.h"
#include "view/ViewCommandServices.h"

class IPdfPagesServices;

void InstallExchangeDialogs();
// The view's commands that open these dialogs, and the PDF page list, as the
// start installs them for the view.
IViewCommandServices& ExchangeViewCommands();
IPdfPagesServices& PdfPagesDialog();

// The "Fine Print (MegaRender)" dialog on the rendered drawing, as the view's
// Enhanced Print command asks for it: IDOK, the repeat-last answer or IDCANCEL.
int RunFinePrintDialog(CWnd* parent, const CDIBSection& image, FinePrintSettings& settings);
