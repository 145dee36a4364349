#pragma once
// Filter kernels of the two-pass resampler. Each filter has a half-width
// (its support in source samples) and a weight at a distance from the centre.
// The filters differ at the edge of the support: the bilinear filter leaves a
// sample there out (its weight is 0 anyway), the box filter takes it in with
// weight 1, Hamming and Blackman take it in with their formula's value.

#include "platform/framework/Constants.h"

#include <cmath>

class CGenericFilter {
public:
    explicit CGenericFilter(double halfWidth) : m_width(halfWidth) {}
    virtual ~CGenericFilter() = default;

    virtual double Weight(double x) const = 0;
    double GetWidth() const { return m_width; }

protected:
    static constexpr double kTwoPi = 2 * kPi;
    static constexpr double kFourPi = 4 * kPi;

    double m_width;
};

class CBilinearFilter final : public CGenericFilter {
public:
    CBilinearFilter() : CGenericFilter(1.0) {}
    double Weight(double x) const override
    {
        const double distance = std::fabs(x);
        return distance < m_width ? m_width - distance : 0.0;
    }
};

class CBoxFilter final : public CGenericFilter {
public:
    CBoxFilter() : CGenericFilter(0.5) {}
    double Weight(double x) const override { return std::fabs(x) <= m_width ? 1.0 : 0.0; }
};

class CHammingFilter final : public CGenericFilter {
public:
    CHammingFilter() : CGenericFilter(0.5) {}
    double Weight(double x) const override
    {
        if (std::fabs(x) > m_width)
            return 0.0;
        const double window = 0.54 + 0.46 * std::cos(kTwoPi * x);
        const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        return window * sinc;
    }
};

class CBlackmanFilter final : public CGenericFilter {
public:
    CBlackmanFilter() : CGenericFilter(0.5) {}
    double Weight(double x) const override
    {
        if (std::fabs(x) > m_width)
            return 0.0;
        const double taps = 2.0 * m_width + 1.0;
        return 0.42 + 0.5 * std::cos(kTwoPi * x / (taps - 1.0)) + 0.08 * std::cos(kFourPi * x / (taps - 1.0));
    }
};
