// The tree is a path-compressed octree over the pixel colours: a node exists
// only where colours diverge, so an image of few colours costs few nodes. It
// is built from the picture's distinct colours in the order of their octree
// paths (each colour's bits interleaved, R G B from the top bit down), which
// makes the tree in one pass with a stack, in time linear in the pixels; and
// reduced by removing the cheapest leaves in passes.

#include "raster/OctreeQuantizer.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/NearestColor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

struct OctreeNode {
    OctreeNode* parent;
    OctreeNode** slot; // the place that refers to this node, so it can be replaced where it stands
    OctreeNode* children[8];
    int childCount;
    int level;   // low bits dropped from each component
    int key[3]; // components (R, G, B) shifted right by level
    uint32_t pixelCount;
    uint64_t sums[3]; // 64 bits: 255 × pixels overflows 32 bits past 16.8 million pixels
    uint32_t leafCount;
    // Pruning cost, 0 while unknown. Deliberately kept in 32 bits: the order of
    // removal, and so the palette, depends on how it wraps for big leaves.
    uint32_t cost;
};

struct PaletteColor {
    int c[3]; // R, G, B
    int Sum() const { return c[0] + c[1] + c[2]; }
};

class COctreeQuantizer {
public:
    void Quantize(BYTE* pixels, int width, int height, int maxColors, BYTE* palette);

private:
    OctreeNode* NewNode();
    void ReleaseNode(OctreeNode* node);

    OctreeNode* BuildOctree(const BYTE* pixels, size_t count);
    void PruneOctree(int maxColors);
    void PruneNode(OctreeNode** slot, uint32_t threshold, int64_t& excess, bool enterAlways);
    void CollectPalette(const OctreeNode* node, std::vector<PaletteColor>& colors) const;

    std::vector<std::unique_ptr<OctreeNode[]>> m_blocks;
    OctreeNode* m_freeList = nullptr; // threaded through the parent field
    size_t m_liveNodes = 0;
    OctreeNode* m_root = nullptr;
};

void Place(OctreeNode* node, OctreeNode* parent, OctreeNode** slot)
{
    *slot = node;
    node->parent = parent;
    node->slot = slot;
}

// The child position below a node of a higher level: bit `bit` of each
// component of the lower node's key, R giving 4, G 2 and B 1.
int ChildIndex(const OctreeNode* node, int bit)
{
    return (((node->key[0] >> bit) & 1) << 2) | (((node->key[1] >> bit) & 1) << 1) | ((node->key[2] >> bit) & 1);
}

void AddCounts(OctreeNode* to, const OctreeNode* from)
{
    to->pixelCount += from->pixelCount;
    for (int i = 0; i < 3; ++i)
        to->sums[i] += from->sums[i];
}

// A leaf costs its pixel count times the square of its parent's cube side.
uint32_t LeafCost(const OctreeNode* node)
{
    return node->parent ? node->pixelCount << (2 * node->parent->level) : 0;
}

void MakeLeaf(OctreeNode* node)
{
    node->childCount = 0;
    node->leafCount = 1;
    node->cost = LeafCost(node);
}

OctreeNode* COctreeQuantizer::NewNode()
{
    if (!m_freeList) {
        // Blocks grow slowly (64, 64, 128, 128, 256, …) so that few colours cost little.
        size_t count = size_t(64) << (m_blocks.size() / 2);
        OctreeNode* block = new (std::nothrow) OctreeNode[count];
        if (!block)
            AfxThrowMemoryException();
        m_blocks.emplace_back(block);
        for (size_t i = 0; i < count; ++i) {
            block[i].parent = m_freeList;
            m_freeList = &block[i];
        }
    }
    OctreeNode* node = m_freeList;
    m_freeList = node->parent;
    *node = OctreeNode{};
    ++m_liveNodes;
    return node;
}

void COctreeQuantizer::ReleaseNode(OctreeNode* node)
{
    node->parent = m_freeList;
    m_freeList = node;
    --m_liveNodes;
}

// The colour's octree path: bit 7 of R, G and B, then bit 6 of each, and so on.
uint32_t PathCode(BYTE red, BYTE green, BYTE blue)
{
    static const auto spread = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t v = 0; v < 256; ++v)
            for (int bit = 0; bit < 8; ++bit)
                table[v] |= ((v >> bit) & 1u) << (3 * bit);
        return table;
    }();
    return spread[red] << 2 | spread[green] << 1 | spread[blue];
}

void ColourOfPath(uint32_t code, int key[3])
{
    for (int i = 0; i < 3; ++i) {
        key[i] = 0;
        for (int bit = 0; bit < 8; ++bit)
            key[i] |= int((code >> (3 * bit + 2 - i)) & 1) << bit;
    }
}

// The level of the node where two different paths part.
int PartingLevel(uint32_t a, uint32_t b)
{
    const int highestBit = 31 - __builtin_clz(a ^ b);
    return highestBit / 3 + 1;
}

// Sorts the 24-bit codes in two passes of 12 bits.
void SortCodes(uint32_t* codes, uint32_t* scratch, size_t count)
{
    constexpr int kBits = 12;
    std::vector<size_t> start(size_t(1) << kBits);
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass * kBits;
        std::fill(start.begin(), start.end(), 0);
        for (size_t i = 0; i < count; ++i)
            ++start[(codes[i] >> shift) & 0xFFF];
        size_t sum = 0;
        for (size_t& s : start) {
            const size_t n = s;
            s = sum;
            sum += n;
        }
        for (size_t i = 0; i < count; ++i)
            scratch[start[(codes[i] >> shift) & 0xFFF]++] = codes[i];
        std::swap(codes, scratch);
    }
}

// Totals, leaf counts and child counts from the leaves up.
void Gather(OctreeNode* node)
{
    if (node->level == 0)
        return;
    node->childCount = 0;
    node->leafCount = 0;
    for (OctreeNode* child : node->children) {
        if (!child)
            continue;
        Gather(child);
        ++node->childCount;
        node->leafCount += child->leafCount;
        AddCounts(node, child);
    }
}

OctreeNode* COctreeQuantizer::BuildOctree(const BYTE* pixels, size_t count)
{
    VsPixelBuffer codes(count * sizeof(uint32_t));
    VsPixelBuffer scratch(count * sizeof(uint32_t));
    if (!codes || !scratch)
        AfxThrowMemoryException();
    auto* code = reinterpret_cast<uint32_t*>(codes.Data());
    for (size_t p = 0; p < count; ++p)
        code[p] = PathCode(pixels[p * 4 + 2], pixels[p * 4 + 1], pixels[p * 4]);
    SortCodes(code, reinterpret_cast<uint32_t*>(scratch.Data()), count);

    // The path from the root to the last leaf made, levels falling.
    std::vector<OctreeNode*> path;
    OctreeNode* root = nullptr;
    for (size_t i = 0; i < count;) {
        size_t end = i + 1;
        while (end < count && code[end] == code[i])
            ++end;
        OctreeNode* leaf = NewNode();
        ColourOfPath(code[i], leaf->key);
        leaf->pixelCount = uint32_t(end - i);
        for (int c = 0; c < 3; ++c)
            leaf->sums[c] = uint64_t(leaf->key[c]) * (end - i);
        leaf->leafCount = 1;
        if (!root) {
            root = leaf;
            Place(leaf, nullptr, &root);
        } else {
            const int level = PartingLevel(code[i - 1], code[i]);
            OctreeNode* below = nullptr;
            while (!path.empty() && path.back()->level < level) {
                below = path.back();
                path.pop_back();
            }
            OctreeNode* parent;
            if (!path.empty() && path.back()->level == level) {
                parent = path.back();
            } else {
                // A node where the new colour parts from the subtree below.
                parent = NewNode();
                parent->level = level;
                for (int c = 0; c < 3; ++c)
                    parent->key[c] = leaf->key[c] >> level;
                Place(parent, below->parent, below->slot);
                Place(below, parent, &parent->children[ChildIndex(below, level - below->level - 1)]);
                path.push_back(parent);
            }
            Place(leaf, parent, &parent->children[ChildIndex(leaf, level - 1)]);
        }
        path.push_back(leaf);
        i = end;
    }
    Gather(root);
    return root;
}

void COctreeQuantizer::PruneOctree(int maxColors)
{
    if (!m_root)
        return;
    int64_t excess = int64_t(m_root->leafCount) - maxColors;
    while (excess > 0) {
        size_t nodesBefore = m_liveNodes;
        uint32_t threshold = m_root->cost;
        PruneNode(&m_root, threshold, excess, true);
        // A pass that removed nothing and leaves the same threshold would
        // repeat itself forever; consistent costs never get here.
        if (m_liveNodes == nodesBefore && m_root->cost == threshold)
            break;
    }
}

void COctreeQuantizer::PruneNode(OctreeNode** slot, uint32_t threshold, int64_t& excess, bool enterAlways)
{
    OctreeNode* node = *slot;
    if (node->childCount == 0) {
        if (node->cost == 0)
            node->cost = LeafCost(node);
        if (node->cost <= threshold) {
            *slot = nullptr;
            ReleaseNode(node);
            --excess;
        }
        return;
    }
    if (!enterAlways && node->cost != 0 && node->cost > threshold)
        return;

    node->childCount = 0;
    node->leafCount = 0;
    node->cost = 0;
    int lastChild = -1;
    for (int i = 0; i < 8; ++i) {
        if (!node->children[i])
            continue;
        PruneNode(&node->children[i], threshold, excess, false);
        const OctreeNode* child = node->children[i];
        if (!child)
            continue;
        ++node->childCount;
        node->leafCount += child->leafCount;
        if (node->cost == 0 || node->cost > child->cost)
            node->cost = child->cost;
        lastChild = i;
    }

    if (node->childCount == 0) {
        MakeLeaf(node);
        ++excess;
    } else if (node->childCount == 1) {
        OctreeNode* child = node->children[lastChild];
        if (child->childCount > 0) {
            Place(child, node->parent, node->slot);
            ReleaseNode(node);
        } else {
            node->children[lastChild] = nullptr;
            ReleaseNode(child);
            MakeLeaf(node);
        }
    }
}

void COctreeQuantizer::CollectPalette(const OctreeNode* node, std::vector<PaletteColor>& colors) const
{
    if (node->childCount == 0) {
        PaletteColor color;
        for (int i = 0; i < 3; ++i)
            color.c[i] = int(node->sums[i] / node->pixelCount);
        colors.push_back(color);
        return;
    }
    for (const OctreeNode* child : node->children)
        if (child)
            CollectPalette(child, colors);
}

// A grey that is not among the colours, so that unused palette entries
// match no pixel of the reduced image.
PaletteColor UnusedGrey(const std::vector<PaletteColor>& colors)
{
    for (int v = 0; v < 256; ++v) {
        bool used = std::any_of(colors.begin(), colors.end(),
                                [v](const PaletteColor& c) { return c.c[0] == v && c.c[1] == v && c.c[2] == v; });
        if (!used)
            return PaletteColor{{v, v, v}};
    }
    return PaletteColor{{0, 0, 0}};
}

void COctreeQuantizer::Quantize(BYTE* pixels, int width, int height, int maxColors, BYTE* palette)
{
    m_root = BuildOctree(pixels, size_t(width) * size_t(height));
    Place(m_root, nullptr, &m_root);
    PruneOctree(maxColors);

    std::vector<PaletteColor> colors;
    try {
        colors.reserve(m_root->leafCount);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    CollectPalette(m_root, colors);
    std::stable_sort(colors.begin(), colors.end(),
                     [](const PaletteColor& a, const PaletteColor& b) { return a.Sum() < b.Sum(); });

    if (palette) {
        PaletteColor unused = UnusedGrey(colors);
        for (int i = 0; i < maxColors; ++i) {
            const PaletteColor& color = size_t(i) < colors.size() ? colors[i] : unused;
            BYTE* entry = palette + size_t(i) * 4;
            entry[0] = BYTE(color.c[2]);
            entry[1] = BYTE(color.c[1]);
            entry[2] = BYTE(color.c[0]);
            entry[3] = 0;
        }
    }

    std::vector<std::array<BYTE, 3>> entries(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        entries[i] = {BYTE(colors[i].c[0]), BYTE(colors[i].c[1]), BYTE(colors[i].c[2])};
    VsNearestColor nearest(std::move(entries));
    auto mapRows = [&](size_t first, size_t last) {
        // Neighbouring pixels often share a colour: remember the last answer.
        uint32_t lastColor = 0xFFFFFFFF;
        size_t lastIndex = 0;
        for (size_t p = first * size_t(width); p < last * size_t(width); ++p) {
            BYTE* pixel = pixels + p * 4;
            const uint32_t color = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
            if (color != lastColor) {
                lastColor = color;
                lastIndex = nearest.Find(pixel[2], pixel[1], pixel[0]);
            }
            const PaletteColor& mapped = colors[lastIndex];
            pixel[2] = BYTE(mapped.c[0]);
            pixel[1] = BYTE(mapped.c[1]);
            pixel[0] = BYTE(mapped.c[2]);
        }
    };
    // Large pictures are mapped on the pool, the search prepared up front.
    if (size_t(width) * size_t(height) >= (size_t(1) << 20)) {
        nearest.PrepareAll();
        CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(size_t(width) * 4), mapRows);
    } else {
        mapRows(0, size_t(height));
    }
}

} // namespace

void OctreeQuantize(BYTE* pixels, int width, int height, int maxColors, BYTE* palette)
{
    if (maxColors < 1 || !pixels || width < 1 || height < 1)
        return;
    COctreeQuantizer quantizer;
    quantizer.Quantize(pixels, width, height, maxColors, palette);
}
