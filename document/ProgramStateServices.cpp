/*
 * Gives the document code one place to reach state kept by the program, with a built-in fallback
 * that holds plain values in memory. Callers go through GetProgramStateServices, and start-up code
 * installs the real object with SetProgramStateServices.
 */
#include "document/ProgramStateServices.h"

#include "library/TextureBank.h"
#include "platform/framework/ServiceSlot.h"
#include "raster/DIBSection.h"

namespace {

class CNoProgram : public IProgramStateServices {
public:
    CTextureBank& TextureBank() override { return m_textures; }
    CString ProjectHeader() override { return u"VUREVOZ5"; }
    bool ProjectCarriesPreview() override { return true; }
    int& FreeformInput() override { return m_freeform; }
    int& TabletPressure() override { return m_tablet; }
    int& ShowsCapturedText() override { return m_showText; }
    DocumentHandOver NextDocument() override
    {
        // The members are bound by reference, in the field order of DocumentHandOver, so whatever
        // a document clears in the result is cleared here too. The result must not outlive this
        // object.
        return {m_callerWindow, m_packageId, m_packageParentView, m_packageObject, m_firstPicture};
    }

private:
    CTextureBank m_textures;
    int m_freeform = 0;
    int m_tablet = 0;
    int m_showText = 1;
    int64_t m_callerWindow = 0;
    int32_t m_packageId = 0;
    CView* m_packageParentView = nullptr;
    CDrawObject* m_packageObject = nullptr;
    CDIBSection m_firstPicture;
};

CServiceSlot<IProgramStateServices, CNoProgram> g_state;

} // namespace

IProgramStateServices& GetProgramStateServices() { return g_state.Get(); }
void SetProgramStateServices(IProgramStateServices* state) { g_state.Set(state); }
