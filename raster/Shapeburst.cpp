/*
 * Shades pixels by how deep they lie inside a mask. Both drawing methods check their arguments,
 * have BuildDistanceField refill the distance field, then turn each distance into a shade or a
 * colour mix along a quarter sine wave. The field follows the mask's row order and the output runs
 * the other way up, so each method flips rows as it writes. The field stays in the object after
 * the call, so one object can serve only one call at a time.
 */
#include "raster/Shapeburst.h"

#include "platform/framework/Constants.h"
#include "raster/GaussianBlur.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

// Stretches a distance of 0..1 over a quarter turn, where the sine climbs from 0 to 1 and the
// cosine falls from 1 to 0.
const double kHalfPi = kPi / 2;

// Drops the fraction, so 127.9 gives 127. The range is tested before the cast because converting
// an out-of-range double to a byte is undefined.
inline BYTE ClampTruncated(double value)
{
    return value > 0 ? (value < 255 ? static_cast<BYTE>(value) : BYTE(255)) : BYTE(0);
}

} // namespace

// Sweeps from the top left, so the left and upper distances are final when a pixel needs them.
// Distance counts steps along rows and columns: a pixel two across and one down is 3 away.
bool CShapeburst::BuildDistanceField(const BYTE* mask, int width, int height, int kind)
{
    m_mask = mask;
    m_width = width;
    m_height = height;
    m_kind = kind;
    m_distanceField.clear();
    m_fieldWidth = m_fieldHeight = 0;
    if (m_kind < kFirstDistanceKind || m_kind > kLastDistanceKind)
        return false;
    SizeWorkBuffer(m_distanceField, static_cast<size_t>(width) * height);
    m_fieldWidth = width;
    m_fieldHeight = height;

    // Two rows of distances with one element in front (index -1) that stays
    // 0, standing for the uncovered outside on the left.
    std::vector<float> rowA, rowB;
    SizeWorkBuffer(rowA, static_cast<size_t>(width) + 1);
    SizeWorkBuffer(rowB, static_cast<size_t>(width) + 1);
    float* previous = rowA.data() + 1;
    float* current = rowB.data() + 1;
    float maxDistance = 0;

    for (int i = 0; i < height; ++i) {
        // After the swap this buffer still holds an older row; uncovered pixels are skipped below
        // and rely on the 0 written here.
        std::fill(current - 1, current + width, 0.0f);
        const BYTE* maskRow = mask + static_cast<size_t>(i) * width;
        for (int j = 0; j < width; ++j) {
            if (maskRow[j] == 0)
                continue;
            // The left and upper neighbours bound the distance from above;
            // the anti-diagonals below and to the right at that distance and
            // one less tell whether an uncovered pixel lies nearer there.
            const float leftAbove = std::min(current[j - 1], previous[j]);
            // Capping m at the steps left to the right and bottom borders keeps the diagonal scan
            // inside the mask.
            const int edge = std::min(width - 1 - j, height - 1 - i);
            int m = static_cast<int>(std::min(static_cast<float>(edge), leftAbove));
            int fraction = 255;
            bool foundUncovered = false;
            for (int k = std::max(m - 1, 0); k <= m && !foundUncovered; ++k) {
                for (int t = 0; t <= k; ++t) {
                    const BYTE value = mask[static_cast<size_t>(i + k - t) * width + j + t];
                    if (value == 0) {
                        // The nearer diagonal is scanned first, so the first 0 settles the whole
                        // part. With k = 2 and 128 the smallest byte met before it, the distance
                        // is 2 + 128/256 = 2.5.
                        m = k;
                        foundUncovered = true;
                        break;
                    }
                    fraction = std::min<int>(fraction, value);
                }
            }
            if (!foundUncovered) {
                // Away from the borders the neighbour's fraction also limits this one: leftAbove
                // 2.5 gives m = 2 and a fraction of at most 127, hence about 3.5 after the
                // increment. When m was capped at the border, only the mask bytes count.
                if (edge != m) {
                    int previousFraction = static_cast<int>((leftAbove - m) * 255.0f);
                    if (previousFraction == 255)
                        previousFraction = 0;
                    fraction = std::min(fraction, previousFraction);
                }
                ++m;
            }
            // Soft edges (bytes below 255) give fractional distances.
            const float distance = static_cast<float>(m + fraction * 0.00390625);
            current[j] = distance;
            maxDistance = std::max(maxDistance, distance);
        }
        std::copy(current, current + width, m_distanceField.begin() + static_cast<size_t>(i) * width);
        std::swap(previous, current);
    }

    // An empty mask leaves every distance 0 and nothing to divide by.
    if (maxDistance > 0)
        for (float& distance : m_distanceField)
            distance /= maxDistance;
    return true;
}

void CShapeburst::Render(BYTE* output, BYTE* mask, int width, int height, int kind, int strength, int writeAlpha,
                         int invert)
{
    if (!output || !mask || width < 1 || height < 1 || strength == 0)
        return;
    if (!BuildDistanceField(mask, width, height, kind))
        return;

    const size_t count = static_cast<size_t>(width) * height;
    std::vector<BYTE> work;
    SizeWorkBuffer(work, count);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const float f = static_cast<float>(1 - std::sin(m_distanceField[i] * kHalfPi));
            const float s = 1 - f;
            // The sine is squared and scaled by 255/strength. At distance 0.5 and strength 255, v
            // is about 127.5 and amount 127, so a full mask byte becomes 128. Small strengths push
            // v past 255 and amount below 0, which the clamp below absorbs.
            const double v = (s / (strength / 255.0)) * (s * 255.0f);
            int amount = static_cast<int>(255 - v);
            if (invert)
                amount = 255 - amount;
            // Uncovered pixels come out 0 with or without invert. The row flip puts work in output
            // order.
            work[static_cast<size_t>(height - 1 - y) * width + x] =
                static_cast<BYTE>(std::clamp(mask[i] - amount, 0, 255));
        }

    GaussianBlur().Apply(work.data(), width, height, 1.0, 0);

    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            const BYTE b = work[static_cast<size_t>(r) * width + x];
            BYTE* pixel = output + (static_cast<size_t>(r) * width + x) * 4;
            if (writeAlpha) {
                pixel[3] = b;
                // The mask can be overwritten here because its last read was in the first loop;
                // the row index flips back to mask order.
                mask[static_cast<size_t>(height - 1 - r) * width + x] = b;
            } else {
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<BYTE>(std::min(255, 255 - b + pixel[c]));
            }
        }
}

void CShapeburst::RenderGradient(BYTE* output, BYTE* mask, int width, int height, int kind, COLORREF colour1,
                                 COLORREF colour2, int curve)
{
    if (!output || !mask || width < 1 || height < 1)
        return;
    if (!BuildDistanceField(mask, width, height, kind))
        return;

    // The weight of the curved mix grows from 0 next to the middle to 1 at curve 0 or 255. At
    // distance 0.5 the share of colour2 is 0.5 when linear, about 0.29 at curve 255 and about 0.71
    // at curve 0. Distances 0 and 1 give the pure colours on every curve.
    const float bend = curve > 128 ? (curve - 128) / 127.0f : (127 - curve) / 127.0f;
    const int first[3] = {GetBValue(colour1), GetGValue(colour1), GetRValue(colour1)};
    const int second[3] = {GetBValue(colour2), GetGValue(colour2), GetRValue(colour2)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = m_distanceField[static_cast<size_t>(y) * width + x];
            float t = 1 - d;
            if (curve > 128)
                t = static_cast<float>(t * (1 - bend) + (1 - std::sin(d * kHalfPi)) * bend);
            else if (curve < 128)
                t = static_cast<float>(t * (1 - bend) + std::cos(d * kHalfPi) * bend);
            BYTE* pixel = output + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            // A curve beyond 0..255 overshoots the two colours; the clamp
            // keeps the bytes from wrapping.
            for (int c = 0; c < 3; ++c)
                pixel[c] = ClampTruncated(first[c] + (second[c] - first[c]) * t);
        }
}
