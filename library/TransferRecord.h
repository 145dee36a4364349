#pragma once
// The writer of the object transfer record: an int32 count N, then N object
// records, bottom-most first, with nothing before, between or after them.
// Library object files hold it; the document's clipboard, drags and
// Duplicate carry it too and read it back (document/ObjectTransfer.h).

#include <vector>

class CArchive;
class CDrawObject;

void WriteTransferRecord(CArchive& ar, const std::vector<CDrawObject*>& objects);
