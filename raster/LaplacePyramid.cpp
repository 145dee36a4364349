/*
 * Splits an image into a stack of ever smaller detail levels and puts it back together. A build
 * call loads the pixels as level 0, BuildLevels blurs and halves down to the coarsest level, then
 * each level except the last gives up what the next one predicts. A caller may change levels
 * through GetLevelData, then calls Collapse to add the predictions back and ToBGRA or ToRGB to
 * write level 0. Byte planes are a separate list holding plain blurred luminance or alpha, never
 * differences. Each build call first empties both lists.
 */
#include "raster/LaplacePyramid.h"

#include "platform/framework/Exceptions.h"
#include "raster/WorkBuffer.h"

#include <algorithm>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

constexpr int kBgraBytes = 4;
constexpr int kAlpha = 3;
constexpr int kBinomial[5] = {1, 4, 6, 4, 1};
constexpr int kBinomialArea = 256; // (1 + 4 + 6 + 4 + 1)^2

#ifdef TORVANE_BUILD
// The engine's integer image transfers B, G, R itself and writes an opaque
// alpha on the way out.
void LoadColour(CIntImage& level, const BYTE* pixels, int width, int height)
{
    level.FromBGRA(pixels, width, height);
}
void StoreColour(const CIntImage& level, BYTE* pixels, int width, int height)
{
    level.ToBGRA(pixels, width, height);
}
#else
void LoadColour(CIntImage& level, const BYTE* pixels, int width, int height)
{
    level.LoadBGRA(pixels, width, height);
}
void StoreColour(const CIntImage& level, BYTE* pixels, int width, int height)
{
    level.StoreBGRA(pixels, width, height);
}
#endif

// Rounds up, so an odd side keeps its last sample: 5 becomes 3, taken at positions 0, 2 and 4.
// Expand refuses a pair of images whose sizes do not follow this same rule.
int Halved(int side)
{
    return (side + 1) / 2;
}

// Blurs width × height pixels of `channels` interleaved values with the
// 1-4-6-4-1 kernel in both directions (border pixels repeated) and keeps
// every second one. Integer only; the sum of 256 parts drops its remainder.
template <class Value>
void ReduceValues(const Value* source, int width, int height, int channels, Value* target)
{
    const int targetWidth = Halved(width), targetHeight = Halved(height);
    const size_t rowValues = static_cast<size_t>(width) * channels;
    std::vector<int32_t> columnSums;
    SizeWorkBuffer(columnSums, rowValues);
    for (int j = 0; j < targetHeight; ++j) {
        // The vertical pass runs first and leaves one undivided sum per source value, so the sums
        // must start from zero for each target row.
        std::fill(columnSums.begin(), columnSums.end(), 0);
        for (int b = -2; b <= 2; ++b) {
            // Clamping repeats the border: for target row 0 the offsets -2, -1 and 0 all read
            // source row 0, which then weighs 1 + 4 + 6 = 11 of 16.
            const Value* row = source + static_cast<size_t>(std::clamp(2 * j + b, 0, height - 1)) * rowValues;
            for (size_t n = 0; n < rowValues; ++n) columnSums[n] += kBinomial[b + 2] * row[n];
        }
        Value* out = target + static_cast<size_t>(j) * targetWidth * channels;
        for (int i = 0; i < targetWidth; ++i)
            for (int c = 0; c < channels; ++c) {
                int32_t sum = 0;
                for (int a = -2; a <= 2; ++a)
                    sum += kBinomial[a + 2] * columnSums[static_cast<size_t>(std::clamp(2 * i + a, 0, width - 1)) * channels + c];
                // Both passes are divided together here, so precision is lost once. A byte value
                // reaches at most 255 * 256 = 65280 in the sum, well inside 32 bits.
                out[static_cast<size_t>(i) * channels + c] = static_cast<Value>(sum / kBinomialArea);
            }
    }
}

// The coarse samples that a fine position interpolates from: 1-6-1 around
// an even position, 4-4 beside an odd one, those past the border dropped.
struct Taps {
    int index[3] = {};
    int weight[3] = {};
    int count = 0;
    // Sum of the weights kept, which Expand divides by; dropped samples therefore do not darken
    // the border.
    int total = 0;

    void Add(int at, int w, int coarseSize)
    {
        if (at < 0 || at >= coarseSize) return;
        index[count] = at;
        weight[count] = w;
        ++count;
        total += w;
    }
};

// With 4 coarse samples, fine position 4 takes samples 1, 2, 3 with weights 1, 6, 1 and position 5
// takes 2 and 3 with 4 each. Position 0 loses its left sample and has a total of 7. For a fine
// position inside an image of the matching size, sample k exists, so the total is never zero.
Taps TapsOf(int fine, int coarseSize)
{
    Taps taps;
    const int k = fine / 2;
    if (fine % 2 == 0) {
        taps.Add(k - 1, 1, coarseSize);
        taps.Add(k, 6, coarseSize);
        taps.Add(k + 1, 1, coarseSize);
    } else {
        taps.Add(k, 4, coarseSize);
        taps.Add(k + 1, 4, coarseSize);
    }
    return taps;
}

// Throws when the buffer could not be allocated, so callers use the plane without checking it.
VsPixelBuffer NewPlane(int width, int height)
{
    VsPixelBuffer plane(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!plane) AfxThrowMemoryException();
    return plane;
}

#ifndef TORVANE_BUILD
// Luminance weights of the detail planes, summed in this order.
double Luma(int byte0, int byte1, int byte2)
{
    // The weights add up to 0.99995, so white (255, 255, 255) gives 254.98 and is stored as 254
    // once the fraction is cut.
    return byte1 * 0.7151 + byte0 * 0.21268 + byte2 * 0.07217;
}

VsPixelBuffer LumaOfBytes(const BYTE* pixels, int width, int height)
{
    VsPixelBuffer plane = NewPlane(width, height);
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* p = pixels + i * 3;
        plane.Data()[i] = static_cast<BYTE>(std::clamp(Luma(p[0], p[1], p[2]), 0.0, 255.0));
    }
    return plane;
}

// Reduced levels hold blurred bytes, so their luminance needs no limits.
VsPixelBuffer LumaOfValues(const CIntImage& level)
{
    VsPixelBuffer plane = NewPlane(level.GetWidth(), level.GetHeight());
    const size_t count = static_cast<size_t>(level.GetWidth()) * level.GetHeight();
    const int16_t* values = level.GetData();
    for (size_t i = 0; i < count; ++i) {
        // Steps by the level's channel count but reads the first three values, so a level needs at
        // least three channels.
        const int16_t* v = values + i * level.GetChannels();
        plane.Data()[i] = static_cast<BYTE>(static_cast<int>(Luma(v[0], v[1], v[2])));
    }
    return plane;
}
#endif

} // namespace

CLaplacePyramid::~CLaplacePyramid()
{
    FreeLevels();
    FreeBuffers();
}

void CLaplacePyramid::FreeLevels()
{
    m_levels.clear();
}

void CLaplacePyramid::FreeBuffers()
{
    m_bytePlanes.clear();
}

void CLaplacePyramid::BuildFromBGRA(const BYTE* pixels, int width, int height, int levelCount)
{
    // Old content goes before the arguments are checked, so a null buffer or an empty size leaves
    // an empty pyramid: sizes read 0, pointers null, and ToBGRA writes nothing.
    FreeLevels();
    FreeBuffers();
    if (!pixels || width < 1 || height < 1) return;
    auto level = std::make_unique<CIntImage>();
    level->Create(width, height);
    LoadColour(*level, pixels, width, height);
    // Level 0 must be in the list before BuildLevels runs, which starts from the last entry. It is
    // kept whatever levelCount says.
    m_levels.push_back(std::move(level));
    BuildLevels(levelCount, false);
}

#ifndef TORVANE_BUILD
void CLaplacePyramid::BuildFromRGB(const BYTE* pixels, int width, int height, int levelCount, int withLuma)
{
    FreeLevels();
    FreeBuffers();
    if (!pixels || width < 1 || height < 1) return;
    // Plane 0 belongs to level 0; BuildLevels appends one plane for each further level, so the
    // indices stay in step.
    if (withLuma) m_bytePlanes.push_back(LumaOfBytes(pixels, width, height));
    auto level = std::make_unique<CIntImage>();
    level->Create(width, height);
    level->LoadRGB(pixels, width, height);
    m_levels.push_back(std::move(level));
    BuildLevels(levelCount, withLuma != 0);
}

void CLaplacePyramid::ToRGB(BYTE* pixels, int width, int height) const
{
    if (!m_levels.empty()) m_levels[0]->StoreRGB(pixels, width, height);
}
#endif

// Expects level 0 to be loaded and not yet reduced to differences. The first loop makes all the
// blurred levels, the second turns them into differences in place.
void CLaplacePyramid::BuildLevels(int levelCount, bool withLuma)
{
    while (GetLevelCount() < levelCount) {
        const CIntImage& last = *m_levels.back();
        const int width = Halved(last.GetWidth()), height = Halved(last.GetHeight());
        // Stops early rather than make a side of 1. A 100 x 20 image asked for 6 levels gets 50 x
        // 10, 25 x 5, 13 x 3 and 7 x 2, then stops at 4 x 1 with 5 levels.
        if (width < 2 || height < 2) break;
        auto next = std::make_unique<CIntImage>();
        next->Create(width, height);
        Reduce(last, *next);
#ifndef TORVANE_BUILD
        // Taken while the level is still blurred; after the second loop it would show differences
        // instead of brightness.
        if (withLuma) m_bytePlanes.push_back(LumaOfValues(*next));
#else
        (void)withLuma;
#endif
        m_levels.push_back(std::move(next));
    }
    // Each level keeps what the next, blurred one cannot predict; going up
    // keeps every level's expansion source still blurred.
    for (int level = 0; level + 1 < GetLevelCount(); ++level)
        for (int c = 0; c < m_levels[level]->GetChannels(); ++c)
            Expand(*m_levels[level + 1], *m_levels[level], c, ExpandSubtract);
}

#ifdef TORVANE_BUILD
// Drops any colour levels too, so one object holds either these planes or a colour pyramid. The
// halving and the stop rule match BuildLevels, so plane n has the size of level n in a colour
// pyramid built with the same size and count.
void CLaplacePyramid::BuildAlphaPyramid(const BYTE* pixels, int width, int height, int levelCount)
{
    FreeBuffers();
    FreeLevels();
    if (!pixels || width < 1 || height < 1) return;
    VsPixelBuffer plane = NewPlane(width, height);
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) plane.Data()[i] = pixels[i * kBgraBytes + kAlpha];
    m_bytePlanes.push_back(std::move(plane));
    while (static_cast<int>(m_bytePlanes.size()) < levelCount) {
        const int nextWidth = Halved(width), nextHeight = Halved(height);
        if (nextWidth < 2 || nextHeight < 2) break;
        VsPixelBuffer next = NewPlane(nextWidth, nextHeight);
        ReduceValues<BYTE>(m_bytePlanes.back().Data(), width, height, 1, next.Data());
        m_bytePlanes.push_back(std::move(next));
        // The sizes must follow the plane just added, since the next reduction reads it with them.
        width = nextWidth;
        height = nextHeight;
    }
}
#endif

// Works from the coarsest level up, because each expansion needs its source already restored. With
// untouched levels this gives back the loaded values exactly, as the same rounded prediction is
// added that was subtracted: 200 predicted as 190 is kept as 10 and returns as 200. Run it once
// per build, since a second run would add the predictions again.
void CLaplacePyramid::Collapse()
{
    for (int level = GetLevelCount() - 2; level >= 0; --level)
        for (int c = 0; c < m_levels[level]->GetChannels(); ++c)
            Expand(*m_levels[level + 1], *m_levels[level], c, ExpandAdd);
}

void CLaplacePyramid::ToBGRA(BYTE* pixels, int width, int height) const
{
    // Level 0 holds the picture only after Collapse; before that, with more than one level, it
    // holds differences.
    if (!m_levels.empty()) StoreColour(*m_levels[0], pixels, width, height);
}

int CLaplacePyramid::GetWidth() const
{
    return m_levels.empty() ? 0 : m_levels[0]->GetWidth();
}

int CLaplacePyramid::GetHeight() const
{
    return m_levels.empty() ? 0 : m_levels[0]->GetHeight();
}

int16_t* CLaplacePyramid::GetLevelData(int index)
{
    // The level keeps ownership of the data, and the next build call destroys that level.
    return index >= 0 && index < GetLevelCount() ? m_levels[index]->GetData() : nullptr;
}

SIZE CLaplacePyramid::GetLevelSize(int index) const
{
    if (index < 0 || index >= GetLevelCount()) return SIZE{0, 0};
    return SIZE{m_levels[index]->GetWidth(), m_levels[index]->GetHeight()};
}

BYTE* CLaplacePyramid::GetPlane(int index)
{
    return index >= 0 && index < static_cast<int>(m_bytePlanes.size()) ? m_bytePlanes[index].Data() : nullptr;
}

// Returns 0 and leaves the target alone when a side is under 2 or the source has no data,
// otherwise 1. A target of another size is created anew.
int CLaplacePyramid::Reduce(const CIntImage& source, CIntImage& target) const
{
    const int width = source.GetWidth(), height = source.GetHeight();
    if (width < 2 || height < 2 || !source.GetData()) return 0;
    if (target.GetWidth() != Halved(width) || target.GetHeight() != Halved(height) || !target.GetData())
        target.Create(Halved(width), Halved(height));
    ReduceValues<int16_t>(source.GetData(), width, height, source.GetChannels(), target.GetData());
    return 1;
}

// Predicts one channel of the fine image from the coarse one and subtracts it, adds it or stores
// it, according to mode. Mismatched sizes or channel counts, or a channel or mode out of range,
// leave the fine image unchanged.
void CLaplacePyramid::Expand(const CIntImage& coarse, CIntImage& fine, int channel, int mode) const
{
    const int fineWidth = fine.GetWidth(), fineHeight = fine.GetHeight();
    const int coarseWidth = coarse.GetWidth(), coarseHeight = coarse.GetHeight();
    const int channels = fine.GetChannels();
    if (!coarse.GetData() || !fine.GetData() || coarseWidth != Halved(fineWidth) || coarseHeight != Halved(fineHeight) ||
        coarse.GetChannels() != channels || channel < 0 || channel >= channels || mode < ExpandSubtract ||
        mode > ExpandReplace)
        return;

    std::vector<Taps> columnTaps;
    SizeWorkBuffer(columnTaps, static_cast<size_t>(fineWidth));
    // The horizontal taps are the same for every row, so they are worked out once.
    for (int x = 0; x < fineWidth; ++x) columnTaps[x] = TapsOf(x, coarseWidth);
    std::vector<int32_t> rowSums;
    SizeWorkBuffer(rowSums, static_cast<size_t>(coarseWidth));
    const int16_t* coarseValues = coarse.GetData();
    int16_t* fineValues = fine.GetData();

    for (int y = 0; y < fineHeight; ++y) {
        const Taps rowTaps = TapsOf(y, coarseHeight);
        for (int cx = 0; cx < coarseWidth; ++cx) {
            int32_t sum = 0;
            for (int t = 0; t < rowTaps.count; ++t)
                sum += rowTaps.weight[t] *
                       coarseValues[(static_cast<size_t>(rowTaps.index[t]) * coarseWidth + cx) * channels + channel];
            // Kept undivided, one sum per coarse column, so that rounding happens only at the
            // final division.
            rowSums[cx] = sum;
        }
        int16_t* out = fineValues + static_cast<size_t>(y) * fineWidth * channels + channel;
        for (int x = 0; x < fineWidth; ++x, out += channels) {
            const Taps& taps = columnTaps[x];
            int32_t sum = 0;
            for (int t = 0; t < taps.count; ++t) sum += taps.weight[t] * rowSums[taps.index[t]];
            // Divides by the weights really used: 8 * 8 = 64 inside, 7 * 7 = 49 in the top left
            // corner, so a flat area of 100 stays 100 up to the edge. Negative sums round toward
            // zero.
            const int32_t value = sum / (taps.total * rowTaps.total);
            const int32_t current = *out;
            *out = static_cast<int16_t>(mode == ExpandSubtract ? current - value : mode == ExpandAdd ? current + value : value);
        }
    }
}

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
