// libFuzzer target for the Liquify warp: a warp grid of arbitrary floats (as
// a record stores it) of a small arbitrary size bends a plane and an image
// through each sampler, and is resized to another size. Every position that
// the grid can produce must stay defined and inside the buffers.

#include "objects/DrawObject.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const int cols = 1 + data[0] % 16, rows = 1 + data[1] % 16;
    std::vector<float> grid(size_t(cols) * rows * 2, 0.0f);
    std::memcpy(grid.data(), data + 2, std::min(size - 2, grid.size() * sizeof(float)));

    std::vector<BYTE> plane(size_t(cols) * rows);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = BYTE(i * 31);
    CDrawObject::WarpPlaneByGrid(grid.data(), plane.data(), cols, rows);

    CDrawObject object;
    object.RenderedImage.Create(cols, rows);
    std::memset(object.RenderedImage.GetBits(), 0x5A, size_t(cols) * rows * 4);
    object.WarpImageByGrid(grid.data(), object.RenderedImage, cols, rows);

    object.SetWarpGrid(grid.data(), cols, rows);
    const int width = 1 + (cols * 7) % 23, height = 1 + (rows * 5) % 19;
    std::vector<float> field(size_t(width) * height * 2);
    object.WarpByGrid(field.data(), width, height);
    std::vector<BYTE> mask(size_t(width) * height, 200);
    CDrawObject::WarpPlaneByGrid(field.data(), mask.data(), width, height);
    return 0;
}
