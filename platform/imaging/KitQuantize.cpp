// Palette mapping with optional error diffusion, and a median-cut quantiser.

#include "platform/imaging/KitCommon.h"
#include "platform/imaging/NearestColor.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace kit;

namespace {

// Pictures this large share the mapping out among the pool's threads; the
// cells of the search are then prepared up front, also on the pool.
constexpr size_t kParallelPixels = size_t(1) << 20;

// A photograph has a few hundred thousand distinct colours among its
// millions of pixels: each is searched once, its answer kept in a table of
// every colour (index + 1, 0 while unknown) that the pool's threads share.
// Two threads may search the same colour at once; both store the same answer.
void MapLargeToPalette(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                       VsNearestColor& nearest, const std::vector<uint8_t>* cells)
{
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t rowsPerBand = CWorkerPool::RowsPerBand(size_t(width) * 3);
    std::vector<uint8_t> used;
    // Without flags from the caller, a first pass over the picture marks the cells that occur, so
    // that PrepareCells is told of those alone.
    if (!cells) {
        used.assign(VsNearestColor::kCells, 0);
        // Bands may flag the same cell at the same time. They all store 1, so a relaxed atomic
        // store is enough and no lock is needed.
        pool.ForBands(height, rowsPerBand, [&](size_t first, size_t last) {
            for (size_t y = first; y < last; ++y) {
                const BYTE* s = src + y * srcRowBytes;
                for (UINT x = 0; x < width; ++x, s += 3)
                    __atomic_store_n(&used[VsNearestColor::CellOf(s[0], s[1], s[2])], 1, __ATOMIC_RELAXED);
            }
        });
        cells = &used;
    }
    // This has to come before the mapping pass, where the pool's threads all call Find on this one
    // object.
    nearest.PrepareCells(cells);

    // Two bytes for each of the 2^24 colours make 32 MiB, whatever the picture's size. A byte per
    // colour would not do: index + 1 reaches 256, which would wrap to 0, the mark for unknown.
    VsPixelBuffer table(sizeof(uint16_t) << 24, true);
    if (!table)
        AfxThrowMemoryException();
    auto* answer = reinterpret_cast<uint16_t*>(table.Data());
    pool.ForBands(height, rowsPerBand, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* d = dst + y * dstRowBytes;
            for (UINT x = 0; x < width; ++x, s += 3) {
                // The slot number is the colour itself, red in the low byte: (1, 2, 3) gives 1 +
                // 512 + 196608 = 197121.
                uint16_t& slot = answer[size_t(s[0]) | size_t(s[1]) << 8 | size_t(s[2]) << 16];
                uint16_t known = __atomic_load_n(&slot, __ATOMIC_RELAXED);
                if (!known) {
                    known = static_cast<uint16_t>(nearest.Find(s[0], s[1], s[2]) + 1);
                    __atomic_store_n(&slot, known, __ATOMIC_RELAXED);
                }
                d[x] = static_cast<BYTE>(known - 1);
            }
        }
    });
}

// Maps one image to a palette; ditherType 1 carries `level` percent of each
// pixel's error to its neighbours (Floyd-Steinberg weights). cells, when
// given, flags the search cells (VsNearestColor::CellOf) the pixels fall in.
void MapToPalette(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                  const RGBQUAD* palette, UINT colors, UINT ditherType, UINT level,
                  const std::vector<uint8_t>* cells = nullptr)
{
    // The entries keep the palette's order, so an index from Find is a palette index as well.
    std::vector<std::array<BYTE, 3>> entries(colors);
    for (UINT i = 0; i < colors; ++i)
        entries[i] = {palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue};
    VsNearestColor nearest(std::move(entries));

    // Error diffusion makes a pixel depend on the ones before it, so only undithered pictures may
    // go to the pool. Level 0 would carry nothing and counts as undithered.
    const bool dither = ditherType == 1 && level > 0;
    if (!dither && size_t(width) * height >= kParallelPixels) {
        MapLargeToPalette(src, width, height, srcRowBytes, dst, dstRowBytes, nearest, cells);
        return;
    }
    if (!dither) {
        for (size_t y = 0; y < height; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* d = dst + y * dstRowBytes;
            for (UINT x = 0; x < width; ++x, s += 3)
                d[x] = static_cast<BYTE>(nearest.Find(s[0], s[1], s[2]));
        }
        return;
    }

    // Errors are kept in units of 1/1600 of a level: percent times sixteenths. At 100 percent an
    // error of 16 adds 16 * 100 * 7 = 11200 to the right neighbour, which reads it back as 11200 /
    // 1600 = 7. Levels above 100 are cut, as they would pass on more error than was made.
    const int strength = static_cast<int>(std::min<UINT>(level, 100));
    // A spare pixel at each end puts pixel x in slot x + 1, so the writes to its left and right
    // neighbours need no edge tests. The spare slots are never read, so error that leaves the
    // sides is dropped.
    std::vector<int> errNow((size_t(width) + 2) * 3, 0), errNext((size_t(width) + 2) * 3, 0);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = src + size_t(y) * srcRowBytes;
        BYTE* d = dst + size_t(y) * dstRowBytes;
        for (UINT x = 0; x < width; ++x, s += 3) {
            int v[3];
            // The error below is measured from this clamped value, which keeps it from growing
            // without limit across an area whose colour lies outside the palette's range.
            for (int c = 0; c < 3; ++c) v[c] = ClampByte(s[c] + errNow[(x + 1) * 3 + c] / 1600);
            const size_t index = nearest.Find(BYTE(v[0]), BYTE(v[1]), BYTE(v[2]));
            d[x] = static_cast<BYTE>(index);
            const int chosen[3] = {palette[index].rgbRed, palette[index].rgbGreen, palette[index].rgbBlue};
            for (int c = 0; c < 3; ++c) {
                const int e = (v[c] - chosen[c]) * strength;
                errNow[(x + 2) * 3 + c] += e * 7;
                errNext[x * 3 + c] += e * 3;
                errNext[(x + 1) * 3 + c] += e * 5;
                errNext[(x + 2) * 3 + c] += e;
            }
        }
        // The row below becomes the current one. The other buffer must be cleared, because the
        // next row only adds to it.
        errNow.swap(errNext);
        std::fill(errNext.begin(), errNext.end(), 0);
    }
}

// A block of histogram cells with inclusive bounds in the order red, green, blue, each from 0 to
// 31. count is the number of pixels inside, not of occupied cells.
struct Box {
    int lo[3];
    int hi[3];
    uint64_t count;
};

// Histogram of 5-bit-per-channel colours.
struct Histogram {
    std::vector<uint32_t> bins = std::vector<uint32_t>(32768, 0);
    // Red takes the lowest five bits: (1, 2, 3) gives 1 + 64 + 3072 = 3137. The channels must
    // already be reduced to 0 to 31.
    static size_t Index(int r, int g, int b) { return size_t(r) | size_t(g) << 5 | size_t(b) << 10; }
};

// Tightens the box to the cells that hold pixels and recounts them. An empty box gets count 0 but
// keeps its bounds, since lo and hi are then still crossed at 31 and 0.
void Shrink(const Histogram& h, Box& box)
{
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    uint64_t count = 0;
    for (int b = box.lo[2]; b <= box.hi[2]; ++b)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int r = box.lo[0]; r <= box.hi[0]; ++r) {
                const uint32_t n = h.bins[Histogram::Index(r, g, b)];
                if (!n) continue;
                count += n;
                const int v[3] = {r, g, b};
                for (int c = 0; c < 3; ++c) {
                    lo[c] = std::min(lo[c], v[c]);
                    hi[c] = std::max(hi[c], v[c]);
                }
            }
    box.count = count;
    if (count) {
        std::memcpy(box.lo, lo, sizeof lo);
        std::memcpy(box.hi, hi, sizeof hi);
    }
}

// Splits one box round all occupied cells until there are `colors` boxes or none can be split,
// then writes the average colour of each. Returns the number of entries written, which may be less
// than colors; later entries are left as they were.
UINT MedianCut(const Histogram& h, UINT colors, RGBQUAD* palette)
{
    std::vector<Box> boxes;
    Box all = {{0, 0, 0}, {31, 31, 31}, 0};
    Shrink(h, all);
    if (!all.count) return 0;
    boxes.push_back(all);
    while (boxes.size() < colors) {
        // Split the box with the most pixels that still spans more than one cell.
        int pick = -1;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const bool splittable = b.hi[0] > b.lo[0] || b.hi[1] > b.lo[1] || b.hi[2] > b.lo[2];
            if (splittable && (pick < 0 || b.count > boxes[size_t(pick)].count)) pick = static_cast<int>(i);
        }
        if (pick < 0) break;
        Box box = boxes[size_t(pick)];
        // The longest side is cut; on a tie red goes before green and green before blue.
        int axis = 0;
        for (int c = 1; c < 3; ++c)
            if (box.hi[c] - box.lo[c] > box.hi[axis] - box.lo[axis]) axis = c;
        // Cut where half the pixels lie.
        std::vector<uint64_t> slab(32, 0);
        for (int b = box.lo[2]; b <= box.hi[2]; ++b)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int r = box.lo[0]; r <= box.hi[0]; ++r) {
                    const int v[3] = {r, g, b};
                    slab[size_t(v[axis])] += h.bins[Histogram::Index(r, g, b)];
                }
        uint64_t running = 0;
        int cut = box.lo[axis];
        // Stopping short of hi leaves the upper part at least one slab. Slabs of 60, 20 and 20
        // pixels are cut after the first, as 60 * 2 >= 100; slabs of 10, 30 and 60 run out of loop
        // and are cut after the second.
        for (int v = box.lo[axis]; v < box.hi[axis]; ++v) {
            running += slab[size_t(v)];
            cut = v;
            if (running * 2 >= box.count) break;
        }
        // A shrunken box has pixels in its first and last slab, so both parts hold some and each
        // is smaller than the whole. That is what lets the outer loop end.
        Box a = box, b = box;
        a.hi[axis] = cut;
        b.lo[axis] = cut + 1;
        Shrink(h, a);
        Shrink(h, b);
        boxes[size_t(pick)] = a;
        if (b.count) boxes.push_back(b);
    }
    UINT n = 0;
    for (const Box& box : boxes) {
        uint64_t sum[3] = {0, 0, 0}, count = 0;
        for (int b = box.lo[2]; b <= box.hi[2]; ++b)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int r = box.lo[0]; r <= box.hi[0]; ++r) {
                    const uint64_t k = h.bins[Histogram::Index(r, g, b)];
                    sum[0] += k * uint64_t(r);
                    sum[1] += k * uint64_t(g);
                    sum[2] += k * uint64_t(b);
                    count += k;
                }
        // Guards the divisions below. A box of the single cell 5 gives 5 * 8 + 4 = 44, and the
        // highest cell, 31, gives 252, so the results fit a byte.
        if (!count) continue;
        // Cell centre in 8-bit terms: value * 8 + 4, averaged.
        palette[n].rgbRed = static_cast<BYTE>((sum[0] * 8 + count * 4) / count);
        palette[n].rgbGreen = static_cast<BYTE>((sum[1] * 8 + count * 4) / count);
        palette[n].rgbBlue = static_cast<BYTE>((sum[2] * 8 + count * 4) / count);
        palette[n].rgbReserved = 0;
        ++n;
    }
    return n;
}

} // namespace

// Maps 24-bit pixels, red first, to the caller's palette. The limit of 256 colours comes from the
// one-byte index; a single colour is accepted here, while the quantiser asks for at least two.
BOOL _is6_RGBTo8BitDithered(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                            UINT dstRowBytes, UINT colors, const RGBQUAD* palette, UINT ditherType, UINT ditherLevel,
                            UINT)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 24) || !ValidBuffer(dst, width, height, dstRowBytes, 8) ||
        !palette || colors == 0 || colors > 256)
        return Fail(IS_ERR_BADPARAM);
    MapToPalette(src, width, height, srcRowBytes, dst, dstRowBytes, palette, colors, ditherType, ditherLevel);
    return Succeed();
}

// Makes the palette as well as the indices: the exact colours if they fit, otherwise a histogram
// that MedianCut reduces. paletteOut needs room for `colors` entries, and the ones not used are
// zero.
BOOL _is6_QuantizeRGBTo8Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                            UINT dstRowBytes, UINT colors, RGBQUAD* paletteOut, UINT ditherType, UINT ditherLevel,
                            UINT)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 24) || !ValidBuffer(dst, width, height, dstRowBytes, 8) ||
        !paletteOut || colors < 2 || colors > 256)
        return Fail(IS_ERR_BADPARAM);

    // Images with few enough exact colours keep them exactly.
    std::vector<uint32_t> exact; // kept sorted
    exact.reserve(colors);
    bool fits = true;
    // A packed colour has an empty top byte, so the first pixel cannot match this start value.
    // Remembering the last colour spares runs of one colour the search.
    uint32_t last = 0xFFFFFFFFu;
    for (UINT y = 0; y < height && fits; ++y) {
        const BYTE* s = src + size_t(y) * srcRowBytes;
        for (UINT x = 0; x < width; ++x, s += 3) {
            const uint32_t c = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16;
            if (c == last) continue;
            last = c;
            const auto at = std::lower_bound(exact.begin(), exact.end(), c);
            if (at != exact.end() && *at == c) continue;
            // A new colour with the list already full settles it, for instance the seventeenth
            // when colors is 16. The break leaves the row and `fits` ends the outer loop.
            if (exact.size() == colors) {
                fits = false;
                break;
            }
            exact.insert(at, c);
        }
    }
    std::memset(paletteOut, 0, sizeof(RGBQUAD) * colors);
    UINT used;
    std::vector<uint8_t> cells;
    if (fits) {
        used = static_cast<UINT>(exact.size());
        for (UINT i = 0; i < used; ++i) {
            paletteOut[i].rgbRed = BYTE(exact[i]);
            paletteOut[i].rgbGreen = BYTE(exact[i] >> 8);
            paletteOut[i].rgbBlue = BYTE(exact[i] >> 16);
        }
        // Each pixel now finds its own colour in the palette, so there is no error to carry.
        ditherType = 0;
    } else {
        Histogram h;
        for (UINT y = 0; y < height; ++y) {
            const BYTE* s = src + size_t(y) * srcRowBytes;
            for (UINT x = 0; x < width; ++x, s += 3) ++h.bins[Histogram::Index(s[0] >> 3, s[1] >> 3, s[2] >> 3)];
        }
        used = MedianCut(h, colors, paletteOut);
        // The histogram's bins are the search's cells.
        cells.resize(h.bins.size());
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = h.bins[i] != 0;
    }
    // Only the `used` entries are searched; the zeroed rest would otherwise compete as extra
    // blacks.
    MapToPalette(src, width, height, srcRowBytes, dst, dstRowBytes, paletteOut, used, ditherType, ditherLevel,
                 cells.empty() ? nullptr : &cells);
    return Succeed();
}
