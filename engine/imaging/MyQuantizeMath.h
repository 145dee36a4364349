#pragma once
// Small vector helpers of the quantiser's k-means steps.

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

} // namespace torvane::quantize
