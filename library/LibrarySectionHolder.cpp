/*
 * Reaches the section's holder through one slot; the class here answers its string by reference,
 * so a caller's assignment changes the stored section itself.
 */
#include "library/LibrarySectionHolder.h"

#include "platform/framework/ServiceSlot.h"

namespace {

class COwnLibrarySection : public ILibrarySectionHolder {
public:
    CString& ObjectLibrarySection() override { return m_section; }

private:
    CString m_section{u"Objects\\Arrows"};
};

CServiceSlot<ILibrarySectionHolder, COwnLibrarySection> g_holder;

} // namespace

ILibrarySectionHolder& GetLibrarySectionHolder() { return g_holder.Get(); }
void SetLibrarySectionHolder(ILibrarySectionHolder* holder) { g_holder.Set(holder); }
