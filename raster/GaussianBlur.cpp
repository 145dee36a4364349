/*
 * Filters an 8-bit plane in place by taking turns with a work plane of the same size. Apply picks
 * the working size, builds the kernel, runs one or two passes and hands the outcome to
 * SmoothAndShape, which averages nine samples a pixel through RowMeans and maps each mean through
 * a numbered profile. Soften uses the same RowMeans but mixes the mean with the pixel, so it needs
 * neither kernel nor profile. m_plane, m_width and m_height carry the working size and target from
 * Apply to SmoothAndShape, so Apply sets them before the passes run.
 */
#include "raster/GaussianBlur.h"

#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Random.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GenericFilter.h"
#include "raster/PlaneBlurPasses.h"
#include "raster/TwoPassScale.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const double kProfileDegreesToRadians = kBevelProfilePi / 180;

using Shape = double (*)(int v);

double Unchanged(int v) { return v; }
// The result may leave 0..255: v = 0 gives 0 - 50 = -50, which the clamp in SmoothAndShape turns
// into 0.
double CosineDip(int v) { return v - 50 * std::cos(0.7 * v * kProfileDegreesToRadians); }
double SineDip(int v) { return v - 50 * std::sin(1.41 * 2 * (255 - v) * kProfileDegreesToRadians); }
double RandomRise(int v)
{
    // The random share shrinks as v grows: v = 100 with r = 0.5 gives -27.5 + 77.5 = 50, while v =
    // 255 gives 127.5 whatever was drawn.
    const double r = VsRand() / 32767.0;
    return v - 128 + 0.5 + r * (255 - v);
}
// Values above 180 turn back down, so a mean of 255 becomes 105.
double FoldAbove180(int v) { return v > 180 ? 360 - v : v; }
double RimNotch(int v)
{
    // The steep stretch joins its neighbours closely: 210 stays 210, 211 gives 208, 229 gives 172
    // and 230 gives 170.
    if (v >= 211 && v <= 229)
        return 2 * (315 - v);
    return v > 229 ? v - 60 : v;
}
double Doubled(int v) { return 2.0 * v; }
double SineWave(int v) { return 100 * std::sin(2.82 * v * kProfileDegreesToRadians); }

// Profiles by number; numbers beyond the table leave the mean unchanged.
const Shape kProfiles[] = {Unchanged, CosineDip, SineDip, RandomRise, FoldAbove180,
                           RimNotch,  Unchanged, Unchanged, Doubled,  SineWave};
const int kProfileCount = sizeof(kProfiles) / sizeof(kProfiles[0]);
// Index of RandomRise in kProfiles; the two must move together, because SmoothAndShape uses this
// number to keep the random profile out of its lookup table.
const int kRandomProfile = 3;

// Truncates toward zero into 0..255.
inline BYTE ClampTruncated(double value)
{
    // The comparisons are arranged so that a NaN ends as 0 instead of reaching the cast.
    return value > 0 ? (value < 255 ? static_cast<BYTE>(value) : BYTE(255)) : BYTE(0);
}

VsPixelBuffer PlaneBuffer(int width, int height)
{
    VsPixelBuffer buffer(static_cast<size_t>(width) * height);
    if (!buffer)
        AfxThrowMemoryException();
    return buffer;
}

// The nine-sample means of row y, neighbours beyond the border taken from the
// nearest edge pixel; columnReach or rowReach 0 keeps the nine samples in the
// pixel's own row or column (the pixel and its two neighbours, each thrice).
// sums holds width + 2 ints.
void RowMeans(const BYTE* plane, int width, int height, int y, int columnReach, int rowReach, int* sums, int* means)
{
    const BYTE* row = plane + static_cast<size_t>(y) * width;
    // With rowReach 0 all three pointers are the same row, so each column sum is three times the
    // pixel and the divisor 9 still fits.
    const BYTE* above = rowReach ? plane + static_cast<size_t>(std::max(y - 1, 0)) * width : row;
    const BYTE* below = rowReach ? plane + static_cast<size_t>(std::min(y + 1, height - 1)) * width : row;
    // Shifted by one so that columns[-1] and columns[width] are the two extra ints of sums, and
    // the averaging loop needs no border test.
    int* columns = sums + 1;
    for (int x = 0; x < width; ++x)
        columns[x] = above[x] + row[x] + below[x];
    columns[-1] = columns[0];
    columns[width] = columns[width - 1];
    if (columnReach) {
        // Nine bytes sum to at most 2295, so a mean stays within 0..255 and can index a 256-entry
        // table. The division truncates: a row 10, 20, 40 with rowReach 0 has column sums 30, 60,
        // 120, and its middle mean is 210 / 9 = 23.
        for (int x = 0; x < width; ++x)
            means[x] = (columns[x - 1] + columns[x] + columns[x + 1]) / 9;
    } else {
        for (int x = 0; x < width; ++x)
            means[x] = 3 * columns[x] / 9;
    }
}

} // namespace

double GaussianBlur::ShapeValue(int profile, int v)
{
    return profile >= 0 && profile < kProfileCount ? kProfiles[profile](v) : v;
}

void GaussianBlur::Apply(BYTE* plane, int width, int height, double radius, int direction)
{
    // Both early returns come before any member or pixel changes. A negative radius passes and is
    // raised to 0.4 for the kernel.
    if (radius == 0 || !std::isfinite(radius) || !plane || width < 1 || height < 1)
        return;
    if (direction < 0 || direction > 2)
        return;

    int workWidth = width, workHeight = height;
    if (m_downsample > 1) {
        // Each side is reduced and checked on its own: 100 x 6 with a factor of 4 becomes 25 x 6,
        // since 6 / 4 = 1 is too small.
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
    MakePlaneKernel(std::max(radius, 0.4), m_kernel);

    // The passes go back and forth between the plane and the work plane; the
    // result lands in the plane, as if every pass were copied back.
    BYTE* work = m_work.Data();
    // Two passes bring the blur back into m_plane, but the mean cannot run in place because it
    // reads neighbouring rows, so it lands in work and is copied back.
    if (direction == 0) {
        BlurPlaneRows(m_plane, work, m_width, m_height, m_kernel, 0.0f);
        BlurPlaneColumns(work, m_plane, m_width, m_height, m_kernel, 0.0f);
        SmoothAndShape(m_plane, work, direction);
        std::memcpy(m_plane, work, static_cast<size_t>(m_width) * m_height);
    } else {
        (direction == 1 ? BlurPlaneRows : BlurPlaneColumns)(m_plane, work, m_width, m_height, m_kernel, 0.0f);
        // After a single pass the blur is in work, so the mean can write straight to m_plane
        // without a copy.
        SmoothAndShape(work, m_plane, direction);
    }

    if (reduced)
        scaler.Scale(m_plane, workWidth, workHeight, plane, width, height);
    // reducedPlane ends with this call and the caller's plane is not owned here, so no pointer to
    // either is kept.
    m_plane = nullptr;
}

void GaussianBlur::SmoothAndShape(const BYTE* source, BYTE* target, int direction)
{
    const int columnReach = direction == 2 ? 0 : 1;
    const int rowReach = direction == 1 ? 0 : 1;
    auto shapeRows = [&](int first, int last, auto shape) {
        // Scratch rows belong to each call of the lambda, so bands running at the same time do not
        // share them.
        std::vector<int> sums, means;
        SizeWorkBuffer(sums, m_width + 2);
        SizeWorkBuffer(means, m_width);
        for (int y = first; y < last; ++y) {
            RowMeans(source, m_width, m_height, y, columnReach, rowReach, sums.data(), means.data());
            BYTE* row = target + static_cast<size_t>(y) * m_width;
            for (int x = 0; x < m_width; ++x)
                row[x] = shape(means[x]);
        }
    };
    if (m_profile == kRandomProfile) {
        // One draw a pixel, in reading order, from the calling thread's numbers.
        shapeRows(0, m_height, [](int mean) { return ClampTruncated(RandomRise(mean)); });
        // The table below would draw once per value and give equal means equal results, so the
        // random profile must not reach it.
        return;
    }
    BYTE shaped[256];
    for (int v = 0; v < 256; ++v)
        shaped[v] = ClampTruncated(ShapeValue(m_profile, v));
    // Every row reads the source and writes its own row of the target.
    CWorkerPool::Shared().ForBands(size_t(m_height), CWorkerPool::RowsPerBand(size_t(m_width)),
                                   [&](size_t first, size_t last) {
        shapeRows(int(first), int(last), [&shaped](int mean) { return shaped[mean]; });
    });
}

void GaussianBlur::Soften(BYTE* plane, int width, int height, double amount)
{
    if (amount == 0 || std::isnan(amount) || !plane || width < 1 || height < 1)
        return;
    // Only the upper end is capped. A negative amount pushes pixels away from their mean: pixel
    // 200, mean 100 and amount -0.5 give -50 + 300 = 250.
    amount = std::min(amount, 1.0);
    m_work = PlaneBuffer(width, height);
    std::vector<int> sums, means;
    SizeWorkBuffer(sums, width + 2);
    SizeWorkBuffer(means, width);
    for (int y = 0; y < height; ++y) {
        RowMeans(plane, width, height, y, 1, 1, sums.data(), means.data());
        const BYTE* row = plane + static_cast<size_t>(y) * width;
        // Results go to the work plane, since the next row's mean still needs this row unchanged.
        BYTE* work = m_work.Data() + static_cast<size_t>(y) * width;
        // A negative amount could push below 0; the clamp keeps the byte from wrapping.
        for (int x = 0; x < width; ++x)
            work[x] = ClampTruncated(means[x] * amount + row[x] * (1 - amount));
    }
    std::memcpy(plane, m_work.Data(), static_cast<size_t>(width) * height);
}
