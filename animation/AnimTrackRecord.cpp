// The track's record in the project file.
#include "animation/AnimTrack.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

namespace {

// Lane records in the order the file holds them.
const int kStoredLaneOrder[] = {LANE_MOTION, LANE_COLOR, LANE_SIZE, LANE_OPACITY, LANE_TRANSFORM, LANE_EFFECT};
// Lane switches in the order the file holds them.
const int kStoredSwitchOrder[] = {LANE_MOTION, LANE_TRANSFORM, LANE_SIZE, LANE_COLOR, LANE_OPACITY, LANE_EFFECT};

}  // namespace

void CAnimTrack::SerializeLane(CArchive& ar, int laneIndex)
{
    Lane& keys = lanes[laneIndex];
    if (ar.IsStoring()) {
        ar << static_cast<int>(keys.size());
        for (const auto& k : keys) k->Serialize(ar);
        return;
    }
    int count = 0;
    ar >> count;
    // A damaged count must not create keyframes the bytes cannot hold.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
    ar.CheckCount(static_cast<ULONGLONG>(count), CKeyFR::kFixedRecordBytes);
    keys.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        keys.push_back(std::make_unique<CKeyFR>());
        keys.back()->Serialize(ar);
    }
}

void CAnimTrack::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << objectId << name;
        for (int lane : kStoredLaneOrder) SerializeLane(ar, lane);
        for (int lane : kStoredSwitchOrder) ar << laneOn[lane];
        ar << timelineLocked << startsHidden << endsHidden << objectKind << kEndMarker;
        return;
    }

    for (Lane& keys : lanes) keys.clear();
    ar >> objectId >> name;
    // Lanes keep their stored order until the next edit sorts them.
    for (int lane : kStoredLaneOrder) SerializeLane(ar, lane);
    for (int lane : kStoredSwitchOrder) ar >> laneOn[lane];
    ar >> timelineLocked >> startsHidden >> endsHidden >> objectKind;
    int endMarker = 0;
    ar >> endMarker;
}
