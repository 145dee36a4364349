/*
 * Hands out one shared page list and counter through a service slot, with a store of its own that
 * can be replaced.
 */
#include "exchange/PdfPageServices.h"

#include "platform/framework/ServiceSlot.h"

namespace {

class COwnPdfPageStore : public IPdfPageServices {
public:
    CStringArray& PdfPages() override { return m_pages; }
    int& PdfPageCounter() override { return m_counter; }

private:
    CStringArray m_pages;
    // The first page file gets number 1.
    int m_counter = 1;
};

CServiceSlot<IPdfPageServices, COwnPdfPageStore> g_store;

} // namespace

IPdfPageServices& GetPdfPageServices() { return g_store.Get(); }
void SetPdfPageServices(IPdfPageServices* store) { g_store.Set(store); }
