/*
 * Blurs one 8-bit plane in place, then puts it through a nine-sample mean and a numbered tone
 * profile. Apply may shrink the plane first, runs the row and column passes, calls SmoothAndShape
 * and scales the result back up. The members m_plane, m_width, m_height, m_work and m_kernel carry
 * the state between these steps, so one object cannot serve two calls at once. Each filter step
 * writes to m_work and is copied back afterwards, so no pixel is computed from an already changed
 * neighbour. Soften needs neither kernel nor profile and shares just m_work.
 */
#include "effects/GaussianBlur.h"

#include "effects/PlaneBlurPasses.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Random.h"
#include "raster/GenericFilter.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const double kDegreesToRadians = 3.14159 / 180;

using Shape = double (*)(int v);

double Unchanged(int v) { return v; }
// May leave the byte range at both ends and counts on ClampTruncated: 0 gives -50, 255 gives about
// 305.
double CosineDip(int v) { return v - 50 * std::cos(0.7 * v * kDegreesToRadians); }
double SineDip(int v) { return v - 50 * std::sin(1.41 * 2 * (255 - v) * kDegreesToRadians); }
// The random share shrinks as v grows: for 255 the factor is 0, so the result is 127.5, stored as
// 127, whatever the draw.
double RandomRise(int v)
{
    const double r = std::rand() / 32767.0;
    return v - 128 + 0.5 + r * (255 - v);
}
double FoldAbove180(int v) { return v > 180 ? 360 - v : v; }
// The middle branch falls twice as fast as v rises, which joins the outer ones with small steps:
// 210 stays 210, 211 gives 208, 229 gives 172 and 230 gives 170.
double RimNotch(int v)
{
    if (v >= 211 && v <= 229)
        return 2 * (315 - v);
    return v > 229 ? v - 60 : v;
}
double Doubled(int v) { return 2.0 * v; }
// Negative for 64 to 127, so that whole range ends as 0 after clamping; the first peak of about
// 100 lies near 32.
double SineWave(int v) { return 100 * std::sin(2.82 * v * kDegreesToRadians); }

// Profiles by number; numbers beyond the table leave the mean unchanged.
const Shape kProfiles[] = {Unchanged, CosineDip, SineDip, RandomRise, FoldAbove180,
                           RimNotch,  Unchanged, Unchanged, Doubled,  SineWave};
const int kProfileCount = sizeof(kProfiles) / sizeof(kProfiles[0]);
// Must stay the index of RandomRise in kProfiles, because SmoothAndShape bypasses the table for
// this number.
const int kRandomProfile = 3;

// Truncates toward zero into 0..255.
inline BYTE ClampTruncated(double value)
{
    return value > 0 ? (value < 255 ? static_cast<BYTE>(value) : BYTE(255)) : BYTE(0);
}

VsPixelBuffer PlaneBuffer(int width, int height)
{
    VsPixelBuffer buffer(static_cast<size_t>(width) * height);
    if (!buffer)
        AfxThrowMemoryException();
    return buffer;
}

// The nine-sample mean around (x, y), neighbours beyond the border taken from
// the nearest edge pixel; rowReach or columnReach 0 keeps the samples in the
// pixel's own row or column.
inline int Mean9(const BYTE* plane, int width, int height, int x, int y, int columnReach, int rowReach)
{
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const BYTE* row = plane + static_cast<size_t>(std::clamp(y + dy * rowReach, 0, height - 1)) * width;
        for (int dx = -1; dx <= 1; ++dx)
            sum += row[std::clamp(x + dx * columnReach, 0, width - 1)];
    }
    // With a reach of 0 the same three samples are summed three times, so dividing by 9 still
    // gives their mean: 10, 20, 30 in a row sum to 180 and give 20.
    return sum / 9;
}

} // namespace

// The result is neither rounded nor clamped; a caller that wants a byte has to do that.
double GaussianBlur::ShapeValue(int profile, int v)
{
    return profile >= 0 && profile < kProfileCount ? kProfiles[profile](v) : v;
}

void GaussianBlur::Apply(BYTE* plane, int width, int height, double radius, int direction)
{
    if (radius == 0 || !std::isfinite(radius) || !plane || width < 1 || height < 1)
        return;
    if (direction < 0 || direction > 2)
        return;

    int workWidth = width, workHeight = height;
    if (m_downsample > 1) {
        // The division drops the remainder, and a side that would end below 2 keeps its full
        // length: 5 pixels at a factor of 4 stay 5.
        workWidth = width / m_downsample;
        workHeight = height / m_downsample;
        if (workWidth < 2)
            workWidth = width;
        if (workHeight < 2)
            workHeight = height;
    }
    const bool reduced = workWidth != width || workHeight != height;
    C2PassScale<CBilinearFilter, CDataBYTE> scaler;
    VsPixelBuffer reducedPlane;
    m_plane = plane;
    if (reduced) {
        reducedPlane = PlaneBuffer(workWidth, workHeight);
        scaler.Scale(plane, width, height, reducedPlane.Data(), workWidth, workHeight);
        m_plane = reducedPlane.Data();
    }
    m_width = workWidth;
    m_height = workHeight;
    m_work = PlaneBuffer(m_width, m_height);
    // The radius counts pixels of the working plane, so after shrinking by 2 a radius of 3 reaches
    // about as far as 6 in the full plane. Negative and tiny radii are raised to 0.4.
    MakePlaneKernel(std::max(radius, 0.4), m_kernel);

    const size_t bytes = static_cast<size_t>(m_width) * m_height;
    // Direction 1 blurs along the rows only, 2 along the columns only, and 0 does both, the column
    // pass starting from the row result.
    if (direction != 2) {
        BlurPlaneRows(m_plane, m_work.Data(), m_width, m_height, m_kernel, 0.0f);
        std::memcpy(m_plane, m_work.Data(), bytes);
    }
    if (direction != 1) {
        BlurPlaneColumns(m_plane, m_work.Data(), m_width, m_height, m_kernel, 0.0f);
        std::memcpy(m_plane, m_work.Data(), bytes);
    }
    SmoothAndShape(direction);
    std::memcpy(m_plane, m_work.Data(), bytes);

    if (reduced)
        scaler.Scale(m_plane, workWidth, workHeight, plane, width, height);
    // The pointer may refer to reducedPlane, which is freed on return, so it must not outlive the
    // call.
    m_plane = nullptr;
}

void GaussianBlur::SmoothAndShape(int direction)
{
    const int columnReach = direction == 2 ? 0 : 1;
    const int rowReach = direction == 1 ? 0 : 1;
    BYTE shaped[256];
    // A mean of nine bytes lies in 0..255, so 256 entries cover each case. The random profile
    // cannot be tabulated, since equal means must get separate draws.
    if (m_profile != kRandomProfile)
        for (int v = 0; v < 256; ++v)
            shaped[v] = ClampTruncated(ShapeValue(m_profile, v));
    BYTE* work = m_work.Data();
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const int mean = Mean9(m_plane, m_width, m_height, x, y, columnReach, rowReach);
            work[static_cast<size_t>(y) * m_width + x] =
                m_profile == kRandomProfile ? ClampTruncated(RandomRise(mean)) : shaped[mean];
        }
}

void GaussianBlur::Soften(BYTE* plane, int width, int height, double amount)
{
    if (amount == 0 || std::isnan(amount) || !plane || width < 1 || height < 1)
        return;
    // Infinity passes the check above and becomes a full mix here; NaN would not be caught by
    // this.
    amount = std::min(amount, 1.0);
    const size_t bytes = static_cast<size_t>(width) * height;
    m_work = PlaneBuffer(width, height);
    BYTE* work = m_work.Data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const int mean = Mean9(plane, width, height, x, y, 1, 1);
            // A negative amount could push below 0; the clamp keeps the byte from wrapping.
            work[i] = ClampTruncated(mean * amount + plane[i] * (1 - amount));
        }
    std::memcpy(plane, work, bytes);
}
