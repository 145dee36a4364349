// The path's archive record, embedded in object and keyframe records:
//   int32 node count, count x (double x, double y, uint8 type),
//   16 doubles of envelope points, int32 envelope on, int32 open,
//   int32 line width, int32 end marker (-1).
#include "objects/Polynome.h"

#include "objects/RecordCount.h"
#include "platform/framework/Archive.h"

void CPolynomeItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << x << y << type;
    } else {
        ar >> x >> y >> type;
    }
}

void CPolynome::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(nodes.size());
        for (const auto& node : nodes) {
            node->Serialize(ar);
        }
        for (const EnvelopePoint& point : envelope) {
            ar << point.x << point.y;
        }
        ar << static_cast<LONG>(envelopeOn) << static_cast<LONG>(open)
           << static_cast<LONG>(lineWidth) << static_cast<LONG>(-1);
        return;
    }

    // Only the node list is replaced; drawnPerMille and the export fields are
    // not part of the record and keep their values.
    DeleteNodes();
    const int count = ReadBoundedCount(ar, kNodeRecordBytes);
    nodes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto node = std::make_unique<CPolynomeItem>();
        node->Serialize(ar);
        nodes.push_back(std::move(node));
    }
    for (EnvelopePoint& point : envelope) {
        ar >> point.x >> point.y;
    }
    LONG on = 0, isOpen = 0, width = 0, endMarker = 0;
    ar >> on >> isOpen >> width >> endMarker;
    envelopeOn = on;
    open = isOpen;
    lineWidth = width;
}
