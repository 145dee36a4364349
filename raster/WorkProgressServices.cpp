/*
 * Holds one opener pointer without owning it; setting another replaces it, and null makes later
 * opens answer null.
 */
#include "raster/WorkProgressServices.h"

namespace {

IWorkProgressServices* g_opener = nullptr;

} // namespace

void SetWorkProgressServices(IWorkProgressServices* opener)
{
    g_opener = opener;
}

std::unique_ptr<IProgressWindowServices> OpenWorkProgress(const CString& caption, int lower, int upper)
{
    return g_opener ? g_opener->Open(caption, lower, upper) : nullptr;
}
