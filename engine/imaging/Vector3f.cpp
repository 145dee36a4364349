/*
 * Component-wise arithmetic on a three-float vector; Clamp, Cross and Normalize overwrite the
 * object, while Dot only reads it.
 */
#include "engine/imaging/Vector3f.h"

#include <cmath>

namespace torvane {

namespace {

float Limit(float value, float low, float high)
{
    if (value < low) return low;
    return value > high ? high : value;
}

} // namespace

void CVector3f::Clamp(float low, float high)
{
    x = Limit(x, low, high);
    y = Limit(y, low, high);
    z = Limit(z, low, high);
}

void CVector3f::Cross(CVector3f a, CVector3f b)
{
    // The operands are copies, so the object itself may be passed as a or b.
    x = a.y * b.z - a.z * b.y;
    y = a.z * b.x - a.x * b.z;
    z = a.x * b.y - a.y * b.x;
}

float CVector3f::Dot(CVector3f v) const
{
    return x * v.x + y * v.y + z * v.z;
}

float CVector3f::Normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z);
    x /= length;
    y /= length;
    z /= length;
    return length;
}

} // namespace torvane
