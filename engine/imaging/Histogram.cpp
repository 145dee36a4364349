/*
 * Counts weighted samples in evenly spaced float bins and turns the counts into a curve that can
 * be looked up. Init sets range and size but leaves the entries undefined, so Fill has to run
 * before Add. The counts may then be clipped, summed up into a curve with one entry more than
 * there were bins, scaled to an output range and blended with a straight ramp. Init and Cumulate
 * replace the array together with its range and count.
 */
#include "engine/imaging/Histogram.h"

#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace torvane {

namespace {

float* NewEntries(int count)
{
    float* entries = new (std::nothrow) float[static_cast<size_t>(count)];
    if (!entries) AfxThrowMemoryException();
    return entries;
}

// Where t in [0, 1] of a range falls among count slots.
float RangeFraction(float value, float low, float high)
{
    return high != low ? (value - low) / (high - low) : 0.0f;
}

} // namespace

CHistogram::~CHistogram()
{
    delete[] m_entries;
}

void CHistogram::Init(int n, float low, float high)
{
    if (n < 1) n = 1;
    float* entries = NewEntries(n);
    delete[] m_entries;
    m_entries = entries;
    m_low = low;
    m_high = high;
    m_count = n;
    // Until a sample arrives the lowest used bin lies above the highest, which marks an empty
    // histogram.
    m_highestUsed = 0;
    m_lowestUsed = n;
}

void CHistogram::Fill(float value)
{
    std::fill(m_entries, m_entries + m_count, value);
}

void CHistogram::Add(float value, float weight)
{
    // Written so that a NaN value fails the test as well.
    if (!m_entries || !(value >= m_low && value <= m_high)) return;
    // With 256 bins over 0 to 255, the value 100.7 falls into bin 100 and 255 into bin 255.
    const int bin = static_cast<int>(static_cast<float>(m_count - 1) * RangeFraction(value, m_low, m_high));
    if (bin < 0 || bin >= m_count) return;
    m_entries[bin] += weight;
    m_highestUsed = std::max(m_highestUsed, bin);
    m_lowestUsed = std::min(m_lowestUsed, bin);
}

float CHistogram::Sum() const
{
    float total = 0;
    for (int i = 0; i < m_count; ++i) total += m_entries[i];
    return total;
}

// Limits bins to factor times the mean and spreads what was cut over the others. Bins 10, 2, 0, 0
// with factor 1 give limit 3, excess 7 and increment 1; the first pass leaves 3, 3, 1, 1 with 4
// units over, and the loop below brings the result to 3, 3, 3, 3.
void CHistogram::ClipExcess(float factor)
{
    if (m_count < 1) return;
    const float count = static_cast<float>(m_count);
    const float limit = std::max(1.0f, std::trunc(Sum() * factor / count));
    float excess = 0;
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i] > limit) excess += m_entries[i] - limit;

    const float increment = std::trunc(excess / count);
    const float upper = std::trunc(limit - increment);
    for (int i = 0; i < m_count; ++i) {
        float& entry = m_entries[i];
        if (entry > limit) {
            entry = limit;
        } else if (entry > upper) {
            excess -= entry - upper;
            entry = limit;
        } else {
            excess -= increment;
            entry += increment;
        }
    }

    // Hand the rest out one unit at a time, spread evenly over the bins
    // still below the limit. Only whole units move: a fractional rest (from
    // fractional weights) would never count down to zero and would pile
    // units onto every bin.
    for (int start = 0; start < m_count && excess >= 1; ++start) {
        const int step = std::max(1, static_cast<int>(std::min(count / excess, count)));
        float remaining = excess;
        for (int i = start; i < m_count && remaining >= 1; i += step)
            if (m_entries[i] < limit) {
                m_entries[i] += 1;
                remaining -= 1;
            }
        excess = remaining;
    }
}

float CHistogram::Cumulate(const CHistogram& source)
{
    // Built aside first: source may be this histogram.
    const int count = source.m_count + 1;
    float* entries = NewEntries(count);
    float total = 0;
    // Entry i + 1 holds the sum of bins 0 to i: counts 1, 2, 3 become 0, 1, 3, 6.
    entries[0] = 0;
    for (int i = 0; i < source.m_count; ++i) {
        total += source.m_entries[i];
        entries[i + 1] = total;
    }
    const float low = source.m_low, high = source.m_high;
    const int highestUsed = source.m_highestUsed, lowestUsed = source.m_lowestUsed;
    delete[] m_entries;
    m_entries = entries;
    m_count = count;
    m_low = low;
    m_high = high;
    m_highestUsed = highestUsed;
    m_lowestUsed = lowestUsed;
    return total;
}

float CHistogram::MakeMapping(const CHistogram& source, float outLow, float outHigh)
{
    const float total = Cumulate(source);
    if (m_count > 1 && total > 0) {
        for (int i = 0; i < m_count; ++i) m_entries[i] = (m_entries[i] - m_low) * (outHigh - outLow) / total;
        m_low = outLow;
        m_high = outHigh;
    } else {
        Fill(outLow);
    }
    return total;
}

void CHistogram::BlendWithRamp(float f)
{
    const float step = (m_high - m_low) / static_cast<float>(m_count);
    for (int i = 0; i < m_count; ++i)
        m_entries[i] = (m_low + step * static_cast<float>(i)) * (1 - f) + f * m_entries[i];
}

float CHistogram::Evaluate(float value) const
{
    if (m_count == 0) return 0;
    if (m_count == 1) return m_entries[0];
    float t = RangeFraction(value, m_low, m_high);
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    // On a cumulated curve, m_count - 2 is the factor Add used for the bins, so value 100.5 among
    // 257 entries over 0 to 255 lies midway between entries 100 and 101. The highest k still
    // leaves entry k + 1 to read.
    const float d = static_cast<float>(m_count - 2) * t;
    const int whole = static_cast<int>(d);
    const int k = std::min(m_count - 2, whole);
    return m_entries[k] + (m_entries[k + 1] - m_entries[k]) * (d - static_cast<float>(whole));
}

} // namespace torvane
