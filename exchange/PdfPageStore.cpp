/*
 * Holds the page list and its counter behind one service slot, so that another store can be set in
 * their place.
 */
#include "exchange/PdfPageStore.h"

#include "platform/framework/ServiceSlot.h"

namespace {

class COwnPdfPageStore : public IPdfPageStore {
public:
    CStringArray& PdfPages() override { return m_pages; }
    int& PdfPageCounter() override { return m_counter; }

private:
    CStringArray m_pages;
    // Handed out by reference, so callers change it directly.
    int m_counter = 1;
};

CServiceSlot<IPdfPageStore, COwnPdfPageStore> g_store;

} // namespace

IPdfPageStore& GetPdfPageStore() { return g_store.Get(); }
void SetPdfPageStore(IPdfPageStore* store) { g_store.Set(store); }
