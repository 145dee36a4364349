#include "objects/PixelMemo.h"

#include <cstring>

namespace {
// Enough for the masks and fitted pictures of a few dozen animated objects.
constexpr size_t kRenderMemoBytes = size_t(32) << 20;

thread_local int t_memoScopes = 0;

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;

std::uint64_t Rotl(std::uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) { return Rotl(lane + word * kPrime2, 31) * kPrime1; }

std::uint64_t Word(const BYTE* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof(w));
    return w;
}
} // namespace

bool CPixelMemo::Find(const CMemoKey& key, BYTE* out, size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_index.find(key.Bytes());
    if (it == m_index.end() || it->second->pixels.size() != bytes) return false;
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    std::memcpy(out, it->second->pixels.data(), bytes);
    return true;
}

void CPixelMemo::Store(const CMemoKey& key, const BYTE* pixels, size_t bytes)
{
    if (!pixels || bytes == 0 || bytes > m_capacity / 4) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The memory of an entry dropped now, when it fits: a scrub stores pictures
    // of nearly the same size frame after frame, and fresh memory for each
    // costs a fault per page, more than the copy itself.
    std::vector<BYTE> spare;
    const auto offer = [&](std::vector<BYTE>&& dropped) {
        const size_t room = dropped.capacity();
        if (room >= bytes && room - bytes <= bytes / 8 && (spare.capacity() == 0 || room < spare.capacity()))
            spare = std::move(dropped);
    };
    auto it = m_index.find(key.Bytes());
    if (it != m_index.end()) {
        m_kept -= it->second->pixels.capacity();
        offer(std::move(it->second->pixels));
        m_entries.erase(it->second);
        m_index.erase(it);
    }
    while (!m_entries.empty() && m_kept + bytes > m_capacity) offer(DropOldest());
    // Its spare room must not take the memo past its bytes.
    if (m_kept + spare.capacity() > m_capacity) spare = std::vector<BYTE>();
    spare.assign(pixels, pixels + bytes);
    m_kept += spare.capacity();
    m_entries.push_front(Entry{key.Bytes(), std::move(spare)});
    m_index.emplace(key.Bytes(), m_entries.begin());
}

void CPixelMemo::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_index.clear();
    m_entries.clear();
    m_kept = 0;
}

size_t CPixelMemo::KeptBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_kept;
}

std::vector<BYTE> CPixelMemo::DropOldest()
{
    Entry& oldest = m_entries.back();
    m_kept -= oldest.pixels.capacity();
    std::vector<BYTE> pixels = std::move(oldest.pixels);
    m_index.erase(oldest.key);
    m_entries.pop_back();
    return pixels;
}

CPixelMemo& RenderMemo()
{
    static CPixelMemo* memo = new CPixelMemo(kRenderMemoBytes);
    return *memo;
}

CRenderMemoScope::CRenderMemoScope() { ++t_memoScopes; }

CRenderMemoScope::~CRenderMemoScope() { --t_memoScopes; }

bool CRenderMemoScope::Active() { return t_memoScopes > 0; }

std::uint64_t PixelDigest(const BYTE* bytes, size_t count)
{
    // Four lanes of 64-bit words, as the fast non-cryptographic digests do.
    std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        for (int k = 0; k < 4; ++k) lanes[k] = Round(lanes[k], Word(bytes + i + 8 * k));
    }
    std::uint64_t h = Rotl(lanes[0], 1) + Rotl(lanes[1], 7) + Rotl(lanes[2], 12) + Rotl(lanes[3], 18);
    h += count;
    for (; i + 8 <= count; i += 8) h = Rotl(h ^ Round(0, Word(bytes + i)), 27) * kPrime1 + kPrime3;
    for (; i < count; ++i) h = Rotl(h ^ (bytes[i] * kPrime3), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}
