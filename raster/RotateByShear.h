/*
 * Splits an angle into at most one exact quarter turn plus three skew passes: rows, then columns,
 * then rows again. Rotate picks the turn and hands the rest to Rotate45, which sizes a new buffer
 * for each pass and frees the one before it. Each pass sends its lines through Lines to HorizSkew
 * or VertSkew, and both end in Skew, where the blending is done. With a progress callback the work
 * runs in order and can be stopped; a stop frees the buffers made so far and gives null.
 */
#pragma once
// Rotation of 32-bit pixel arrays by three shears. Quarter turns bring the
// angle into [-45, 45] first; the shears then move each row or column by a
// fractional amount, blending the run's edges towards the background colour
// (and the fourth byte towards 0), so every destination pixel is written once.

#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Types.h"
#include "platform/framework/WorkerPool.h"

#include <cmath>
#include <cstdint>
#include <vector>

struct CRotateSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Pixel must be an integer of at least 32 bits: Skew blends bytes 0 to 2 as colours and treats
// byte 3 separately. Derived classes supply storage and pixel access.
template <typename Pixel>
class CRotateByShear {
public:
    // Receives a percentage; returning 0 aborts the rotation.
    typedef int (*ProgressCallback)(int percent);

    explicit CRotateByShear(ProgressCallback callback = nullptr) : progressCallback(callback) {}
    virtual ~CRotateByShear() = default;

    virtual Pixel GetPixel(const Pixel* buffer, uint32_t width, uint32_t x, uint32_t y) const = 0;
    virtual void SetPixel(Pixel* buffer, uint32_t width, uint32_t x, uint32_t y, Pixel value) const = 0;
    // New buffers of width x height values; failure raises CMemoryException.
    virtual Pixel* AllocImage(CRotateSize size) const = 0;
    virtual Pixel* CopyImage(const Pixel* source, CRotateSize size) const = 0;
    virtual void FreeImage(Pixel* buffer) const = 0;

    // Rotates by `degrees` (counter-clockwise on a top-down buffer). Null for a
    // null source or after an abort; the caller frees the result with FreeImage.
    Pixel* Rotate(const Pixel* source, CRotateSize size, double degrees, CRotateSize& outSize, Pixel background)
    {
        if (!source) return nullptr;
        while (degrees >= 360) degrees -= 360;
        while (degrees < 0) degrees += 360;
        Pixel* turned = nullptr;
        CRotateSize turnedSize = size;
        // Each range is centred on its quarter turn, so the rest stays within 45 degrees: 100
        // becomes a turn of 90 and a rest of 10, and 135.5 a turn of 180 and a rest of -44.5.
        if (degrees > 45 && degrees <= 135) {
            turned = Rotate90(source, size, turnedSize);
            degrees -= 90;
        } else if (degrees > 135 && degrees <= 225) {
            turned = Rotate180(source, size, turnedSize);
            degrees -= 180;
        } else if (degrees > 225 && degrees <= 315) {
            turned = Rotate270(source, size, turnedSize);
            degrees -= 270;
        } else {
            // Angles above 315 arrive here unreduced, which works because the sine, cosine and
            // half-angle tangent of 350 degrees equal those of -10.
            return Rotate45(source, size, outSize, degrees, background, false);
        }
        // Null means that the callback stopped the turn, as a failed allocation throws.
        if (!turned) return nullptr;
        Pixel* result = Rotate45(turned, turnedSize, outSize, degrees, background, true);
        FreeImage(turned);
        return result;
    }

    // The top right pixel moves to the top left: in a 3 x 2 image (2, 0) lands on (0, 0).
    Pixel* Rotate90(const Pixel* source, CRotateSize size, CRotateSize& outSize)
    {
        return QuarterTurn(source, size, outSize, {size.height, size.width},
                           [&](uint32_t x, uint32_t y, uint32_t& ox, uint32_t& oy) { ox = y, oy = size.width - 1 - x; });
    }

    Pixel* Rotate180(const Pixel* source, CRotateSize size, CRotateSize& outSize)
    {
        return QuarterTurn(source, size, outSize, size, [&](uint32_t x, uint32_t y, uint32_t& ox, uint32_t& oy) {
            ox = size.width - 1 - x, oy = size.height - 1 - y;
        });
    }

    // The top left pixel moves to the top right: in a 3 x 2 image (0, 0) lands on (1, 0) of the 2
    // x 3 result.
    Pixel* Rotate270(const Pixel* source, CRotateSize size, CRotateSize& outSize)
    {
        return QuarterTurn(source, size, outSize, {size.height, size.width},
                           [&](uint32_t x, uint32_t y, uint32_t& ox, uint32_t& oy) { ox = size.height - 1 - y, oy = x; });
    }

    Pixel* Rotate45(const Pixel* source, CRotateSize size, CRotateSize& outSize, double degrees, Pixel background,
                    bool afterQuarterTurn)
    {
        // A zero rest is copied, which keeps pixels and size exact; the passes below would add one
        // row and one column.
        if (degrees == 0) {
            outSize = size;
            return CopyImage(source, size);
        }
        const double r = degrees * kDegreesToRadians;
        const double s = std::sin(r), t = std::tan(r / 2), c = std::cos(r);
        const uint32_t w = size.width, h = size.height;
        // Each pass covers a third of the progress, or a sixth after a quarter turn, which has
        // already reported the first half.
        const double scale = afterQuarterTurn ? 16.666666666666668 : 33.33333;
        const int bases[3] = {afterQuarterTurn ? 50 : 0, afterQuarterTurn ? 66 : 33, afterQuarterTurn ? 83 : 66};

        // The largest row shift is about |t| x height: 200 x 100 at 30 degrees has t = 0.268, so
        // the first buffer is 226 wide.
        const CRotateSize size1 = {w + static_cast<uint32_t>(std::fabs(t) * h), h};
        Pixel* first = AllocImage(size1);
        const bool done1 = Lines(h, size_t(w) * sizeof(Pixel), scale, bases[0], [&](uint32_t y) {
            // For a negative t the rows are counted from the bottom, so the shift is never
            // negative. Row 10 with t = 0.268 shifts by 2.81, which is 2 whole pixels and a weight
            // of 0.81. The cast to double keeps y - h from wrapping as unsigned.
            const double shift = t >= 0 ? (y + 0.5) * t : (double(y) - h + 0.5) * t;
            const double whole = std::floor(shift);
            HorizSkew(source, w, first, size1.width, y, static_cast<int>(whole), shift - whole, background);
        });
        if (!done1) return Abort(first);

        // The offsets step from line to line as they always have, summed in
        // order before the lines run in any order.
        const CRotateSize size2 = {size1.width, static_cast<uint32_t>(w * std::fabs(s) + h * c) + 1};
        Pixel* second = AllocImage(size2);
        std::vector<double> offsets(size1.width);
        // At 30 degrees and width 200, column 0 moves down by 99.5 and each next column by 0.5
        // less. From column 200 on the offset is negative, and Skew drops what leaves the top.
        double offset = s > 0 ? (w - 1.0) * s : -(double(w) - double(size1.width)) * s;
        for (double& o : offsets) {
            o = offset;
            offset -= s;
        }
        const bool done2 = Lines(size1.width, size_t(size2.height) * sizeof(Pixel), scale, bases[1], [&](uint32_t x) {
            // Taking the floor, not a plain cast, keeps the weight in [0, 1) for negative offsets:
            // -2.25 gives -3 and 0.75.
            const double whole = std::floor(offsets[x]);
            VertSkew(first, size1, second, size2, x, static_cast<int>(whole), offsets[x] - whole, background);
        });
        if (!done2) return Abort(first, second);
        // Nothing reads the first buffer any more, so it goes before the third is made and this
        // method holds two at most.
        FreeImage(first);

        const CRotateSize size3 = {static_cast<uint32_t>(w * c + h * std::fabs(s)) + 1, size2.height};
        Pixel* third = AllocImage(size3);
        offsets.resize(size2.height);
        offset = s >= 0 ? -((w - 1.0) * s * t) : ((1.0 - size2.height) - (w - 1.0) * s) * t;
        for (double& o : offsets) {
            o = offset;
            offset += t;
        }
        const bool done3 = Lines(size2.height, size_t(size2.width) * sizeof(Pixel), scale, bases[2], [&](uint32_t y) {
            const double whole = std::floor(offsets[y]);
            HorizSkew(second, size2.width, third, size3.width, y, static_cast<int>(whole), offsets[y] - whole,
                      background);
        });
        if (!done3) return Abort(second, third);
        FreeImage(second);
        // Set only on success, so an abort leaves the caller's size unchanged.
        outSize = size3;
        return third;
    }

    void HorizSkew(const Pixel* source, uint32_t sourceWidth, Pixel* destination, uint32_t destinationWidth,
                   uint32_t row, int shift, double weight, Pixel background)
    {
        Skew(sourceWidth, destinationWidth, shift, weight, background,
             [&](uint32_t i) { return GetPixel(source, sourceWidth, i, row); },
             [&](uint32_t i, Pixel v) { SetPixel(destination, destinationWidth, i, row, v); });
    }

    void VertSkew(const Pixel* source, CRotateSize sourceSize, Pixel* destination, CRotateSize destinationSize,
                  uint32_t column, int shift, double weight, Pixel background)
    {
        Skew(sourceSize.height, destinationSize.height, shift, weight, background,
             [&](uint32_t i) { return GetPixel(source, sourceSize.width, column, i); },
             [&](uint32_t i, Pixel v) { SetPixel(destination, destinationSize.width, column, i, v); });
    }

    // Also decides the threading: when it is set, Lines stays on the calling thread.
    ProgressCallback progressCallback;

private:
    static uint32_t Byte(Pixel v, int k) { return static_cast<uint32_t>((v >> (8 * k)) & 0xFF); }

    // One row or column: background, the shifted run with blended edges, background.
    template <typename Get, typename Set>
    void Skew(uint32_t sourceLength, uint32_t destinationLength, int shift, double weight, Pixel background, Get get,
              Set set)
    {
        const int64_t dest = destinationLength;
        // The destination is not filled beforehand, so the steps here must reach each index:
        // background before the shift, the run, one pixel for the last spill, then background
        // again.
        for (int64_t i = 0; i < shift && i < dest; ++i) set(static_cast<uint32_t>(i), background);
        // left is the share of a pixel that spills into the next position, and oldLeft the share
        // waiting from the one before. With background 0, weight 0.25 and pixels 100 then 200, the
        // second position gets 200 - 50 + 25 = 175.
        Pixel oldLeft = background;
        for (uint32_t i = 0; i < sourceLength; ++i) {
            const Pixel p = get(i);
            Pixel left = 0;
            for (int k = 0; k < 3; ++k) {
                const double v = Byte(background, k) * (1 - weight) + Byte(p, k) * weight;
                left |= static_cast<Pixel>(static_cast<uint32_t>(v) & 0xFF) << (8 * k);
            }
            // The fourth byte spills without a background share, so it fades out past the end of
            // the run.
            left |= static_cast<Pixel>(static_cast<uint32_t>(Byte(p, 3) * weight) & 0xFF) << 24;
            const int64_t at = int64_t(i) + shift;
            // Pixels outside the destination are not written but still feed oldLeft, so the first
            // visible one blends with its true neighbour.
            if (at >= 0 && at < dest) {
                Pixel out = 0;
                // The unsigned difference may wrap below zero, and adding oldLeft brings it back:
                // 10 - 105 + 150 gives 55.
                for (int k = 0; k < 4; ++k)
                    out |= static_cast<Pixel>((Byte(p, k) - Byte(left, k) + Byte(oldLeft, k)) & 0xFF) << (8 * k);
                set(static_cast<uint32_t>(at), out);
            }
            oldLeft = left;
        }
        const int64_t end = int64_t(sourceLength) + shift;
        if (end >= 0 && end < dest) set(static_cast<uint32_t>(end), oldLeft);
        // A run that lies wholly before the destination makes end negative, hence the lower bound
        // of 0.
        for (int64_t i = std::max<int64_t>(end + 1, 0); i < dest; ++i) set(static_cast<uint32_t>(i), background);
    }

    template <typename Map>
    Pixel* QuarterTurn(const Pixel* source, CRotateSize size, CRotateSize& outSize, CRotateSize turned, Map map)
    {
        Pixel* out = AllocImage(turned);
        for (uint32_t y = 0; y < size.height; ++y) {
            for (uint32_t x = 0; x < size.width; ++x) {
                uint32_t ox, oy;
                // map must give each source pixel a target of its own, as nothing else fills the
                // buffer.
                map(x, y, ox, oy);
                SetPixel(out, turned.width, ox, oy, GetPixel(source, size.width, x, y));
            }
            if (progressCallback && !progressCallback(static_cast<int>(double(y) / size.height * 50))) {
                FreeImage(out);
                return nullptr;
            }
        }
        outSize = turned;
        return out;
    }

    // Runs line(i) for each of count lines: with a progress callback in order,
    // asking it after each line (false when it stops the work); without one,
    // in bands on the worker pool, as each line writes only its own pixels.
    template <class Line>
    bool Lines(uint32_t count, size_t lineBytes, double scale, int base, Line line)
    {
        if (!progressCallback) {
            CWorkerPool::Shared().ForBands(count, CWorkerPool::RowsPerBand(lineBytes), [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i) line(static_cast<uint32_t>(i));
            });
            return true;
        }
        // The callback is asked after the line is done, so a stop leaves the later lines unwritten
        // and the caller must discard the buffer.
        for (uint32_t i = 0; i < count; ++i) {
            line(i);
            if (!Report(i, count, scale, base)) return false;
        }
        return true;
    }

    bool Report(uint32_t position, uint32_t count, double scale, int base)
    {
        if (!progressCallback) return true;
        return progressCallback((static_cast<int>(double(position) / count * scale) + base) % 256) != 0;
    }

    // Returns null so that a stopped pass can free its buffers and leave in one statement.
    Pixel* Abort(Pixel* a, Pixel* b = nullptr)
    {
        FreeImage(a);
        if (b) FreeImage(b);
        return nullptr;
    }
};

// The rotator over plain arrays of 32-bit values.
class CRotateByShearRGB : public CRotateByShear<DWORD> {
public:
    using CRotateByShear<DWORD>::CRotateByShear;

    DWORD GetPixel(const DWORD* buffer, uint32_t width, uint32_t x, uint32_t y) const override
    {
        // Rows follow one another without padding, and y is widened to size_t before the
        // multiplication.
        return buffer[size_t(y) * width + x];
    }
    void SetPixel(DWORD* buffer, uint32_t width, uint32_t x, uint32_t y, DWORD value) const override
    {
        buffer[size_t(y) * width + x] = value;
    }
    DWORD* AllocImage(CRotateSize size) const override;
    DWORD* CopyImage(const DWORD* source, CRotateSize size) const override;
    void FreeImage(DWORD* buffer) const override;
};
