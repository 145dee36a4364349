// CVistrelDoc: the production notes of the project.

#include "document/VistrelDoc.h"

#include "document/ProdNotes.h"
#include "platform/windowing/WinApp.h"

void CVistrelDoc::OnProductionNotes()
{
    CProdNotes dialog(AfxGetMainWnd());
    for (int i = 0; i < 6; ++i) dialog.m_strNotes[i] = Notes[i];
    dialog.m_bShowOnLoad = ShowNotesOnLoad;
    dialog.DoModal();
    // Only OK writes the members back; any other way out leaves them as filled.
    for (int i = 0; i < 6; ++i) Notes[i] = dialog.m_strNotes[i];
    ShowNotesOnLoad = dialog.m_bShowOnLoad ? 1 : 0;
}

void CVistrelDoc::ShowNotesIfRequested()
{
    if (ShowNotesOnLoad) OnProductionNotes();
}
