#pragma once
// The time base of the animation writers: which rendered frames an output
// made at the export frame rate takes, and how long each is shown. A position
// p (single precision) starts at 0 and grows by step = document rate / output
// rate after every frame; the frame used is p truncated, so a step below 1
// repeats frames and one above 1 skips them. The output always ends with the
// last rendered frame: when p first runs past the end and the frame just used
// was not the last, the last one is used once more.

#include "animation/AnimExportSettings.h"

class CAnimTimeBase {
public:
    CAnimTimeBase() = default;
    // Raises an export frame rate below 1 to 1 in the settings too.
    CAnimTimeBase(CAnimExportSettings& settings, int frameCount);

    bool AtEnd() const { return m_index >= m_count; }
    int Index() const { return m_index; }
    void Advance();
    // A frame that did not load: one rendered frame further, without the last-frame rule.
    void SkipUnloaded();

    int Rate() const { return m_rate; }
    float Step() const { return m_step; }
    // Milliseconds a frame shows: 1000 / rate, divided by the playback speed with change.
    int DelayMs() const { return m_delayMs; }
    // Hundredths of a second, rounded, from at most 10000 ms.
    int GifDelay() const { return GifDelayOf(m_delayMs); }
    static int GifDelayOf(int delayMs);
    // The delay of output frame n (from 0) in hundredths of a second: the
    // frames' ends are rounded on the exact time line, so the delays add up
    // to the output's length (at 30 frames a second 3, 4, 3, ... rather than
    // 3 each, which would play 10 % fast).
    int GifDelayAt(int n) const;
    // Cells of a sprite sheet: one for each frame the walk from the start
    // visits, as the writers do.
    int CountCells() const;

private:
    void MoveTo(float position);
    float Grown(float position) const;

    int m_count = 0;
    int m_rate = 1;
    float m_step = 1.0f;
    int m_delayMs = 0;
    double m_exactDelayMs = 0.0;
    float m_position = 0.0f;
    int m_index = 0;
    bool m_lastAdded = false;
};
