/*
 * Computes the value between two keyframes by looking up a curve function for the easing type and
 * calling it on a Segment. Ease is the core: it settles equal ends and unknown types itself, then
 * hands start, end, change and time to the curve. EaseInt and EaseColor wrap it and truncate the
 * result, the latter channel by channel. t is used as passed, without clamping; the curves are
 * built for 0 to 1.
 */
#include "animation/Easing.h"

#include "objects/MotionProfile.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Several constants are single-precision values widened to double: the eased
// positions stored animations were made with depend on them.
constexpr double kTwoPi = 2 * kPi;
constexpr double kElasticPeriod = 0.30000001192092896;
constexpr double kElasticInOutPeriod = 0.45000001788139343;
constexpr double kBackK0 = 1.7015800476074219;
constexpr double kBackK1 = 2.701580047607422;
constexpr double kBackM0 = 2.5949095320324886;
constexpr double kBackM1 = 3.5949095320324886;
constexpr double kBounceB1 = 0.3636363744735718;
constexpr double kBounceB2 = 0.7272727489471436;
constexpr double kBounceB3 = 0.9090909090909091;
constexpr double kBounceO1 = 0.5454545617103577;
constexpr double kBounceO2 = 0.8181818127632141;
constexpr double kBounceO3 = 0.9545454382896423;

struct Segment {
    double a;  // start value
    double b;  // end value
    double c;  // change, b − a
    double t;
    const CMotionProfile* profile;
};

using Curve = double (*)(const Segment&);

// The bounce-out curve over the change c.
double Bounce(double x, double c)
{
    // Four parabolas of the same steepness that meet at the full change c: 7.5625 * 0.3636² is 1.
    // The later arcs dip to 0.75, 0.9375 and 0.984375 of c at their centres O1, O2 and O3, and the
    // last one is back at c when x = 1.
    if (x < kBounceB1) return c * (7.5625 * x * x);
    double y;
    if (x < kBounceB2) {
        y = x - kBounceO1;
        return c * (7.5625 * y * y + 0.75);
    }
    if (x < kBounceB3) {
        y = x - kBounceO2;
        return c * (7.5625 * y * y + 0.9375);
    }
    y = x - kBounceO3;
    return c * (7.5625 * y * y + 0.984375);
}

double Linear(const Segment& s) { return s.c * s.t + s.a; }
// The exact comparison matters: at t = 0.999 the value is still a, and b appears only on the later
// keyframe itself.
double Jump(const Segment& s) { return s.t == 1.0 ? s.b : s.a; }

double QuadIn(const Segment& s) { return s.c * s.t * s.t + s.a; }
double QuadOut(const Segment& s) { return -s.c * s.t * (s.t - 2.0) + s.a; }
double QuadInOut(const Segment& s)
{
    const double u = s.t * 2.0;
    // Both halves give c / 2 at u = 1, so the curve has no step in the middle.
    if (u < 1.0) return s.c / 2.0 * u * u + s.a;
    const double w = u - 1.0;
    return -s.c / 2.0 * (w * (w - 2.0) - 1.0) + s.a;
}

double ExpoIn(const Segment& s)
{
    // The power is 2^-10 at t = 0, which would start the curve c / 1024 away from a; the early
    // return makes the start exact.
    if (s.t == 0.0) return s.a;
    return s.c * std::pow(2.0, 10.0 * (s.t - 1.0)) + s.a;
}
double ExpoOut(const Segment& s)
{
    // The formula stops c / 1024 short of the end at t = 1, so the end value is returned directly.
    if (s.t == 1.0) return s.a + s.c;
    return s.c * (1.0 - std::pow(2.0, -10.0 * s.t)) + s.a;
}
double ExpoInOut(const Segment& s)
{
    if (s.t == 0.0) return s.a;
    if (s.t == 1.0) return s.a + s.c;
    const double u = s.t * 2.0;
    if (u < 1.0) return s.c / 2.0 * std::pow(2.0, 10.0 * (u - 1.0)) + s.a;
    return s.c / 2.0 * (2.0 - std::pow(2.0, -10.0 * (u - 1.0))) + s.a;
}

// The elastic curves take the change c as their amplitude.
double ElasticIn(const Segment& s)
{
    if (s.t == 0.0) return s.a;
    if (s.t == 1.0) return s.a + s.c;
    const double p = kElasticPeriod;
    // A quarter period shifts the sine by 90 degrees: at w = 0 it is -1, and the minus sign below
    // turns that into the full change c.
    const double phase = p / 4.0;
    const double w = s.t - 1.0;
    return -(s.c * std::pow(2.0, 10.0 * w) * std::sin((w - phase) * kTwoPi / p)) + s.a;
}
double ElasticOut(const Segment& s)
{
    if (s.t == 0.0) return s.a;
    if (s.t == 1.0) return s.a + s.c;
    const double p = kElasticPeriod;
    const double phase = p / 4.0;
    return s.c * std::pow(2.0, -10.0 * s.t) * std::sin((s.t - phase) * kTwoPi / p) + s.c + s.a;
}
double ElasticInOut(const Segment& s)
{
    if (s.t == 0.0) return s.a;
    const double u = s.t * 2.0;
    if (u == 2.0) return s.a + s.c;
    const double p = kElasticInOutPeriod;
    const double phase = p / 4.0;
    const double w = u - 1.0;
    const double x = (w - phase) * kTwoPi / p;
    // At w = 0 the sine is -1, so this half ends at a + c / 2 and the next starts there with -c /
    // 2 + c.
    if (u < 1.0) return -0.5 * (s.c * std::pow(2.0, 10.0 * w) * std::sin(x)) + s.a;
    return s.c * std::pow(2.0, -10.0 * w) * std::sin(x) * 0.5 + s.c + s.a;
}

// The bounce-out curve run backwards in time and subtracted from c, which puts the small bounces
// at the start.
double BounceIn(const Segment& s) { return s.c - Bounce(1.0 - s.t, s.c) + s.a; }
double BounceOut(const Segment& s) { return Bounce(s.t, s.c) + s.a; }
double BounceInOut(const Segment& s)
{
    if (s.t < 0.5) return (s.c - Bounce(1.0 - s.t * 2.0, s.c)) * 0.5 + s.a;
    return Bounce(s.t * 2.0 - 1.0, s.c) * 0.5 + s.c * 0.5 + s.a;
}

// The bracket is negative until t is about 0.63, so the value first moves away from the target: at
// t = 0.5 it is about 0.088 c before a.
double BackIn(const Segment& s) { return s.c * s.t * s.t * (kBackK1 * s.t - kBackK0) + s.a; }
double BackOut(const Segment& s)
{
    const double w = s.t - 1.0;
    return s.c * (w * w * (kBackK1 * w + kBackK0) + 1.0) + s.a;
}
double BackInOut(const Segment& s)
{
    const double u = s.t * 2.0;
    if (u < 1.0) return s.c / 2.0 * (u * u * (kBackM1 * u - kBackM0)) + s.a;
    const double w = u - 2.0;
    return s.c / 2.0 * (w * w * (kBackM1 * w + kBackM0) + 2.0) + s.a;
}

double CubicIn(const Segment& s) { return s.c * s.t * s.t * s.t + s.a; }
double CubicOut(const Segment& s)
{
    const double w = s.t - 1.0;
    return s.c * (w * w * w + 1.0) + s.a;
}
double CubicInOut(const Segment& s)
{
    const double u = s.t * 2.0;
    if (u < 1.0) return s.c / 2.0 * u * u * u + s.a;
    const double w = u - 2.0;
    return s.c / 2.0 * (w * w * w + 2.0) + s.a;
}

double Custom(const Segment& s)
{
    // The profile receives the start and the change, not the end value.
    if (s.profile == nullptr || !s.profile->IsSet()) return Linear(s);
    return s.profile->Evaluate(s.t, s.a, s.c);
}

struct EasingCurve {
    int type;
    Curve curve;
};

// Searched by type value, so the order of rows is free and the gap before EASE_CUSTOM costs
// nothing. A type without a row makes Ease hold a.
constexpr EasingCurve kCurves[] = {
    {EASE_LINEAR, Linear},
    {EASE_JUMP, Jump},
    {EASE_QUAD_IN, QuadIn},
    {EASE_QUAD_OUT, QuadOut},
    {EASE_QUAD_IN_OUT, QuadInOut},
    {EASE_EXPO_IN, ExpoIn},
    {EASE_EXPO_OUT, ExpoOut},
    {EASE_EXPO_IN_OUT, ExpoInOut},
    {EASE_ELASTIC_IN, ElasticIn},
    {EASE_ELASTIC_OUT, ElasticOut},
    {EASE_ELASTIC_IN_OUT, ElasticInOut},
    {EASE_BOUNCE_IN, BounceIn},
    {EASE_BOUNCE_OUT, BounceOut},
    {EASE_BOUNCE_IN_OUT, BounceInOut},
    {EASE_BACK_IN, BackIn},
    {EASE_BACK_OUT, BackOut},
    {EASE_BACK_IN_OUT, BackInOut},
    {EASE_CUBIC_IN, CubicIn},
    {EASE_CUBIC_OUT, CubicOut},
    {EASE_CUBIC_IN_OUT, CubicInOut},
    {EASE_CUSTOM, Custom},
};

Curve FindCurve(int type)
{
    for (const EasingCurve& entry : kCurves) {
        if (entry.type == type) return entry.curve;
    }
    return nullptr;
}

// Truncation towards zero, kept within int: an elastic or overshooting curve
// between far-apart values can leave the int range, and NaN cannot be cast.
int TruncateToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

double Ease(int type, double a, double b, double t, const CMotionProfile* profile)
{
    // Tested before the lookup, so a lane with equal ends stays constant whatever the type or
    // profile.
    if (b == a) return b;
    const Curve curve = FindCurve(type);
    if (curve == nullptr) return a;
    return curve(Segment{a, b, b - a, t, profile});
}

int EaseInt(int type, int a, int b, double t, const CMotionProfile* profile)
{
    if (a == b) return b;
    // Truncation means a rising lane reaches b only when the curve does: linear from 10 to 11
    // gives 10 at t = 0.99.
    return TruncateToInt(Ease(type, a, b, t, profile));
}

COLORREF EaseColor(int type, COLORREF a, COLORREF b, double t, const CMotionProfile* profile)
{
    if (a == b) return b;
    COLORREF result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int from = static_cast<int>((a >> shift) & 0xFF);
        const int to = static_cast<int>((b >> shift) & 0xFF);
        int channel = to;
        if (from != to) {
            const double eased = Ease(type, from, to, t, profile);
            // Overshooting curves can leave the byte range: EASE_BACK_IN from 0 to 200 at t = 0.5
            // gives about -17.5, truncated to -17 and clamped to 0. Unclamped, its bits would
            // spill into the other channels.
            channel = std::clamp(TruncateToInt(eased), 0, 255);
        }
        result |= static_cast<COLORREF>(channel) << shift;
    }
    return result;
}
