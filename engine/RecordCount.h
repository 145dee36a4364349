#pragma once
// The count that leads a list in an effect-graph record, read and bounded:
// a negative count, or one that the bytes left cannot hold at minItemBytes
// an item, is damage (the archive exception) before anything is made.

#include "platform/framework/Archive.h"

namespace torvane {

inline int ReadRecordCount(CArchive& ar, ULONGLONG minItemBytes)
{
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar.CheckCount(static_cast<ULONGLONG>(count), minItemBytes);
    return count;
}

} // namespace torvane
