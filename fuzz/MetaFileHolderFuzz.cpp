// libFuzzer target for the enhanced-metafile holder's record: arbitrary
// bytes loaded as a CMMetaFile. A record that loads stores again and loads
// to the same bytes; damage raises the archive exception, nothing else.

#include "FuzzSupport.h"

#include "exchange/MMetaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMMetaFile holder;
    fuzz::LoadAndStoreAgain(holder, data, size);
    return 0;
}
