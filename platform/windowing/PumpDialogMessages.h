#pragma once
// Long work on the UI thread keeps the program alive by dispatching what
// waits in the thread's queue between its steps.

class CWnd;

// Takes every waiting message of the calling thread; the window (may be
// null) sees each first as a dialog key (Tab, Esc and Enter reach its
// buttons), the rest are translated and dispatched. Returns when the queue is
// empty. A quit request is put back for the main loop and ends the pump.
void PumpDialogMessages(CWnd* window);
