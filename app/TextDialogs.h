#pragma once
// The text dialog behind the layers that edit texts: the text object's own
// dialog round trip and the view's Quick Note.

#include "objects/TextDialogRequest.h"
#include "platform/windowing/Windowing.h"
#include "view/ViewCommandServices.h"

class CWnd;

// The dialog over a text object's request, parented to the active window: 1
// on OK. textLeft, when given, gets the text as the dialog last read it.
int RunTextDialog(CTextDialogRequest& request, CWnd* parent = nullptr, CString* textLeft = nullptr);
// The dialog over the Quick Note's values: IDOK or IDCANCEL (the view's
// services in exchange/ExchangeDialogs.cpp answer the Quick Note with it).
int RunQuickNoteTextDialog(CWnd* parent, QuickNoteValues& values);

// Installs the text objects' runner (StartupHooks.cpp).
void InstallTextDialogs();
