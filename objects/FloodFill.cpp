#include "objects/FloodFill.h"

#include "platform/framework/Exceptions.h"
#include "raster/GaussianBlur.h"
#include "raster/WorkBuffer.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace {

// The softening that hides the staircase along the filled region's edge.
const double kEdgeSoftening = 0.1;

} // namespace

int CFloodFill::Fill(BYTE* pixels, int width, int height, int seedX, int seedY, int, int, int tolerance)
{
    if (!pixels || width < 1 || height < 1)
        return 0;
    if (seedX < 0 || seedX >= width || seedY < 0 || seedY >= height)
        return 0;

    const size_t count = static_cast<size_t>(width) * height;
    std::vector<BYTE> queued, alpha;
    // A pixel enters the queue at most once, so the queue never outgrows the image.
    std::vector<size_t> queue;
    SizeWorkBuffer(queued, count);
    SizeWorkBuffer(alpha, count);
    for (size_t i = 0; i < count; ++i)
        alpha[i] = pixels[i * 4 + 3];

    const BYTE* seed = pixels + (static_cast<size_t>(seedY) * width + seedX) * 4;
    auto matches = [&](const BYTE* p) {
        const int blue = std::abs(p[0] - seed[0]), green = std::abs(p[1] - seed[1]), red = std::abs(p[2] - seed[2]);
        return (blue == 0 && green == 0 && red == 0) || (blue <= tolerance && green <= tolerance && red <= tolerance);
    };
    auto enqueue = [&](size_t i) {
        if (queued[i])
            return;
        queued[i] = 1;
        try {
            queue.push_back(i);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    };

    // Only the colour decides whether a pixel is filled, so visiting each
    // pixel once finds the same region as testing it once per neighbour.
    enqueue(static_cast<size_t>(seedY) * width + seedX);
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t i = queue[head];
        if (!matches(pixels + i * 4))
            continue;
        alpha[i] = 0;
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        if (y + 1 < height)
            enqueue(i + width);
        if (y > 0)
            enqueue(i - width);
        if (x + 1 < width)
            enqueue(i + 1);
        if (x > 0)
            enqueue(i - 1);
    }

    GaussianBlur().Soften(alpha.data(), width, height, kEdgeSoftening);
    for (size_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = alpha[i];
    return 1;
}
