// One frame of playback: every object of a busy animation evaluated at a
// frame. 100 tracks with all six lanes on and 20 keyframes a lane, node paths
// of 64 nodes in the Transform lane and a mix of easing curves. Playback at
// 30 fps leaves 33 ms a frame for everything; this must stay under 1 ms.

#include "animation/AnimTimeline.h"
#include "animation/Easing.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTracks = 100;
constexpr int kKeyframes = 20;
constexpr int kSpacing = 15;  // frames between keyframes
constexpr int kPathNodes = 64;

void Fill(CAnimTimeline& timeline)
{
    for (int id = 1; id <= kTracks; ++id) {
        timeline.AddTrack(id, _T("Object"), 4);
        for (int lane = 0; lane < LANE_COUNT; ++lane) timeline.EnableLane(id, lane, TRUE);
        for (int k = 0; k < kKeyframes; ++k) {
            CKeyFR source;
            source.x = id * 7 + k * 31;
            source.y = id * 3 - k * 17;
            source.width = 100 + k;
            source.height = 80 + 2 * k;
            source.fillColor = static_cast<int>(RGB(k * 12, id, 255 - k * 12));
            source.textureEngine = k % 3;
            source.textureP1 = k * 0x010203;
            source.globalOpacity = 255 - k * 10;
            source.angle = k * 18;
            source.dropSoftness = k * 0.5;
            for (int n = 0; n < kPathNodes; ++n) {
                source.path.AddNode(n * 15.0 + k, 500.0 + (n % 7) * 40.0 - k, n == 0 ? NODE_START : NODE_LINE);
            }
            source.path.envelopeOn = k % 2;
            source.hasPath = 1;
            timeline.AddKeyframe(k * kSpacing, id, _T("Object"), source, LANE_ALL, 4);
            timeline.SetEasing(k % 20, id, k * kSpacing, LANE_MOTION);
            timeline.SetEasing((k + 5) % 20, id, k * kSpacing, LANE_TRANSFORM);
        }
    }
}

void BM_EvaluateFrame(benchmark::State& state)
{
    CAnimTimeline timeline;
    Fill(timeline);
    const int length = timeline.GetLastFrame() + 1;
    int frame = 0;
    for (auto _ : state) {
        for (int id = 1; id <= kTracks; ++id) {
            CKeyFR result;
            benchmark::DoNotOptimize(timeline.EvaluateAt(frame, id, result, FALSE));
            benchmark::DoNotOptimize(result.x);
        }
        frame = (frame + 1) % length;
    }
    state.SetLabel("100 tracks x 6 lanes x 20 keyframes");
}
BENCHMARK(BM_EvaluateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
