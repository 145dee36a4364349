// The tree is a path-compressed octree over the pixel colours: a node exists
// only where colours diverge, so an image of few colours costs few nodes. It
// is built by divide and conquer over the image rectangle, merging whole
// subtrees, and reduced by removing the cheapest leaves in passes.

#include "raster/OctreeQuantizer.h"

#include "platform/framework/Exceptions.h"

#include <algorithm>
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

    OctreeNode* BuildOctree(const BYTE* pixels, int stride, int x, int y, int w, int h);
    uint32_t MergeOctrees(OctreeNode* parent, OctreeNode** slot, OctreeNode* a, OctreeNode* b);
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

bool InsideCube(const OctreeNode* outer, const OctreeNode* inner, int levelDifference)
{
    for (int i = 0; i < 3; ++i)
        if ((inner->key[i] >> levelDifference) != outer->key[i])
            return false;
    return true;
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

OctreeNode* COctreeQuantizer::BuildOctree(const BYTE* pixels, int stride, int x, int y, int w, int h)
{
    if (w == 1 && h == 1) {
        const BYTE* p = pixels + (size_t(y) * size_t(stride) + size_t(x)) * 4;
        OctreeNode* leaf = NewNode();
        for (int i = 0; i < 3; ++i) {
            leaf->key[i] = p[2 - i];
            leaf->sums[i] = p[2 - i];
        }
        leaf->pixelCount = 1;
        leaf->leafCount = 1;
        return leaf;
    }
    OctreeNode* first;
    OctreeNode* second;
    if (w <= h) {
        int half = h / 2;
        first = BuildOctree(pixels, stride, x, y, w, half);
        second = BuildOctree(pixels, stride, x, y + half, w, h - half);
    } else {
        int half = w / 2;
        first = BuildOctree(pixels, stride, x, y, half, h);
        second = BuildOctree(pixels, stride, x + half, y, w - half, h);
    }
    OctreeNode* merged = nullptr;
    MergeOctrees(nullptr, &merged, first, second);
    return merged;
}

uint32_t COctreeQuantizer::MergeOctrees(OctreeNode* parent, OctreeNode** slot, OctreeNode* a, OctreeNode* b)
{
    if (!a && !b)
        return 0;
    if (parent && !*slot)
        ++parent->childCount;
    if (!a || !b) {
        OctreeNode* only = a ? a : b;
        Place(only, parent, slot);
        return only->leafCount;
    }

    if (a->level < b->level)
        std::swap(a, b);
    int difference = a->level - b->level;

    if (difference > 0 && InsideCube(a, b, difference)) {
        Place(a, parent, slot);
        AddCounts(a, b);
        a->cost = 0;
        OctreeNode** childSlot = &a->children[ChildIndex(b, difference - 1)];
        uint32_t before = *childSlot ? (*childSlot)->leafCount : 0;
        uint32_t after = MergeOctrees(a, childSlot, *childSlot, b);
        a->leafCount = a->leafCount - before + after;
        return a->leafCount;
    }

    if (difference == 0 && InsideCube(a, b, 0)) {
        // The same cube: a takes b's pixels and children in place of a new node.
        Place(a, parent, slot);
        AddCounts(a, b);
        a->cost = 0;
        if (a->childCount > 0 || b->childCount > 0) {
            uint32_t leaves = 0;
            for (int i = 0; i < 8; ++i)
                leaves += MergeOctrees(a, &a->children[i], a->children[i], b->children[i]);
            a->leafCount = leaves;
        }
        ReleaseNode(b);
        return a->leafCount;
    }

    // Disjoint cubes: a new node where they diverge holds both.
    OctreeNode* joint = NewNode();
    Place(joint, parent, slot);
    AddCounts(joint, a);
    AddCounts(joint, b);
    int level = a->level;
    int keyA[3], keyB[3];
    for (int i = 0; i < 3; ++i) {
        keyA[i] = a->key[i];
        keyB[i] = b->key[i] >> difference;
    }
    while (keyA[0] != keyB[0] || keyA[1] != keyB[1] || keyA[2] != keyB[2]) {
        ++level;
        for (int i = 0; i < 3; ++i) {
            keyA[i] >>= 1;
            keyB[i] >>= 1;
        }
    }
    joint->level = level;
    for (int i = 0; i < 3; ++i)
        joint->key[i] = keyA[i];
    Place(a, joint, &joint->children[ChildIndex(a, level - a->level - 1)]);
    Place(b, joint, &joint->children[ChildIndex(b, level - b->level - 1)]);
    joint->childCount = 2;
    joint->leafCount = a->leafCount + b->leafCount;
    return joint->leafCount;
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

size_t NearestColor(const std::vector<PaletteColor>& colors, const BYTE* pixel)
{
    size_t best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < colors.size(); ++i) {
        int d0 = int(pixel[2]) - colors[i].c[0];
        int d1 = int(pixel[1]) - colors[i].c[1];
        int d2 = int(pixel[0]) - colors[i].c[2];
        int distance = d0 * d0 + d1 * d1 + d2 * d2;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void COctreeQuantizer::Quantize(BYTE* pixels, int width, int height, int maxColors, BYTE* palette)
{
    m_root = BuildOctree(pixels, width, 0, 0, width, height);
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

    // Neighbouring pixels often share a colour: remember the last answer.
    size_t count = size_t(width) * size_t(height);
    uint32_t lastColor = 0xFFFFFFFF;
    size_t lastIndex = 0;
    for (size_t p = 0; p < count; ++p) {
        BYTE* pixel = pixels + p * 4;
        uint32_t color = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
        if (color != lastColor) {
            lastColor = color;
            lastIndex = NearestColor(colors, pixel);
        }
        const PaletteColor& mapped = colors[lastIndex];
        pixel[2] = BYTE(mapped.c[0]);
        pixel[1] = BYTE(mapped.c[1]);
        pixel[0] = BYTE(mapped.c[2]);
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
