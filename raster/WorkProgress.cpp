/*
 * Passes each request for a progress window to the installed opener, answering null while there is
 * none.
 */
#include "raster/WorkProgress.h"

namespace {

IWorkProgressOpener* g_opener = nullptr;

} // namespace

void SetWorkProgressOpener(IWorkProgressOpener* opener)
{
    g_opener = opener;
}

std::unique_ptr<IWorkProgress> OpenWorkProgress(const CString& caption, int lower, int upper)
{
    return g_opener ? g_opener->Open(caption, lower, upper) : nullptr;
}
