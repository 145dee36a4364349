#include "raster/HatTransform.h"

#include <cstddef>

namespace {

// Mirrors an index into 0 .. size - 1 at both ends. Inside the line the
// neighbour j - s below 0 reads s - i and j + s past the end reads
// 2 x size - 2 - (i + s); a hole as long as the line (short pictures at the
// deeper levels) folds back again instead of reading outside.
inline int Mirror(int i, int size)
{
    if (size <= 1)
        return 0;
    const int period = 2 * (size - 1);
    i %= period;
    if (i < 0)
        i += period;
    return i < size ? i : period - i;
}

}  // namespace

void HatTransform(float* temp, const float* base, int stride, int size, int holeSize)
{
    const int s = holeSize;
    for (int i = 0; i < size; ++i) {
        const int left = i - s;
        const int right = i + s;
        const int l = left >= 0 ? left : Mirror(left, size);
        const int r = right < size ? right : Mirror(right, size);
        temp[i] = 2 * base[ptrdiff_t(stride) * i] + base[ptrdiff_t(stride) * l] + base[ptrdiff_t(stride) * r];
    }
}
