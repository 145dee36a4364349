#pragma once
// The middle floor's services of a test's own, standing in for the program
// while it lives: neutral answers (a font table of its own, no outside
// bitmaps, no main window, its own PDF pages and library section) that a
// test's double overrides. It puts back what was installed before.
// SwapMiddleService puts one service of a test's in place instead.

#include "controls/MiddleServices.h"
#include "tests/common/SwapService.h"

class MiddleServicesDouble : public IControlResourceServices,
                             public CNoMainFrameServices,
                             public IPdfPageServices,
                             public ILibrarySectionServices {
public:
    MiddleServicesDouble() : m_previous(SetMiddleServices({this, this, this, this})) {}
    ~MiddleServicesDouble() override { SetMiddleServices(m_previous); }
    MiddleServicesDouble(const MiddleServicesDouble&) = delete;
    MiddleServicesDouble& operator=(const MiddleServicesDouble&) = delete;

    FontTable& SharedFontTable() override { return fonts; }
    HBITMAP LoadExternalBitmap(const CString&) const override { return nullptr; }
    CStringArray& PdfPages() override { return pdfPages; }
    int& PdfPageCounter() override { return pdfPageCounter; }
    CString& ObjectLibrarySection() override { return librarySection; }

    FontTable fonts;
    CStringArray pdfPages;
    int pdfPageCounter = 1;
    CString librarySection{u"Objects\\Arrows"};

private:
    MiddleServices m_previous;
};

template <class Interface>
Interface* SwapMiddleService(Interface* MiddleServices::*member, typename SwapServiceSame<Interface>::Type* service)
{
    return SwapService(SetMiddleServices, GetMiddleServices, member, service);
}
