#pragma once
// The three-float vector the light model and its node compute with.

namespace torvane {

class CVector3f {
public:
    CVector3f() = default;
    CVector3f(float x, float y, float z) : x(x), y(y), z(z) {}
    virtual ~CVector3f() = default;
    CVector3f(const CVector3f&) = default;
    CVector3f& operator=(const CVector3f&) = default;

    // Each component below low becomes low, else above high becomes high.
    void Clamp(float low, float high);
    // this = a × b.
    void Cross(CVector3f a, CVector3f b);
    float Dot(CVector3f v) const;
    // Divides by the length and returns it; a zero vector becomes NaNs.
    float Normalize();

    float x = 0;
    float y = 0;
    float z = 0;
};

} // namespace torvane
