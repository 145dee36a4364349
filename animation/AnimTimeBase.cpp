#include "animation/AnimTimeBase.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float kMinPlaybackSpeed = 0.1f; // the dialog never goes below it
constexpr int kMaxGifDelayMs = 10000;
// Above 1000 frames a second a frame would last less than a millisecond; the
// cap also bounds how often one rendered frame repeats (the step stays at
// least 1/1000), so the walk ends in reasonable time whatever the settings say.
constexpr int kMaxRate = 1000;

} // namespace

CAnimTimeBase::CAnimTimeBase(CAnimExportSettings& settings, int frameCount)
    : m_count(std::max(frameCount, 0))
{
    settings.exportFps = std::max(settings.exportFps, 1);
    // A document rate of 0 would make the step 0 and the walk endless.
    const int documentFps = std::max(settings.documentFps, 1);
    m_rate = std::min(settings.change ? settings.exportFps : documentFps, kMaxRate);
    m_step = float(documentFps) / float(m_rate);
    m_delayMs = 1000 / m_rate;
    m_exactDelayMs = 1000.0 / m_rate;
    if (settings.change) {
        float speed = settings.playbackSpeed;
        if (!(speed >= kMinPlaybackSpeed)) speed = kMinPlaybackSpeed;
        m_delayMs = int(std::min(float(m_delayMs) / speed, float(INT_MAX / 2)));
        m_exactDelayMs /= speed;
    }
    m_exactDelayMs = std::min(m_exactDelayMs, double(kMaxGifDelayMs));
}

int CAnimTimeBase::GifDelayAt(int n) const
{
    const auto end = [this](int frames) { return std::llround(double(frames) * m_exactDelayMs / 10.0); };
    n = std::max(n, 0);
    return int(end(n + 1) - end(n));
}

int CAnimTimeBase::GifDelayOf(int delayMs)
{
    return int(float(std::min(std::max(delayMs, 0), kMaxGifDelayMs)) / 10.0f + 0.5f);
}

float CAnimTimeBase::Grown(float position) const
{
    const float next = position + m_step;
    // A step too small to move p would walk forever: go on to the next frame.
    return next > position ? next : std::floor(position) + 1.0f;
}

void CAnimTimeBase::MoveTo(float position)
{
    m_position = position;
    m_index = position >= float(m_count) ? m_count : int(position);
}

void CAnimTimeBase::Advance()
{
    const int used = m_index;
    MoveTo(Grown(m_position));
    if (m_index >= m_count && !m_lastAdded && used != m_count - 1) {
        m_lastAdded = true;
        m_index = m_count - 1;
    }
}

void CAnimTimeBase::SkipUnloaded()
{
    MoveTo(m_position + 1.0f);
}

int CAnimTimeBase::CountCells() const
{
    CAnimTimeBase walk = *this;
    walk.m_lastAdded = false;
    walk.MoveTo(0.0f);
    int cells = 0;
    for (; !walk.AtEnd(); walk.Advance()) ++cells;
    return cells;
}
