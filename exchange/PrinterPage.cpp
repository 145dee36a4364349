/*
 * Fills a PrinterPage from the source function if one is set, otherwise from a printer context
 * made with the current print settings. The page is reset first, so a failure leaves its defaults.
 * The source is one static object that all callers share.
 */
#include "exchange/PrinterPage.h"

#include "platform/desktop/Printing.h"
#include "platform/gdi/GdiApi.h"

namespace {

PrinterPageSource& Source()
{
    static PrinterPageSource source;
    return source;
}

} // namespace

void SetPrinterPageSource(PrinterPageSource source)
{
    Source() = std::move(source);
}

bool ReadPrinterPage(PrinterPage& page)
{
    page = PrinterPage();
    if (Source()) {
        if (Source()(page)) return true;
        // The source may have filled some fields before it failed.
        page = PrinterPage();
        return false;
    }
    const VsPrinterSettings settings = CPrinting::Settings();
    HDC dc = CPrinting::CreatePrinterDC(settings);
    if (!dc) return false;
    page.width = GetDeviceCaps(dc, HORZRES);
    page.height = GetDeviceCaps(dc, VERTRES);
    page.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    page.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    page.orientation = settings.orientation;
    page.name = settings.printer.IsEmpty() ? CString(u"PDF file") : settings.printer;
    DeleteDC(dc);
    return true;
}
