/*
 * Reaches the section service through one slot; the class here answers its own string by
 * reference, so writing to the result changes what later callers read.
 */
#include "library/LibrarySectionServices.h"

#include "platform/framework/ServiceSlot.h"

namespace {

class COwnLibrarySection : public ILibrarySectionServices {
public:
    CString& ObjectLibrarySection() override { return m_section; }

private:
    CString m_section{u"Objects\\Arrows"};
};

CServiceSlot<ILibrarySectionServices, COwnLibrarySection> g_holder;

} // namespace

ILibrarySectionServices& GetLibrarySectionServices() { return g_holder.Get(); }
void SetLibrarySectionServices(ILibrarySectionServices* holder) { g_holder.Set(holder); }
