/*
 * Keeps the floor's installed service table and names a substitute type for each of its four
 * members. Setting and reading both go through CInstalled, which takes WithFallbacks as its
 * filling step. Three of the substitutes hold state of their own: a font table, a page list with
 * its counter, and a section name. The main window's substitute holds none.
 */
#include "controls/MiddleServices.h"

#include "platform/framework/ServiceFallback.h"

namespace {

class COwnControlResources : public IControlResourceServices {
public:
    FontTable& SharedFontTable() override { return m_fonts; }
    HBITMAP LoadExternalBitmap(const CString&) const override { return nullptr; }

private:
    FontTable m_fonts;
};

class COwnPdfPageStore : public IPdfPageServices {
public:
    CStringArray& PdfPages() override { return m_pages; }
    int& PdfPageCounter() override { return m_counter; }

private:
    CStringArray m_pages;
    int m_counter = 1;
};

class COwnLibrarySection : public ILibrarySectionServices {
public:
    CString& ObjectLibrarySection() override { return m_section; }

private:
    CString m_section{u"Objects\\Arrows"};
};

// Works on a copy of the table, so the caller's struct keeps its null members.
MiddleServices WithFallbacks(MiddleServices services)
{
    services.controlResources = ServiceOrFallback<COwnControlResources>(services.controlResources);
    services.mainFrame = ServiceOrFallback<CNoMainFrameServices>(services.mainFrame);
    services.pdfPages = ServiceOrFallback<COwnPdfPageStore>(services.pdfPages);
    services.librarySection = ServiceOrFallback<COwnLibrarySection>(services.librarySection);
    return services;
}

using CInstalled = CFloorServices<MiddleServices, WithFallbacks>;

}  // namespace

MiddleServices SetMiddleServices(const MiddleServices& services) { return CInstalled::Set(services); }

const MiddleServices& GetMiddleServices() { return CInstalled::Get(); }
