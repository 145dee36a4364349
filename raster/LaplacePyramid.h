#pragma once
// Laplacian pyramid of a colour image in 16-bit integer levels, exactly
// reversible: collapsing an unchanged pyramid gives back the input's colour
// bytes. Level 0 has the image's size, each next one ((w + 1) / 2) ×
// ((h + 1) / 2); every level but the last holds detail (the level minus the
// expansion of the next), the last the blurred remainder. Callers scale the
// detail in place through GetLevelData and collapse.
//
// The engine library compiles this file with TORVANE_BUILD: its pyramid
// lives in namespace torvane on the engine's CIntImage (same level layout),
// writes 255 into the fourth byte on output, adds a Gaussian pyramid of
// alpha bytes and has no 3-byte form.

#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

#ifdef TORVANE_BUILD
#include "engine/imaging/IntImage.h"
namespace torvane {
#else
#include "raster/IntImage.h"
#endif

class CLaplacePyramid {
public:
    enum ExpandMode { ExpandSubtract = 0, ExpandAdd = 1, ExpandReplace = 2 };

    CLaplacePyramid() = default;
    virtual ~CLaplacePyramid();
    CLaplacePyramid(const CLaplacePyramid&) = delete;
    CLaplacePyramid& operator=(const CLaplacePyramid&) = delete;

    // Builds at most levelCount levels (at least one) from the first three
    // bytes of packed 4-byte pixels; halving stops before a side below 2.
    // Leaves the pyramid empty for no pixels or a side below 1.
    void BuildFromBGRA(const BYTE* pixels, int width, int height, int levelCount);
#ifndef TORVANE_BUILD
    // The same from packed 3-byte pixels; withLuma also keeps one luminance
    // byte plane per level (GetPlane).
    void BuildFromRGB(const BYTE* pixels, int width, int height, int levelCount, int withLuma);
    void ToRGB(BYTE* pixels, int width, int height) const;
#else
    // A Gaussian pyramid of the fourth bytes of packed 4-byte pixels, halved
    // like the colour levels, into the byte planes; frees the colour levels.
    void BuildAlphaPyramid(const BYTE* pixels, int width, int height, int levelCount);
#endif
    // Rebuilds the image into level 0.
    void Collapse();
    // Level 0 into the colour bytes of packed 4-byte pixels, limited to
    // 0..255; nothing unless the size is level 0's.
    void ToBGRA(BYTE* pixels, int width, int height) const;

    int GetWidth() const;
    int GetHeight() const;
    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    // Three values a pixel; null outside 0..count - 1.
    int16_t* GetLevelData(int index);
    // (0, 0) outside 0..count - 1.
    SIZE GetLevelSize(int index) const;
    // One byte plane (luminance or alpha) of a level's size; null outside
    // the planes built.
    BYTE* GetPlane(int index);

    // The inner steps. Reduce blurs source (1-4-6-4-1 both ways, border
    // repeated) into target at half the size; 0 when a side of source is
    // below 2. Expand interpolates one channel of coarse up to fine (1-6-1
    // on even, 4-4 on odd positions, weights past the border dropped) and
    // subtracts, adds or replaces; nothing unless coarse is fine halved.
    int Reduce(const CIntImage& source, CIntImage& target) const;
    void Expand(const CIntImage& coarse, CIntImage& fine, int channel, int mode) const;

    void FreeLevels();
    void FreeBuffers();

private:
    // Levels 1.. of a pyramid whose level 0 is in place, then the details.
    void BuildLevels(int levelCount, bool withLuma);

    std::vector<std::unique_ptr<CIntImage>> m_levels;
    std::vector<VsPixelBuffer> m_bytePlanes;
};

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
