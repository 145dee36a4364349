/*
 * Gives the document its application object: the installed one, or a fallback that asks no user
 * and keeps its own capture list.
 */
#include "document/DocumentApplication.h"

#include "document/DocumentProgramState.h"
#include "library/TextureBank.h"
#include "platform/framework/ServiceSlot.h"

namespace {

class CNoApplication : public IDocumentApplication {
public:
    bool SendsCapturesToClipboard() override { return true; }
    CStringList& RecentCaptures() override { return m_recent; }
    // Asks the program state on each call, so textures added later are counted.
    int TextureCount() override { return GetDocumentProgramState().TextureBank().GetCount(); }
    bool AskAndLoadImage(CDIBSection&) override { return false; }
    void AskPrintOptions(int, int, CDIBSection&) override {}

private:
    CStringList m_recent;
};

// Pairs the installed pointer with its fallback.
CServiceSlot<IDocumentApplication, CNoApplication> g_application;

} // namespace

IDocumentApplication& GetDocumentApplication() { return g_application.Get(); }
void SetDocumentApplication(IDocumentApplication* application) { g_application.Set(application); }
