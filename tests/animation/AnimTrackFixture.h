#pragma once
// The track most animation tests start from: every lane switched on and
// keyframes at 0, 10, 20 and 30 in each lane, whose values tell the frame
// they were captured at (x = 10 × frame, width = 100 + frame, …).

#include "animation/AnimTrack.h"

#include <vector>

inline const int kFixtureFrames[] = {0, 10, 20, 30};

inline void Capture(CKeyFR& key, int frame)
{
    key.x = 10 * frame;
    key.y = -frame;
    key.width = 100 + frame;
    key.height = 200 + frame;
    key.fillColor = frame;             // red channel only
    key.backColor = frame << 8;        // green channel only
    key.transparency = frame;
    key.globalOpacity = 255 - frame;
    key.reveal = 1000 - frame;
    key.angle = 3 * frame;
    key.dropSoftness = frame / 10.0;
    key.dropColor = frame << 16;       // blue channel only
    key.focusFactor = frame / 100.0;
}

inline void FillFixtureTrack(CAnimTrack& track)
{
    for (int lane = 0; lane < LANE_COUNT; ++lane) track.SetLaneEnabled(lane, TRUE);
    for (int frame : kFixtureFrames) {
        CKeyFR source;
        Capture(source, frame);
        track.SetKeyframe(frame, source, LANE_ALL);
    }
}

inline std::vector<int> Frames(const CAnimTrack& track, int lane)
{
    std::vector<int> frames;
    for (int i = 0; i < track.GetKeyframeCount(lane); ++i) frames.push_back(track.GetKeyframe(i, lane)->frame);
    return frames;
}

// The x of each Motion keyframe, which names the frame it was captured at.
inline std::vector<int> MotionValues(const CAnimTrack& track)
{
    std::vector<int> values;
    for (int i = 0; i < track.GetKeyframeCount(LANE_MOTION); ++i) values.push_back(track.GetKeyframe(i, LANE_MOTION)->x);
    return values;
}
