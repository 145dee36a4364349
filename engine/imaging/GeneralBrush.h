#pragma once
// The square 8-bit kernel of the mask painter's brush: a soft disc from a
// radius, a softness and a strength, or, with the shape flag set, a kernel
// made from a shape image. The brush only builds and owns the kernel; laying
// it on a mask is the painter's business.

#include "engine/imaging/QuickBitmap8.h"
#include "platform/framework/Types.h"

#include <memory>

namespace torvane {

class CGeneralBrush {
public:
    // Kernels larger than this many bytes are refused (CMemoryException).
    static constexpr int64_t kMaxKernelBytes = int64_t{1} << 31;

    CGeneralBrush() = default;
    virtual ~CGeneralBrush() = default;
    CGeneralBrush(const CGeneralBrush&) = delete;
    CGeneralBrush& operator=(const CGeneralBrush&) = delete;

    // Stored only; the next build uses them.
    void SetRadius(int radius) { m_radius = radius; }
    void SetSoftness(double softness) { m_softness = softness; }
    void SetStrength(int strength) { m_strength = strength; }
    int GetRadius() const { return m_radius; }
    double GetSoftness() const { return m_softness; }
    int GetStrength() const { return m_strength; }

    // From the shape when the flag is set, else the disc.
    void Build();
    // A disc of side 2 × radius + 1 (at least 1): full strength inside the
    // soft rim, a smoothstep fall across the rim (softness percent of the
    // radius), 0 from the radius on.
    void BuildRound();
    // The shape resampled bilinearly to radius × radius (at least 1), blurred
    // by softness / 8 and stretched to 0..255; the disc when there is no shape.
    void BuildFromShape();

    // Side × side values, row after row; null before the first build.
    const BYTE* GetKernel() const { return m_kernel.get(); }
    int GetSide() const { return m_side; }

    int m_useShape = 0;
    CQuickBitmap8 m_shape;

private:
    // A fresh side × side kernel in place of the old one.
    BYTE* NewKernel(int side);

    std::unique_ptr<BYTE[]> m_kernel;
    int m_side = 80;
    int m_radius = 80;
    double m_softness = 0;
    int m_strength = 100;
};

} // namespace torvane
