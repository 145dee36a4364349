// libFuzzer target for the animation records of the project file: the
// keyframe (with its node path and motion profile), the track, the timeline
// and the scene list.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_AnimationRecordsFuzz corpus/ -max_total_time=300

#include "animation/AnimTimeline.h"
#include "animation/AnimTrack.h"
#include "animation/SceneList.h"
#include "objects/KeyFR.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// What a loaded record is used for must cope with any stored values too.
template <class T>
void Use(T&)
{
}

void Use(CAnimTimeline& timeline)
{
    CString name;
    for (int i = 0; i < timeline.GetTrackCount(); ++i) {
        const int id = timeline.GetTrackInfo(i, name);
        for (int frame : {INT_MIN, -1, 0, 1, 15, timeline.GetLastFrame(), INT_MAX}) {
            CKeyFR result;
            timeline.EvaluateAt(frame, id, result, TRUE);
        }
    }
    timeline.SortAllLanes(-1);
    timeline.ReverseAllKeyframes();
}

// A damaged record may raise the archive exception and nothing else.
template <class T>
void Load(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    T record;
    try {
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
    } catch (CArchiveException* e) {
        e->Delete();
        return;
    }
    Use(record);
    // What loaded must store again.
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    record.Serialize(ar);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the record.
    switch (data[0] & 3) {
    case 0:
        Load<CSceneList>(data + 1, size - 1);
        break;
    case 1:
        Load<CKeyFR>(data + 1, size - 1);
        break;
    case 2:
        Load<CAnimTrack>(data + 1, size - 1);
        break;
    default:
        Load<CAnimTimeline>(data + 1, size - 1);
        break;
    }
    return 0;
}
