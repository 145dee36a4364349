#include "platform/framework/Collections.h"

#include <cstdio>
#include <cstdlib>

void VsCollectionFault(const char* what, INT_PTR index, INT_PTR size)
{
    std::fprintf(stderr, "%s: no element at %lld (size %lld)\n", what, static_cast<long long>(index),
                 static_cast<long long>(size));
    std::abort();
}
