// CVistrelApp: the application's own file commands.

#include "app/VistrelApp.h"

void CVistrelApp::OnCloseAll()
{
    // Cancel in any document's question keeps every document open.
    if (!SaveAllModified()) return;
    CloseAllDocuments(FALSE);
}
