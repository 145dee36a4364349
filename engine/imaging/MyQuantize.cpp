// The quantiser's frame: distinct colours in, palette and pixel mapping out.

#include "engine/imaging/MyQuantize.h"

#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <climits>
#include <new>
#include <numeric>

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

size_t Slot(uint32_t key, size_t mask)
{
    return (key * 2654435761u) & mask;
}

double SquaredDistance(const double a[3], const double b[3])
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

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
    std::vector<Colour>().swap(m_colours);
    std::vector<Box>().swap(m_boxes);
    std::vector<uint32_t>().swap(m_tableKeys);
    std::vector<int32_t>().swap(m_tableIds);
    std::vector<int32_t>().swap(m_paletteOfId);
}

int CMyQuantize::LookUp(uint32_t key) const
{
    const size_t mask = m_tableKeys.size() - 1;
    for (size_t slot = Slot(key, mask);; slot = (slot + 1) & mask) {
        if (m_tableKeys[slot] == key)
            return m_tableIds[slot];
        if (m_tableKeys[slot] == 0)
            return -1;
    }
}

void CMyQuantize::CollectColours(const unsigned char* rgb, size_t pixels)
{
    // An open-addressed table of packed colour + 1 (0 marks a free slot),
    // kept at most half full.
    m_tableKeys.assign(size_t(1) << 16, 0);
    m_tableIds.assign(m_tableKeys.size(), 0);
    std::vector<uint32_t> keyOfId;
    std::vector<int32_t> countOfId;
    uint32_t lastKey = 0;
    int lastId = -1;
    for (size_t p = 0; p < pixels; ++p) {
        const uint32_t key = Pack(rgb + p * 3) + 1;
        if (key == lastKey) {
            ++countOfId[lastId];
            continue;
        }
        const size_t mask = m_tableKeys.size() - 1;
        size_t slot = Slot(key, mask);
        while (m_tableKeys[slot] != 0 && m_tableKeys[slot] != key)
            slot = (slot + 1) & mask;
        if (m_tableKeys[slot] == 0) {
            const int id = static_cast<int>(keyOfId.size());
            m_tableKeys[slot] = key;
            m_tableIds[slot] = id;
            keyOfId.push_back(key);
            countOfId.push_back(0);
            if (keyOfId.size() * 2 > m_tableKeys.size()) {
                std::vector<uint32_t> keys(m_tableKeys.size() * 2, 0);
                std::vector<int32_t> ids(keys.size(), 0);
                for (size_t i = 0; i < keyOfId.size(); ++i) {
                    size_t s = Slot(keyOfId[i], keys.size() - 1);
                    while (keys[s] != 0)
                        s = (s + 1) & (keys.size() - 1);
                    keys[s] = keyOfId[i];
                    ids[s] = static_cast<int32_t>(i);
                }
                m_tableKeys.swap(keys);
                m_tableIds.swap(ids);
            }
            lastId = id;
        } else {
            lastId = m_tableIds[slot];
        }
        lastKey = key;
        ++countOfId[lastId];
    }

    // Chains in order, each from the colour that joined it last.
    std::vector<int32_t> order(keyOfId.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const uint32_t chainA = Chain(keyOfId[a] - 1), chainB = Chain(keyOfId[b] - 1);
        return chainA != chainB ? chainA < chainB : a > b;
    });
    m_colours.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        Colour& colour = m_colours[i];
        const uint32_t packed = keyOfId[order[i]] - 1;
        const BYTE bytes[3] = {BYTE(packed & 0xFF), BYTE((packed >> 8) & 0xFF), BYTE(packed >> 16)};
        ToLuv(bytes, colour.luv);
        colour.projection = 0;
        colour.count = countOfId[order[i]];
        colour.id = order[i];
    }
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

// Nearest box mean per distinct colour (the first of equals), then per pixel.
// The search skips a mean that the triangle inequality puts beyond the best
// so far and stops at a mean closer than half-way to its nearest neighbour;
// neither changes which mean is found.
void CMyQuantize::MapPixels(unsigned char* rgb, size_t pixels, int boxes)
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

    m_paletteOfId.assign(m_colours.size(), 0);
    for (const Colour& colour : m_colours) {
        size_t best = 0;
        double bestDistance = -1.0;
        for (size_t j = 0; j < palette; ++j) {
            if (bounded && bestDistance >= 0.0 && between[j * palette + best] / 4 > bestDistance)
                continue;
            const double distance = SquaredDistance(colour.luv, m_boxes[j].mean);
            if (bestDistance < 0.0 || distance < bestDistance) {
                best = j;
                bestDistance = distance;
            }
            if (bounded && distance < nearestOther[j] / 4)
                break;
        }
        m_paletteOfId[colour.id] = static_cast<int32_t>(best);
    }

    uint32_t lastKey = 0;
    const BYTE* colour = nullptr;
    for (size_t p = 0; p < pixels; ++p) {
        unsigned char* pixel = rgb + p * 3;
        const uint32_t key = Pack(pixel) + 1;
        if (key != lastKey) {
            colour = m_boxes[m_paletteOfId[LookUp(key)]].rgb;
            lastKey = key;
        }
        pixel[0] = colour[0];
        pixel[1] = colour[1];
        pixel[2] = colour[2];
    }
}

} // namespace torvane
