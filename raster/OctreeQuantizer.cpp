// The tree is a path-compressed octree over the pixel colours: a node exists
// only where colours diverge, so an image of few colours costs few nodes. It
// is built from the picture's distinct colours in the order of their octree
// paths (each colour's bits interleaved, R G B from the top bit down), which
// makes the tree in one pass with a stack, in time linear in the pixels; and
// reduced by removing the cheapest leaves in passes, each touching only the
// nodes it changes.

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

// A pruning pass walks from the root to every cheapest leaf. What it reads
// of the children on the way is kept in the parent too (childCost and
// childLeaves mirror each child's cost and leafCount), so a child that the
// pass leaves alone is never touched: the walk costs the nodes it changes,
// not every sibling of theirs.
struct OctreeNode {
    // Pruning cost, 0 while unknown. Deliberately kept in 32 bits: the order of
    // removal, and so the palette, depends on how it wraps for big leaves.
    uint32_t cost;
    int childCount;
    uint32_t leafCount;
    int level;   // low bits dropped from each component
    OctreeNode* children[8];
    uint32_t childCost[8];
    uint32_t childLeaves[8];
    OctreeNode* parent;
    OctreeNode** slot; // the place that refers to this node, so it can be replaced where it stands
    int key[3]; // components (R, G, B) shifted right by level
    uint32_t pixelCount;
    uint64_t sums[3]; // 64 bits: 255 × pixels overflows 32 bits past 16.8 million pixels
};

// A distinct colour of the picture by its path code, with its pixel count.
struct ColourRun {
    uint32_t code;
    uint32_t count;
};

// Pictures this large count their colours in a table of every path code
// (64 MiB) rather than sorting a code per pixel, and map through it.
constexpr size_t kTablePixels = size_t(1) << 20;
constexpr size_t kPathCodes = size_t(1) << 24;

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

    OctreeNode* BuildOctree(const std::vector<ColourRun>& runs);
    void PruneOctree(int maxColors);
    void PruneNode(OctreeNode** slot, uint32_t threshold, int64_t& excess, bool enterAlways);
    void CollectPalette(const OctreeNode* node, std::vector<PaletteColor>& colors) const;

    // Nodes are only made while the tree is built, at most one per colour and
    // one per branching; the storage comes from the pixel allocator, whose
    // large pages make a tree of millions of colours cheap to lay out.
    VsPixelBuffer m_nodes;
    size_t m_nodeCapacity = 0;
    size_t m_usedNodes = 0;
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
    if (m_usedNodes == m_nodeCapacity)
        AfxThrowMemoryException();
    OctreeNode* node = new (reinterpret_cast<OctreeNode*>(m_nodes.Data()) + m_usedNodes++) OctreeNode{};
    ++m_liveNodes;
    return node;
}

void COctreeQuantizer::ReleaseNode(OctreeNode*)
{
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

// Small pictures: the codes sorted. Large ones count straight into a table of
// every path code, whose order is path order; the table stays for the mapping.
std::vector<ColourRun> DistinctColours(const BYTE* pixels, size_t count, VsPixelBuffer& table)
{
    std::vector<ColourRun> runs;
    if (count >= kTablePixels) {
        table = VsPixelBuffer(kPathCodes * sizeof(uint32_t), true);
        if (!table)
            AfxThrowMemoryException();
        auto* counts = reinterpret_cast<uint32_t*>(table.Data());
        for (size_t p = 0; p < count; ++p)
            ++counts[PathCode(pixels[p * 4 + 2], pixels[p * 4 + 1], pixels[p * 4])];
        // One scan of the table; a photograph has a few hundred thousand colours.
        runs.reserve(std::min(count, size_t(1) << 19));
        for (size_t c = 0; c < kPathCodes; ++c)
            if (counts[c])
                runs.push_back(ColourRun{uint32_t(c), counts[c]});
        return runs;
    }
    VsPixelBuffer codes(count * sizeof(uint32_t));
    VsPixelBuffer scratch(count * sizeof(uint32_t));
    if (!codes || !scratch)
        AfxThrowMemoryException();
    auto* code = reinterpret_cast<uint32_t*>(codes.Data());
    for (size_t p = 0; p < count; ++p)
        code[p] = PathCode(pixels[p * 4 + 2], pixels[p * 4 + 1], pixels[p * 4]);
    SortCodes(code, reinterpret_cast<uint32_t*>(scratch.Data()), count);
    for (size_t i = 0; i < count;) {
        size_t end = i + 1;
        while (end < count && code[end] == code[i])
            ++end;
        runs.push_back(ColourRun{code[i], uint32_t(end - i)});
        i = end;
    }
    return runs;
}

OctreeNode* COctreeQuantizer::BuildOctree(const std::vector<ColourRun>& runs)
{
    // A tree of n leaves whose inner nodes branch has fewer than n inner nodes.
    m_nodeCapacity = runs.size() * 2;
    m_nodes = VsPixelBuffer(m_nodeCapacity * sizeof(OctreeNode));
    if (!m_nodes)
        AfxThrowMemoryException();

    // The path from the root to the last leaf made, levels falling.
    std::vector<OctreeNode*> path;
    OctreeNode* root = nullptr;
    for (size_t i = 0; i < runs.size(); ++i) {
        OctreeNode* leaf = NewNode();
        ColourOfPath(runs[i].code, leaf->key);
        leaf->pixelCount = runs[i].count;
        for (int c = 0; c < 3; ++c)
            leaf->sums[c] = uint64_t(leaf->key[c]) * runs[i].count;
        leaf->leafCount = 1;
        if (!root) {
            root = leaf;
            Place(leaf, nullptr, &root);
        } else {
            const int level = PartingLevel(runs[i - 1].code, runs[i].code);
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
        // A child of known cost above the threshold would be left as it is.
        if (node->childCost[i] == 0 || node->childCost[i] <= threshold) {
            PruneNode(&node->children[i], threshold, excess, false);
            const OctreeNode* child = node->children[i];
            if (!child)
                continue;
            node->childCost[i] = child->cost;
            node->childLeaves[i] = child->leafCount;
        }
        ++node->childCount;
        node->leafCount += node->childLeaves[i];
        if (node->cost == 0 || node->cost > node->childCost[i])
            node->cost = node->childCost[i];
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
    const size_t count = size_t(width) * size_t(height);
    VsPixelBuffer table;
    const std::vector<ColourRun> runs = DistinctColours(pixels, count, table);
    m_root = BuildOctree(runs);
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
    auto setPixel = [&](BYTE* pixel, size_t index) {
        const PaletteColor& mapped = colors[index];
        pixel[2] = BYTE(mapped.c[0]);
        pixel[1] = BYTE(mapped.c[1]);
        pixel[0] = BYTE(mapped.c[2]);
    };

    if (!table) {
        // Neighbouring pixels often share a colour: remember the last answer.
        uint32_t lastColor = 0xFFFFFFFF;
        size_t lastIndex = 0;
        for (size_t p = 0; p < count; ++p) {
            BYTE* pixel = pixels + p * 4;
            const uint32_t color = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
            if (color != lastColor) {
                lastColor = color;
                lastIndex = nearest.Find(pixel[2], pixel[1], pixel[0]);
            }
            setPixel(pixel, lastIndex);
        }
        return;
    }

    // Each distinct colour is searched once; its entry of the table (a count
    // until now) becomes its palette index, and the pixels map through it on the pool.
    auto* indexOf = reinterpret_cast<uint32_t*>(table.Data());
    std::vector<uint8_t> wanted(VsNearestColor::kCells, 0);
    for (const ColourRun& run : runs) {
        int key[3];
        ColourOfPath(run.code, key);
        wanted[VsNearestColor::CellOf(BYTE(key[0]), BYTE(key[1]), BYTE(key[2]))] = 1;
    }
    nearest.PrepareCells(&wanted);
    CWorkerPool::Shared().ForBands(runs.size(), 4096, [&](size_t first, size_t last) {
        int key[3];
        for (size_t r = first; r < last; ++r) {
            ColourOfPath(runs[r].code, key);
            indexOf[runs[r].code] = uint32_t(nearest.Find(BYTE(key[0]), BYTE(key[1]), BYTE(key[2])));
        }
    });
    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(size_t(width) * 4), [&](size_t first, size_t last) {
        for (size_t p = first * size_t(width); p < last * size_t(width); ++p) {
            BYTE* pixel = pixels + p * 4;
            setPixel(pixel, indexOf[PathCode(pixel[2], pixel[1], pixel[0])]);
        }
    });
}

} // namespace

void OctreeQuantize(BYTE* pixels, int width, int height, int maxColors, BYTE* palette)
{
    if (maxColors < 1 || !pixels || width < 1 || height < 1)
        return;
    COctreeQuantizer quantizer;
    quantizer.Quantize(pixels, width, height, maxColors, palette);
}
