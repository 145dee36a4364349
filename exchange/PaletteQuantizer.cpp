/*
 * Builds a palette for an image and maps the pixels onto it. Run counts the pixels into the leaves
 * of a tree, uses a min-heap to fold the lightest node into its parent until few enough colours
 * remain, averages the survivors into m_palette and then searches that palette for each colour.
 * The steps share the member tables, so their order is fixed and one object can serve only one
 * call at a time. Tree and heap are released after each run, while m_palette and m_colourCount
 * stay for CopyPalette.
 */
#include "exchange/PaletteQuantizer.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr int kLeafLevel = 5;
constexpr int kLeafCount = 32768;
// Each level adds three key bits, so the parent of index i is i >> 3 and its children start at i *
// 8.
constexpr int kNodesAtLevel[6] = {1, 8, 64, 512, 4096, 32768};
// Bound of the nearest-colour search: above the largest distance (3 × 255²).
constexpr int kSearchBound = 200000;
// A dithering error larger than this is passed on as this: full errors let
// stripes of wrong colours run across flat areas.
constexpr int kErrorLimit = 20;
constexpr uint16_t kCacheEmpty = 0xFFFF;

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
inline int LimitError(int e) { return e < -kErrorLimit ? -kErrorLimit : e > kErrorLimit ? kErrorLimit : e; }

} // namespace

int CPaletteQuantizer::Quantize(const BYTE* pixels, BYTE* indices, int width, int height, int colours,
                                BYTE* palette, int dither)
{
    if (!pixels || !indices || !palette) return 0;
    m_dither = dither;
    const int count = std::min(std::max(colours, 1), 256);
    // Negative sizes become 0. Such an empty image still succeeds: no colours are built and the
    // palette comes out black.
    const size_t w = width > 0 ? size_t(width) : 0, h = height > 0 ? size_t(height) : 0;
    const int result = Run(pixels, indices, w, h, count);
    if (result) CopyPalette(palette, count);
    return result;
}

int CPaletteQuantizer::Run(const BYTE* pixels, BYTE* indices, size_t width, size_t height, int colours)
{
    InitTables();
    bool ok = false;
    try {
        ok = AllocLevels() && BuildHistogram(pixels, width * height);
        if (ok) {
            Reduce(colours);
            AssignPalette(0, 0);
            ok = m_dither == kDitherNone ? MapNearest(pixels, indices, width * height)
                                         : MapDithered(pixels, indices, width, height);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    FreeTables();
    return ok ? 1 : 0;
}

// Spreads the top five bits of a component so that Key finds a leaf with three lookups. For 200
// (binary 11001000) m_keyFirst gets bits 14, 11 and 2, which is 18436; the other two tables hold
// the same pattern one and two bits lower.
void CPaletteQuantizer::InitTables()
{
    for (int v = 0; v < 256; ++v) {
        uint16_t first = 0, second = 0, third = 0;
        // Bit 7 - b of the component goes to the key's level b + 1 (bits 14 - 3b .. 12 - 3b).
        for (int b = 0; b < 5; ++b) {
            const int bit = (v >> (7 - b)) & 1;
            first = uint16_t(first | bit << (14 - 3 * b));
            second = uint16_t(second | bit << (13 - 3 * b));
            third = uint16_t(third | bit << (12 - 3 * b));
        }
        m_keyFirst[v] = first;
        m_keySecond[v] = second;
        m_keyThird[v] = third;
    }
    for (int d = -255; d <= 255; ++d) m_square[d + 255] = d * d;
    std::fill(&m_palette[0][0], &m_palette[0][0] + sizeof m_palette, BYTE(0));
    m_colourCount = 0;
}

bool CPaletteQuantizer::AllocLevels()
{
    for (int level = 0; level < 6; ++level) {
        m_levels[level].reset(new (std::nothrow) Node[kNodesAtLevel[level]]());
        if (!m_levels[level]) return false;
    }
    m_colourCount = 0;
    return true;
}

bool CPaletteQuantizer::BuildHistogram(const BYTE* pixels, size_t count)
{
    // Slot 0 stays free: with the top at 1, the children of p are 2p and 2p + 1.
    m_heap.reset(new (std::nothrow) HeapEntry[kLeafCount + 1]());
    if (!m_heap) return false;
    m_heapSize = 0;
    Node* leaves = m_levels[kLeafLevel].get();
    for (size_t i = 0; i < count; ++i, pixels += 3) {
        Node& leaf = leaves[Key(pixels)];
        leaf.sum[0] += pixels[0];
        leaf.sum[1] += pixels[1];
        leaf.sum[2] += pixels[2];
        ++leaf.colourWeight;
    }
    for (int key = 0; key < kLeafCount; ++key) {
        Node& leaf = leaves[key];
        if (leaf.colourWeight == 0) continue;
        m_heap[++m_heapSize] = HeapEntry{BYTE(kLeafLevel), uint16_t(key)};
        leaf.subtreeWeight = leaf.colourWeight;
        // Each used leaf adds its weight to its ancestors and marks the path down to itself. Key
        // 4609 marks child 1 of node 576 on level 4 (576 × 8 + 1), then child 0 of node 72 on
        // level 3.
        for (int level = kLeafLevel - 1; level >= 0; --level) {
            const int shift = 3 * (kLeafLevel - level);
            Node& ancestor = m_levels[level][key >> shift];
            ancestor.subtreeWeight += leaf.colourWeight;
            ancestor.childMask = BYTE(ancestor.childMask | 1 << ((key >> (shift - 3)) & 7));
        }
    }
    for (int p = m_heapSize; p >= 1; --p) SiftDown(p);
    return true;
}

// Restores the min-heap below one position, provided both subtrees are already in order. That is
// why BuildHistogram runs it from the last entry back to the first.
void CPaletteQuantizer::SiftDown(int position)
{
    const HeapEntry moving = m_heap[position];
    const uint32_t weight = WeightOf(moving);
    int p = position;
    while (p <= m_heapSize / 2) {
        int c = 2 * p;
        if (c < m_heapSize && WeightOf(m_heap[c]) > WeightOf(m_heap[c + 1])) ++c;
        if (weight <= WeightOf(m_heap[c])) break;
        m_heap[p] = m_heap[c];
        p = c;
    }
    m_heap[p] = moving;
}

// A parent gaining its first colour takes over the child's heap slot; one that already has a
// colour is in the heap, so the child's slot is dropped. With leaves of 3 and 5 pixels under one
// parent, the first merge puts the parent in with weight 8 and the second shortens the heap. A
// coloured parent outweighs any child still waiting, so children merge before it does.
void CPaletteQuantizer::Reduce(int colours)
{
    while (m_heapSize > colours) {
        const HeapEntry top = m_heap[1];
        if (top.level == 0) break; // the root has no parent to merge into
        Node& child = m_levels[top.level][top.index];
        const int parentIndex = top.index >> 3;
        Node& parent = m_levels[top.level - 1][parentIndex];
        if (parent.colourWeight > 0) {
            m_heap[1] = m_heap[m_heapSize];
            --m_heapSize;
        } else {
            m_heap[1] = HeapEntry{BYTE(top.level - 1), uint16_t(parentIndex)};
        }
        parent.sum[0] += child.sum[0];
        parent.sum[1] += child.sum[1];
        parent.sum[2] += child.sum[2];
        parent.colourWeight += child.colourWeight;
        // Clearing the mask bit is what hides the child from AssignPalette. Its colourWeight must
        // stay, because MapNearest still uses it to find the leaves in use.
        parent.childMask = BYTE(parent.childMask & ~(1 << (top.index & 7)));
        SiftDown(1);
    }
}

// Goes depth first, children 7 down to 0 before the node itself, which fixes the palette order.
// Adding w / 2 rounds the mean: a sum of 10 over 4 pixels gives 3, not 2.
void CPaletteQuantizer::AssignPalette(int level, int index)
{
    Node& node = m_levels[level][index];
    if (level < kLeafLevel)
        for (int c = 7; c >= 0; --c)
            if (node.childMask & (1 << c)) AssignPalette(level + 1, index * 8 + c);
    const uint64_t w = node.colourWeight;
    if (w > 0 && m_colourCount < 256) {
        node.paletteIndex = BYTE(m_colourCount);
        for (int k = 0; k < 3; ++k) m_palette[k][m_colourCount] = BYTE((node.sum[k] + w / 2) / w);
        ++m_colourCount;
    }
}

// Compares the middle of the 8-wide cell a component falls in, so 200 to 207 all search as 204 and
// callers may store one answer per cell. On a tie the lower index wins.
int CPaletteQuantizer::FindClosest(int first, int second, int third) const
{
    if (m_colourCount == 0) return 0;
    const int c0 = (first & 248) + 4, c1 = (second & 248) + 4, c2 = (third & 248) + 4;
    const int* square = m_square + 255;
    int best = 0, bound = kSearchBound;
    for (int i = 0; i < m_colourCount; ++i) {
        const int d = square[c0 - m_palette[0][i]] + square[c1 - m_palette[1][i]] + square[c2 - m_palette[2][i]];
        if (d < bound) {
            bound = d;
            best = i;
        }
    }
    return best;
}

bool CPaletteQuantizer::MapNearest(const BYTE* pixels, BYTE* indices, size_t count)
{
    std::unique_ptr<BYTE[]> table(new (std::nothrow) BYTE[kLeafCount]());
    if (!table) return false;
    const Node* leaves = m_levels[kLeafLevel].get();
    for (int key = 0; key < kLeafCount; ++key) {
        if (leaves[key].colourWeight == 0) continue;
        int base[3] = {0, 0, 0};
        for (int b = 0; b < 5; ++b) {
            base[0] |= ((key >> (14 - 3 * b)) & 1) << (7 - b);
            base[1] |= ((key >> (13 - 3 * b)) & 1) << (7 - b);
            base[2] |= ((key >> (12 - 3 * b)) & 1) << (7 - b);
        }
        table[key] = BYTE(FindClosest(base[0], base[1], base[2]));
    }
    for (size_t i = 0; i < count; ++i, pixels += 3) indices[i] = table[Key(pixels)];
    return true;
}

// Walks even rows left to right and odd rows back, passing errors on through two row buffers.
// Floyd-Steinberg stores sixteenths: 7 ahead, and 3, 5 and 1 in the next row. The other mode gives
// the full error to two neighbours and halves what arrives. A Floyd-Steinberg error of 20 is
// stored ahead as 140 and, alone, read back as (140 + 8) >> 4 = 9.
bool CPaletteQuantizer::MapDithered(const BYTE* pixels, BYTE* indices, size_t width, size_t height)
{
    std::vector<uint16_t> cache(kLeafCount, kCacheEmpty);
    const size_t rowLength = (width + 2) * 3;
    std::vector<int16_t> rows(2 * rowLength, 0);
    int16_t* current = rows.data();
    int16_t* next = rows.data() + rowLength;
    const bool floyd = m_dither == kDitherFloydSteinberg;

    for (size_t y = 0; y < height; ++y) {
        const bool leftToRight = (y & 1) == 0;
        const ptrdiff_t step = leftToRight ? 1 : -1;
        const size_t firstX = leftToRight ? 0 : width - 1;
        // Slot x + 1 holds pixel x; slots 0 and width + 1 catch what falls off the edges.
        for (int k = 0; k < 3; ++k) {
            // Only these slots need clearing, since the others are first written by plain
            // assignment while the current row is processed.
            next[(firstX + 1) * 3 + k] = 0;
            next[k] = 0;
            next[(width + 1) * 3 + k] = 0;
        }
        const BYTE* row = pixels + y * width * 3;
        BYTE* out = indices + y * width;
        for (size_t n = 0, x = firstX; n < width; ++n, x = size_t(ptrdiff_t(x) + step)) {
            const BYTE* pixel = row + x * 3;
            int16_t* here = current + (x + 1) * 3;
            int adjusted[3];
            for (int k = 0; k < 3; ++k) {
                const int e = here[k];
                adjusted[k] = Clamp255(pixel[k] + (floyd ? (e + 8) >> 4 : e >> 1));
            }
            // The cache uses its own order, five bits per component side by side, not the
            // interleaved one of Key; the two must not be mixed.
            const int key = (adjusted[0] & 248) << 7 | (adjusted[1] & 248) << 2 | adjusted[2] >> 3;
            if (cache[key] == kCacheEmpty) cache[key] = uint16_t(FindClosest(adjusted[0], adjusted[1], adjusted[2]));
            const int index = cache[key];
            out[x] = BYTE(index);
            int16_t* ahead = here + step * 3;
            int16_t* below = next + (x + 1) * 3;
            for (int k = 0; k < 3; ++k) {
                const int e = LimitError(adjusted[k] - m_palette[k][index]);
                if (floyd) {
                    ahead[k] = int16_t(ahead[k] + 7 * e);
                    below[k] = int16_t(below[k] + 5 * e);
                    below[k - step * 3] = int16_t(below[k - step * 3] + 3 * e);
                    // Assigned, not added: this is the first write to the slot for this row, and
                    // it wipes what the buffer's earlier use left.
                    below[k + step * 3] = int16_t(e);
                } else {
                    ahead[k] = int16_t(ahead[k] + e);
                    below[k] = int16_t(e);
                }
            }
        }
        std::swap(current, next);
    }
    return true;
}

void CPaletteQuantizer::CopyPalette(BYTE* palette, int colours) const
{
    for (int i = 0; i < colours; ++i) {
        const bool built = i < m_colourCount;
        palette[4 * i] = built ? m_palette[2][i] : 0;
        palette[4 * i + 1] = built ? m_palette[1][i] : 0;
        palette[4 * i + 2] = built ? m_palette[0][i] : 0;
    }
}

void CPaletteQuantizer::FreeTables()
{
    for (auto& level : m_levels) level.reset();
    m_heap.reset();
    m_heapSize = 0;
}
