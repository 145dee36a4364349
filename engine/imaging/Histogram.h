#pragma once
// A floating-point histogram over a value range that doubles as a lookup
// curve: the adaptive-equalisation tiles of the tone nodes fill one per tile,
// clip it, turn it into its running sum (the equalisation curve), blend that
// with the straight line and read it back with linear interpolation.
//
// A value v in [low, high] falls into bin trunc((count - 1) × t), t = (v -
// low) / (high - low) (0 for an empty range): the first bin starts at low and
// the last holds exactly v = high.

namespace torvane {

class CHistogram {
public:
    CHistogram() = default;
    virtual ~CHistogram();
    CHistogram(const CHistogram&) = delete;
    CHistogram& operator=(const CHistogram&) = delete;

    // n below 1 counts as 1. The entries are not cleared: follow with Fill(0).
    void Init(int n, float low, float high);
    void Fill(float value);
    // Ignores values outside [low, high] and NaN.
    void Add(float value, float weight);
    float Sum() const;
    // The contrast limit of adaptive equalisation: cuts every entry to
    // trunc(total × factor / count) (at least 1) and spreads the excess.
    void ClipExcess(float factor);
    // count + 1 entries: entry i is the sum of source entries 0..i-1.
    // Returns the total.
    float Cumulate(const CHistogram& source);
    // The running sum scaled to [outLow, outHigh]; the source's low is
    // subtracted and outLow is not added (callers pass 0 for both). With no
    // total every entry becomes outLow and the range stays. Returns the total.
    float MakeMapping(const CHistogram& source, float outLow, float outHigh);
    // f = 1 keeps the curve, f = 0 gives the straight line low..high.
    void BlendWithRamp(float f);
    // Linear interpolation along the curve; the last entry is never reached.
    float Evaluate(float value) const;

    int GetCount() const { return m_count; }
    float GetLow() const { return m_low; }
    float GetHigh() const { return m_high; }
    int GetHighestUsedBin() const { return m_highestUsed; }
    int GetLowestUsedBin() const { return m_lowestUsed; }
    // Null when i is outside 0..count - 1.
    const float* GetEntry(int i) const { return i >= 0 && i < m_count ? &m_entries[i] : nullptr; }

private:
    float* m_entries = nullptr;
    float m_low = 0;
    float m_high = 0;
    int m_count = 0;
    int m_highestUsed = 0;
    int m_lowestUsed = 0;
};

} // namespace torvane
