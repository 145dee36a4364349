// The quantiser's frame: distinct colours in, palette and pixel mapping out.

#include "engine/imaging/MyQuantize.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <climits>
#include <new>

namespace torvane {

namespace {

// The colour order of the distinct-colour array is that of a table of this
// many chains, each listed from its newest colour: splits and k-means passes
// walk the array, so the order shapes the result.
constexpr uint32_t kChains = 20023;

uint32_t Chain(uint32_t packed)
{
    const uint32_t byte0 = packed & 0xFF, byte1 = (packed >> 8) & 0xFF, byte2 = packed >> 16;
    return (byte1 * 30013u + byte0 * 33023u + byte2 * 27011u) % kChains;
}

uint32_t Pack(const unsigned char* pixel)
{
    return pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
}

// Blocks of 8 x 8 x 8 colours: neighbouring pixels of a picture mostly fall
// into a few blocks, which stay in the cache, and a random picture needs no
// more memory than one entry per possible colour.
constexpr uint32_t kBlockEntries = 512;

uint32_t BlockIndex(uint32_t packed)
{
    return ((packed >> 3) & 0x1F) | ((packed >> 6) & 0x3E0) | ((packed >> 9) & 0x7C00);
}

uint32_t EntryIndex(uint32_t packed)
{
    return (packed & 7) | ((packed >> 5) & 0x38) | ((packed >> 10) & 0x1C0);
}

double SquaredDistance(const double a[3], const double b[3])
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

// Items per band of the loops over distinct colours.
constexpr size_t kColoursPerBand = 4096;

} // namespace

int CMyQuantize::Quantize(unsigned char* rgb, int width, int height, int colours)
{
    m_lastBoxCount = 0;
    if (!rgb || width < 1 || height < 1)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels > static_cast<size_t>(INT_MAX)) // pixel counts are 32-bit
        AfxThrowMemoryException();
    m_colourCount = std::max(colours, 2);
    try {
        SetUpColourSpace();
        CollectColours(rgb, pixels);
        if (m_colours.size() <= static_cast<size_t>(m_colourCount)) {
            ReleaseWork();
            return 0;
        }
        m_boxes.assign(static_cast<size_t>(m_colourCount) * 4, Box{});
        const int boxes = SplitUntilCount(MakeInitialBoxes());
        MakePalette(boxes);
        NearestBoxes(boxes);
        MapPixels(rgb, pixels, boxes);
        m_lastBoxCount = boxes;
    } catch (const std::bad_alloc&) {
        ReleaseWork();
        AfxThrowMemoryException();
    }
    ReleaseWork();
    return 1;
}

void CMyQuantize::ReleaseWork()
{
    WorkArray<Colour>().swap(m_colours);
    std::vector<Box>().swap(m_boxes);
    std::vector<int32_t>().swap(m_blockOf);
    WorkArray<ColourEntry>().swap(m_entries);
    WorkArray<uint32_t>().swap(m_keyOfId);
    WorkArray<int32_t>().swap(m_paletteOfId);
    WorkArray<SortKey>().swap(m_sortKeys);
    WorkArray<SortKey>().swap(m_radixScratch);
    WorkArray<Colour>().swap(m_sorted);
}

CMyQuantize::ColourEntry& CMyQuantize::EntryOf(uint32_t packed)
{
    int32_t& block = m_blockOf[BlockIndex(packed)];
    if (block < 0) {
        block = static_cast<int32_t>(m_entries.size() / kBlockEntries);
        m_entries.resize(m_entries.size() + kBlockEntries, ColourEntry{-1, 0});
    }
    return m_entries[size_t(block) * kBlockEntries + EntryIndex(packed)];
}

// The entry of a colour of the picture (its block exists).
CMyQuantize::ColourEntry& CMyQuantize::FoundEntry(uint32_t packed)
{
    return m_entries[size_t(m_blockOf[BlockIndex(packed)]) * kBlockEntries + EntryIndex(packed)];
}

void CMyQuantize::CollectColours(const unsigned char* rgb, size_t pixels)
{
    m_blockOf.assign(size_t(1) << 15, -1);
    m_entries.clear();
    m_keyOfId.clear();
    uint32_t lastKey = UINT32_MAX; // no colour
    ColourEntry* entry = nullptr;
    for (size_t p = 0; p < pixels; ++p) {
        const uint32_t key = Pack(rgb + p * 3);
        if (key != lastKey) {
            // Only a new key can make a block, so the pointer stays valid
            // while the key repeats.
            entry = &EntryOf(key);
            if (entry->id < 0) {
                entry->id = static_cast<int32_t>(m_keyOfId.size());
                m_keyOfId.push_back(key);
            }
            lastKey = key;
        }
        ++entry->count;
    }

    // Chains in order, each from the colour that joined it last (ids are
    // distinct, so this order is one and the same however it is found).
    const size_t distinct = m_keyOfId.size();
    std::vector<int32_t> chainStart(kChains + 1, 0);
    for (uint32_t key : m_keyOfId)
        ++chainStart[Chain(key) + 1];
    for (uint32_t c = 0; c < kChains; ++c)
        chainStart[c + 1] += chainStart[c];
    WorkArray<int32_t> order(distinct);
    for (size_t id = distinct; id-- > 0;)
        order[chainStart[Chain(m_keyOfId[id])]++] = static_cast<int32_t>(id);

    m_colours.resize(distinct);
    CWorkerPool::Shared().ForBands(distinct, kColoursPerBand, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            Colour& colour = m_colours[i];
            const uint32_t packed = m_keyOfId[order[i]];
            const BYTE bytes[3] = {BYTE(packed & 0xFF), BYTE((packed >> 8) & 0xFF), BYTE(packed >> 16)};
            ToLuv(bytes, colour.luv);
            colour.projection = 0;
            colour.count = FoundEntry(packed).count;
            colour.id = order[i];
        }
    });
}

void CMyQuantize::MakePalette(int boxes)
{
    // Live boxes into the first entries, each gap taking the last live entry.
    auto live = [](const Box& box) { return box.state == kSplittable || box.state == kSingle; };
    int highest = static_cast<int>(m_boxes.size()) - 1;
    for (int i = 0; i < boxes; ++i) {
        if (live(m_boxes[i]))
            continue;
        while (highest > i && !live(m_boxes[highest]))
            --highest;
        if (highest <= i)
            break;
        m_boxes[i] = m_boxes[highest];
        m_boxes[highest].state = kFree;
    }
    for (int i = 0; i < boxes; ++i)
        ToBytes(m_boxes[i].mean, m_boxes[i].rgb);
    std::stable_sort(m_boxes.begin(), m_boxes.begin() + boxes,
                     [](const Box& a, const Box& b) { return a.count > b.count; });
}

// Nearest box mean per distinct colour (the first of equals). The search
// skips a mean that the triangle inequality puts beyond the best so far and
// stops at a mean closer than half-way to its nearest neighbour; neither
// changes which mean is found. Colours are independent: bands of them run on
// the worker pool.
void CMyQuantize::NearestBoxes(int boxes)
{
    const size_t palette = static_cast<size_t>(boxes);
    // The table of distances between means grows with the square of the
    // palette; past this size the search runs without the bounds.
    const bool bounded = palette <= 4096;
    std::vector<double> between(bounded ? palette * palette : 0);
    std::vector<double> nearestOther(bounded ? palette : 0, 0.0);
    for (size_t a = 0; a < nearestOther.size(); ++a) {
        double nearest = -1.0;
        for (size_t b = 0; b < palette; ++b) {
            between[a * palette + b] = SquaredDistance(m_boxes[a].mean, m_boxes[b].mean);
            if (b != a && (nearest < 0.0 || between[a * palette + b] < nearest))
                nearest = between[a * palette + b];
        }
        nearestOther[a] = nearest < 0.0 ? 0.0 : nearest;
    }
    // The bounds as the search reads them: quarters (the same values as
    // dividing at each use), the distances to the best so far in one row.
    std::vector<double> quarterTo(between.size());
    for (size_t best = 0; best < nearestOther.size(); ++best)
        for (size_t j = 0; j < palette; ++j)
            quarterTo[best * palette + j] = between[j * palette + best] / 4;
    for (double& nearest : nearestOther)
        nearest /= 4;

    struct Mean {
        double xyz[3];
    };
    std::vector<Mean> means(palette);
    for (size_t j = 0; j < palette; ++j)
        std::copy(m_boxes[j].mean, m_boxes[j].mean + 3, means[j].xyz);
    m_paletteOfId.assign(m_colours.size(), 0);
    CWorkerPool::Shared().ForBands(m_colours.size(), kColoursPerBand, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const Colour& colour = m_colours[i];
            size_t best = 0;
            double bestDistance = -1.0;
            const double* quarterToBest = bounded ? quarterTo.data() : nullptr;
            for (size_t j = 0; j < palette; ++j) {
                if (bounded && bestDistance >= 0.0 && quarterToBest[j] > bestDistance)
                    continue;
                const double distance = SquaredDistance(colour.luv, means[j].xyz);
                if (bestDistance < 0.0 || distance < bestDistance) {
                    best = j;
                    bestDistance = distance;
                    if (bounded)
                        quarterToBest = &quarterTo[best * palette];
                }
                if (bounded && distance < nearestOther[j])
                    break;
            }
            m_paletteOfId[colour.id] = static_cast<int32_t>(best);
        }
    });
}

// Every pixel takes the byte colour of its box: the colour entries now hold
// palette indices.
void CMyQuantize::MapPixels(unsigned char* rgb, size_t pixels, int boxes)
{
    for (size_t id = 0; id < m_keyOfId.size(); ++id)
        FoundEntry(m_keyOfId[id]).id = m_paletteOfId[id];
    std::vector<BYTE> colours(static_cast<size_t>(boxes) * 3);
    for (int i = 0; i < boxes; ++i)
        std::copy(m_boxes[i].rgb, m_boxes[i].rgb + 3, &colours[size_t(i) * 3]);
    const size_t pixelsPerBand = CWorkerPool::RowsPerBand(3);
    CWorkerPool::Shared().ForBands(pixels, pixelsPerBand, [&](size_t first, size_t last) {
        uint32_t lastKey = UINT32_MAX;
        const BYTE* colour = nullptr;
        for (size_t p = first; p < last; ++p) {
            unsigned char* pixel = rgb + p * 3;
            const uint32_t key = Pack(pixel);
            if (key != lastKey) {
                colour = &colours[size_t(FoundEntry(key).id) * 3];
                lastKey = key;
            }
            pixel[0] = colour[0];
            pixel[1] = colour[1];
            pixel[2] = colour[2];
        }
    });
}

} // namespace torvane
