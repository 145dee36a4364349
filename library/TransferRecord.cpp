#include "library/TransferRecord.h"

#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"

namespace {

// The record's loaded form finishes the object (size from its box, normal look).
constexpr int kRecordFinished = 0;

} // namespace

void WriteTransferRecord(CArchive& ar, const std::vector<CDrawObject*>& objects)
{
    ar << static_cast<int>(objects.size());
    for (CDrawObject* object : objects) object->SerializeObject(ar, kRecordFinished);
}
