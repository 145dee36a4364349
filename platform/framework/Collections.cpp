/*
 * Formats a collection's bad index or POSITION into one message and passes it to VsFatal.
 */
#include "platform/framework/Collections.h"
#include "platform/framework/Log.h"

#include <cstdio>
#include <cstdlib>

void VsCollectionFault(const char* what, INT_PTR index, INT_PTR size)
{
    VsFatal("%s: no element at %lld (size %lld)", what, static_cast<long long>(index), static_cast<long long>(size));
}
