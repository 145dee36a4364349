#pragma once
// Blurs one 8-bit plane in place with a plain separable Gaussian that counts
// everything beyond the border as 255: the outside is fully covered, so an
// empty plane grows a soft rim and a full one stays full.

#include "platform/framework/Object.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"

#include <vector>

class GaussianBlur2 : public CObject {
public:
    GaussianBlur2() = default;
    ~GaussianBlur2() override = default;
    GaussianBlur2(const GaussianBlur2&) = delete;
    GaussianBlur2& operator=(const GaussianBlur2&) = delete;

    // Sigma = |radius|, however small; nothing for a radius of exactly 0.
    void Apply(BYTE* plane, int width, int height, double radius);

private:
    std::vector<float> m_kernel;
    VsPixelBuffer m_work;
};
