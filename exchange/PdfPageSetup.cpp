/*
 * Fills a page setup from the stored profile and then lets an installed hook change or cancel it.
 */
#include "exchange/PdfPageSetup.h"

#include "platform/framework/Profile.h"

namespace {

PdfPageSetupHook& PageSetupHook()
{
    static PdfPageSetupHook hook;
    return hook;
}

} // namespace

PdfPageSetupHook SetPdfPageSetupHook(PdfPageSetupHook hook)
{
    PdfPageSetupHook previous = std::move(PageSetupHook());
    // Assigned at once, since a moved-from hook has no defined content.
    PageSetupHook() = std::move(hook);
    return previous;
}

bool AskPdfPageSetup(PdfPageSetup& setup)
{
    const CProfile& profile = AfxGetAppProfile();
    // Stored in hundredths of an inch: 850 becomes 8.5.
    setup.width = int(profile.GetProfileInt(u"PDFExport", u"Width", 850)) / 100.0;
    setup.height = int(profile.GetProfileInt(u"PDFExport", u"Height", 1100)) / 100.0;
    setup.margin = int(profile.GetProfileInt(u"PDFExport", u"Margin", 50)) / 100.0;
    setup.orientation = 0;
    return PageSetupHook() ? PageSetupHook()(setup) : true;
}
