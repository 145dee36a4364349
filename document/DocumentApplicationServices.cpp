/*
 * Gives the document its application services through one slot, falling back to an object that
 * shows no dialogs and keeps its capture list in memory.
 */
#include "document/DocumentApplicationServices.h"

#include "document/ProgramStateServices.h"
#include "library/TextureBank.h"
#include "platform/framework/ServiceSlot.h"

namespace {

class CNoApplication : public IDocumentApplicationServices {
public:
    bool SendsCapturesToClipboard() override { return true; }
    CStringList& RecentCaptures() override { return m_recent; }
    // The count is fetched afresh from whichever program state is installed at the time.
    int TextureCount() override { return GetProgramStateServices().TextureBank().GetCount(); }
    bool AskAndLoadImage(CDIBSection&) override { return false; }
    void AskPrintOptions(int, int, CDIBSection&) override {}

private:
    CStringList m_recent;
};

CServiceSlot<IDocumentApplicationServices, CNoApplication> g_application;

} // namespace

// Callers need no null check.
IDocumentApplicationServices& GetDocumentApplicationServices() { return g_application.Get(); }
void SetDocumentApplicationServices(IDocumentApplicationServices* application) { g_application.Set(application); }
