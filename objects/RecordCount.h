#pragma once
// Item counts of the drawing objects' records come from files: a damaged
// count must not drive the reader. The count is checked against the bytes
// that remain before anything is allocated.

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

// The least a drawing object's record takes: its name text and the five
// int32 that open it.
inline constexpr ULONGLONG kMinObjectRecordBytes = 1 + 5 * 4;

// Reads an int32 count of items of itemBytes each; raises the archive
// exception (badSchema) when it is negative or more than the rest can hold.
inline int ReadBoundedCount(CArchive& ar, ULONGLONG itemBytes)
{
    LONG count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
    ar.CheckCount(static_cast<ULONGLONG>(count), itemBytes);
    return count;
}
