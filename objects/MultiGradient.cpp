// The gradient's record and comparison. The record, embedded in the object
// record: int32 stop count, count × (double x, double y, uint8 red, green,
// blue), int32 falloff mode, double strength, int32 end marker (-1).
#include "objects/MultiGradient.h"

#include "objects/RecordCount.h"
#include "platform/framework/Archive.h"

bool CMultiGradient::IsEqual(const CMultiGradient* other) const
{
    return other && falloffMode == other->falloffMode && strength == other->strength && stops == other->stops;
}

void CMultiGradient::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(stops.size());
        for (const CMultiGradientItem& stop : stops)
            ar << stop.x << stop.y << stop.red << stop.green << stop.blue;
        ar << static_cast<LONG>(falloffMode) << strength << static_cast<LONG>(-1);
        return;
    }

    // Stops read before a record turns out cut short stay in the list.
    stops.clear();
    const int count = ReadBoundedCount(ar, kStopRecordBytes);
    stops.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CMultiGradientItem stop;
        ar >> stop.x >> stop.y >> stop.red >> stop.green >> stop.blue;
        stops.push_back(stop);
    }
    LONG mode = 0, endMarker = 0;
    ar >> mode >> strength >> endMarker;
    falloffMode = mode;
}
