/*
 * Hands out the controls' resources through one slot that the setter can fill; the class here
 * starts with an empty font table and answers every bitmap name with null.
 */
#include "controls/ControlResources.h"

#include "platform/framework/ServiceSlot.h"

namespace {

class COwnControlResources : public IControlResources {
public:
    FontTable& SharedFontTable() override { return m_fonts; }
    HBITMAP LoadExternalBitmap(const CString&) const override { return nullptr; }

private:
    FontTable m_fonts;
};

CServiceSlot<IControlResources, COwnControlResources> g_resources;

} // namespace

IControlResources& GetControlResources() { return g_resources.Get(); }
void SetControlResources(IControlResources* resources) { g_resources.Set(resources); }
