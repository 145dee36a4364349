/*
 * Gives the controls a shared font table and a hook for outside bitmaps through one slot, which
 * the setter fills; the class here supplies its own table and no bitmaps.
 */
#include "controls/ControlResourceServices.h"

#include "platform/framework/ServiceSlot.h"

namespace {

class COwnControlResources : public IControlResourceServices {
public:
    FontTable& SharedFontTable() override { return m_fonts; }
    HBITMAP LoadExternalBitmap(const CString&) const override { return nullptr; }

private:
    FontTable m_fonts;
};

CServiceSlot<IControlResourceServices, COwnControlResources> g_resources;

} // namespace

IControlResourceServices& GetControlResourceServices() { return g_resources.Get(); }
void SetControlResourceServices(IControlResourceServices* resources) { g_resources.Set(resources); }
