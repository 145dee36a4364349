#pragma once
// Small vector helpers of the quantiser's k-means steps.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace torvane::quantize {

inline double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Moves a colour of count n from one weighted mean to another, updating both
// at once.
inline void MoveMean(const double c[3], double n, double& fromWeight, double fromMean[3], double& toWeight,
                     double toMean[3])
{
    const double fromLeft = fromWeight - n;
    const double toNow = toWeight + n;
    for (int i = 0; i < 3; ++i) {
        fromMean[i] = (fromMean[i] * fromWeight - n * c[i]) / fromLeft;
        toMean[i] = (toMean[i] * toWeight + n * c[i]) / toNow;
    }
    fromWeight = fromLeft;
    toWeight = toNow;
}

// Sorts keys (items with a double `projection`) by projection, ascending and
// stable, in radix passes of 11 bits over the projection's bits; a pass whose
// digit is the same for every key is skipped. Answers whether each projection
// is below the next: only then is the order the one ascending order there is,
// the order any comparison sort leaves. Equal projections (or not-a-number)
// answer false, and the caller sorts again by its own rules.
template <class Array>
bool RadixSortStrictlyIncreasing(Array& keys, Array& scratch)
{
    constexpr int kBits = 11, kDigits = 6;
    constexpr size_t kBuckets = size_t(1) << kBits;
    const size_t n = keys.size();
    if (n < 2)
        return true;
    auto ordered = [](double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
    };
    std::vector<uint32_t> counts(kBuckets * kDigits, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t key = ordered(keys[i].projection);
        for (int d = 0; d < kDigits; ++d)
            ++counts[d * kBuckets + ((key >> (d * kBits)) & (kBuckets - 1))];
    }
    scratch.resize(n);
    for (int d = 0; d < kDigits; ++d) {
        uint32_t* count = &counts[d * kBuckets];
        const uint64_t first = (ordered(keys[0].projection) >> (d * kBits)) & (kBuckets - 1);
        if (count[first] == n)
            continue;
        uint32_t start = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            const uint32_t c = count[b];
            count[b] = start;
            start += c;
        }
        for (size_t i = 0; i < n; ++i)
            scratch[count[(ordered(keys[i].projection) >> (d * kBits)) & (kBuckets - 1)]++] = keys[i];
        keys.swap(scratch);
    }
    for (size_t i = 1; i < n; ++i)
        if (!(keys[i - 1].projection < keys[i].projection))
            return false;
    return true;
}

} // namespace torvane::quantize
