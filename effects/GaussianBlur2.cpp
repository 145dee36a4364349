/*
 * Blurs a byte plane in place with a row pass and then a column pass, both given 255 as the border
 * value. Each pass writes to m_work and is copied back, so the column pass starts from the row
 * result.
 */
#include "effects/GaussianBlur2.h"

#include "platform/framework/Exceptions.h"
#include "raster/PlaneBlurPasses.h"

#include <cmath>
#include <cstring>

void GaussianBlur2::Apply(BYTE* plane, int width, int height, double radius)
{
    if (radius == 0 || !std::isfinite(radius) || !plane || width < 1 || height < 1)
        return;
    const size_t bytes = static_cast<size_t>(width) * height;
    m_work.Reset(VsAllocPixels(bytes));
    if (!m_work)
        AfxThrowMemoryException();
    // A negative radius would give a negative kernel length.
    MakePlaneKernel(std::fabs(radius), m_kernel);
    BlurPlaneRows(plane, m_work.Data(), width, height, m_kernel, 255.0f);
    std::memcpy(plane, m_work.Data(), bytes);
    BlurPlaneColumns(plane, m_work.Data(), width, height, m_kernel, 255.0f);
    std::memcpy(plane, m_work.Data(), bytes);
}
